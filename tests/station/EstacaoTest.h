#pragma once

#include "DatabaseTest.h"

#include <QDate>
#include <QSet>

// A database test with a small plant: company 1, production line 1 with
// warehouse 10, purchase order 100 of agent 7, lot 500 slaughtered on
// 2026-03-02 (lot 501 on the day before), species, typifications,
// qualities, weight classes, age classes and the company parameters.
class EstacaoTest : public DatabaseTest
{
public:
    // A statement the driver runs unprepared (a change of the schema, a
    // function body).
    void executaDireto(const QString &sql);
    // A statement refused at the database from now on ("falha injetada"):
    // a trigger before the event on the table, for every row or for the
    // rows meeting a condition (over OLD, or NEW of an update; no
    // quotes).  retiraFalha() drops it.
    void injetaFalha(const QString &evento, const QString &tabela, const QString &condicao = QStringLiteral("1 = 1"));
    void retiraFalha();

protected:
    void SetUp() override;

    static QDate dataAbate() { return QDate(2026, 3, 2); }

    // A weighing record of a lot, classified with class 10, quality 1 and
    // typification 1 unless told otherwise.
    struct Carcaca {
        qlonglong id;
        int lote = 500;
        int especie = 1;
        double peso1 = 0;
        double peso2 = 0;
        QVariant terminal;
        int condenado = 0;
        QVariant qualidade = 1;
        QVariant enderecoAlmoxarifado;
        int carcaca1 = 0;
    };
    void insereCarcaca(const Carcaca &c);

    // This station (ESTACAO01) with a serial scale on a port the machine
    // does not have: the weights come from the test, nothing waits.
    void estacaoSemBalanca();
    // The session user's employee row.
    void operador(int imprimePesagem, int acompanhaPeso);
    // The traceability service (ECOTRACE) at this address, its operations
    // under /Ecotrace/, for company 1 and its CNPJ.
    void servicoRastreabilidade(const QString &url);
    // Lot 500 ready to weigh (sequence 1): a pen of 40 BOI (two sides,
    // minimum 100 kg) and an empty pen of BEZERRO (one weighing, minimum
    // 30 kg, weight class 20).
    void loteParaPesar();

    // Keys of a column over the rows of a model-like data set.
    template <typename DataSet>
    static QList<qlonglong> ids(const DataSet &set, const QString &field)
    {
        QList<qlonglong> out;
        for (int row = 0; row < set.rowCount(); ++row)
            out << set.data(set.index(row, set.fieldIndex(field))).toLongLong();
        return out;
    }

private:
    bool postgresql() const { return GetParam().find("postgres") != std::string::npos; }
    QString m_tabelaFalha;
};
