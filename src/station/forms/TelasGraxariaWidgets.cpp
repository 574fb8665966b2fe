/*
 * Opens the two rendering dialogs modally over the station window, each built on the stack for one
 * call; the station, list and window are borrowed and must outlive this object.
 */
#include "TelasGraxariaWidgets.h"

#include "ListaLotesEstacao.h"
#include "QuantidadeGraxaria.h"
#include "TF_PesagemAbateDetalheGraxaria.h"
#include "TF_PesagemAbateQuantidadeGraxaria.h"

TelasGraxariaWidgets::TelasGraxariaWidgets(EstacaoPesagem &estacao, ListaLotesEstacao &lista, QWidget *janela)
    : m_estacao(estacao), m_lista(lista), m_janela(janela)
{
}

void TelasGraxariaWidgets::pesagemGraxaria()
{
    TF_PesagemAbateDetalheGraxaria tela(m_estacao, m_janela);
    tela.exec();
}

void TelasGraxariaWidgets::quantidadesGraxaria()
{
    // The lot is read at each call, so the dialog follows the list's current row.
    QuantidadeGraxaria quantidades(m_lista.lote());
    TF_PesagemAbateQuantidadeGraxaria tela(quantidades, m_janela);
    tela.edita();
}
