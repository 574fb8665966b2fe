#pragma once

#include "TelasGraxaria.h"

class EstacaoPesagem;
class ListaLotesEstacao;
class QWidget;

// The rendering screens of the station's form: the rendering weighing by
// badge over the station, and the lot's rendering quantities over the
// weighing list's current lot.
class TelasGraxariaWidgets : public TelasGraxaria
{
public:
    TelasGraxariaWidgets(EstacaoPesagem &estacao, ListaLotesEstacao &lista, QWidget *janela);

    void pesagemGraxaria() override;
    void quantidadesGraxaria() override;

private:
    EstacaoPesagem &m_estacao;
    ListaLotesEstacao &m_lista;
    QWidget *m_janela;
};
