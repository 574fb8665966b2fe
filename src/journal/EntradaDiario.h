#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <array>

class Query;

// One entry of a station's weighing journal (a row of
// zepra_pec.diario_pesagem): what happened, to which carcass and side, the
// values that matter, and its place in the station's chain.
//
// Every field has a canonical text (numbers with fixed decimals, times to
// the second, empty text and null alike), so an entry hashes the same
// whichever database stored it and however the database hands a value back.
// The hash is SHA-256 over the canonical encoding of every field, the
// previous entry's hash included, as lower-case hex.
class EntradaDiario
{
public:
    enum Campo {
        Estacao,
        Sequencia,
        DataHora,
        Evento,
        IdCarcacaPesagem,
        Banda,
        IdLoteAbate,
        Carcaca1,
        Carcaca2,
        Peso1,
        Peso2,
        Bruto,
        Tara,
        TipoFator,
        Fator1,
        Fator2,
        ResumoBalanca,
        Dados,
        HashAnterior,
        QuantidadeCampos
    };

    // The events.
    static const QString selo;        // the baseline: DADOS holds the count and digest of the sealed rows
    static const QString banda1;      // side 1 of a two-side carcass stored
    static const QString banda2;      // side 2 stored (the carcass complete)
    static const QString unica;       // a carcass weighed once stored
    static const QString carcaca;     // both sides stored at once
    static const QString estorno;     // a side removed (BANDA 1: the carcass deleted; 2: PESO2 cleared)
    static const QString fator;       // the weighing factor changed (DADOS: before -> after)
    static const QString graxaria;    // a rendering entry

    // The chain's start: the previous hash of a chain's first entry.
    static QString hashInicial();

    // The column of a field (lower case).
    static QString coluna(Campo campo);
    // "estacao, sequencia, ..., hash_anterior" (every field, in order).
    static QString colunas();

    QVariant valor(Campo campo) const { return m_valores[campo]; }
    void define(Campo campo, const QVariant &valor);
    // The canonical text of a field (a null string for null).
    const QString &texto(Campo campo) const { return m_textos[campo]; }

    // The canonical encoding of every field, in order; and its hash.
    QByteArray canonica() const;
    QString calculaHash() const;

    // The fields of the current row of a query that selects colunas().
    static EntradaDiario daLinha(const Query &query);
    // Binds every field by its column name (":estacao", ...).
    void vincula(Query &query) const;

    // SHA-256 of a text, lower-case hex; null for an empty text.
    static QString resumo(const QString &texto);
    static QString resumo(const QByteArray &dados);

private:
    std::array<QVariant, QuantidadeCampos> m_valores;
    std::array<QString, QuantidadeCampos> m_textos; // canonical, kept with each value
};
