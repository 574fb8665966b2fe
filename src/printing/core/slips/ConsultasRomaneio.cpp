/*
 * Runs the statements behind the lot weighing report and the slips, and turns their rows into
 * plain values. The summaries are assembled from shared SQL fragments, so the range filter and the
 * weight sum are written once. A caller takes the id range from PegaTotal first and passes it to
 * the totals and summaries; the lists of ids, the carcass detail and the count need just the lot.
 * The grouped summaries pass through linhas, which fills a row according to the number of
 * description columns it finds.
 */
#include "ConsultasRomaneio.h"

#include "LoteEstacao.h"
#include "Query.h"

#include <QStringList>

#include <cmath>

namespace {

// The carcasses of the range, one species or all; the joins a summary needs
// are inner joins (a carcass without that class is not listed).
const char *const filtroFaixa = "WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
                                "  AND C.ID_CARCACA_PESAGEM BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA\n";
// With species 0 the first test is true and the whole range passes; with 7 it fails and only rows
// of species 7 remain.
const char *const filtroEspecie = "  AND (:TODAS_ESPECIES = 0 OR C.ID_ESPECIE_GADO = :ID_ESPECIE_GADO)\n";

// The inner COALESCE keeps a carcass with one missing weight from becoming a null sum, which SUM
// would skip: 120 and null count as 120. The outer one gives 0 instead of null when no row
// matches.
const char *const somaPeso = "COALESCE(SUM(COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0)), 0)";

// A table a summary can join. The alias has to be the one used in the JOIN text, since resumoSql
// builds the description column from it.
struct Juncao
{
    const char *alias;
    const char *sql;
};

const Juncao especieJ{"E", "  JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO\n"};
const Juncao classeJ{"CP", "  JOIN zepra_pec.classificacao_pesagem CP ON CP.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM\n"};
const Juncao tipificacaoJ{"T", "  JOIN zepra_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO\n"};
const Juncao qualidadeJ{"Q", "  JOIN zepra_pec.qualidade_carcaca Q ON Q.ID_QUALIDADE_CARCACA = C.ID_QUALIDADE_CARCACA\n"};

// A summary grouped by the descriptions of the joined tables, in their
// order: columns D1, D2, ... then QUANTIDADE and PESO.
QString resumoSql(const QList<Juncao> &juncoes, bool comEspecie)
{
    QStringList descricoes;
    QString joins;
    for (int i = 0; i < juncoes.size(); ++i) {
        descricoes << QStringLiteral("%1.DESCRICAO").arg(QLatin1String(juncoes[i].alias));
        joins += QLatin1String(juncoes[i].sql);
    }
    QStringList colunas;
    for (int i = 0; i < descricoes.size(); ++i)
        colunas << QStringLiteral("%1 AS D%2").arg(descricoes[i]).arg(i + 1);
    // Classes with equal descriptions fall into one group, as grouping goes by text and not by id.
    // The count and the weight must stay the last two columns because linhas finds them from the
    // end.
    return QStringLiteral("SELECT /*PRG# 7184*/ %1, COUNT(*) AS QUANTIDADE, %2 AS PESO\n"
                          "  FROM zepra_pec.carcaca_pesagem C\n%3%4%5"
                          " GROUP BY %6\n ORDER BY %6")
        .arg(colunas.join(QStringLiteral(", ")), QLatin1String(somaPeso), joins, QLatin1String(filtroFaixa),
             comEspecie ? QLatin1String(filtroEspecie) : QLatin1String(""), descricoes.join(QStringLiteral(", ")));
}

void bindFaixa(Query &q, const QVariant &lote, const QVariant &primeira, const QVariant &ultima)
{
    q.bind(QStringLiteral("ID_LOTE_ABATE"), lote)
        .bind(QStringLiteral("PRIMEIRA_CABECA"), primeira)
        .bind(QStringLiteral("ULTIMA_CABECA"), ultima);
}

// The same number goes in under two names because the filter uses it both as the all-species test
// and as the key to compare.
void bindEspecie(Query &q, qlonglong especie)
{
    q.bind(QStringLiteral("TODAS_ESPECIES"), especie).bind(QStringLiteral("ID_ESPECIE_GADO"), especie);
}

double media(double peso, int quantidade)
{
    return quantidade > 0 ? ConsultasRomaneio::arredonda2(peso / quantidade) : 0;
}

} // namespace

