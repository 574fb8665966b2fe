/*
 * Builds and runs the SQL behind the station's summary grids and writes the lot and day figures to
 * the labels. The constructor gives each data set its fixed statement and its column formats;
 * AtualizaGrids then binds the current lot and reopens them all. The statements about one lot
 * share the text that completasDoLote supplies, so they agree on which carcasses are complete. The
 * day's weighed and remaining heads are copied out of Q_TotalDia into members, which half-head
 * steps change between refreshes, and escreveResumoLote shows those copies.
 */
#include "ResumosEstacao.h"

#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "EstacaoTela.h"
#include "ListaLotesEstacao.h"
#include "TotaisLote.h"
#include "TrechosResumo.h"


namespace {

// Average weight per head of a group, in kilograms or in arrobas.
// Of a group G (N heads, P kg), and of all the groups together.
const char *const mediaKg = "CASE WHEN P = 0 THEN 0 ELSE ROUND(P * 1.0 / N, 2) END";
// The division by 15 comes before the rounding, so the result is not built from the rounded
// kilograms: 2 heads with 500 kg give 500 / 2 / 15 = 16.67. The factor 1.0 prevents an integer
// division.
const char *const mediaArroba = "CASE WHEN P = 0 THEN 0 ELSE ROUND(P * 1.0 / N / 15, 2) END";
// Divides the summed weight by the summed heads, so larger groups weigh more: 2 heads with 500 kg
// and 1 head with 190 kg give 690 / 3 = 230, not the 220 of averaging 250 and 190. Over no groups
// SUM(P) is null, and COALESCE turns that into a plain 0.
const char *const mediaKgGeral = "CASE WHEN COALESCE(SUM(P), 0) = 0 THEN 0 ELSE ROUND(SUM(P) * 1.0 / SUM(N), 2) END";
const char *const mediaArrobaGeral =
    "CASE WHEN COALESCE(SUM(P), 0) = 0 THEN 0 ELSE ROUND(SUM(P) * 1.0 / SUM(N) / 15, 2) END";

// The statement with {COMPLETAS} standing for the lot's complete carcasses
// by weight class (and the given further columns).
QString comCompletas(QString sql, const QStringList &colunas = {}, const QString &junta = {})
{
    // Statements with %1 markers call arg() before they come here, so arg() never scans the
    // inserted text. The inserted text brings the :ID_LOTE_ABATE parameter with it, which
    // AtualizaGrids has to bind.
    return sql.replace(QStringLiteral("{COMPLETAS}"), TrechosResumo::completasDoLote(colunas, junta));
}

// Heads come in halves, so one decimal is enough: 12.5 stays "12.5" and 12 becomes "12". A null
// value converts to 0 and is written as "0".
QString numero(const QVariant &valor)
{
    QString texto = QString::number(valor.toDouble(), 'f', 1);
    // QString::number always writes a point, whatever the user's locale, so this test also holds
    // where decimals are shown with a comma.
    if (texto.endsWith(QLatin1String(".0")))
        texto.chop(2);
    return texto;
}

} // namespace

// The data sets take the data module from the parameter because m_contexto is declared after them
// and is not yet bound while they are built.
ResumosEstacao::ResumosEstacao(ContextoEstacao &contexto)
    : Q_TotalDia(contexto.dataModule, QStringLiteral("Q_TotalDia"), totalDiaSql()),
      Q_Tipificacao(contexto.dataModule, QStringLiteral("Q_Tipificacao"), tipificacaoSql()),
      Q_Classificacao(contexto.dataModule, QStringLiteral("Q_Classificacao"), classificacaoSql()),
      Q_Media(contexto.dataModule, QStringLiteral("Q_Media"), mediaSql()),
      Q_MediaSexo(contexto.dataModule, QStringLiteral("Q_MediaSexo"), mediaSexoSql()),
      Q_Nomenclatura(contexto.dataModule, QStringLiteral("Q_Nomenclatura"), nomenclaturaSql()),
      m_contexto(contexto)
{
    configuraColunas();
}

