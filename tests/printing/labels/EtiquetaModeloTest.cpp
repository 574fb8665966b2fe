/*
 * Checks labels made from a ZPL template stored with the layout: the layout's query runs, and
 * every row fills a copy of the template and is sent and stamped as a label of its own. The
 * station's resolution picks one of three templates, and the fixture marks each with its dpi, so
 * the printed text tells which was used. The remaining tests cover layouts that cannot be printed,
 * where an error or a warning has to come before anything reaches the printer.
 */
#include "EtiquetasTest.h"

#include "EtiquetaModelo.h"
#include "ModuleError.h"
#include "TEtiqueta.h"
#include "TImprimeEtqClass.h"

namespace {

// The id is a lower bound, not an exact match: 1 selects both carcasses, 2 the second alone and 99
// none. The sorting fixes the order in which the labels are expected. NOME holds hexadecimal text,
// which <<UNICODE NOME>> must turn into "AÇ".
const char *const sqlModelo =
    "SELECT C.CARCACA1 AS \"CARCACA\", C.PESO1 AS \"PESO\", G.DESCRICAO AS \"ESPECIE\", '4100C700' AS \"NOME\"\n"
    "  FROM zepra_pec.carcaca_pesagem C\n"
    "  JOIN zepra_pec.especie_gado G ON G.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO\n"
    " WHERE C.ID_CARCACA_PESAGEM >= :ID_CARCACA_PESAGEM AND C.ID_LOTE_ABATE = 500\n"
    " ORDER BY C.CARCACA1";

// PESO stands here in two spellings, one of them as the column is named, while ESPECIE appears in
// lower case alone; the two behave differently. The dpi goes into the text as a stamp:
// modelo("300") ends in "|300^FS^XZ".
QString modelo(const char *dpi)
{
    return QStringLiteral("^XA^FD<<CARCACA>>|<<PESO>>|<<Peso>>|<<especie>>|<<UNICODE NOME>>|%1^FS^XZ").arg(QLatin1String(dpi));
}

} // namespace

class EtiquetaModeloTest : public EtiquetasTest
{
protected:
    void SetUp() override
    {
        EtiquetasTest::SetUp();
        duasCarcacas();
        exec("INSERT INTO zepra_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta, "
             "layout_etiqueta_300dpi, layout_etiqueta_600dpi) VALUES (10, 'Abate', ?, 1, 1, ?, ?, ?)",
             {QString::fromLatin1(sqlModelo), modelo("203"), modelo("300"), modelo("600")});
    }

};

TEST_P(EtiquetaModeloTest, EachResolutionFillsItsTemplateRowByRowAndStampsEachLabel)
{
    struct Caso {
        const char *codigo;
        const char *dpi;
    } casos[] = {{"1", "203"}, {"2", "300"}, {"3", "600"}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.dpi);
        limpaEtiquetas();
        resolucao(QString::fromLatin1(caso.codigo));
        // The marks add up over the three resolutions, so only the difference belongs to this
        // case: two rows, two marks.
        const int antes = marcasDeUso();
        TImprimeEtqClass impressora;
        impressora.imprimirEtiqueta(pedido(10, 1));
        const QByteArray sufixo = QByteArray("|AÇ|") + caso.dpi + "^FS^XZ\r\n";
        // A placeholder found as the column is named is replaced wherever it
        // stands, in any case; one only written in lower case stays.
        EXPECT_EQ(etiquetas(), (QList<QByteArray>{"^XA^FD1|1234.5|1234.5|<<especie>>" + sufixo,
                                                  "^XA^FD3|98.25|98.25|<<especie>>" + sufixo}));
        EXPECT_EQ(marcasDeUso() - antes, 2);
    }
}

TEST_P(EtiquetaModeloTest, ThreeRowsSendThreeLabelsAndNoRowSendsNothing)
{
    // The new carcass belongs to lot 500, as the query demands, and becomes its third row.
    insereCarcaca({3, 500, 1, 150, 150});
    TImprimeEtqClass impressora;
    impressora.imprimirEtiqueta(pedido(10, 1));
    EXPECT_EQ(etiquetas().size(), 3);
    EXPECT_EQ(marcasDeUso(), 3);

    limpaEtiquetas();
    EXPECT_NO_THROW(impressora.imprimirEtiqueta(pedido(10, 99)));
    EXPECT_TRUE(etiquetas().isEmpty());
    // Without a row there is neither a warning nor a further mark, unlike the layouts built from
    // registers, which warn and stamp once.
    EXPECT_EQ(marcasDeUso(), 3);
    EXPECT_TRUE(operadorUi.entries.empty());
}