ConsultasRomaneio::ConsultasRomaneio(TDataModule_Library &dm)
{
    // The station's own statement of the lot's range.
    m_pegaTotal = std::make_unique<Query>(dm, LoteEstacao::pegaTotalSql());
    // No class table is joined here, so a carcass without a class, typification or quality still
    // counts in this total although the summaries leave it out. A summary can therefore add up to
    // less than the total.
    m_totalizacao = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ %1 AS TOTAL_FINAL, COUNT(*) AS QUANTIDADE\n"
                           "  FROM zepra_pec.carcaca_pesagem C\n%2%3")
                .arg(QLatin1String(somaPeso), QLatin1String(filtroFaixa), QLatin1String(filtroEspecie)));
    m_totalEspecie = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ DISTINCT E.ID_ESPECIE_GADO, E.DESCRICAO\n"
                           "  FROM zepra_pec.carcaca_pesagem C\n%1%2 ORDER BY E.ID_ESPECIE_GADO")
                .arg(QLatin1String(especieJ.sql), QLatin1String(filtroFaixa)));
    // These three carry the species filter, so linhas must be called with comEspecie true for
    // them; the two after them are built without it and take false.
    m_calcTotalClassif = std::make_unique<Query>(dm, resumoSql({classeJ}, true));
    m_totalTipificacao = std::make_unique<Query>(dm, resumoSql({tipificacaoJ}, true));
    m_totalQualidade = std::make_unique<Query>(dm, resumoSql({qualidadeJ}, true));
    // The order of the joins decides which field of Linha each description lands in: species,
    // weight class, typification and then quality.
    m_totalTodos = std::make_unique<Query>(dm, resumoSql({especieJ, classeJ, tipificacaoJ}, false));
    m_totalLayoutD = std::make_unique<Query>(dm, resumoSql({especieJ, classeJ, tipificacaoJ, qualidadeJ}, false));
    m_ultimas = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ C.ID_CARCACA_PESAGEM FROM zepra_pec.carcaca_pesagem C\n"
                           " WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE ORDER BY C.ID_CARCACA_PESAGEM DESC"));
    // A null IMPRESSO counts as not printed.
    m_naoImpressas = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ C.ID_CARCACA_PESAGEM FROM zepra_pec.carcaca_pesagem C\n"
                           " WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE AND COALESCE(C.IMPRESSO, 0) = 0\n"
                           " ORDER BY C.ID_CARCACA_PESAGEM"));
    // The four inner joins leave out a carcass that lacks any of these descriptions, so this list
    // can be shorter than the count of the next statement.
    m_auxiliar = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ C.ID_CARCACA_PESAGEM, C.CARCACA1, C.PESO1, C.CARCACA2, C.PESO2,\n"
                           "       COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0) AS TOTAL, E.DESCRICAO AS ESPECIE,\n"
                           "       E.PESAGEM AS PESAGEM_UNICA\n"
                           "  FROM zepra_pec.carcaca_pesagem C\n%1%2%3%4"
                           " WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
                           " ORDER BY C.CARCACA1")
                .arg(QLatin1String(especieJ.sql), QLatin1String(classeJ.sql), QLatin1String(qualidadeJ.sql),
                     QLatin1String(tipificacaoJ.sql)));
    m_quantidade = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ COUNT(*) FROM zepra_pec.carcaca_pesagem C\n"
                           " WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE"));
    m_tipificacao = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ T.SIGLA, T.DESCRICAO FROM zepra_pec.tipificacao_gado T\n"
                           " WHERE T.ID_TIPIFICACAO_GADO = :ID_TIPIFICACAO_GADO"));
    // A null IMPRESSO is compared as -1, so marking such a row with 0 still writes it, while a row
    // that already holds the value is not touched.
    m_marcaImpresso = std::make_unique<Query>(
        dm, QStringLiteral("UPDATE zepra_pec.carcaca_pesagem /*PRG# 7184*/ SET IMPRESSO = :IMPRESSO\n"
                           " WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE AND ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM\n"
                           "   AND COALESCE(IMPRESSO, -1) <> :IMPRESSO_ANTES"));
}

// Defined here because unique_ptr needs the complete Query type to delete it, and the header only
// declares the class.
ConsultasRomaneio::~ConsultasRomaneio() = default;

