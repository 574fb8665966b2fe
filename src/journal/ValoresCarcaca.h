#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

class EntradaDiario;
class Query;

// The values of a carcass weighing row that the journal vouches for: the
// lot, the side numbers, the net weights, the tare and the factor of each
// side, as canonical texts.  The other columns (classification, addresses,
// stock references, the condemned flag) are the ERP's to change and are
// left out of every comparison.
class ValoresCarcaca
{
public:
    enum Campo { IdLoteAbate, Carcaca1, Carcaca2, Peso1, Peso2, Tara, Sequencia1, Sequencia2, QuantidadeCampos };

    // The column of a field in zepra_pec.carcaca_pesagem (upper case).
    static QString coluna(Campo campo);
    // "ID_LOTE_ABATE, CARCACA1, ..." prefixed by an alias when given ("C.").
    static QString colunas(const QString &prefixo = QString());
    // The side a field belongs to (1 or 2; 0 for the lot and the tare).
    static int banda(Campo campo);

    // The fields of the current row of a query that selects colunas() from
    // the column given on.
    static ValoresCarcaca daLinha(const Query &query, int primeiraColuna);
    // The values an entry recorded (the row after a side was stored, or
    // before a reversal).
    static ValoresCarcaca daEntrada(const EntradaDiario &entrada);

    const QString &texto(Campo campo) const { return m_textos[campo]; }
    void define(Campo campo, const QString &texto) { m_textos[campo] = texto; }

    // The fields where two differ.
    QList<Campo> diferencas(const ValoresCarcaca &outros) const;
    // "PESO1=120.400 PESO2=0.000 ..." for a report.
    QString descricao() const;
    // The canonical encoding, for the seal's digest.
    QByteArray canonica() const;

private:
    std::array<QString, QuantidadeCampos> m_textos;
};
