/*
 * Checks that carcass side numbers are handed out without gaps or repeats while several stations
 * weigh one lot. Building a NumeracaoLote opens a transaction, locks the lot and yields its
 * highest number; the lock lasts until commit or the end of the object. The station's rows are
 * held as pending updates, applied inside that unit and marked as done after its commit. Locking,
 * rollback and the unique indexes are tested with one or two connections in this process. The last
 * two tests start real station processes and then examine the rows and the weighing journal.
 */
#include "EstacaoTest.h"

#include "DatabaseError.h"
#include "DatabaseRoutines.h"
#include "ModuleError.h"
#include "NumeracaoLote.h"
#include "PrincipalPesagem.h"
#include "VerificacaoDiario.h"
#include "Transaction.h"

#include <QProcess>
#include <QSqlQuery>

#include <map>
#include <vector>

// The helpers play two parts: novoRegistro followed by registra is the station's own path, while
// carcacaNumerada writes by plain SQL, past the lock and the numbering.
class NumeracaoLoteTest : public EstacaoTest
{
protected:
    void rodaEstacoes(const QStringList &terminais, int porEstacao);
    void diarioConsistente();

    // A row stored by someone else, with the side numbers given.
    void carcacaNumerada(qlonglong id, int lote, const QVariant &carcaca1, const QVariant &carcaca2)
    {
        // A null carcaca2 makes a row without side 2. A refused insert surfaces as
        // std::runtime_error, which the unique index test relies on.
        exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2) "
             "VALUES (?, ?, ?, ?, 120, 118)",
             {id, lote, carcaca1, carcaca2});
    }

    // A new working record of the lot, filled as the station fills it before numbering.
    static void novoRegistro(PrincipalPesagem &principal, const QVariant &id, int lote = 500)
    {
        // The record is left unposted, because registra still has to set both side numbers under
        // the lock before posting it.
        principal.append();
        principal.setValue("ID_CARCACA_PESAGEM", id);
        principal.setValue("ID_LOTE_ABATE", lote);
        principal.setValue("Peso", 120);
        principal.setValue("Peso2", 118);
        principal.setValue("ID_ESPECIE_GADO", 1);
        principal.setValue("ID_CLASSIFICACAO_PESAGEM", 10);
        principal.setValue("ID_QUALIDADE_CARCACA", 1);
        principal.setValue("ID_TIPIFICACAO_GADO", 1);
        principal.setValue("NOME_TERMINAL", QStringLiteral("ESTACAO_A"));
    }

    // The registration of the station: numbers under the lot's lock, then
    // the row applied and committed as one unit.
    static void registra(TDataModule_Library &dm, PrincipalPesagem &principal, int lote = 500)
    {
        // The unit must be open before the number is read and stay open until the row is
        // committed. Otherwise two stations could both read 38 and both store 39 and 40.
        NumeracaoLote unidade(dm, lote);
        principal.setValue("Número Carcaça1", unidade.ultimoNumero() + 1);
        principal.setValue("Número Carcaça2", unidade.ultimoNumero() + 2);
        principal.post();
        principal.applyUpdates();
        unidade.commit();
        // Comes after the database commit, so that the pending records are given up only once they
        // are really stored. If an earlier step throws, they stay pending.
        principal.commitUpdates();
    }

    // Gives side 1 and side 2 in that order. A null number would read as 0, which is not a number
    // the station hands out.
    QList<int> numerosGravados(qlonglong id)
    {
        return {scalar("SELECT carcaca1 FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem = ?", {id}).toInt(),
                scalar("SELECT carcaca2 FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem = ?", {id}).toInt()};
    }

    // A second station: another connection that gives up at once where the
    // first holds a lock, instead of waiting for it.
    std::unique_ptr<TDataModule_Library> outraEstacaoSemEspera()
    {
        QSqlDatabase db = database->openAnother();
        QSqlQuery q(db);
        // SQLite fails at once with a busy timeout of 0. In PostgreSQL a lock_timeout of 0 would
        // switch the limit off and wait without end, so the shortest limit, 1 millisecond, is
        // used.
        const bool ok = database->isSqlite() ? q.exec("PRAGMA busy_timeout = 0") : q.exec("SET lock_timeout = 1");
        EXPECT_TRUE(ok);
        auto dm = std::make_unique<TDataModule_Library>();
        dm->adopt(db);
        return dm;
    }
};

