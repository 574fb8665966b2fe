#pragma once

#include "Query.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>

class TDataModule_Library;

// A plant's day for the panel's tests and benchmark: lines, lots with their
// pens, and carcasses stored as a station stores them, each side with its
// journal entry (hashed and chained, so the journal verifies) at a chosen time.
class PlantaPainel
{
public:
    explicit PlantaPainel(TDataModule_Library &dataModule);
    ~PlantaPainel();

    // One company, `linhas` active lines ("Linha 1", ...; ids 1, 2, ...), each
    // with its purchase order and owner, the species "Boi" (id 1) weighed in
    // two sides, and its weight classes "Leve" (10: below 200 kg), "Médio"
    // (11: below 250 kg) and "Pesado" (12).
    void cadastros(int linhas);

    // A lot of `linha` on `dia`, its heads in one pen.
    void lote(int id, int linha, const QDate &dia, int sequencia, int cabecas, int graxaria = 0, bool encerrado = false);

    // A carcass of `lote` weighed at `estacao`: the lot's next side numbers,
    // side 1 at `banda1` and side 2 at `banda2`, each a journal entry.
    // Returns the carcass's id.
    qlonglong carcaca(int lote, double peso1, double peso2, const QDateTime &banda1, const QDateTime &banda2,
                      const QString &estacao);

    // Two lines on `dia` (after cadastros(2)).  Line 1 (station LINHA1): lot
    // 101 closed (4 carcasses of 100 + 100 kg, 08:00 to 08:06), lot 102 in
    // course (10 heads, 1 to rendering, 4 carcasses: 120/118 at 09:20,
    // 130/100 at 09:50 (23.1 %), 125/115 at 09:54 (8.0 %, not more),
    // 140.5/137.5 at 09:58; side 2 half a minute after side 1).  Line 2
    // (LINHA2): lot 201 (6 heads, 3 carcasses: 110/108 at 09:00, 112/111 at
    // 09:10, 99/101 at 09:29), lot 202 (5 heads) not begun.  A lot of the day
    // before on line 1.  Returns the id of the carcass 130/100.
    // `dez`, when given, is the moment that stands for 10:00 (the times are
    // moved with it).
    qlonglong diaDeExemplo(const QDate &dia, const QDateTime &dez = {});

    // The benchmark's day: 10 lines (after cadastros(10)), 200 lots of 100
    // carcasses on `dia` (each line's 20 lots one after the other, half an hour
    // each from 06:00, a carcass every 18 s, every 50th with uneven sides),
    // the first 19 of each line closed.
    void diaGrande(const QDate &dia);

    // Goes on with a plant filled before: the chain heads, side numbers and ids it holds.
    void retoma();

    // Writes each station's chain head, as the journal keeps it; once, after the carcasses.
    void fechaDiario();

    static int classe(double total) { return total < 200 ? 10 : total < 250 ? 11 : 12; }

private:
    qlonglong insere(int lote, double peso1, double peso2);
    void entrada(const QString &estacao, const QDateTime &quando, const QString &evento, qlonglong id, int banda, int lote,
                 int carcaca1, int carcaca2, double peso1, double peso2);

    TDataModule_Library &m_dataModule;
    std::unique_ptr<Query> m_carcaca;
    std::unique_ptr<Query> m_entrada;
    qlonglong m_proximaCarcaca = 1;
    QHash<int, int> m_numeros;                         // lot -> last side number
    QHash<QString, std::pair<qlonglong, QString>> m_cabecas; // station -> last sequence, hash
};