// Every campo must match a column alias of the data set's statement letter for letter, accents
// included. A column added to a statement needs an entry with a title here to appear in its grid;
// SEXO of Q_MediaSexo has none and serves only for grouping and sorting.
void ResumosEstacao::configuraColunas()
{
    struct Coluna {
        const char *campo;
        const char *titulo;
        const char *mascara;
    };
    struct Colunas {
        LookupDataSet *dados;
        QList<Coluna> colunas;
    };
    const char *const decimal = "#######0.0";
    const Colunas todas[] = {
        {&Q_Tipificacao,
         {{"Tipificação", "Destino", nullptr}, {"Cabeças", "Cabeças", nullptr}, {"Total", nullptr, decimal},
          {"Média", nullptr, decimal}}},
        {&Q_Classificacao,
         {{"Classificação", "Faixa Peso", nullptr}, {"Cabeças", "Cabeças", nullptr}, {"Total", nullptr, decimal},
          {"Média", nullptr, decimal}}},
        {&Q_Media, {{"MEDIA", "Espécie", nullptr}, {"KG", "KG", nullptr}, {"ARROBA", "@", nullptr}}},
        {&Q_MediaSexo,
         {{"DESCRICAO", "Sexo", nullptr}, {"CABECAS", "CB", nullptr}, {"KG", "KG", decimal},
          {"MEDIA_KG", "KG/CB", decimal}, {"MEDIA_ARROBA", "@/CB", decimal}}},
        {&Q_Nomenclatura,
         {{"NOMENCLATURA", "Classificação", nullptr}, {"QUANTIDADE", "Qtde.", nullptr}, {"PERCENTUAL", "%", nullptr}}},
    };
    // A column with a title is shown; the others only carry their format.
    for (const Colunas &grade : todas) {
        // Collected per data set in table order. "Total" has a mask but no title, so it gets its
        // format and stays out of this list.
        QStringList visiveis;
        for (const Coluna &c : grade.colunas) {
            const QString campo = QString::fromUtf8(c.campo);
            if (c.titulo) {
                grade.dados->setTitulo(campo, QString::fromUtf8(c.titulo));
                visiveis << campo;
            }
            if (c.mascara)
                grade.dados->setMascara(campo, QString::fromLatin1(c.mascara));
        }
        grade.dados->mostraSomente(visiveis);
    }
}

// Q_Media stands behind both grdEspecie and grdMedia, so opening it once feeds the two grids. The
// pointers lead to members of this object and must not outlive it.
QList<ResumosEstacao::Grade> ResumosEstacao::grades()
{
    return {{"grdClassificacao", &Q_Classificacao}, {"grdTipificacao", &Q_Tipificacao}, {"grdEspecie", &Q_Media},
            {"grdSexo", &Q_MediaSexo},             {"grdNomenclatura", &Q_Nomenclatura}, {"grdMedia", &Q_Media}};
}

// Heads, weighed heads and rendering heads are summed in separate subqueries because joining them
// would multiply rows: a lot with 3 pens and 2 rendering heads would count 6. Each sum has no
// GROUP BY and so yields exactly one row, which lets the final cross join return one row even on a
// day without lots. With 100 heads, 40.5 weighed and 2 for rendering, RESTANTES is 57.5. The left
// joins keep carcass rows whose class or species is not found.
QString ResumosEstacao::totalDiaSql()
{
    // The lots of the day and line, their pens and their carcass rows, each
    // summed once: a fixed statement however many carcasses the lots hold.
    return QStringLiteral(
        "WITH D AS (SELECT L.ID_LOTE_ABATE, COALESCE(L.QTDE_GRAXA_BOI, 0) + COALESCE(L.QTDE_GRAXA_VACA, 0) AS GRAXARIA\n"
        "    FROM zepra_pec.lote_abate L\n"
        "    JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
        "    WHERE L.DATA >= :DATA_ABATE AND L.DATA < {dias::DATA_ABATE,1}\n"
        "      AND OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO),\n"
        "  CB AS (SELECT COALESCE(SUM(LC.QUANTIDADE), 0) AS CABECAS\n"
        "    FROM D JOIN zepra_pec.lote_abate_curral LC ON LC.ID_LOTE_ABATE = D.ID_LOTE_ABATE),\n"
        "  K AS (%1),\n"
        "  PS AS (SELECT COALESCE(SUM(%2), 0) AS PESADAS\n"
        "    FROM K\n"
        "    LEFT JOIN zepra_pec.classificacao_pesagem CP ON CP.ID_CLASSIFICACAO_PESAGEM = K.ID_CLASSIFICACAO_PESAGEM\n"
        "    LEFT JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO),\n"
        "  GX AS (SELECT COALESCE(SUM(D.GRAXARIA), 0) AS GRAXARIA FROM D)\n"
        "SELECT /*PRG# 7184*/ CB.CABECAS, PS.PESADAS, GX.GRAXARIA, CB.CABECAS - PS.PESADAS - GX.GRAXARIA AS RESTANTES\n"
        "FROM CB, PS, GX")
        .arg(TrechosResumo::ladosPorClasse(QStringLiteral("C.ID_LOTE_ABATE IN (SELECT D.ID_LOTE_ABATE FROM D)")),
             TrechosResumo::cabecas());
}

