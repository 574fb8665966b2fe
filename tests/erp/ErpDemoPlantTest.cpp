/*
 * Fills test databases with the demo plant and checks that the rows fit together the way the
 * weighing screens, labels and journal need them. Most tests call ErpDemoPlant directly on the
 * fixture's database and then count rows that break a rule, expecting none. Others start the built
 * command-line tools on the same database through its spec and compare exit codes and contents.
 * Two ways of comparing whole databases support this: a text dump of the rows, and hashes of the
 * files of a fresh SQLite database.
 */
#include "DatabaseRoutines.h"
#include "DatabaseTest.h"
#include "Dialect.h"
#include "ErpDemoPlant.h"
#include "ErpSchema.h"
#include "Query.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace {

// Every row of every table, in a stable order, as text; the stamps the
// database's own postings take from the server clock are left out.
QStringList dump(TDataModule_Library &dataModule)
{
    // The map hands out the tables sorted by name, so two databases with the same rows give the
    // same list whatever order the tables were created in.
    QStringList out;
    const QMap<QString, QStringList> tables = ErpSchema::describe(dataModule.database());
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QStringList columns = it.value();
        columns.removeAll(QStringLiteral("data_movimento"));
        QStringList order;
        // Sorting by every column position, as in ORDER BY 1,2,3 for three columns, needs no
        // knowledge of the keys. Rows that still tie are equal, so their order cannot change the
        // dump.
        for (int i = 1; i <= columns.size(); ++i)
            order << QString::number(i);
        Query q(dataModule, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg(columns.join(QLatin1Char(',')), it.key(), order.join(QLatin1Char(','))));
        q.exec();
        while (q.next()) {
            QStringList values;
            // Keeps a NULL apart from an empty text, which would otherwise look the same in the
            // dump.
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << it.key() + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return out;
}

// The colour the weighing list gives a lot.
enum class Colour { Default, Red, Blue, Green };

// The database tool of this build: tests/ and bin/ sit side by side.
QString zepraDb()
{
    // The link leads to the running test program, so the tools are found whatever the working
    // directory is.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).dir().filePath(QStringLiteral("../bin/zepra-db"));
}

// A program of this build's bin/ folder; its exit code (-1 when it did not end).
int runTool(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess process;
    // Both streams arrive as one text, so a failure message shows errors next to the normal
    // output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QFileInfo(zepraDb()).dir().filePath(program), args);
    // Also false when the program could not be started. The output argument then keeps its old
    // content.
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    // A crash gives -1 as well, so it cannot pass for an ordinary exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int runZepraDb(const QString &spec, QString *errors = nullptr)
{
    QProcess process;
    process.start(zepraDb(), {QStringLiteral("demo"), spec});
    if (!process.waitForFinished(60000))
        return -1;
    // Only standard error is handed back here, unlike in runTool, which merges both streams.
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class ErpDemoPlantTest : public DatabaseTest
{
protected:
    // A NULL result turns into 0.
    int count(const QString &sql, const QVariantList &values = {}) { return scalar(sql, values).toInt(); }

    // Works out each lot's list colour from its rows. Done means weighed carcasses plus the two
    // QTDE_GRAXA counts. With 10 head, 4 weighed and 1 such animal make 5 and give red; 9 and 1
    // make 10 and give blue. Closing the lot makes it green whatever the counts are.
    std::map<int, Colour> lotColours()
    {
        std::map<int, Colour> colours;
        Query q(*dataModule, QStringLiteral(
            "SELECT L.ID_LOTE_ABATE, L.DATA_ENCERRAMENTO,"
            "       COALESCE(L.QTDE_GRAXA_BOI, 0) + COALESCE(L.QTDE_GRAXA_VACA, 0) AS GRAXARIA,"
            "       (SELECT SUM(C.QUANTIDADE) FROM zepra_pec.lote_abate_curral C WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE) AS CABECAS,"
            "       (SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem P WHERE P.ID_LOTE_ABATE = L.ID_LOTE_ABATE) AS PESADAS"
            "  FROM zepra_pec.lote_abate L"));
        q.exec();
        while (q.next()) {
            const bool closed = !q.isNull(QStringLiteral("DATA_ENCERRAMENTO"));
            const int pesadas = q.value(QStringLiteral("PESADAS")).toInt();
            const int done = pesadas + q.value(QStringLiteral("GRAXARIA")).toInt();
            // SUM over no pens is NULL and becomes 0, so an open lot without pens already counts
            // as done.
            const int cabecas = q.value(QStringLiteral("CABECAS")).toInt();
            Colour colour = Colour::Default;
            // Asks for weighed carcasses, not for done: a lot with 1 animal in the QTDE_GRAXA
            // counts, none weighed and 10 head keeps the default colour.
            if (pesadas != 0 && done < cabecas && !closed)
                colour = Colour::Red;
            else if (done >= cabecas && !closed)
                colour = Colour::Blue;
            else if (closed)
                colour = Colour::Green;
            colours[q.value(QStringLiteral("ID_LOTE_ABATE")).toInt()] = colour;
        }
        return colours;
    }
};

TEST_P(ErpDemoPlantTest, FillsANewDatabaseWithTodaysLotsInEveryListState)
{
    ASSERT_TRUE(ErpDemoPlant::isNew(*dataModule));
    ErpDemoPlant(*dataModule).fill();
    EXPECT_FALSE(ErpDemoPlant::isNew(*dataModule));
    // The day comes from the database server, not from the clock of the machine running the test.
    const QDate today = DataHoraServidor().date();

    // Every lot is dated today and is listed through its pens, receipt
    // items, receipts, owners, properties and species on an active line.
    const int lots = count("SELECT COUNT(*) FROM zepra_pec.lote_abate");
    // Each lot has one colour, so four states need at least four lots.
    EXPECT_GE(lots, 4);
    Query dates(*dataModule, QStringLiteral("SELECT DATA FROM zepra_pec.lote_abate"));
    dates.exec();
    while (dates.next())
        EXPECT_EQ(dates.dateTime(QStringLiteral("DATA")), QDateTime(today, QTime(0, 0)));
    // Each inner join drops a lot that lacks the linked row, so reaching the full number proves
    // every link. DISTINCT is needed because a lot with several pens comes back several times.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT L.ID_LOTE_ABATE) FROM zepra_pec.lote_abate L"
                    " JOIN zepra_pec.ordem_compra_gado O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                    " JOIN zepra_pcp.linha_producao LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO AND LP.ATIVA = 1"
                    " JOIN zepra_pec.lote_abate_curral C ON C.ID_LOTE_ABATE = L.ID_LOTE_ABATE"
                    " JOIN zepra_pec.item_recebimento_gado I ON I.ID_ITEM_RECEBIMENTO_GADO = C.ID_ITEM_RECEBIMENTO_GADO"
                    " JOIN zepra_pec.recebimento_gado R ON R.ID_RECEBIMENTO_GADO = I.ID_RECEBIMENTO_GADO"
                    "  AND R.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO"
                    " JOIN zepra_ven.entidade E ON E.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO"
                    " JOIN zepra_pec.propriedade_rural P ON P.ID_PROPRIEDADE_RURAL = R.ID_PROPRIEDADE_RURAL"
                    " JOIN zepra_pec.especie_gado S ON S.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO"
                    " WHERE O.CODIGO_EMPRESA = ? AND L.DATA_FECHAMENTO IS NOT NULL",
                    {ErpDemoPlant::CodigoEmpresa}),
              lots);
    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_pcp.linha_producao WHERE ATIVA = 1 AND CODIGO_ALMOXARIFADO_PRODUCAO IS NOT NULL"), 2);

    std::set<Colour> states;
    for (const auto &[lot, colour] : lotColours())
        states.insert(colour);
    // Equality asks for all four colours, not just some of them. The outer parentheses keep the
    // commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(states, (std::set<Colour>{Colour::Default, Colour::Red, Colour::Blue, Colour::Green}));
}

TEST_P(ErpDemoPlantTest, CarcassesAreConsistentWithSpeciesClassesAndRegister)
{
    // A fixed day keeps the generated rows the same on every run.
    ErpDemoPlant(*dataModule).fill(QDate(2025, 5, 20));

    // Single weighing keeps side 2 at 0; two sides are both weighed unless condemned.
    EXPECT_GT(count("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem C JOIN zepra_pec.especie_gado S"
                    " ON S.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO WHERE S.PESAGEM = 'U'"), 0);
    // Counts the rows that break the rule. The check before it makes sure that singly weighed
    // carcasses exist, since 0 would also be the answer for an empty set.
    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem C JOIN zepra_pec.especie_gado S"
                    " ON S.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO WHERE S.PESAGEM = 'U' AND (C.PESO2 <> 0 OR C.PESO1 <= 0)"), 0);
    // The minimum applies to each side alone, not to the total. Condemned carcasses are left out
    // because both their weights must be 0, which the next check covers.
    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem C JOIN zepra_pec.especie_gado S"
                    " ON S.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO"
                    " WHERE S.PESAGEM <> 'U' AND C.CONDENADO = 0 AND (C.PESO1 < S.PESO_MINIMO OR C.PESO2 < S.PESO_MINIMO)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE CONDENADO = 1 AND (PESO1 <> 0 OR PESO2 <> 0)"), 0);
    // Each carcass is in the active class of its species that holds its total.
    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem C JOIN zepra_pec.classificacao_pesagem K"
                    " ON K.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM"
                    " WHERE K.ID_ESPECIE_GADO <> C.ID_ESPECIE_GADO OR K.ATIVO <> 1"
                    "    OR C.PESO1 + C.PESO2 < K.PESO_INICIAL OR C.PESO1 + C.PESO2 > K.PESO_FINAL"), 0);
    // Every carcass is linked to its own classified animal of the register;
    // the keys came from the sequence.
    const int carcasses = count("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem");
    // Without any carcass the zero counts above and the equality below would hold for an empty
    // table.
    EXPECT_GT(carcasses, 0);
    // One register row is expected per carcass: a missing link lowers the count and a second one
    // raises it. A link with another species, lot, type or quality does not count either.
    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_pec.registro_abate R JOIN zepra_pec.carcaca_pesagem C"
                    " ON C.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM"
                    " WHERE R.CLASSIFICADO = 1 AND R.ID_ESPECIE = C.ID_ESPECIE_GADO AND R.ID_LOTE_ABATE = C.ID_LOTE_ABATE"
                    "   AND R.ID_TIPIFICACAO = C.ID_TIPIFICACAO_GADO AND R.ID_QUALIDADE = C.ID_QUALIDADE_CARCACA"),
              carcasses);
    // The next key from the sequence must lie above the largest one stored, or the first real
    // weighing would collide with a demo row.
    EXPECT_GT(ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM")),
              scalar("SELECT MAX(ID_CARCACA_PESAGEM) FROM zepra_pec.carcaca_pesagem").toLongLong());
    // Classified animals are waiting at the scale.
    EXPECT_GT(count("SELECT COUNT(*) FROM zepra_pec.registro_abate WHERE CLASSIFICADO = 1 AND ID_CARCACA_PESAGEM IS NULL"), 0);
    // The production warehouse offers carcass addresses.
    EXPECT_GT(count("SELECT COUNT(*) FROM zepra_mat.endereco_almoxarifado E JOIN zepra_mat.camara C ON C.ID_CAMARA = E.ID_CAMARA"
                    " JOIN zepra_pcp.linha_producao L ON L.CODIGO_ALMOXARIFADO_PRODUCAO = E.CODIGO_ALMOXARIFADO"
                    " WHERE E.ATIVO = 1 AND C.TIPO_CAMARA IN ('C', 'S') AND C.CAPACIDADE > 0 AND L.ID_LINHA_PRODUCAO = 1"), 0);
}

