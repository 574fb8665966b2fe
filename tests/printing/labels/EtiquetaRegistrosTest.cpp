/*
 * Checks labels built from registers and fields stored as rows, where a field is a constant, a
 * column or a column of hexadecimal text, with its own mask, width and trimming. The first tests
 * store such layouts through layout(), print them and compare bytes and messages, so that
 * databases with different formatting functions must agree on the result. Unlike the template
 * layouts, the rows of the query go out together as one job with one stamp. The last test needs no
 * database and compares the statement generated for Oracle.
 */
#include "EtiquetasTest.h"

#include "ConsultaColunasLayout.h"
#include "ModuleError.h"
#include "OracleDialect.h"
#include "TEtiqueta.h"
#include "TImprimeEtqClass.h"

namespace {

// The columns' aliases are the names the layouts' fields refer to. Id 1 selects both carcasses and
// id 99 none.
const char *const sqlRegistros =
    "SELECT C.CARCACA1 AS \"CARCACA\", C.PESO1 AS \"PESO\", C.SEQUENCIA1 AS \"SEQ\", L.DATA AS \"DATA\",\n"
    "       G.DESCRICAO AS \"ESPECIE\", '4100C700' AS \"HEX\"\n"
    "  FROM zepra_pec.carcaca_pesagem C\n"
    "  JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = C.ID_LOTE_ABATE\n"
    "  JOIN zepra_pec.especie_gado G ON G.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO\n"
    " WHERE C.ID_CARCACA_PESAGEM >= :ID_CARCACA_PESAGEM\n"
    " ORDER BY C.CARCACA1";

// For tipo "C" conteudo is the text itself; for "V" and "U" it names a column of the query.
// tamanho is the width in a fixed register, and elimina drops the blanks around the value, padding
// included.
struct Campo {
    const char *tipo;
    const char *conteudo;
    const char *formato;
    int tamanho;
    int elimina;
};
struct Registro {
    int fixo;
    QList<Campo> campos;
};

} // namespace

class EtiquetaRegistrosTest : public EtiquetasTest
{
protected:
    void SetUp() override
    {
        EtiquetasTest::SetUp();
        duasCarcacas();
    }

    // Stores a layout with its registers and fields. novo_layout stays NULL, which sends printing
    // down the register path and not to a template.
    void layout(int id, const QList<Registro> &registros, int ativo = 1)
    {
        exec("INSERT INTO zepra_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout) VALUES (?, 'Quartos', ?, ?, NULL)",
             {id, QString::fromLatin1(sqlRegistros), ativo});
        for (int r = 0; r < registros.size(); ++r) {
            // Ids are derived from the parent's: the second register of layout 20 is 2001 and its
            // third field 200102. They stay unique up to 100 registers a layout and 100 fields a
            // register.
            const int idRegistro = id * 100 + r;
            exec("INSERT INTO zepra_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES (?, ?, ?, ?)",
                 {idRegistro, id, r + 1, registros[r].fixo});
            for (int f = 0; f < registros[r].campos.size(); ++f) {
                const Campo &c = registros[r].campos[f];
                exec("INSERT INTO zepra_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, "
                     "tamanho, conteudo, nome, elimina_espaco_vazio) VALUES (?, ?, ?, ?, ?, ?, ?, 'CAMPO', ?)",
                     {idRegistro * 100 + f, idRegistro, f + 1, QString::fromUtf8(c.tipo),
                      c.formato ? QVariant(QString::fromUtf8(c.formato)) : QVariant(), c.tamanho,
                      QString::fromUtf8(c.conteudo), c.elimina});
            }
        }
    }

};

