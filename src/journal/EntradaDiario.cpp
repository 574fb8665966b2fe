/*
 * Holds the fields of a journal entry and derives its hash, its column list and its bound
 * parameters from one table of definitions. define stores each value together with its canonical
 * text; canonica strings those texts together and calculaHash digests the result. An entry read
 * back with daLinha passes through the same define, so its hash can be computed again and compared
 * with the stored one.
 */
#include "EntradaDiario.h"

#include "Query.h"
#include "TextoCanonico.h"

#include <QCryptographicHash>

using TextoCanonico::Tipo;

namespace {

struct DefinicaoCampo {
    const char *coluna;
    Tipo tipo;
};

// Indexed by Campo, so the rows must keep the enumeration's order. Order and kind both shape the
// hashed bytes: changing either would make entries already stored hash differently.
constexpr DefinicaoCampo definicoes[EntradaDiario::QuantidadeCampos] = {
    {"estacao", Tipo::Texto},
    {"sequencia", Tipo::Inteiro},
    {"data_hora", Tipo::DataHora},
    {"evento", Tipo::Texto},
    {"id_carcaca_pesagem", Tipo::Inteiro},
    {"banda", Tipo::Inteiro},
    {"id_lote_abate", Tipo::Inteiro},
    {"carcaca1", Tipo::Inteiro},
    {"carcaca2", Tipo::Inteiro},
    {"peso1", Tipo::Peso},
    {"peso2", Tipo::Peso},
    {"bruto", Tipo::Peso},
    {"tara", Tipo::Peso},
    {"tipo_fator", Tipo::Texto},
    {"fator1", Tipo::Peso},
    {"fator2", Tipo::Peso},
    {"resumo_balanca", Tipo::Texto},
    {"dados", Tipo::Texto},
    {"hash_anterior", Tipo::Texto},
};

} // namespace

const QString EntradaDiario::selo = QStringLiteral("SELO");
const QString EntradaDiario::banda1 = QStringLiteral("BANDA1");
const QString EntradaDiario::banda2 = QStringLiteral("BANDA2");
const QString EntradaDiario::unica = QStringLiteral("UNICA");
const QString EntradaDiario::carcaca = QStringLiteral("CARCACA");
const QString EntradaDiario::estorno = QStringLiteral("ESTORNO");
const QString EntradaDiario::fator = QStringLiteral("FATOR");
const QString EntradaDiario::graxaria = QStringLiteral("GRAXARIA");

// As long as a real previous hash: SHA-256 gives 32 bytes, or 64 hex digits.
QString EntradaDiario::hashInicial()
{
    return QString(64, QLatin1Char('0'));
}

QString EntradaDiario::coluna(Campo campo)
{
    return QString::fromLatin1(definicoes[campo].coluna);
}

QString EntradaDiario::colunas()
{
    QStringList nomes;
    for (int campo = 0; campo < QuantidadeCampos; ++campo)
        nomes << coluna(Campo(campo));
    return nomes.join(QStringLiteral(", "));
}

void EntradaDiario::define(Campo campo, const QVariant &valor)
{
    m_valores[campo] = valor;
    m_textos[campo] = TextoCanonico::de(definicoes[campo].tipo, valor);
}

QByteArray EntradaDiario::canonica() const
{
    QByteArray codificacao;
    // Only spares reallocations; a longer encoding still grows as needed.
    codificacao.reserve(256);
    for (int campo = 0; campo < QuantidadeCampos; ++campo)
        TextoCanonico::acrescenta(codificacao, texto(Campo(campo)));
    return codificacao;
}

QString EntradaDiario::calculaHash() const
{
    return resumo(canonica());
}

// Reads by position, not by name: the query must select colunas() first and in that order, and
// further columns may only follow.
EntradaDiario EntradaDiario::daLinha(const Query &query)
{
    EntradaDiario entrada;
    for (int campo = 0; campo < QuantidadeCampos; ++campo)
        entrada.define(Campo(campo), query.value(campo));
    return entrada;
}

void EntradaDiario::vincula(Query &query) const
{
    for (int campo = 0; campo < QuantidadeCampos; ++campo) {
        const Tipo tipo = definicoes[campo].tipo;
        // Times as the server gave them; every other field as its canonical
        // text, so what is stored is what was hashed.
        const QString canonico = texto(Campo(campo));
        // The null test looks at the canonical text, so an empty text is bound as null, the same
        // way it was hashed.
        const QVariant valor = canonico.isNull() ? QVariant() : tipo == Tipo::DataHora ? m_valores[campo] : QVariant(canonico);
        query.bind(coluna(Campo(campo)), valor);
    }
}

// An empty text gives null and not the digest of zero bytes, so a missing text stays distinct from
// a digested one.
QString EntradaDiario::resumo(const QString &texto)
{
    return texto.isEmpty() ? QString() : resumo(texto.toUtf8());
}

QString EntradaDiario::resumo(const QByteArray &dados)
{
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
}
