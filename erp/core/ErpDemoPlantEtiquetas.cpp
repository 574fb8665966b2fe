/*
 * Writes two label layouts that store their content in different ways, then the graphics they draw
 * on. The first keeps a whole ZPL text whose <<NAME>> marks match the column aliases of its query;
 * the second is split into registers and fields, where a field is either constant text or the name
 * of a query column. Parent rows go in before the rows that carry their ids: layout, registers,
 * fields, then packages, files and the links between layouts and packages. Aliases and marks have
 * to be changed together.
 */
#include "ErpDemoPlant.h"

#include <utility>

// The demo plant's label layouts (a slaughter label template and a register
// layout of final-classification labels) and the label graphics packages
// they use.

namespace {

// Decodes the accented literals as UTF-8 explicitly, so that descriptions such as "Etiqueta de
// Carcaça" reach the database with the right characters.
QString utf8(const char *value)
{
    return QString::fromUtf8(value);
}

} // namespace

// The keys are fixed numbers, repeated by hand in the child rows. Renumbering a layout or a
// package means changing the registers and the layout_exp_grf pairs as well.
void ErpDemoPlant::fillLabelLayouts()
{
    // 1: the slaughter label, a ZPL template.  Column names are quoted so
    // every database reports them as the placeholders spell them.
    const QString labelSql = QStringLiteral(
        "SELECT E.NOME AS \"EMPRESA\", L.NUMERO_LOTE AS \"NUMERO_LOTE\", G.DESCRICAO AS \"ESPECIE\",\n"
        "       T.SIGLA AS \"SIGLA\", Q.DESCRICAO AS \"QUALIDADE\", CL.DESCRICAO AS \"CLASSIFICACAO\",\n"
        "       CAST(CASE WHEN B.BANDA = 2 THEN C.CARCACA2 ELSE C.CARCACA1 END AS VARCHAR(20)) AS \"CARCACA\",\n"
        "       CAST(CASE WHEN B.BANDA = 2 THEN C.PESO2 ELSE C.PESO1 END AS VARCHAR(20)) AS \"PESO\",\n"
        "       CAST(B.BANDA AS VARCHAR(1)) AS \"BANDA\",\n"
        "       CAST(C.ID_CARCACA_PESAGEM AS VARCHAR(20)) || CAST(B.BANDA AS VARCHAR(1)) AS \"CODIGO_BARRAS\"\n"
        "  FROM zepra_pec.carcaca_pesagem C\n"
        "  JOIN (SELECT CAST(:BANDA AS INTEGER) AS BANDA) B ON 1 = 1\n"
        "  JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = C.ID_LOTE_ABATE\n"
        "  JOIN zepra_pec.ordem_compra_gado O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
        "  JOIN zepra_fis.empresa E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
        "  JOIN zepra_pec.especie_gado G ON G.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO\n"
        "  LEFT JOIN zepra_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO\n"
        "  LEFT JOIN zepra_pec.qualidade_carcaca Q ON Q.ID_QUALIDADE_CARCACA = C.ID_QUALIDADE_CARCACA\n"
        "  LEFT JOIN zepra_pec.classificacao_pesagem CL ON CL.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM\n"
        " WHERE C.ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM");
    // The same label at 203, 300 and 600 dpi: coordinates scaled.
    auto zpl = [](double scale) {
        // Scales a position or size given in 203 dpi dots and rounds it to a whole dot. The margin
        // of 30 becomes 44 at 300 dpi (44.33) and 89 at 600 dpi (88.67).
        auto n = [scale](int v) { return QString::number(qRound(v * scale)); };
        // The marks %1 to %13 are filled in the order of the arg list: %3 is the left margin and
        // also the top of the first line, %6 the text height shared by three lines, %12 the bar
        // width and %13 the bar height. All values go in with one call, so inserting one in the
        // middle shifts the numbers after it. ^CI28 makes the printer read UTF-8, which the "ç" of
        // "Carcaça" needs.
        return QStringLiteral("^XA^CI28^PW%1^LL%2\n"
                              "^FO%3,%3^A0N,%4,%4^FD<<EMPRESA>>^FS\n"
                              "^FO%3,%5^A0N,%6,%6^FDLote <<NUMERO_LOTE>>  Carcaça <<CARCACA>>/<<BANDA>>^FS\n"
                              "^FO%3,%7^A0N,%6,%6^FD<<ESPECIE>> - <<SIGLA>> - <<QUALIDADE>>^FS\n"
                              "^FO%3,%8^A0N,%9,%9^FD<<PESO>> kg^FS\n"
                              "^FO%3,%10^A0N,%6,%6^FD<<CLASSIFICACAO>>^FS\n"
                              "^FO%3,%11^BY%12^BCN,%13,Y,N,N^FD<<CODIGO_BARRAS>>^FS\n"
                              "^XZ")
            .arg(n(800), n(600), n(30), n(32), n(80), n(28), n(125), n(170), n(70), n(260), n(310), n(3), n(110));
    };
    // The query takes a weighing record and a side: BANDA 2 selects carcaca2 and peso2, any other
    // value the first side. The bar code is the record id followed by the side, so side 2 of
    // record 57 gives 572. The left joins keep the label printable when the type, quality or
    // weight class is missing.
    insert(QStringLiteral("zepra_ven.layout_exp"), {{QStringLiteral("id_layout_exp"), 1},
                                                    {QStringLiteral("descricao"), utf8("Etiqueta de Carcaça - Abate")},
                                                    {QStringLiteral("prefixo"), QStringLiteral("ETQ")},
                                                    {QStringLiteral("extensao"), QStringLiteral("zpl")},
                                                    {QStringLiteral("tipo"), QStringLiteral("E")},
                                                    {QStringLiteral("id_idioma"), 1},
                                                    {QStringLiteral("sql"), labelSql},
                                                    {QStringLiteral("ativo"), 1},
                                                    {QStringLiteral("novo_layout"), 1},
                                                    {QStringLiteral("layout_etiqueta"), zpl(1.0)},
                                                    {QStringLiteral("layout_etiqueta_300dpi"), zpl(300.0 / 203.0)},
                                                    {QStringLiteral("layout_etiqueta_600dpi"), zpl(600.0 / 203.0)}});

    // 2: the final-classification label, a register layout with one row per
    // quarter (ORIGEM 1 hindquarter, 2 rib and flank, 3 forequarter).
    const QString classificationSql = QStringLiteral(
        "SELECT P.ORIGEM AS \"ORIGEM\", P.QUARTO AS \"QUARTO\", L.NUMERO_LOTE AS \"NUMERO_LOTE\",\n"
        "       G.DESCRICAO AS \"ESPECIE\", T.DESCRICAO AS \"TIPIFICACAO\",\n"
        "       CAST(R.SEQUENCIA_ABATE AS VARCHAR(10)) AS \"SEQUENCIA\",\n"
        "       R.CRACHA || CAST(P.ORIGEM AS VARCHAR(1)) AS \"CODIGO_BARRAS\"\n"
        "  FROM zepra_pec.registro_abate R\n"
        "  JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
        "  JOIN zepra_pec.especie_gado G ON G.ID_ESPECIE_GADO = R.ID_ESPECIE\n"
        "  LEFT JOIN zepra_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO\n"
        "  JOIN (SELECT 1 AS ORIGEM, 'TRASEIRO' AS QUARTO UNION ALL SELECT 2, 'PONTA DE AGULHA'\n"
        "        UNION ALL SELECT 3, 'DIANTEIRO') P ON 1 = 1\n"
        " WHERE R.CRACHA = :CRACHA\n"
        " ORDER BY P.ORIGEM");
    // This layout has novo_layout 0 and no ZPL text of its own; its content is in the registers
    // below. The query joins one badge with three fixed rows, so it returns three labels, whose
    // bar codes are the badge with 1, 2 or 3 appended.
    insert(QStringLiteral("zepra_ven.layout_exp"), {{QStringLiteral("id_layout_exp"), 2},
                                                    {QStringLiteral("descricao"), utf8("Etiqueta de Classificação Final - Quartos")},
                                                    {QStringLiteral("prefixo"), QStringLiteral("CLF")},
                                                    {QStringLiteral("extensao"), QStringLiteral("prn")},
                                                    {QStringLiteral("tipo"), QStringLiteral("E")},
                                                    {QStringLiteral("id_idioma"), 1},
                                                    {QStringLiteral("sql"), classificationSql},
                                                    {QStringLiteral("ativo"), 1},
                                                    {QStringLiteral("novo_layout"), 0}});
    // Registers: lines of ZPL, each a list of fields (type, content).
    // "C" marks constant text, "V" a column of the data query.
    const QList<QList<QPair<const char *, const char *>>> registers = {
        {{"C", "^XA^CI28"}},
        {{"C", "^FO30,30^A0N,40,40^FD"}, {"V", "QUARTO"}, {"C", "^FS"}},
        {{"C", "^FO30,85^A0N,28,28^FDLote "}, {"V", "NUMERO_LOTE"}, {"C", " Seq. "}, {"V", "SEQUENCIA"}, {"C", "^FS"}},
        {{"C", "^FO30,125^A0N,28,28^FD"}, {"V", "ESPECIE"}, {"C", " - "}, {"V", "TIPIFICACAO"}, {"C", "^FS"}},
        {{"C", "^FO30,170^BY3^BCN,100,Y,N,N^FD"}, {"V", "CODIGO_BARRAS"}, {"C", "^FS"}},
        {{"C", "^XZ"}},
    };
    // Field ids run on through all the registers, while `ordem` starts again at 1 in each. The
    // third register, for example, has the ids 5 to 9 and the orders 1 to 5.
    int campo = 1;
    for (int r = 0; r < registers.size(); ++r) {
        // The register goes in before its fields, which refer to it by r + 1. Id and order can be
        // the same number only because a single layout has registers.
        insert(QStringLiteral("zepra_ven.layout_exp_registro"), {{QStringLiteral("id_layout_exp_registro"), r + 1},
                                                                 {QStringLiteral("id_layout_exp"), 2},
                                                                 {QStringLiteral("ordem"), r + 1},
                                                                 {QStringLiteral("fixo"), 0}});
        for (int f = 0; f < registers[r].size(); ++f) {
            const auto &field = registers[r][f];
            // Wrapped in QLatin1String to compare the text; == on two const char pointers would
            // compare addresses.
            const bool column = QLatin1String(field.first) == QLatin1String("V");
            // A constant takes the byte length of its text as size, so "^FS" gets 3; bytes and
            // characters agree as long as these texts stay plain ASCII. A column gets size 30 and
            // has its name in both `conteudo` and `nome`.
            insert(QStringLiteral("zepra_ven.layout_exp_campo"),
                   {{QStringLiteral("id_layout_exp_campo"), campo++},
                    {QStringLiteral("id_layout_exp_registro"), r + 1},
                    {QStringLiteral("ordem"), f + 1},
                    {QStringLiteral("tipo"), column ? QStringLiteral("V") : QStringLiteral("C")},
                    {QStringLiteral("formato"), QVariant()},
                    {QStringLiteral("tamanho"), column ? 30 : int(qstrlen(field.second))},
                    {QStringLiteral("conteudo"), utf8(field.second)},
                    {QStringLiteral("nome"), column ? utf8(field.second) : QStringLiteral("FIXO")},
                    {QStringLiteral("elimina_espaco_vazio"), column ? 1 : 0}});
        }
    }

    // Graphics the printers keep: the logo for both layouts, the inspection
    // stamp for the classification label, and a package no layout uses.
    const struct {
        int id;
        const char *descricao;
    } pacotes[] = {{1, "LOGOTIPO FRIGORIFICO"}, {2, "CARIMBO INSPECAO"}, {3, "PROMOCIONAL"}};
    for (const auto &p : pacotes)
        insert(QStringLiteral("zepra_pcp.pacote_grf"), {{QStringLiteral("id_pacote_grf"), p.id}, {QStringLiteral("descricao"), utf8(p.descricao)}});
    // Each file holds a complete ~DG download command. The byte count in its header has to agree
    // with the hex digits that follow, two to a byte: LOGO.GRF announces 8 bytes and carries 16
    // digits.
    const struct {
        int id, pacote;
        const char *nome, *arquivo;
    } arquivos[] = {{1, 1, "LOGO.GRF", "~DGR:LOGO.GRF,00008,002,FFFF8001FFFF8001"},
                    {2, 2, "SIF.GRF", "~DGR:SIF.GRF,00004,001,7E81817E"},
                    {3, 3, "PROMO.GRF", "~DGR:PROMO.GRF,00002,001,AAAA"}};
    for (const auto &a : arquivos)
        insert(QStringLiteral("zepra_pcp.arquivos_grf"), {{QStringLiteral("id_arquivos_grf"), a.id},
                                                          {QStringLiteral("id_pacote_grf"), a.pacote},
                                                          {QStringLiteral("nome_arquivo"), utf8(a.nome)},
                                                          {QStringLiteral("arquivo"), utf8(a.arquivo)}});
    // Only the first pair names its type, because the compiler deduces the list's element type
    // from it; the bare braces then convert to the same type. The layouts and packages named here
    // are already inserted above.
    for (const auto &[layout, pacote] : {std::pair{1, 1}, {2, 1}, {2, 2}})
        insert(QStringLiteral("zepra_ven.layout_exp_grf"), {{QStringLiteral("id_layout_exp"), layout}, {QStringLiteral("id_pacote_grf"), pacote}});
}