TEST_P(EtiquetaModeloTest, LayoutProblemsStopTheLabelWithTheirMessagesBeforeAnythingIsSent)
{
    // preparo spoils a good layout in one respect, and resolucao is the code handed to the call.
    // The blank 300 dpi case shows that a missing template is an error and is not replaced by the
    // filled 203 dpi one.
    struct Caso {
        const char *nome;
        QString preparo;
        QString resolucao;
        QString mensagem;
    } casos[] = {
        {"missing layout", "UPDATE zepra_ven.layout_exp SET id_layout_exp = 11 WHERE id_layout_exp = 10", "1",
         "Layout Etiqueta (10) não localizado. Por favor verifique."},
        {"blank statement", "UPDATE zepra_ven.layout_exp SET sql = ' '", "1",
         "O campo Comando SQL do Layout Etiqueta (10) está vazio. Por favor verifique."},
        {"blank 300 dpi, 203 filled", "UPDATE zepra_ven.layout_exp SET layout_etiqueta_300dpi = NULL", "2",
         "O campo Código ZPL 300 dpi do Layout Etiqueta (10) está vazio. Por favor verifique."},
        {"unknown parameter", "UPDATE zepra_ven.layout_exp SET sql = 'SELECT 1 AS \"A\" FROM zepra_pec.carcaca_pesagem "
                              "WHERE peso1 > :PESO_CARCACA'", "1",
         "Parâmetro (PESO_CARCACA) informado no SQL do Layout de Etiqueta (10) não previsto na Rotina de Impressão"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The row is built anew for every case, because a preparo may blank its fields or even
        // move it to id 11, which would spoil the cases that follow.
        exec("DELETE FROM zepra_ven.layout_exp");
        exec("INSERT INTO zepra_ven.layout_exp (id_layout_exp, sql, ativo, novo_layout, layout_etiqueta, "
             "layout_etiqueta_300dpi, layout_etiqueta_600dpi) VALUES (10, ?, 1, 1, ?, ?, ?)",
             {QString::fromLatin1(sqlModelo), modelo("203"), modelo("300"), modelo("600")});
        exec(caso.preparo);
        TParametrosEtiquetaList lista;
        // The one parameter on offer. A statement that asks for :PESO_CARCACA finds no value here
        // and must be refused by name.
        lista.Add({QStringLiteral("ID_CARCACA_PESAGEM"), 1, TParametrosEtiqueta::Numero});
        try {
            EtiquetaModelo::ImprimeEtiquetaZPL(lista, QStringLiteral("LPT1"), QString(), caso.resolucao, 10);
            ADD_FAILURE() << "no error";
        } catch (const ModuleError &erro) {
            EXPECT_EQ(erro.message(), caso.mensagem);
        }
        EXPECT_TRUE(etiquetas().isEmpty());
    }
}

TEST_P(EtiquetaModeloTest, AStationWithoutItsRowPrintsThe203DpiTemplate)
{
    // The station's resolution is read from this table; with the row gone, 203 dpi is the default.
    exec("DELETE FROM zepra_pcp.parametro_balanca");
    TImprimeEtqClass impressora;
    impressora.imprimirEtiqueta(pedido(10, 2));
    ASSERT_EQ(etiquetas().size(), 1);
    EXPECT_TRUE(etiquetas()[0].endsWith("|203^FS^XZ\r\n"));
}

TEST_P(EtiquetaModeloTest, AMissingLayoutWarnsAndEndsTheStepSilently)
{
    TEtiqueta e = pedido(10, 1);
    e.idLayoutImpressao = 77;
    TImprimeEtqClass impressora;
    // The operator has been told by then. SilentAbort ends the step without a second message, so
    // exactly one text is expected.
    EXPECT_THROW(impressora.imprimirEtiqueta(e), SilentAbort);
    EXPECT_EQ(operadorUi.texts(), QStringList{QStringLiteral("Verifique a existência do Layout Informado(77)!")});
    EXPECT_TRUE(etiquetas().isEmpty());
}

ZEPRA_ON_ALL_DATABASES(EtiquetaModeloTest);
