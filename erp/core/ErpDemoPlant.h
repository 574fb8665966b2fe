#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>

class Query;
class TDataModule_Library;

// The demo plant: a cattle abattoir with one working day on a new ERP
// database, so that the weighing list and the station have something to show.
//
// One company with two production lines; the day's slaughter lots with their
// purchase orders, receipts, owners, rural properties and pens; species (two
// sides and single weighing), weight classes and every classification table;
// chambers and storage addresses; the classified slaughter register; this
// station's scale settings; the label layouts; the company, weighing and
// configuration parameters; and the operator ZEPRA.  The lots are in every
// state the weighing list colours: not weighed, started, all slaughtered and
// closed.
//
// Everything runs in one transaction on the given data module.  The random
// choices come from a fixed seed, so the same day gives the same rows.
class ErpDemoPlant
{
public:
    static constexpr quint32 DefaultSeed = 20240611;
    // The company the plant belongs to (the session's default company).
    static constexpr int CodigoEmpresa = 1;

    explicit ErpDemoPlant(TDataModule_Library &dataModule, quint32 seed = DefaultSeed);
    ~ErpDemoPlant();

    ErpDemoPlant(const ErpDemoPlant &) = delete;
    ErpDemoPlant &operator=(const ErpDemoPlant &) = delete;

    // Whether the database holds no plant yet (no company, no lot).
    static bool isNew(TDataModule_Library &dataModule);

    // Fills the database with the plant and a slaughter day on `day`.
    void fill(const QDate &day);
    // The same, on the database server's current date.
    void fill();

    // Another weighing station of the plant: the settings of its first
    // station under the terminal name `terminal`, its network scale on
    // 127.0.0.1:`port`; a station of that name keeps its settings and takes
    // the port.
    void addStation(const QString &terminal, int port);

private:
    using Row = QList<QPair<QString, QVariant>>;

    // A statement prepared once and kept for the whole fill.
    Query &prepared(const QString &sql);
    void insert(const QString &table, const Row &row);
    // A copy of the row of `table` whose `key` is `from`, with `changes`.
    void copyRow(const QString &table, const QString &key, const QVariant &from, const Row &changes);

    void fillCompany();
    void fillPlaces();
    void fillClassificationTables();
    void fillStorage();
    void fillStation();
    void fillLabelLayouts();
    void fillParameters();
    void fillLots();
    void fillLot(int index, int &sequenciaAbate, QDateTime &clock);

    QDateTime at(int hour, int minute) const;
    int pick(int count);
    double sideWeight(double mean, double spread);
    QVariant weightClass(int especie, double total) const;

    TDataModule_Library &m_dataModule;
    QRandomGenerator m_random;
    QDate m_day;
    QString m_terminal;
    std::map<QString, std::unique_ptr<Query>> m_statements;

    // Running keys of the tables without a sequence.
    qlonglong m_nextRegistro = 1;
    qlonglong m_nextPosicao = 1;
    int m_nextItem = 1;
    int m_nextCurral = 1;
    int m_nextAddressUse = 0;
};
