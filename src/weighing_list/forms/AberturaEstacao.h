#pragma once

#include <functional>

class ListaLotesEstacao;
class QWidget;

// How the weighing list opens the station of its current lot.  The station's
// screen belongs to another subsystem, so the list never names it: the
// module installs the opening when it starts (tests install theirs).
class AberturaEstacao
{
public:
    // Shows the station modally over the list and returns when it closes.
    using Abertura = std::function<void(QWidget *lista, ListaLotesEstacao &lotes)>;

    static void instala(Abertura abertura);
    static bool instalada();
    // Opens the station; without an installed opening nothing happens.
    static void abre(QWidget *lista, ListaLotesEstacao &lotes);
};
