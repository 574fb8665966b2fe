/*
 * Follows edits from memory to the table and back. open reads the rows; append, edit, setValue,
 * post and deleteRecord change the data set's copy; applyUpdates runs the insert, modify and
 * delete statements inside a Transaction; commitUpdates then accepts the changes as the new
 * starting point. cancelUpdates goes back to what was read. The tests compare the pending state
 * with the table itself, also after a failed save and on a changed connection.
 */
#include "CachedUpdateDataSet.h"
#include "ConexaoPerdida.h"
#include "DatabaseError.h"
#include "DatabaseTest.h"
#include "Transaction.h"

#include <QSqlQuery>

#include <functional>

// The editing data set of the record screens, over the company table.
class CachedUpdateDataSetTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the inserts and the data set need the connection and module it
        // provides.
        DatabaseTest::SetUp();
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)", {1, QStringLiteral("Matriz")});
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)", {2, QStringLiteral("Filial")});
        set = std::make_unique<CachedUpdateDataSet>(*dataModule);
        set->setSql(QStringLiteral("SELECT codigo_empresa, nome FROM zepra_fis.empresa WHERE codigo_empresa >= :desde ORDER BY codigo_empresa"));
        set->setParam(QStringLiteral("desde"), 1);
        set->setInsertSql(QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (:CODIGO_EMPRESA, :NOME)"));
        // The OLD_ parameter carries the key as it was read, so the statement still finds the row
        // when the key itself is changed.
        set->setModifySql(QStringLiteral("UPDATE zepra_fis.empresa SET codigo_empresa = :CODIGO_EMPRESA, nome = :NOME WHERE codigo_empresa = :OLD_CODIGO_EMPRESA"));
        set->setDeleteSql(QStringLiteral("DELETE FROM zepra_fis.empresa WHERE codigo_empresa = :OLD_CODIGO_EMPRESA"));
        set->open();
    }
    void TearDown() override
    {
        // The data set was built on the data module, so it goes before the base takes the fixture
        // down.
        set.reset();
        DatabaseTest::TearDown();
    }

    // The order matters. If applyUpdates throws, the unit ends without commit and is rolled back,
    // and commitUpdates is not reached, so the changes stay pending for another try. Calling
    // commitUpdates before the commit could forget changes that never reached the table.
    void applyInUnit()
    {
        Transaction unit;
        set->applyUpdates();
        unit.commit();
        set->commitUpdates();
    }
    // Reads the table, not the data set: the names in key order, joined by commas. The aggregate's
    // name differs between the two databases.
    QString names() { return scalar("SELECT " + QString(database->isSqlite() ? "group_concat(nome, ',')" : "string_agg(nome, ',')") + " FROM (SELECT nome FROM zepra_fis.empresa ORDER BY codigo_empresa) x").toString(); }

    std::unique_ptr<CachedUpdateDataSet> set;
};

TEST_P(CachedUpdateDataSetTest, OpensWithBoundParameterAndKeepsOldValues)
{
    ASSERT_EQ(set->recordCount(), 2);
    // Field names are matched without regard to case: the statement selects nome, and below it is
    // set as nome and read as NOME.
    EXPECT_EQ(set->fieldIndex("NOME"), 1);
    set->setCurrentRow(1);
    set->edit();
    set->setValue("nome", QStringLiteral("Filial 2"));
    set->post();
    EXPECT_EQ(set->oldValue("NOME").toString(), QStringLiteral("Filial"));
    EXPECT_EQ(set->value("NOME").toString(), QStringLiteral("Filial 2"));
    EXPECT_TRUE(set->updatesPending());
    EXPECT_EQ(names(), QStringLiteral("Matriz,Filial")); // nothing written before apply
}

TEST_P(CachedUpdateDataSetTest, EachKindOfChangeReachesTheTable)
{
    // insert
    set->append();
    set->setValue("CODIGO_EMPRESA", 3);
    set->setValue("NOME", QStringLiteral("O'Brien"));
    set->post();
    // modify, key included: the old key finds the row
    set->setCurrentRow(0);
    // This row's key goes from 1 to 10, so an update looking for the new key would find nothing.
    set->edit();
    set->setValue("CODIGO_EMPRESA", 10);
    set->setValue("NOME", QStringLiteral("Sede"));
    set->post();
    // delete
    set->setCurrentRow(1);
    set->deleteRecord();
    ASSERT_TRUE(set->updatesPending());
    applyInUnit();
    EXPECT_FALSE(set->updatesPending());
    // Company 2 is deleted, leaving keys 3 and 10, hence O'Brien before Sede.
    EXPECT_EQ(names(), QStringLiteral("O'Brien,Sede"));
    // after commitUpdates the new values are the old ones of the next change
    set->setCurrentRow(set->recordCount() - 1);
    EXPECT_EQ(set->oldValue("NOME").toString(), set->value("NOME").toString());
}

