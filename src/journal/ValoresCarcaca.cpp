/*
 * Holds the carcass values the journal compares, filled either from a database row or from a
 * journal entry. One table gives each value its column, kind, side and matching entry field, and
 * the methods walk it in the order of Campo. Since both sources end as canonical texts, two sets
 * are compared as plain strings.
 */
#include "ValoresCarcaca.h"

#include "EntradaDiario.h"
#include "Query.h"
#include "TextoCanonico.h"

using TextoCanonico::Tipo;

namespace {

struct DefinicaoCampo {
    const char *coluna;
    Tipo tipo;
    int banda;
    EntradaDiario::Campo daEntrada;
};

// Must keep Campo's order, which camposDaCarcaca in the journal's append also follows. Each kind
// has to match that of the entry field beside it: with different kinds the same value would give
// two texts and show up as a difference. SEQUENCIA1 and SEQUENCIA2 are recorded as the entry's
// factors, so they are compared to three decimals.
constexpr DefinicaoCampo definicoes[ValoresCarcaca::QuantidadeCampos] = {
    {"ID_LOTE_ABATE", Tipo::Inteiro, 0, EntradaDiario::IdLoteAbate},
    {"CARCACA1", Tipo::Inteiro, 1, EntradaDiario::Carcaca1},
    {"CARCACA2", Tipo::Inteiro, 2, EntradaDiario::Carcaca2},
    {"PESO1", Tipo::Peso, 1, EntradaDiario::Peso1},
    {"PESO2", Tipo::Peso, 2, EntradaDiario::Peso2},
    {"TARA", Tipo::Peso, 0, EntradaDiario::Tara},
    {"SEQUENCIA1", Tipo::Peso, 1, EntradaDiario::Fator1},
    {"SEQUENCIA2", Tipo::Peso, 2, EntradaDiario::Fator2},
};

} // namespace

QString ValoresCarcaca::coluna(Campo campo)
{
    return QString::fromLatin1(definicoes[campo].coluna);
}

// The prefix is repeated on each name: "C." gives "C.ID_LOTE_ABATE, C.CARCACA1" and so on.
QString ValoresCarcaca::colunas(const QString &prefixo)
{
    QStringList nomes;
    for (int campo = 0; campo < QuantidadeCampos; ++campo)
        nomes << prefixo + coluna(Campo(campo));
    return nomes.join(QStringLiteral(", "));
}

int ValoresCarcaca::banda(Campo campo)
{
    return definicoes[campo].banda;
}

// The columns must follow one another in Campo order from primeiraColuna; the seal passes 1
// because its column 0 is the id.
ValoresCarcaca ValoresCarcaca::daLinha(const Query &query, int primeiraColuna)
{
    ValoresCarcaca valores;
    for (int campo = 0; campo < QuantidadeCampos; ++campo)
        valores.m_textos[campo] = TextoCanonico::de(definicoes[campo].tipo, query.value(primeiraColuna + campo));
    return valores;
}

// Copies the entry's texts without converting them again, as define has already made them
// canonical.
ValoresCarcaca ValoresCarcaca::daEntrada(const EntradaDiario &entrada)
{
    ValoresCarcaca valores;
    for (int campo = 0; campo < QuantidadeCampos; ++campo)
        valores.m_textos[campo] = entrada.texto(definicoes[campo].daEntrada);
    return valores;
}

// A null weight and "0.000" count as different, so clearing a value to null is reported too.
QList<ValoresCarcaca::Campo> ValoresCarcaca::diferencas(const ValoresCarcaca &outros) const
{
    QList<Campo> campos;
    for (int campo = 0; campo < QuantidadeCampos; ++campo) {
        if (m_textos[campo] != outros.m_textos[campo])
            campos << Campo(campo);
    }
    return campos;
}

QString ValoresCarcaca::descricao() const
{
    QStringList partes;
    for (int campo = 0; campo < QuantidadeCampos; ++campo)
        partes << coluna(Campo(campo)) + QLatin1Char('=') + (m_textos[campo].isNull() ? QStringLiteral("nulo") : m_textos[campo]);
    return partes.join(QLatin1Char(' '));
}

// Covers the eight values but not the row's id, which a caller has to add if it matters.
QByteArray ValoresCarcaca::canonica() const
{
    QByteArray codificacao;
    for (const QString &texto : m_textos)
        TextoCanonico::acrescenta(codificacao, texto);
    return codificacao;
}