TEST_P(NumeracaoLoteTest, NumbersFollowTheHighestSideNumberOfTheLot)
{
    struct Linha {
        int lote;
        int carcaca1;
        QVariant carcaca2;
    };
    struct Caso {
        const char *nome;
        QList<Linha> linhas;
        qlonglong ultimo;
    };
    // The highest number is sought over both side columns, not in the last row: 10/50 with 11/12
    // gives 50, and 39 without a side 2 beats 38. A lot without rows gives 0, so its first carcass
    // becomes 1/2.
    const QList<Caso> casos{
        {"empty lot", {}, 0},
        {"37/38", {{500, 1, 2}, {500, 37, 38}, {500, 3, 4}}, 38},
        {"a side 1 without side 2 is the highest", {{500, 37, 38}, {500, 39, QVariant()}}, 39},
        {"side 2 higher than every side 1", {{500, 10, 50}, {500, 11, 12}}, 50},
        {"another lot's numbers do not count", {{501, 99, 100}, {500, 3, 4}}, 4},
        {"only another lot has carcasses", {{501, 99, 100}}, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Rows of the previous case would raise the highest number of this one.
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        qlonglong id = 9000;
        for (const Linha &linha : caso.linhas)
            carcacaNumerada(++id, linha.lote, linha.carcaca1, linha.carcaca2);

        {
            // This unit just reads and ends without a commit. Its block closes before the
            // registrations below, which open units of their own on the same module.
            NumeracaoLote unidade(*dataModule, 500);
            EXPECT_EQ(unidade.ultimoNumero(), caso.ultimo);
        }
        EXPECT_FALSE(dataModule->inTransaction());

        // Two carcasses in a row take the next four numbers.
        PrincipalPesagem principal;
        principal.abre(500, QStringLiteral("ESTACAO_A"));
        const qlonglong primeiro = ProximoSequencial("ZEPRA_PEC.SQ_CARCACA_PESAGEM");
        novoRegistro(principal, primeiro);
        registra(*dataModule, principal);
        const qlonglong segundo = ProximoSequencial("ZEPRA_PEC.SQ_CARCACA_PESAGEM");
        novoRegistro(principal, segundo);
        registra(*dataModule, principal);
        // With 37/38 as the highest pair, the first carcass gets 39/40. The second gets 41/42,
        // because its unit reads the number again after the first was committed.
        EXPECT_EQ(numerosGravados(primeiro), (QList<int>{int(caso.ultimo) + 1, int(caso.ultimo) + 2}));
        EXPECT_EQ(numerosGravados(segundo), (QList<int>{int(caso.ultimo) + 3, int(caso.ultimo) + 4}));
        EXPECT_FALSE(principal.updatesPending());
    }
}

TEST_P(NumeracaoLoteTest, AFailedApplyRollsBackAndLeavesNothing)
{
    carcacaNumerada(9001, 500, 37, 38);
    // The database's stock entries of the stored sides (the existing row's two).
    const int entradas = scalar("SELECT count(*) FROM zepra_ven.conta_corrente_produto").toInt();
    PrincipalPesagem principal;
    principal.abre(500, QStringLiteral("ESTACAO_A"));
    const qlonglong id = ProximoSequencial("ZEPRA_PEC.SQ_CARCACA_PESAGEM");
    {
        NumeracaoLote unidade(*dataModule, 500);
        // Fatal, since the numbers set below are built on this value.
        ASSERT_EQ(unidade.ultimoNumero(), 38);
        // The first row is written, the second fails on its key: the unit ends without commit.
        novoRegistro(principal, id);
        principal.setValue("Número Carcaça1", unidade.ultimoNumero() + 1);
        principal.setValue("Número Carcaça2", unidade.ultimoNumero() + 2);
        principal.post();
        // Id 9001 already exists, so this record fails on its key. Its numbers would be 41 and 42,
        // which are free, so they cannot be the cause.
        novoRegistro(principal, 9001);
        principal.setValue("Número Carcaça1", unidade.ultimoNumero() + 3);
        principal.setValue("Número Carcaça2", unidade.ultimoNumero() + 4);
        principal.post();
        EXPECT_THROW(principal.applyUpdates(), DatabaseError);
    }
    EXPECT_FALSE(dataModule->inTransaction());
    // Just the row 9001 from the start is left: the first record, already written when the second
    // failed, went with the rollback.
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_pec.carcaca_pesagem").toInt(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_ven.conta_corrente_produto").toInt(), entradas);
    // The rollback concerns the database alone. Both records are still pending in memory, and the
    // caller decides whether to retry or to cancel them.
    EXPECT_TRUE(principal.updatesPending());

    // The lock is gone and the same numbers are handed out again.
    auto outra = outraEstacaoSemEspera();
    {
        // This connection does not wait, so a lock left behind would throw here instead of
        // stalling the test.
        NumeracaoLote unidade(*outra, 500);
        EXPECT_EQ(unidade.ultimoNumero(), 38);
    }
    // Without this, the next applyUpdates would send the two old records as well and fail again on
    // key 9001.
    principal.cancelUpdates();
    novoRegistro(principal, id);
    registra(*dataModule, principal);
    EXPECT_EQ(numerosGravados(id), (QList<int>{39, 40}));
    // A stored carcass adds two stock entries, one per side.
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_ven.conta_corrente_produto").toInt(), entradas + 2);
}