// S supplies the second copy of a group: side 1 reads destination A, side 2 reads B. Ten
// two-weighing carcasses with A = X and B = Y give 5 heads under each; if both are X, the two
// copies add up to 10 again. With the option off only side 1 joins, and the figures stay whole.
// COALESCE on PESAGEM matters because a null compared with 'U' would be neither true nor false,
// and the second copy would be lost.
QString ResumosEstacao::tipificacaoSql()
{
    // With side destinations in use a two-weighing carcass is listed once
    // more under its side-2 destination and every figure is halved.
    return comCompletas(QStringLiteral(
        "SELECT /*PRG# 7184*/ T.DESCRICAO AS \"Tipificação\",\n"
        "  CASE WHEN :UTILIZA_DESCLASSIFICACAO_BANDA = 1 THEN SUM(G.N) * 0.5 ELSE SUM(G.N) END AS \"Cabeças\",\n"
        "  CASE WHEN :UTILIZA_DESCLASSIFICACAO_BANDA = 1 THEN SUM(G.P) * 0.5 ELSE SUM(G.P) END AS \"Total\",\n"
        "  CASE WHEN :UTILIZA_DESCLASSIFICACAO_BANDA = 1 THEN ROUND(SUM(G.P) * 1.0 / SUM(G.N), 2) * 0.5\n"
        "       ELSE ROUND(SUM(G.P) * 1.0 / SUM(G.N), 2) END AS \"Média\"\n"
        "FROM (SELECT X.A, X.B, X.PESAGEM, SUM(X.N) AS N, SUM(X.P) AS P\n"
        "  FROM ({COMPLETAS}) X\n"
        "  GROUP BY X.A, X.B, X.PESAGEM) G\n"
        "JOIN (SELECT 1 AS LADO UNION ALL SELECT 2) S\n"
        "  ON S.LADO = 1 OR (:UTILIZA_DESCLASSIFICACAO_BANDA = 1 AND COALESCE(G.PESAGEM, ' ') <> 'U')\n"
        "JOIN zepra_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = CASE WHEN S.LADO = 1 THEN G.A ELSE G.B END\n"
        "GROUP BY T.DESCRICAO\n"
        "ORDER BY T.DESCRICAO"),
        {QStringLiteral("C.ID_TIPIFICACAO_GADO AS A"), QStringLiteral("C.ID_TIPIFICACAO_GADO_B AS B")});
}

// Grouping is by the description, so weight classes that share one are merged into a single row.
// SUM(X.N) cannot be zero here, since completasDoLote returns only groups that have complete
// carcasses.
QString ResumosEstacao::classificacaoSql()
{
    return comCompletas(QStringLiteral(
        "SELECT /*PRG# 7184*/ X.CLASSE AS \"Classificação\", CAST(SUM(X.N) AS INTEGER) AS \"Cabeças\",\n"
        "  SUM(X.P) AS \"Total\", ROUND(SUM(X.P) * 1.0 / SUM(X.N), 2) AS \"Média\"\n"
        "FROM ({COMPLETAS}) X\n"
        "GROUP BY X.CLASSE\n"
        "ORDER BY X.CLASSE"));
}

// ORDEM keeps the overall row last, whatever the species are called. That row is an aggregate
// without GROUP BY, so a lot with no complete carcass still shows it, with zeros.
QString ResumosEstacao::mediaSql()
{
    // The lot's complete carcasses are read once, by species; the overall
    // row sums the species' rows.
    return comCompletas(QStringLiteral(
        "WITH G AS (SELECT X.ESPECIE AS MEDIA, SUM(X.N) AS N, SUM(X.P) AS P\n"
        "  FROM ({COMPLETAS}) X\n"
        "  GROUP BY X.ESPECIE)\n"
        "SELECT /*PRG# 7184*/ MEDIA, KG, ARROBA FROM (\n"
        "  SELECT 0 AS ORDEM, MEDIA, %1 AS KG, %2 AS ARROBA FROM G\n"
        "  UNION ALL\n"
        "  SELECT 1, 'Média Geral', %3, %4 FROM G) M\n"
        "ORDER BY ORDEM, MEDIA")
                          .arg(QString::fromLatin1(mediaKg), QString::fromLatin1(mediaArroba), QString::fromLatin1(mediaKgGeral),
                               QString::fromLatin1(mediaArrobaGeral)));
}

