/*
 * Checks the JSON text that the two integration clients build from dataset rows, with no server
 * and no database involved. Each test makes its rows with registro, hands them to a static builder
 * of TFMXEcoTrace or tRizuvediDuv, and compares the resulting text, so key order, number form and
 * date form all count. For TFMXEcoTrace a TListaDeDadosParaJSON decides which column feeds which
 * key and as what type. The tests share no state and can run in any order.
 */
#include "IntegrationsTestSupport.h"
#include "TFMXEcoTrace.h"
#include "TListaDeDadosParaJSON.h"
#include "TObjetoJSON.h"
#include "tRizuvediDuv.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
// Gives UTF-8 text that compares with a plain literal and that GoogleTest prints readably when a
// check fails.
std::string s(const QString &t) { return t.toStdString(); }
} // namespace

TEST(BodyBuilding, WeightUpdateKeepsTheMappingOrderAndTypes)
{
    // The input types differ from the output on purpose: the date loses its 10:05, and the double
    // 15.0 must come out as 15. ID_LOTE_ECOTRACE is in the row, but only the second field list
    // asks for it.
    const QSqlRecord r = registro({{"DATA_ABATE", QDateTime(QDate(2026, 3, 2), QTime(10, 5))},
                                   {"SEQUENCIA", 15.0},
                                   {"CARCACA", qlonglong(2)},
                                   {"PESO", 123.5},
                                   {"ID_LOTE_ECOTRACE", "9-3"}});
    EXPECT_EQ(s(TFMXEcoTrace::MontaJSONRegistro(r, TListaDeDadosParaJSON::AtualizaPeso())),
              R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":2,"in_peso":123.5})");
    EXPECT_EQ(s(TFMXEcoTrace::MontaJSONRegistro(r, TListaDeDadosParaJSON::AtualizaPesoResgate())),
              R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":2,"in_peso":123.5,"in_nr_lote_abate":"9-3"})");
}

TEST(BodyBuilding, MissingColumnsTakeTheDefaultOfTheirType)
{
    // No PESO column: 0; an empty date: null; a missing string: "".
    const QSqlRecord r = registro({{"DATA_ABATE", QString()}, {"SEQUENCIA", 4}, {"CARCACA", 1}});
    EXPECT_EQ(s(TFMXEcoTrace::MontaJSONRegistro(r, TListaDeDadosParaJSON::AtualizaPesoResgate())),
              R"({"in_dt_abate":null,"in_nr_sequencial":4,"in_nr_banda":1,"in_peso":0,"in_nr_lote_abate":""})");

    // One field for each type used here. With an empty record six keys appear with their defaults,
    // while the tpMoney field gives no key at all.
    const TListaDeDadosParaJSON todos{{"A", "a", TJSONTipoCampo::tpString},   {"B", "b", TJSONTipoCampo::tpNumeric},
                                      {"C", "c", TJSONTipoCampo::tpInteger},  {"D", "d", TJSONTipoCampo::tpBoolean},
                                      {"E", "e", TJSONTipoCampo::tpDate},     {"F", "f", TJSONTipoCampo::tpDateTime},
                                      {"G", "g", TJSONTipoCampo::tpMoney}};
    EXPECT_EQ(s(TFMXEcoTrace::MontaJSONRegistro(QSqlRecord(), todos)),
              R"({"a":"","b":0,"c":0,"d":false,"e":null,"f":null})");
    // Columns are found without regard to case, a for A. The integer field rounds, so 8.6 becomes
    // 9, and milliseconds are padded to three digits, so 11 becomes .011. The money field stays
    // out even though it has a value.
    const QSqlRecord cheio = registro({{"a", "x\"y"}, {"b", qlonglong(7)}, {"c", 8.6}, {"d", true},
                                       {"e", QDate(2026, 1, 31)}, {"f", QDateTime(QDate(2026, 1, 31), QTime(8, 9, 10, 11))},
                                       {"g", 1.5}});
    EXPECT_EQ(s(TFMXEcoTrace::MontaJSONRegistro(cheio, todos)),
              R"({"a":"x\"y","b":7,"c":9,"d":true,"e":"2026-01-31","f":"2026-01-31T08:09:10.011"})");
}

