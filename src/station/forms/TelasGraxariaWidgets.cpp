#include "TelasGraxariaWidgets.h"

#include "ListaLotesEstacao.h"
#include "QuantidadeGraxaria.h"
#include "TF_PesagemAbateQuantidadeGraxaria.h"

TelasGraxariaWidgets::TelasGraxariaWidgets(ListaLotesEstacao &lista, QWidget *janela) : m_lista(lista), m_janela(janela) {}

void TelasGraxariaWidgets::quantidadesGraxaria()
{
    QuantidadeGraxaria quantidades(m_lista.lote());
    TF_PesagemAbateQuantidadeGraxaria tela(quantidades, m_janela);
    tela.edita();
}