TEST_P(EtiquetaRegistrosTest, FixedAndFreeRegistersWithMasksGiveTheSameBytesOnEveryDatabase)
{
    // A column without a value must add nothing to the line, even though its field has a mask and
    // a width of 5.
    exec("UPDATE zepra_pec.carcaca_pesagem SET sequencia1 = NULL");
    // In the fixed register "N:" is filled to 3 characters, 1234.5 becomes "1.234,50" and two
    // blanks to make 10, and ESPECIE keeps no padding because it is trimmed. In the free one the
    // mask 999990D0 keeps its own leading blanks and rounds 98.25 to "98,3". FM takes the leading
    // zeros out of the date, giving "2" and "0:0", and its width of 30 leaves no blanks at the end
    // of the line.
    layout(20, {{1, {{"C", "N:", nullptr, 3, 0}, {"V", "CARCACA", "0000", 6, 0}, {"V", "PESO", "FM9G990D00", 10, 0},
                     {"V", "ESPECIE", nullptr, 8, 1}}},
                {0, {{"V", "DATA", "DD/MM/YYYY", 0, 0}, {"C", " - ", nullptr, 0, 0}, {"V", "PESO", "999990D0", 0, 0},
                     {"V", "ESPECIE", nullptr, 0, 1}, {"V", "SEQ", "990D0", 5, 0}}},
                {1, {{"V", "PESO", "9G999D999", 12, 1}, {"C", "  kg  ", nullptr, 6, 1}, {"C", "it's \"x\"", nullptr, 9, 0},
                     {"V", "DATA", "FMDD \"de\" Month YYYY HH24:MI", 30, 0}}}});
    TImprimeEtqClass impressora;
    impressora.imprimirEtiqueta(pedido(20, 1));
    // One line per register, lines joined without their ends, the job ended by CR LF.
    const QByteArray esperado = QByteArray("N: 0001  1.234,50  BOI")
                                + "02/03/2026 -    1234,5BOI"
                                + "1.234,500kgit's \"x\" 2 de Março 2026 0:0"
                                + "N: 0003  98,25     BOI"
                                + "02/03/2026 -      98,3BOI"
                                + "98,250kgit's \"x\" 2 de Março 2026 0:0" + "\r\n";
    ASSERT_EQ(etiquetas().size(), 1);
    // Without a unicode field the job goes out in Latin-1, so the ç of "Março" is a single byte.
    EXPECT_EQ(etiquetas()[0], QString::fromUtf8(esperado).toLatin1());
    // Two rows, but one job and therefore one stamp.
    EXPECT_EQ(marcasDeUso(), 1);
}

TEST_P(EtiquetaRegistrosTest, AUnicodeFieldSendsOneUnicodeTextOfAllRows)
{
    layout(21, {{0, {{"C", "^FD", nullptr, 0, 0}, {"U", "HEX", nullptr, 0, 0}, {"C", "^FS", nullptr, 0, 0}}}});
    TImprimeEtqClass impressora;
    impressora.imprimirEtiqueta(pedido(21, 1));
    ASSERT_EQ(etiquetas().size(), 1);
    // Both rows stand in the same text, and the hexadecimal column arrives as "AÇ" in UTF-8, not
    // in the Latin-1 of the other register layouts.
    EXPECT_EQ(etiquetas()[0], QByteArray("^FDAÇ^FS^FDAÇ^FS\r\n"));
    EXPECT_EQ(marcasDeUso(), 1);
}

TEST_P(EtiquetaRegistrosTest, NoRowWarnsWithTheParametersAndSendsNothingButStampsOnce)
{
    layout(22, {{0, {{"V", "ESPECIE", nullptr, 0, 0}}}});
    TImprimeEtqClass impressora;
    impressora.imprimirEtiqueta(pedido(22, 99));
    EXPECT_TRUE(etiquetas().isEmpty());
    EXPECT_EQ(operadorUi.texts(),
              QStringList{QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (22) ! Parametros: "
                                         "ID_CARCACA_PESAGEM = 99\rTotal parametros: 1")});
    // The stamp is set even though nothing was printed.
    EXPECT_EQ(marcasDeUso(), 1);
}

TEST_P(EtiquetaRegistrosTest, AnInactiveLayoutWarnsAndEndsTheStep)
{
    layout(23, {{0, {{"V", "ESPECIE", nullptr, 0, 0}}}}, 0);
    TImprimeEtqClass impressora;
    EXPECT_THROW(impressora.imprimirEtiqueta(pedido(23, 1)), SilentAbort);
    EXPECT_EQ(operadorUi.texts(),
              QStringList{QStringLiteral("O Layout Informado(23) encontra-se inativo! Por favor, verifique!")});
    EXPECT_TRUE(etiquetas().isEmpty());
}