TEST(BodyBuilding, ScheduleIsAnArrayWithTheInvoicesAndUnescapedText)
{
    // The trailing control character shows which builder escapes text and which passes it through.
    const TRegistros escala{registro({{"NUMERO_ORDEM_PRODUCAO", "OP1"}, {"QUANTIDADE", 12}, {"ESPECIE", "Boi\x01"}})};
    const TRegistros notas{registro({{"CHAVE_ACESSO", "K1"}, {"NUMERO_NOTA_FISCAL_PRODUTOR", "55"}, {"SERIE", "1"}})};
    const QString lista = TFMXEcoTrace::MontaJSONLista(escala, TListaDeDadosParaJSON::EscalaAbate());
    ASSERT_TRUE(lista.startsWith(QStringLiteral("[{\"nr_op\":\"OP1\",\"dt_abate\":null,")));
    EXPECT_TRUE(lista.contains(QStringLiteral("\"faz_num_lar_lau\":\"\"")));
    EXPECT_TRUE(lista.contains(QStringLiteral("\"qtde\":12")));
    EXPECT_TRUE(lista.contains(QStringLiteral("\"dt_alteracao_escala\":null,\"id_monitoramento\":\"\"}]")));
    EXPECT_EQ(s(TFMXEcoTrace::MontaJSONLista(notas, TListaDeDadosParaJSON::NotasFiscais())),
              R"([{"chave":"K1","numero":"55","serie":"1"}])");
    EXPECT_EQ(TFMXEcoTrace::ReplaceHexToString(QStringLiteral("a\\u00e7\\u00e3o \\u0041")), QStringLiteral("ação A"));

    // The list escapes the control character; the schedule's body carries it
    // as it is, with the invoices inside each schedule object.
    EXPECT_TRUE(lista.contains(QStringLiteral("\"tipo_animal\":\"Boi\\u0001\""))) << s(lista);
    const TRegistros duasLinhas{escala.front(), registro({{"NUMERO_ORDEM_PRODUCAO", "OP2"}, {"QUANTIDADE", 3}})};
    const QString corpo = TFMXEcoTrace::MontaJSONEscala(duasLinhas, notas);
    // The closing brace belongs to the schedule object, so a match proves that the invoices are
    // its last key.
    const QString comNotas = QStringLiteral(",\"notas_fiscais\":[{\"chave\":\"K1\",\"numero\":\"55\",\"serie\":\"1\"}]}");
    EXPECT_TRUE(corpo.startsWith(QStringLiteral("[{\"nr_op\":\"OP1\",\"dt_abate\":null,"))) << s(corpo);
    EXPECT_TRUE(corpo.contains(QStringLiteral("\"tipo_animal\":\"Boi\u0001\","))) << s(corpo);
    EXPECT_FALSE(corpo.contains(QStringLiteral("\\u"))) << s(corpo);
    EXPECT_TRUE(corpo.contains(QStringLiteral("\"id_monitoramento\":\"\"") + comNotas + QStringLiteral(",{\"nr_op\":\"OP2\","))) << s(corpo);
    EXPECT_TRUE(corpo.endsWith(comNotas + QLatin1Char(']'))) << s(corpo);
    // Two schedule rows share the same invoices, so the array is written once in each object.
    EXPECT_EQ(corpo.count(QStringLiteral("\"notas_fiscais\"")), 2);
    // No schedule rows give an empty string, not an empty array, even when there are invoices.
    EXPECT_EQ(TFMXEcoTrace::MontaJSONEscala({}, notas), QString());
}

TEST(BodyBuilding, ErrorReplyIsCompact)
{
    EXPECT_EQ(s(TFMXEcoTrace::MontaErroJSON(QStringLiteral("Falhou \"x\""))), R"({"msg":"Falhou \"x\"","success":false})");
}

TEST(BodyBuilding, PlatformRowsLeaveNullFieldsOut)
{
    // TARA has a type but a null value, and ATIVO is a boolean; neither reaches the output.
    const TRegistros linhas{registro({{"ID_CARCACA_PESAGEM", 5.0}, {"PESO1", 101.25}, {"TARA", QVariant(QMetaType(QMetaType::Double))},
                                      {"ORIGEM", "B"}, {"DATA_ENCERRAMENTO", QDateTime(QDate(2026, 3, 2), QTime(17, 0, 1))},
                                      {"ATIVO", true}})};
    EXPECT_EQ(s(tRizuvediDuv::linhasParaJSON(linhas)),
              R"([{"id_carcaca_pesagem":5,"peso1":101.25,"origem":"B","data_encerramento":"2026-03-02 17:00:01"}])");
    // The first 40 characters reach into the third key, enough to show that empty row lists are
    // kept as empty arrays.
    EXPECT_EQ(s(tRizuvediDuv::corpoPesagens({}, {}, linhas).left(40)), R"({"cnpj":[],"lote_abate":[],"carcaca_pesa)");
}