double ConsultasRomaneio::arredonda2(double valor)
{
    // Half away from zero on the value as printed (one part in 1e9 absorbs
    // the binary representation of two-decimal figures).
    const double escalado = valor * 100;
    // 1.005 times 100 is stored slightly under 100.5 and would round to 100; the small addition
    // lifts it over the half, giving 1.01. It follows the sign, so -1.005 gives -1.01.
    return std::round(escalado + (escalado >= 0 ? 1e-9 : -1e-9)) / 100;
}

ConsultasRomaneio::Faixa ConsultasRomaneio::PegaTotal(const QVariant &lote)
{
    m_pegaTotal->bind(QStringLiteral("ID_LOTE_ABATE"), lote).exec();
    Faixa f;
    if (m_pegaTotal->next()) {
        f.primeira = m_pegaTotal->value(0);
        f.ultima = m_pegaTotal->value(1);
    }
    return f;
}

// An aggregate without GROUP BY returns one row even for an empty range, so the total and the
// count are then zeros read from the database.
ConsultasRomaneio::Total ConsultasRomaneio::Totalizacao(const QVariant &lote, qlonglong especie,
                                                        const QVariant &primeira, const QVariant &ultima)
{
    Query &q = *m_totalizacao;
    bindFaixa(q, lote, primeira, ultima);
    bindEspecie(q, especie);
    q.exec();
    Total t;
    if (q.next()) {
        t.totalFinal = q.value(0).toDouble();
        t.quantidade = q.value(1).toInt();
        t.media = media(t.totalFinal, t.quantidade);
        // Taken from the unrounded total, so nothing is rounded twice: 1000 over 3 carcasses gives
        // 333.33 in media and 22.22 here.
        t.mediaArroba = t.quantidade > 0 ? arredonda2(t.totalFinal / t.quantidade / 15) : 0;
    }
    return t;
}

QList<ConsultasRomaneio::Especie> ConsultasRomaneio::TotalEspecie(const QVariant &lote, const QVariant &primeira,
                                                                  const QVariant &ultima)
{
    Query &q = *m_totalEspecie;
    bindFaixa(q, lote, primeira, ultima);
    q.exec();
    QList<Especie> lista;
    while (q.next())
        lista.append({q.value(0).toLongLong(), q.value(1).toString()});
    return lista;
}

QList<ConsultasRomaneio::Linha> ConsultasRomaneio::linhas(Query &q, const QVariant &lote, qlonglong especie,
                                                          const QVariant &primeira, const QVariant &ultima,
                                                          bool comEspecie)
{
    bindFaixa(q, lote, primeira, ultima);
    if (comEspecie)
        bindEspecie(q, especie);
    q.exec();
    // The last two columns are the count and the weight: six columns mean four descriptions.
    const int descricoes = q.record().count() - 2;
    QList<Linha> lista;
    while (q.next()) {
        Linha l;
        QStringList d;
        for (int i = 0; i < descricoes; ++i)
            d << q.value(i).toString();
        // A single description belongs in descricao whichever table it came from. Otherwise at
        // least three are expected, since d[2] is read without a check, and a fourth is the
        // quality.
        if (descricoes == 1) {
            l.descricao = d[0];
        } else {
            l.especie = d[0];
            l.classificacao = d[1];
            l.descricao = d[2];
            if (descricoes > 3)
                l.qualidade = d[3];
        }
        l.quantidade = q.value(descricoes).toInt();
        l.peso = q.value(descricoes + 1).toDouble();
        l.media = media(l.peso, l.quantidade);
        lista.append(l);
    }
    return lista;
}

QList<ConsultasRomaneio::Linha> ConsultasRomaneio::CalcTotalClassif(const QVariant &lote, qlonglong especie,
                                                                    const QVariant &primeira, const QVariant &ultima)
{
    return linhas(*m_calcTotalClassif, lote, especie, primeira, ultima, true);
}

QList<ConsultasRomaneio::Linha> ConsultasRomaneio::TotalTipificacao(const QVariant &lote, qlonglong especie,
                                                                    const QVariant &primeira, const QVariant &ultima)
{
    return linhas(*m_totalTipificacao, lote, especie, primeira, ultima, true);
}

QList<ConsultasRomaneio::Linha> ConsultasRomaneio::TotalQualidade(const QVariant &lote, qlonglong especie,
                                                                  const QVariant &primeira, const QVariant &ultima)
{
    return linhas(*m_totalQualidade, lote, especie, primeira, ultima, true);
}

