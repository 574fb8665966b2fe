/*
 * Turns a label request into the parameter values its data query needs. A fixed table gives the
 * known names with their types and order, and one lookup function takes each value from the
 * request, the database or the session. Template layouts go through preenche, which fills a list
 * of typed records that valorTipado can convert for binding; register layouts go through
 * valoresRegistro, which returns plain pairs with a few conversions of its own. A name added to
 * the table needs a matching branch in the lookup, or it yields null.
 */
#include "VocabularioEtiqueta.h"

#include "DatabaseRoutines.h"
#include "ModuleError.h"
#include "Query.h"

namespace {

using T = TParametrosEtiqueta;

// Brings a variant to a date-time: null stays null, a plain date becomes the start of its day, and
// other kinds go through Qt's conversion, which gives an invalid date-time for text it cannot
// read. valorTipado checks for that result.
QVariant dataHora(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v;
    return v.toDateTime();
}

// A variant that holds an invalid QDateTime still counts as valid, so an unset date is turned into
// an empty variant here to reach the query as null.
QVariant dataHora(const QDateTime &v)
{
    return v.isValid() ? QVariant(v) : QVariant();
}

QVariant maquina()
{
    // The station name is put in upper case on both sides, so the match ignores case. This runs a
    // query at each call, hence only when a statement names MAQUINA.
    Query q(QStringLiteral("SELECT /*PRG# 7184*/ ID_PARAMETRO_BALANCA FROM zepra_pcp.parametro_balanca "
                           "WHERE upper(ESTACAO) = :ESTACAO"));
    q.bind(QStringLiteral("ESTACAO"), NomeTerminal().toUpper());
    return q.scalar();
}

QVariant empresaDaLinha(const TEtiqueta &e)
{
    // Zero means the request has no production line, and the company then comes from the request
    // itself.
    if (e.idLinhaProducao == 0)
        return e.codigoEmpresa;
    // The id is held as a double and goes through an integer before it becomes text:
    // QString::number on the double 1234567 would give "1.23457e+06", which matches no id.
    return BuscaValor(QStringLiteral("ZEPRA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                      QStringLiteral("ID_LINHA_PRODUCAO"), QString::number(qlonglong(e.idLinhaProducao)));
}

struct Entrada
{
    const char *nome;
    int tipo;
};

// The vocabulary in its order.
const QList<Entrada> &vocabulario()
{
    // The order here is the order in which preenche adds its records. The type code travels with
    // the record and decides the conversion in valorTipado.
    static const QList<Entrada> lista = {
        {"ID_LOTE_ENTRADA", T::Numero},  {"NUMERO_CAIXA", T::Texto},        {"ID_IDIOMA", T::Numero},
        {"MAQUINA", T::Texto},           {"DATA_IMPRESSA", T::DataHora},    {"DATA_PRODUCAO", T::DataHora},
        {"DATA", T::DataHora},           {"PESO", T::Numero},               {"NUMERO_LOTE", T::Numero},
        {"DATA_VALIDADE", T::DataHora},  {"QUANTIDADE", T::Numero},         {"CODIGO_PRODUTO", T::Texto},
        {"TARA_CAIXA", T::Numero},       {"TARA_EMBALAGEM", T::Numero},     {"PESO_BRUTO", T::Numero},
        {"PESO_LIQUIDO", T::Numero},     {"SEQUENCIAL_PRODUTO", T::Numero}, {"CODIGO_EMPRESA", T::Numero},
        {"EMPRESA", T::Numero},          {"CLIENTE", T::Numero},            {"CODIGO_FABRICA", T::Texto},
        {"PRODUTO_SIMILAR", T::Texto},   {"SEQUENCIAL_PRODUTO_SIMILAR", T::Numero},
        {"ID_CARCACA_PESAGEM", T::Numero}, {"CRACHA", T::Texto},            {"DATA_ABATE", T::DataHora},
        {"EMPRESA_CONECTADA", T::Numero}, {"ID_PALLET", T::Numero},         {"ID_GANCHEIRA", T::Numero},
        {"BANDA", T::Inteiro},           {"RASTREABILIDADE", T::Texto},     {"ID_TABELA_PCP", T::Numero},
        {"ID_ITEM_TABELA_PCP", T::Numero}};
    return lista;
}

// The value of a name of the vocabulary for a request.
QVariant valor(const QString &nome, const TEtiqueta &e)
{
    // Several names share one source: DATA with DATA_PRODUCAO, PESO with PESO_LIQUIDO, and EMPRESA
    // with CODIGO_EMPRESA. A name outside the chain gives an empty variant.
    if (nome == QLatin1String("ID_LOTE_ENTRADA")) return e.idLoteEntrada;
    if (nome == QLatin1String("NUMERO_CAIXA")) return e.numeroCaixa;
    if (nome == QLatin1String("ID_IDIOMA")) return e.idIdioma;
    if (nome == QLatin1String("MAQUINA")) return maquina();
    if (nome == QLatin1String("DATA_IMPRESSA")) return dataHora(e.dataImpressa);
    if (nome == QLatin1String("DATA_PRODUCAO") || nome == QLatin1String("DATA")) return dataHora(e.dataProducao);
    if (nome == QLatin1String("PESO") || nome == QLatin1String("PESO_LIQUIDO")) return e.pesoLiquido;
    if (nome == QLatin1String("NUMERO_LOTE")) return e.numeroLote;
    if (nome == QLatin1String("DATA_VALIDADE")) return dataHora(e.dataValidade);
    if (nome == QLatin1String("QUANTIDADE")) return e.qtdPC;
    if (nome == QLatin1String("CODIGO_PRODUTO")) return e.codigoProduto;
    if (nome == QLatin1String("TARA_CAIXA")) return e.taraCaixa;
    if (nome == QLatin1String("TARA_EMBALAGEM")) return e.taraEmbalagem;
    if (nome == QLatin1String("PESO_BRUTO")) return e.pesoBruto;
    if (nome == QLatin1String("SEQUENCIAL_PRODUTO")) return e.sequencialProduto;
    if (nome == QLatin1String("CODIGO_EMPRESA") || nome == QLatin1String("EMPRESA")) return empresaDaLinha(e);
    if (nome == QLatin1String("CLIENTE")) return e.codigoCliente;
    if (nome == QLatin1String("CODIGO_FABRICA")) return e.codigoFabricaCodBar;
    if (nome == QLatin1String("PRODUTO_SIMILAR")) return e.codigoProdutoSimilar;
    if (nome == QLatin1String("SEQUENCIAL_PRODUTO_SIMILAR")) return e.sequencialProdutoSimilar;
    if (nome == QLatin1String("ID_CARCACA_PESAGEM")) return e.idCarcacaPesagem;
    if (nome == QLatin1String("CRACHA")) return e.cracha;
    if (nome == QLatin1String("DATA_ABATE")) return dataHora(e.dataAbate);
    if (nome == QLatin1String("EMPRESA_CONECTADA")) return EmpresaAtual();
    if (nome == QLatin1String("ID_PALLET")) return e.idPallet;
    if (nome == QLatin1String("ID_GANCHEIRA")) return e.idGancheira;
    if (nome == QLatin1String("BANDA")) return e.banda;
    if (nome == QLatin1String("RASTREABILIDADE")) return e.rastreabilidade;
    if (nome == QLatin1String("ID_TABELA_PCP")) return e.idTabelaPcp;
    if (nome == QLatin1String("ID_ITEM_TABELA_PCP")) return e.idItemTabelaPcp;
    return QVariant();
}

} // namespace

void VocabularioEtiqueta::preenche(TParametrosEtiquetaList &lista, const QStringList &nomesSql, const TEtiqueta &e)
{
    for (const Entrada &entrada : vocabulario()) {
        const QString nome = QString::fromLatin1(entrada.nome);
        // The comparison is case-sensitive, so ":peso" in a statement does not pick up PESO.
        // Testing the name first also spares the lookups in the database for names the statement
        // does not use.
        if (nomesSql.contains(nome))
            lista.Add({nome, valor(nome, e), entrada.tipo});
    }
    // These go in unfiltered, as text, whether or not the statement names them. Since they come
    // last, GetParam finds the vocabulary's record first when both have the same name.
    if (e.parametrosAdicionais)
        for (const auto &[parametro, texto] : *e.parametrosAdicionais)
            lista.Add({parametro, texto, T::Texto});
}

QList<QPair<QString, QVariant>> VocabularioEtiqueta::valoresRegistro(const QStringList &nomesSql, const TEtiqueta &e)
{
    // Names of the vocabulary that register layouts do not fill; they are still returned, with a
    // null value.
    static const QStringList foraDosRegistros = {QStringLiteral("DATA"), QStringLiteral("RASTREABILIDADE"),
                                                 QStringLiteral("ID_TABELA_PCP"), QStringLiteral("ID_ITEM_TABELA_PCP")};
    QList<QPair<QString, QVariant>> valores;
    // Walks the statement's names rather than the table, so the result has exactly one pair for
    // each name passed in and keeps their order.
    for (const QString &nome : nomesSql) {
        bool conhecido = false;
        for (const Entrada &entrada : vocabulario())
            if (nome == QLatin1String(entrada.nome))
                conhecido = true;
        QVariant v;
        if (conhecido && !foraDosRegistros.contains(nome)) {
            v = valor(nome, e);
            // The time of day is dropped: an expiry of 10 March 14:30 is returned as 10 March
            // 00:00.
            if (nome == QLatin1String("DATA_VALIDADE"))
                v = e.dataValidade.isValid() ? QVariant(e.dataValidade.date().startOfDay()) : QVariant();
            else if (nome == QLatin1String("PRODUTO_SIMILAR") || nome == QLatin1String("MAQUINA"))
                v = v.isNull() ? QVariant() : QVariant(v.toString());
            else if ((nome == QLatin1String("CODIGO_EMPRESA") || nome == QLatin1String("EMPRESA"))
                     && (v.isNull() || v.toString().trimmed().isEmpty()))
                v = e.codigoEmpresa;
        }
        valores.append({nome, v});
    }
    return valores;
}

QVariant VocabularioEtiqueta::valorTipado(const TParametrosEtiqueta &p)
{
    const QVariant &v = p.valor;
    // Null is accepted before the type code is looked at, so a null value passes even with an
    // unknown code.
    if (v.isNull() || !v.isValid())
        return QVariant();
    bool ok = true;
    QVariant r;
    switch (p.tipoDados) {
    case T::Texto:
        r = v.toString();
        break;
    case T::Inteiro:
        r = v.toInt(&ok);
        break;
    case T::Numero:
        r = v.toDouble(&ok);
        break;
    case T::DataHora:
        r = dataHora(v);
        ok = r.toDateTime().isValid();
        break;
    // An unknown type code is reported by the same error as a failed conversion.
    default:
        ok = false;
    }
    // For example, the text "abc" with the integer code fails in toInt and ends here, while with
    // the text code it passes unchanged.
    if (!ok)
        throw ModuleError(QStringLiteral("Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3")
                              .arg(p.nome, v.toString())
                              .arg(p.tipoDados));
    return r;
}