TEST_P(EtiquetaRegistrosTest, ALayoutColumnNameCannotReachBeyondItsOwnColumn)
{
    // The name holds a closing quote and a second statement. Quoted as a whole it remains one
    // identifier, which matches no column of the query, so the call fails.
    layout(24, {{0, {{"V", "ESPECIE\" FROM zepra_pec.carcaca_pesagem; DELETE FROM zepra_pec.carcaca_pesagem --", nullptr, 0, 0}}}});
    TImprimeEtqClass impressora;
    EXPECT_THROW(impressora.imprimirEtiqueta(pedido(24, 1)), ModuleError);
    // Both carcasses are still there: the DELETE inside the name was not run.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem").toInt(), 2);
}

ZEPRA_ON_ALL_DATABASES(EtiquetaRegistrosTest);

// The statement as the database that formats the masks itself receives it.
TEST(ConsultaColunasLayout, OnTheServerThatFormatsMasksColumnsAreQuotedAndConstantsBound)
{
    QList<CampoLayout> campos;
    // Adds one field in the order of the calls, an order that the column names and the numbering
    // of the bound constants follow.
    auto campo = [&](int registro, int fixo, const char *tipo, const char *conteudo, const char *formato, int tamanho,
                     int elimina) {
        CampoLayout c;
        c.ordemRegistro = registro;
        c.fixo = fixo;
        c.tipo = QString::fromLatin1(tipo);
        c.conteudo = QString::fromUtf8(conteudo);
        c.formato = QString::fromLatin1(formato);
        c.tamanho = tamanho;
        c.eliminaEspacoVazio = elimina;
        campos << c;
    };
    campo(1, 1, "C", "O'Neil", "", 8, 0);
    campo(1, 1, "V", "PE\"SO", "FM990D00", 10, 0);
    campo(1, 1, "V", "DATA", "DD/MM/YYYY", 10, 1);
    campo(2, 0, "V", "NOME", "", 0, 0);
    campo(2, 0, "U", "HEX", "", 0, 1);
    // The types are looked up by the plain column name; the quote in PE"SO is doubled only in the
    // generated statement. The type decides the formatting: the number gets explicit decimal and
    // group characters, the date its mask alone.
    const QHash<QString, CampoLayout::Tipo> tipos = {{QStringLiteral("PE\"SO"), CampoLayout::Tipo::Numero},
                                                     {QStringLiteral("DATA"), CampoLayout::Tipo::DataHora},
                                                     {QStringLiteral("NOME"), CampoLayout::Tipo::Texto},
                                                     {QStringLiteral("HEX"), CampoLayout::Tipo::Texto}};
    const OracleDialect oracle;
    const ConsultaColunasLayout c(campos, tipos, QStringLiteral("SELECT * FROM T"), oracle);
    // The constant and the two masks are bound as ZEPRA_K1 to K3, so O'Neil needs no escaping.
    // Width 8 or 10 in the fixed register becomes RPAD, but the date, marked for trimming, gets
    // TRIM and no padding. Names come from the register: X1, X1_1 and X1_2 for the first, X2 for
    // the second.
    EXPECT_EQ(c.sql(), QStringLiteral(
                           "SELECT  RPAD(:ZEPRA_K1, 8) AS \"X1\", \r"
                           " RPAD(TRIM(TO_CHAR(\"PE\"\"SO\", :ZEPRA_K2, 'NLS_NUMERIC_CHARACTERS='',.''')), 10) AS \"X1_1\", \r"
                           " TRIM(TO_CHAR(\"DATA\" , :ZEPRA_K3)) AS \"X1_2\", \r"
                           " \"NOME\" AS \"X2\", \r"
                           " TRIM(\"HEX\") AS \"X2UNICODE\"   FROM (SELECT * FROM T) DADOS"));
    ASSERT_EQ(c.constantes().size(), 3);
    EXPECT_EQ(c.constantes()[0].second.toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(c.constantes()[1].second.toString(), QStringLiteral("FM990D00"));
    EXPECT_TRUE(c.unicode());
    // Columns of one register share a group and form one line, so DATA belongs to X1. HEX has a
    // group of its own, apart from NOME in the same register, because its text needs converting.
    EXPECT_EQ(c.colunas()[2].grupo, QStringLiteral("X1"));
    EXPECT_EQ(c.colunas()[4].grupo, QStringLiteral("X2UNICODE"));
}