TEST_P(CachedUpdateDataSetTest, FailedApplyLeavesThePendingChanges)
{
    set->setCurrentRow(0);
    set->edit();
    set->setValue("NOME", QStringLiteral("Alterada"));
    set->post();
    set->append();
    set->setValue("CODIGO_EMPRESA", 2); // key already taken
    set->setValue("NOME", QStringLiteral("Duplicada"));
    set->post();
    // The valid change to row 0 is pending together with the duplicate key, and one failure must
    // undo the whole unit.
    EXPECT_THROW(applyInUnit(), DatabaseError);
    EXPECT_FALSE(dataModule->inTransaction());
    EXPECT_EQ(names(), QStringLiteral("Matriz,Filial")); // the modify before the failure was rolled back
    ASSERT_TRUE(set->updatesPending());
    // The statuses must survive the failure, because they decide which statement the next apply
    // runs for a row.
    EXPECT_EQ(set->rowStatus(0), CachedUpdateDataSet::RowStatus::Modified);
    EXPECT_EQ(set->rowStatus(2), CachedUpdateDataSet::RowStatus::Inserted);
    // mended, the same pending changes go through
    set->setCurrentRow(2);
    // Editing a row that was never written must leave it an insert: no company 5 exists for an
    // update to find.
    set->edit();
    set->setValue("CODIGO_EMPRESA", 5);
    set->post();
    applyInUnit();
    EXPECT_EQ(names(), QStringLiteral("Alterada,Filial,Duplicada"));
}

TEST_P(CachedUpdateDataSetTest, CancelUpdatesRestoresWhatWasRead)
{
    set->setCurrentRow(0);
    set->deleteRecord();
    // Neither this edit nor the append below is posted explicitly; cancelUpdates must drop such
    // open changes along with the deletion.
    set->edit();
    set->setValue("NOME", QStringLiteral("X"));
    set->append();
    set->setValue("CODIGO_EMPRESA", 9);
    set->cancelUpdates();
    EXPECT_FALSE(set->updatesPending());
    ASSERT_EQ(set->recordCount(), 2);
    QStringList seen;
    for (int i = 0; i < set->recordCount(); ++i)
        seen << set->value(i, 1).toString();
    // Sorted, so the check does not depend on where the restored row is put back.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Filial"), QStringLiteral("Matriz")}));
}

// A save statement is prepared once, however many saves run it; on a new
// connection (another adopted, or the lost one reopened) it is prepared
// again before it runs, and the save goes through there.
TEST_P(CachedUpdateDataSetTest, SaveStatementsArePreparedOnceOnEachConnection)
{
    // Counts INSERT preparations alone. The fixture's own inserts ran before this connection to
    // the signal was made and are not included.
    int preparados = 0;
    QObject::connect(dataModule.get(), &TDataModule_Library::statementPrepared, [&preparados](const QString &sql) {
        if (sql.startsWith(QLatin1String("INSERT")))
            ++preparados;
    });
    // Keys 1 and 2 are taken by the fixture; counting up before use gives each save a fresh key,
    // starting at 3.
    int codigo = 2;
    const auto insere = [&] {
        set->append();
        set->setValue("CODIGO_EMPRESA", ++codigo);
        set->setValue("NOME", QStringLiteral("Empresa %1").arg(codigo));
        set->post();
        applyInUnit();
    };
    insere();
    insere();
    EXPECT_EQ(preparados, 1);

    struct Caso {
        const char *nome;
        // Changes the connection; false when this database cannot have it.
        std::function<bool()> trocaConexao;
    };
    const std::vector<Caso> casos{
        {"lost and reopened",
         [this, &insere] {
             if (database->isSqlite())
                 return false;
             // The module's session looks up its own server process number, and a second
             // connection ends that process.
             QSqlQuery principal(database->db());
             QSqlQuery outra(database->openAnother());
             if (!principal.exec(QStringLiteral("SELECT pg_backend_pid()")) || !principal.next()
                 || !outra.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(principal.value(0).toLongLong())))
                 return false;
             // The failed save leaves its row pending. Without cancelUpdates the next save would
             // write that row as well as its own.
             EXPECT_THROW(insere(), ConexaoPerdida);
             set->cancelUpdates();
             return true;
         }},
        {"another adopted",
         [this] {
             // The module moves to a different connection, where the statement prepared on the
             // former one cannot be used.
             dataModule->adopt(database->openAnother());
             return true;
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (!caso.trocaConexao())
            continue;
        // Taken after the change of connection, so what the failed save may have prepared is left
        // out: two saves must add exactly one.
        const int antes = preparados;
        insere();
        insere();
        EXPECT_EQ(preparados, antes + 1);
        EXPECT_EQ(scalar("SELECT nome FROM zepra_fis.empresa WHERE codigo_empresa = ?", {codigo}).toString(),
                  QStringLiteral("Empresa %1").arg(codigo));
    }
}

ZEPRA_ON_ALL_DATABASES(CachedUpdateDataSetTest);