TEST_P(NumeracaoLoteTest, AMissingLotIsRefusedAndLeavesNoUnitOpen)
{
    // The constructor throws, so there is no finished object whose destructor could end the unit.
    // That is why the module is asked for an open transaction afterwards.
    EXPECT_THROW({ NumeracaoLote unidade(*dataModule, 999); }, ModuleError);
    EXPECT_FALSE(dataModule->inTransaction());
}

TEST_P(NumeracaoLoteTest, TheUniqueIndexesRefuseASideNumberTwiceInALot)
{
    carcacaNumerada(9001, 500, 1, 2);
    struct Caso {
        const char *nome;
        int lote;
        int carcaca1;
        QVariant carcaca2;
        bool aceita;
    };
    // The order matters, as accepted rows stay for the cases after them: 13/14 is refused because
    // the row before it took 13. Rows without side 2 do not collide with each other, since null
    // values are not equal in a unique index.
    const QList<Caso> casos{
        {"side 1 again in the lot", 500, 1, 98, false},
        {"side 2 again in the lot", 500, 97, 2, false},
        {"the same numbers in another lot", 501, 1, 2, true},
        {"a row without side 2", 500, 11, QVariant(), true},
        {"another row without side 2", 500, 13, QVariant(), true},
        {"side 1 of a row without side 2, again", 500, 13, 14, false},
    };
    // The id advances for refused rows too, so a refusal comes from the side number and not from
    // the primary key.
    qlonglong id = 9001;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.aceita)
            EXPECT_NO_THROW(carcacaNumerada(++id, caso.lote, caso.carcaca1, caso.carcaca2));
        else
            EXPECT_THROW(carcacaNumerada(++id, caso.lote, caso.carcaca1, caso.carcaca2), std::runtime_error);
    }
    // The row inserted at the start plus the three accepted cases.
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_pec.carcaca_pesagem").toInt(), 4);
}

TEST_P(NumeracaoLoteTest, AStationNumberingALotHoldsTheOthersOffUntilItEnds)
{
    auto outra = outraEstacaoSemEspera();
    PrincipalPesagem principal;
    principal.abre(500, QStringLiteral("ESTACAO_A"));
    const qlonglong id = ProximoSequencial("ZEPRA_PEC.SQ_CARCACA_PESAGEM");
    {
        NumeracaoLote unidade(*dataModule, 500);
        novoRegistro(principal, id);
        principal.setValue("Número Carcaça1", unidade.ultimoNumero() + 1);
        principal.setValue("Número Carcaça2", unidade.ultimoNumero() + 2);
        principal.post();
        principal.applyUpdates();

        // The same lot waits everywhere; another lot waits only where the
        // lock is the whole database's (SQLite's write lock).
        struct Caso {
            int lote;
            bool espera;
        };
        // PostgreSQL locks the lot alone, so lot 501 stays free there. SQLite allows one writer
        // for the whole database, so lot 501 is held off as well.
        for (const Caso &caso : {Caso{500, true}, Caso{501, database->isSqlite()}}) {
            SCOPED_TRACE(caso.lote);
            if (caso.espera)
                EXPECT_THROW({ NumeracaoLote segunda(*outra, caso.lote); }, DatabaseError);
            else
                EXPECT_NO_THROW({ NumeracaoLote segunda(*outra, caso.lote); });
            // Holds for both outcomes: a refused unit and one that ended without commit must leave
            // the second connection ready for the next case.
            EXPECT_FALSE(outra->inTransaction());
        }
        unidade.commit();
        principal.commitUpdates();
    }
    // The lot was empty, so the committed carcass took 1 and 2. Reading 2 shows that the lock was
    // released and that the new row is visible to the other station.
    NumeracaoLote depois(*outra, 500);
    EXPECT_EQ(depois.ultimoNumero(), 2);
}

