#pragma once

#include "TelasGraxaria.h"

class ListaLotesEstacao;
class QWidget;

// The rendering screens of the station's form: the lot's rendering
// quantities over the weighing list's current lot.
class TelasGraxariaWidgets : public TelasGraxaria
{
public:
    TelasGraxariaWidgets(ListaLotesEstacao &lista, QWidget *janela);

    void quantidadesGraxaria() override;

private:
    ListaLotesEstacao &m_lista;
    QWidget *m_janela;
};