TEST_P(ErpDemoPlantTest, ThisStationOperatorAndParametersAreSetUp)
{
    ErpDemoPlant(*dataModule).fill();

    // The weighing list finds this station's row with its scale model.
    Query station(*dataModule, QStringLiteral(
        "SELECT P.ID_PARAMETRO_BALANCA, B.ROTINA, I.COMUNICACAO, I.IP, I.IP_PORTA"
        "  FROM zepra_pcp.parametro_balanca P"
        "  JOIN zepra_pcp.balanca B ON B.ID_BALANCA = P.ID_BALANCA"
        "  JOIN zepra_pcp.parametro_balanca_item I ON I.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA AND COALESCE(I.PADRAO, 1) = 1"
        " WHERE P.CODIGO_EMPRESA = :empresa AND UPPER(TRIM(P.ESTACAO)) = :estacao"));
    // Only the column is converted to upper case in the query, so a match relies on NomeTerminal()
    // containing no lower-case letters.
    station.bind(QStringLiteral("empresa"), ErpDemoPlant::CodigoEmpresa).bind(QStringLiteral("estacao"), NomeTerminal().trimmed()).exec();
    ASSERT_TRUE(station.next());
    EXPECT_EQ(station.value(QStringLiteral("ROTINA")).toString(), QStringLiteral("G"));
    EXPECT_EQ(station.value(QStringLiteral("IP")).toString(), QStringLiteral("127.0.0.1"));
    EXPECT_GT(station.value(QStringLiteral("IP_PORTA")).toInt(), 0);
    // Exactly one row may match; a second default item for the station would show up here as a
    // duplicate.
    EXPECT_FALSE(station.next());

    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_rh.funcionario WHERE USERNAME = 'ZEPRA'"), 1);
    EXPECT_EQ(LeConfiguracao(QStringLiteral("gerar_estoque_abate")).toString(), QStringLiteral("E"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_pec.parametros WHERE CODIGO_EMPRESA = ?", {ErpDemoPlant::CodigoEmpresa}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_pec.parametro_pesagem WHERE HABILITA_PROCESSO = 1 AND ATIVO = 1"), 1);
    // Counts species without any active class, for which no weight could be classified.
    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_pec.especie_gado S WHERE NOT EXISTS (SELECT 1 FROM"
                    " zepra_pec.classificacao_pesagem K WHERE K.ID_ESPECIE_GADO = S.ID_ESPECIE_GADO AND K.ATIVO = 1)"), 0);
}