// Works like mediaSql, with one row per species and sex. The overall row has no sex, hence the
// NULL that keeps both halves of the UNION at the same columns; its COALESCE calls turn the null
// sums of an empty lot into 0.
QString ResumosEstacao::mediaSexoSql()
{
    return comCompletas(QStringLiteral(
        "WITH G AS (SELECT X.ESPECIE AS DESCRICAO, X.SEXO AS SEXO, SUM(X.N) AS N, SUM(X.P) AS P\n"
        "  FROM ({COMPLETAS}) X\n"
        "  GROUP BY X.ESPECIE, X.SEXO)\n"
        "SELECT /*PRG# 7184*/ DESCRICAO, SEXO, CABECAS, KG, MEDIA_KG, MEDIA_ARROBA FROM (\n"
        "  SELECT 0 AS ORDEM, DESCRICAO, SEXO, CAST(N AS INTEGER) AS CABECAS, P AS KG, %1 AS MEDIA_KG,\n"
        "    %2 AS MEDIA_ARROBA FROM G\n"
        "  UNION ALL\n"
        "  SELECT 1, 'Média Geral', NULL, CAST(COALESCE(SUM(N), 0) AS INTEGER), COALESCE(SUM(P), 0), %3, %4 FROM G) M\n"
        "ORDER BY ORDEM, DESCRICAO, SEXO")
                          .arg(QString::fromLatin1(mediaKg), QString::fromLatin1(mediaArroba), QString::fromLatin1(mediaKgGeral),
                               QString::fromLatin1(mediaArrobaGeral)));
}

// The inner join to registro_abate leaves out carcasses without a register row, while a register
// row without a known nomenclature is gathered under 'Sem Linha'. The join happens before the
// carcasses are counted, so the head counts rely on one register row per carcass.
QString ResumosEstacao::nomenclaturaSql()
{
    // Complete carcasses linked to a register row, by the row's nomenclature.
    return comCompletas(QStringLiteral(
        "WITH G AS (SELECT COALESCE(NA.NOMENCLATURA, 'Sem Linha') AS NOMENCLATURA, SUM(X.N) AS N\n"
        "  FROM ({COMPLETAS}) X\n"
        "  LEFT JOIN zepra_pec.nomenclatura_abate NA ON NA.ID_NOMENCLATURA_ABATE = X.ID_NOMENCLATURA_ABATE\n"
        "  GROUP BY COALESCE(NA.NOMENCLATURA, 'Sem Linha'))\n"
        "SELECT /*PRG# 7184*/ NOMENCLATURA, QUANTIDADE, PERCENTUAL FROM (\n"
        "  SELECT 0 AS ORDEM, NOMENCLATURA, CAST(N AS INTEGER) AS QUANTIDADE, ROUND(N * 1.0 / SUM(N) OVER (), 2) AS PERCENTUAL\n"
        "  FROM G\n"
        "  UNION ALL\n"
        "  SELECT 1, 'Total Lote', CAST(COALESCE(SUM(N), 0) AS INTEGER), 100 FROM G) M\n"
        "ORDER BY ORDEM, NOMENCLATURA"),
        {QStringLiteral("RA.ID_NOMENCLATURA_ABATE AS ID_NOMENCLATURA_ABATE")},
        QStringLiteral("JOIN zepra_pec.registro_abate RA ON RA.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM"));
}

// A null or non-numeric value converts to 0, which the users of these options treat as off.
int ResumosEstacao::parametro(const QString &coluna) const
{
    return m_contexto.consultas.Q_Parametro.value(coluna).toInt();
}