QList<ConsultasRomaneio::Linha> ConsultasRomaneio::TotalTodos(const QVariant &lote, const QVariant &primeira,
                                                              const QVariant &ultima)
{
    return linhas(*m_totalTodos, lote, 0, primeira, ultima, false);
}

ConsultasRomaneio::Resumo ConsultasRomaneio::TotalLayout_D(const QVariant &lote, const QVariant &primeira,
                                                           const QVariant &ultima)
{
    Resumo r;
    r.linhas = linhas(*m_totalLayoutD, lote, 0, primeira, ultima, false);
    // The totals add up the listed rows and not the range, so a carcass missing one of the four
    // descriptions is in neither.
    for (const Linha &l : r.linhas) {
        r.quantidadeTotal += l.quantidade;
        r.pesoTotal += l.peso;
    }
    return r;
}

QList<qlonglong> ConsultasRomaneio::ids(Query &q, const QVariant &lote, int limite)
{
    QList<qlonglong> lidos;
    q.bind(QStringLiteral("ID_LOTE_ABATE"), lote).exec();
    // The limit is tested before next(), so no row is fetched beyond it, and a limit of 0 or less
    // gives an empty list.
    while (lidos.size() < limite && q.next())
        lidos << q.value(0).toLongLong();
    return lidos;
}

QList<qlonglong> ConsultasRomaneio::VerificaQtdeCabecas(const QVariant &lote, int quantidade)
{
    return ids(*m_ultimas, lote, quantidade);
}

QList<qlonglong> ConsultasRomaneio::VerificaQtdeCabecasNImpressas(const QVariant &lote, int limite)
{
    return ids(*m_naoImpressas, lote, limite);
}

QList<ConsultasRomaneio::Carcaca> ConsultasRomaneio::Auxiliar(const QVariant &lote)
{
    Query &q = *m_auxiliar;
    q.bind(QStringLiteral("ID_LOTE_ABATE"), lote).exec();
    QList<Carcaca> lista;
    while (q.next()) {
        Carcaca c;
        c.id = q.value(0).toLongLong();
        // The side numbers stay variants, so a null one can still be told from 0; the weights turn
        // null into 0.
        c.carcaca1 = q.value(1);
        c.peso1 = q.value(2).toDouble();
        c.carcaca2 = q.value(3);
        c.peso2 = q.value(4).toDouble();
        c.total = q.value(5).toDouble();
        c.especie = q.value(6).toString();
        c.pesagemUnica = q.value(7).toString();
        lista.append(c);
    }
    return lista;
}

int ConsultasRomaneio::QuantidadeCarcacas(const QVariant &lote)
{
    m_quantidade->bind(QStringLiteral("ID_LOTE_ABATE"), lote).exec();
    return m_quantidade->next() ? m_quantidade->value(0).toInt() : 0;
}

// Looks up a typification through the cache. A null id returns the empty value at once, without a
// query or a cache entry.
ConsultasRomaneio::Tipificacao ConsultasRomaneio::tipificacao(const QVariant &idTipificacaoGado)
{
    Tipificacao t;
    if (idTipificacaoGado.isNull())
        return t;
    const qlonglong id = idTipificacaoGado.toLongLong();
    if (const auto lida = m_tipificacoes.constFind(id); lida != m_tipificacoes.constEnd())
        return *lida;
    m_tipificacao->bind(QStringLiteral("ID_TIPIFICACAO_GADO"), id).exec();
    if (m_tipificacao->next()) {
        t.sigla = m_tipificacao->value(0).toString();
        t.descricao = m_tipificacao->value(1).toString();
        t.existe = true;
    }
    // A missing row is kept too, with existe false, so an unknown id is asked for only once.
    m_tipificacoes.insert(id, t);
    return t;
}

void ConsultasRomaneio::marcaImpresso(int impresso, const QVariant &lote, const QVariant &idCarcacaPesagem)
{
    m_marcaImpresso->bind(QStringLiteral("IMPRESSO"), impresso)
        .bind(QStringLiteral("ID_LOTE_ABATE"), lote)
        .bind(QStringLiteral("ID_CARCACA_PESAGEM"), idCarcacaPesagem)
        .bind(QStringLiteral("IMPRESSO_ANTES"), impresso)
        .exec();
}
