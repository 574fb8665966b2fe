#pragma once

#include "CachedUpdateDataSet.h"

#include <QList>
#include <QStringList>

// Q_Principal: the weighings of the open lot that the station lists and
// edits, with cached updates written back by the statements of
// Upd_Principal.  Parameters: ID_LOTE_ABATE (the lot) and NOME_TERMINAL
// (this station).  The statement keeps the "/*FILTRO*/" line before its
// ordering, where slip and report printing narrow it to some carcasses.
class PrincipalPesagem : public CachedUpdateDataSet
{
    Q_OBJECT
public:
    explicit PrincipalPesagem(QObject *parent = nullptr);
    explicit PrincipalPesagem(TDataModule_Library &dataModule, QObject *parent = nullptr);

    static QStringList selectLines();
    static QString insertStatement();
    static QString modifyStatement();
    static QString deleteStatement();
    // The columns Upd_Principal writes, in the order of the insert.
    static QStringList colunasGravadas();
    // The field of Q_Principal a written column takes its value from.
    static QString campoDaColuna(const QString &coluna);
    static QString marcadorFiltro() { return QStringLiteral("/*FILTRO*/"); }

    // The carcass grid shows what an operator reads, in the select's order
    // (the two header panels lie over its first nine columns): species,
    // side numbers, weights, total, sigla, destination, quality and weight
    // class, with their titles and widths in pixels.  The other fields (the
    // keys among them) stay in the data set, not in the grid.
    struct ColunaGrade {
        QString campo;
        QString titulo;
        int largura = 0;
    };
    static const QList<ColunaGrade> &colunasGrade();
    // The grid column of a field of the data set (none: hidden).
    const ColunaGrade *colunaGrade(int coluna) const;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Sets both parameters and opens.
    void abre(const QVariant &idLoteAbate, const QString &nomeTerminal);

    // Narrows the statement to the given carcasses (keys bound as values,
    // never written into the text); retiraFiltro() puts the placeholder back.
    // Neither reopens the data set.
    void filtraCarcacas(const QList<qlonglong> &ids);
    void retiraFiltro();

private:
    void configura();

    QString m_filtro;
};