// Only the value 1 shows a panel; any other number hides it. The options are read during the call,
// so a later change of the parameters shows only after another call.
void ResumosEstacao::configuraPaineis()
{
    EstacaoTela &tela = m_contexto.tela;
    tela.mostra(QStringLiteral("pnlTipificacao"), parametro(QStringLiteral("EXIBIR_RESUMO_ABATE_DESTINO")) == 1);
    tela.mostra(QStringLiteral("pnlClassificacao"), parametro(QStringLiteral("EXIBIR_RESUMO_ABATE_PESO")) == 1);
    tela.mostra(QStringLiteral("pnlEspecie"), parametro(QStringLiteral("EXIBIR_RESUMO_ABATE_ESPECIE")) == 1);
    tela.mostra(QStringLiteral("pnlSexo"), parametro(QStringLiteral("EXIBIR_RESUMO_ABATE_SEXO")) == 1);
    tela.mostra(QStringLiteral("pnlNomenclatura"), parametro(QStringLiteral("EXIBIR_RESUMO_ABATE_CLASSIF")) == 1);
    // The lot summary panel depends on no option.
    tela.mostra(QStringLiteral("pnlResumoLote"), true);
}

void ResumosEstacao::AtualizaGrids()
{
    // Read once, so that all the grids of this refresh belong to the same lot.
    const QVariant lote = m_contexto.lista.lote();
    Q_Tipificacao.bind(QStringLiteral("ID_LOTE_ABATE"), lote)
        .bind(QStringLiteral("UTILIZA_DESCLASSIFICACAO_BANDA"), parametro(QStringLiteral("UTILIZA_DESCLASSIFICACAO_BANDA")))
        .open();
    Q_Classificacao.bind(QStringLiteral("ID_LOTE_ABATE"), lote).open();
    abreTotalDia();
    Q_Media.bind(QStringLiteral("ID_LOTE_ABATE"), lote).open();
    Q_MediaSexo.bind(QStringLiteral("ID_LOTE_ABATE"), lote).open();
    Q_Nomenclatura.bind(QStringLiteral("ID_LOTE_ABATE"), lote).open();
    // Must follow abreTotalDia, which sets the day figures written here. The lot figures are taken
    // from totais as they stand; nothing in this method reloads them.
    escreveResumoLote();
}

void ResumosEstacao::abreTotalDia()
{
    Q_TotalDia.bind(QStringLiteral("DATA_ABATE"), m_contexto.lista.dataAbate().startOfDay())
        .bind(QStringLiteral("ID_LINHA_PRODUCAO"), m_contexto.lista.idLinhaProducao())
        .open();
    // Overwrites the copies, so half heads added in memory since the last refresh are dropped in
    // favour of the database's figures.
    m_diaPesadas = Q_TotalDia.value(QStringLiteral("PESADAS")).toDouble();
    m_diaRestantes = Q_TotalDia.value(QStringLiteral("RESTANTES")).toDouble();
}

void ResumosEstacao::avancaMeiaCabeca()
{
    if (!Q_TotalDia.isOpen())
        abreTotalDia();
    // The two figures move in opposite directions, so their sum stays the same: 40.5 and 57.5
    // become 41 and 57. The lot's own half head is not added here; totais must have advanced
    // already for the labels to show it.
    m_diaPesadas += 0.5;
    m_diaRestantes -= 0.5;
    escreveResumoLote();
}

// Weighed and remaining heads come from the copies in memory, because a half-head step changes
// them without a query. Total and rendering heads do not move with such a step and are read
// straight from their sources.
void ResumosEstacao::escreveResumoLote()
{
    EstacaoTela &tela = m_contexto.tela;
    const TotaisLote &totais = m_contexto.totais;
    tela.escreve(QStringLiteral("lblLoteTotais"), QString::number(m_contexto.lista.cabecas()));
    tela.escreve(QStringLiteral("lblLotePesadas"), numero(totais.pesadas()));
    tela.escreve(QStringLiteral("lblLoteRestantes"), numero(totais.restantes()));
    tela.escreve(QStringLiteral("lblLoteGraxaria"), numero(totais.Q_Total.value(QStringLiteral("Graxaria"))));
    tela.escreve(QStringLiteral("lblDiaTotais"), numero(Q_TotalDia.value(QStringLiteral("CABECAS"))));
    tela.escreve(QStringLiteral("lblDiaPesadas"), numero(m_diaPesadas));
    tela.escreve(QStringLiteral("lblDiaRestantes"), numero(m_diaRestantes));
    tela.escreve(QStringLiteral("lblDiaGraxaria"), numero(Q_TotalDia.value(QStringLiteral("GRAXARIA"))));
}

// Q_TotalDia stays open, so avancaMeiaCabeca can go on from its figures without a new query.
void ResumosEstacao::fechaResumos()
{
    Q_Tipificacao.close();
    Q_Classificacao.close();
}
