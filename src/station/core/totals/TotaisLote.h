#pragma once

#include "LookupDataSet.h"

#include <QVariant>

class TDataModule_Library;

// The lot totals of the station (Q_Total): heads weighed by the counting
// rule (side 1 of a single-weighing species counts one head, every other
// weighed side half a head), heads remaining, total weight and rendering
// heads, the average weight of the lot's rows in kilograms and in arrobas
// of 15 kg.  Side 1 advances the figures by half a head in memory until the
// next refresh brings the database's.
class TotaisLote
{
public:
    explicit TotaisLote(TDataModule_Library &dataModule);

    static QString totalSql();

    // Reopens for the lot and its head count.
    void abre(const QVariant &idLoteAbate, int cabecas);
    void fecha();
    bool aberto() const { return Q_Total.isOpen(); }

    double pesadas() const { return m_pesadas; }
    double restantes() const { return m_restantes; }
    // After side 1 is registered: half a head weighed, half a head fewer left.
    void avancaMeiaCabeca();

    LookupDataSet Q_Total;

private:
    double m_pesadas = 0;
    double m_restantes = 0;
};