TEST_P(ErpDemoPlantTest, LabelLayoutQueriesRunOnTheDatabase)
{
    ErpDemoPlant(*dataModule).fill();
    const QVariant parametros = scalar("SELECT ID_LAYOUT_ETQ_ABATE FROM zepra_pec.parametros");

    // The slaughter label: a template per resolution and a query by carcass and side.
    Query layout(*dataModule, QStringLiteral("SELECT SQL, LAYOUT_ETIQUETA, LAYOUT_ETIQUETA_300DPI, LAYOUT_ETIQUETA_600DPI"
                                             "  FROM zepra_ven.layout_exp WHERE ID_LAYOUT_EXP = :id AND NOVO_LAYOUT = 1"));
    layout.bind(QStringLiteral("id"), parametros).exec();
    ASSERT_TRUE(layout.next());
    // Each resolution has its own template, so the weight placeholder must be present in all
    // three.
    for (const char *column : {"LAYOUT_ETIQUETA", "LAYOUT_ETIQUETA_300DPI", "LAYOUT_ETIQUETA_600DPI"})
        EXPECT_TRUE(layout.value(QString::fromLatin1(column)).toString().contains(QStringLiteral("<<PESO>>"))) << column;
    // Single weighings and condemned carcasses have 0 on side 2, so the filter picks a carcass
    // whose second side has a weight to compare.
    Query carcass(*dataModule, QStringLiteral("SELECT ID_CARCACA_PESAGEM, PESO2 FROM zepra_pec.carcaca_pesagem WHERE PESO2 > 0 ORDER BY 1"));
    carcass.exec();
    ASSERT_TRUE(carcass.next());
    // The SQL text is itself a stored value. Running it here shows that this database accepts its
    // syntax and its two named parameters.
    Query label(*dataModule, layout.value(QStringLiteral("SQL")).toString());
    label.bind(QStringLiteral("ID_CARCACA_PESAGEM"), carcass.value(0)).bind(QStringLiteral("BANDA"), 2).exec();
    ASSERT_TRUE(label.next());
    // The lookup by name ignores case but the comparison does not, so this fixes the column name
    // as upper case.
    EXPECT_EQ(label.record().fieldName(label.record().indexOf(QStringLiteral("PESO"))), QStringLiteral("PESO"));
    EXPECT_DOUBLE_EQ(label.value(QStringLiteral("PESO")).toDouble(), carcass.value(1).toDouble());
    // One carcass and side must give one label row.
    EXPECT_FALSE(label.next());

    // The final-classification label: a register layout, one row per quarter.
    const QVariant classificacao = scalar("SELECT LAYOUT_ETIQUETA_CLASSIFICACAO FROM zepra_pec.parametros");
    EXPECT_EQ(count("SELECT COUNT(*) FROM zepra_ven.layout_exp_campo F JOIN zepra_ven.layout_exp_registro R"
                    " ON R.ID_LAYOUT_EXP_REGISTRO = F.ID_LAYOUT_EXP_REGISTRO WHERE R.ID_LAYOUT_EXP = ? AND F.TIPO = 'V'",
                    {classificacao}) > 0,
              true);
    Query quarters(*dataModule, scalar("SELECT SQL FROM zepra_ven.layout_exp WHERE ID_LAYOUT_EXP = ? AND ATIVO = 1", {classificacao}).toString());
    // The smallest badge makes the choice repeatable, and the condition ensures the animal has
    // already been weighed.
    quarters.bind(QStringLiteral("CRACHA"), scalar("SELECT MIN(CRACHA) FROM zepra_pec.registro_abate WHERE ID_CARCACA_PESAGEM IS NOT NULL")).exec();
    QStringList origins;
    while (quarters.next())
        origins << quarters.value(QStringLiteral("ORIGEM")).toString();
    // Comparing the whole list checks the number of rows and their order together.
    EXPECT_EQ(origins, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_P(ErpDemoPlantTest, SameSeedAndDayGiveTheSameRows)
{
    const QDate day(2025, 5, 20);
    ErpDemoPlant(*dataModule).fill(day);
    const QStringList first = dump(*dataModule);
    // Two nearly empty dumps would also be equal, so a minimum size is asked for first.
    ASSERT_GT(first.size(), 200);

    TestDatabase other(GetParam());
    // From here until the next adopt() call the fill and the dump work on the second database.
    dataModule->adopt(other.db());
    ErpDemoPlant(*dataModule).fill(day);
    const QStringList second = dump(*dataModule);
    // The second database object is destroyed when the test ends, so the module goes back to the
    // fixture's database first.
    dataModule->adopt(database->db());

    EXPECT_EQ(first, second);
}

TEST_P(ErpDemoPlantTest, DatabaseToolFillsANewDatabaseOnceAndLeavesItAfterwards)
{
    QString errors;
    // The tool is a separate process; it reaches the fixture's database through the spec, and the
    // test then reads the rows over its own connection.
    ASSERT_EQ(runZepraDb(database->spec(), &errors), 0) << errors.toStdString();
    const QStringList filled = dump(*dataModule);
    EXPECT_GE(count("SELECT COUNT(*) FROM zepra_pec.lote_abate"), 4);

    ASSERT_EQ(runZepraDb(database->spec(), &errors), 0) << errors.toStdString();
    // A database that is already filled is no error for the tool: it exits with 0 again and must
    // leave the rows as they were, without adding a second plant.
    EXPECT_EQ(dump(*dataModule), filled);
}

// The demo's weighings are the journal's baseline: a new user's first
// verification finds nothing to report.
TEST_P(ErpDemoPlantTest, ANewDemoPlantsJournalVerifiesClean)
{
    QString output;
    ASSERT_EQ(runZepraDb(database->spec(), &output), 0) << output.toStdString();
    // With no weighings there would be nothing to verify and the next check would prove nothing.
    ASSERT_GT(count("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem"), 0);
    EXPECT_EQ(runTool(QStringLiteral("zepra-journal"), {QStringLiteral("verify"), database->spec()}, &output), 0)
        << output.toStdString();
}

ZEPRA_ON_ALL_DATABASES(ErpDemoPlantTest);

// A fresh SQLite file: the tool installs the schema, fills the plant, and a
// second run changes no byte of any of the database's files.
TEST(ErpDemoPlantTool, FreshSqliteFileIsCreatedFilledAndThenLeftUntouched)
{
    // This test does not use the database fixture, so it sees to the application object itself.
    // Only one may exist per process. Qt keeps references to argc and argv, so they are static and
    // outlive this block.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "zepra-tests";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString spec = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("plant.db"));
    // Gives one entry per file, its name and the SHA-256 of its content, sorted by name. An added,
    // removed or rewritten file therefore changes the list. An unreadable file reduces it to a
    // single entry, which fails the size check below.
    auto fingerprint = [&dir]() {
        QStringList out;
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                return QStringList{QStringLiteral("unreadable ") + name};
            out << name + QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        }
        return out;
    };

    QString errors;
    ASSERT_EQ(runZepraDb(spec, &errors), 0) << errors.toStdString();
    const QStringList afterFirst = fingerprint();
    // The tool is expected to have created more than one file, not plant.db alone.
    ASSERT_GT(afterFirst.size(), 1);

    ASSERT_EQ(runZepraDb(spec, &errors), 0) << errors.toStdString();
    // Comparing bytes is stricter than comparing rows: a second run that rewrote the same data
    // could still change a file.
    EXPECT_EQ(fingerprint(), afterFirst);
}