// Station processes (estacao_numerando) registering on lot 500 at once, one
// per terminal name given; returns when all have ended.
void NumeracaoLoteTest::rodaEstacoes(const QStringList &terminais, int porEstacao)
{
    constexpr int segundos = 90; // each station gives up after this; the test never hangs
    std::vector<std::unique_ptr<QProcess>> processos;
    for (const QString &terminal : terminais) {
        auto processo = std::make_unique<QProcess>();
        processo->setProgram(QStringLiteral(ZEPRA_ESTACAO_NUMERANDO));
        processo->setArguments({database->spec(), QStringLiteral("500"), terminal, QString::number(porEstacao),
                                QString::number(segundos)});
        // The processes are all started before the first wait below; waiting inside this loop
        // would run them one after another and leave nothing to compete for the lock.
        processo->start();
        ASSERT_TRUE(processo->waitForStarted()) << processo->errorString().toStdString();
        processos.push_back(std::move(processo));
    }
    for (auto &processo : processos) {
        // Waits 100 seconds where the station gives up after 90, so a blocked station can normally
        // end by itself and report on stderr before it is killed.
        if (!processo->waitForFinished((segundos + 10) * 1000))
            processo->kill();
        processo->waitForFinished();
        // A killed process does not count as a normal exit, so a hang fails here even though the
        // wait has ended.
        EXPECT_EQ(processo->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(processo->exitCode(), 0) << processo->readAllStandardError().toStdString();
    }
}

// The weighing journal after the stations: every chain whole and every row
// accounted for.
void NumeracaoLoteTest::diarioConsistente()
{
    const QList<AchadoDiario> achados = VerificacaoDiario(*dataModule).verifica();
    QStringList textos;
    for (const AchadoDiario &achado : achados)
        textos << achado.texto();
    // The message gives the full number of findings but lists at most 20, to stay readable when a
    // chain breaks early.
    EXPECT_TRUE(achados.isEmpty()) << achados.size() << " findings: " << textos.mid(0, 20).join('\n').toStdString();
}

TEST_P(NumeracaoLoteTest, FourStationsWeighingOneLotNumberEverySideOnceWithoutGaps)
{
    constexpr int estacoes = 4;
    constexpr int porEstacao = 250;
    QStringList terminais;
    for (int e = 0; e < estacoes; ++e)
        terminais << QStringLiteral("ESTACAO_%1").arg(e + 1);
    rodaEstacoes(terminais, porEstacao);

    QSqlQuery q(database->db());
    ASSERT_TRUE(q.exec("SELECT carcaca1, carcaca2, nome_terminal FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500"));
    // 4 stations with 250 carcasses of two sides make 2,000 numbers. The extra element lets a
    // number serve as its own index, with 0 left unused.
    std::vector<int> vezes(2 * estacoes * porEstacao + 1, 0);
    std::map<QString, int> porTerminal;
    int linhas = 0;
    while (q.next()) {
        ++linhas;
        const int c1 = q.value(0).toInt();
        const int c2 = q.value(1).toInt();
        // Both numbers of a carcass are taken under one lock, so no other station can come between
        // them.
        EXPECT_EQ(c2, c1 + 1) << c1;
        for (int numero : {c1, c2}) {
            // Fatal checks before indexing: a null side would read as 0, and a number above 2,000
            // would fall outside the vector.
            ASSERT_GE(numero, 1);
            ASSERT_LT(numero, int(vezes.size()));
            ++vezes[numero];
        }
        ++porTerminal[q.value(2).toString()];
    }
    EXPECT_EQ(linhas, estacoes * porEstacao);
    // Every number 1 ... 2,000 once: none missing, none twice.
    QStringList foraDoLugar;
    for (int numero = 1; numero < int(vezes.size()); ++numero) {
        if (vezes[numero] != 1)
            foraDoLugar << QStringLiteral("%1 (%2x)").arg(numero).arg(vezes[numero]);
    }
    EXPECT_TRUE(foraDoLugar.isEmpty()) << foraDoLugar.size() << " numbers not stored exactly once: "
                                       << foraDoLugar.mid(0, 20).join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(porTerminal.size(), std::size_t(estacoes));
    // The total alone could hide one station storing too many rows and another too few.
    for (const auto &[terminal, quantas] : porTerminal)
        EXPECT_EQ(quantas, porEstacao) << terminal.toStdString();

    // Each station journalled its carcasses in a chain of its own.
    for (const QString &terminal : terminais)
        EXPECT_EQ(VerificacaoDiario(*dataModule).entradas(terminal).size(), porEstacao) << terminal.toStdString();
    diarioConsistente();
}

TEST_P(NumeracaoLoteTest, TwoProcessesOfOneStationAppendToOneChainWithoutForkingIt)
{
    constexpr int porProcesso = 150;
    // Both processes use the same terminal name and so compete for the next place in one chain,
    // not just for the lot's numbers.
    rodaEstacoes({QStringLiteral("ESTACAO_A"), QStringLiteral("ESTACAO_A")}, porProcesso);
    const auto entradas = VerificacaoDiario(*dataModule).entradas(QStringLiteral("ESTACAO_A"));
    ASSERT_EQ(entradas.size(), 2 * porProcesso);
    // The positions must run from 1 to 300. Two processes appending after the same entry would
    // show as a repeated number, or as a broken link in the check below.
    for (int i = 0; i < entradas.size(); ++i)
        EXPECT_EQ(entradas[i].entrada.valor(EntradaDiario::Sequencia).toLongLong(), i + 1);
    diarioConsistente();
}

ZEPRA_ON_ALL_DATABASES(NumeracaoLoteTest);
