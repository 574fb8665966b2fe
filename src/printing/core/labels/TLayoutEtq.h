#pragma once

#include <QList>
#include <QString>

// One printer of the simultaneous final-classification labels: its port
// and the quarters it prints ("1,3": hindquarter and forequarter; empty:
// nothing).
struct TLayoutEtq
{
    int Layout = 0;
    QString Porta;
    QString Pecas;
    bool Dianteiro = false;
    bool Traseiro = false;
    bool PontaAgulha = false;
};

using TALayoutEtq = QList<TLayoutEtq>;
