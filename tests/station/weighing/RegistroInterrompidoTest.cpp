/*
 * Starts a separate station process again and again, kills it a few milliseconds into its
 * weighing, and counts the lot's rows after each kill. The rows are not cleared between rounds, so
 * each child opens on whatever the one before it left, and a side left open by one kill has to be
 * picked up by the next. After the last round a station inside the test itself opens the same lot,
 * and either finishes the open carcass or stands ready for a new one.
 */
#include "ControlesEstacao.h"
#include "EstacaoPesagem.h"
#include "EstacaoTest.h"
#include "ListaLotesFalsa.h"
#include "RecordingOperatorUi.h"
#include "TelaGravada.h"
#include "DatabaseRoutines.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

namespace C = ControlesEstacao;

// A station process killed at random moments of its registrations: the lot
// holds only whole rows afterwards and the next opening resumes the pending
// side.
class RegistroInterrompidoTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        // The child's lightest reading is 118 kg (120 for side 1, less 2 for side 2), so a minimum
        // of 100 refuses none of them.
        exec("UPDATE zepra_pec.especie_gado SET peso_minimo = 100 WHERE id_especie_gado = 1");
        exec("INSERT INTO zepra_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado) VALUES (900, 100)");
        // The child weighs without end and the station refuses side 1 once every head of the lot
        // is weighed, hence far more heads than fifty short rounds can use.
        exec("INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, "
             "quantidade) VALUES (1, 900, 1, 100000)");
        exec("INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
             "quantidade) VALUES (1, 500, 1, 100000)");
        operador(0, 0);
        exec("UPDATE zepra_pec.lote_abate SET sequencia = 1 WHERE id_lote_abate = 500");
        estacaoSemBalanca();
    }

    // Rows of the lot: (side 1 weight, side 2 weight, side numbers).
    struct Estado {
        int linhas = 0;
        int pendentes = 0; // side 1 stored, side 2 not
        int invalidas = 0;
        // Rows beyond the first that share a side-1 number: numbers 1, 3, 3, 5 give 4 - 3 = 1.
        int numerosRepetidos = 0;
    };
    Estado estado()
    {
        Estado e;
        e.linhas = scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500").toInt();
        e.pendentes = scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500 "
                             "AND peso1 > 0 AND peso2 = 0").toInt();
        // A carcass waiting for side 2 holds 0 there, not null, so it counts as pending and not as
        // invalid.
        e.invalidas = scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500 "
                             "AND (COALESCE(peso1, 0) <= 0 OR peso2 IS NULL OR peso2 < 0 OR carcaca2 <> carcaca1 + 1 "
                             "OR id_classificacao_pesagem IS NULL)").toInt();
        e.numerosRepetidos = scalar("SELECT COUNT(*) - COUNT(DISTINCT carcaca1) FROM zepra_pec.carcaca_pesagem "
                                    "WHERE id_lote_abate = 500").toInt();
        return e;
    }
};

TEST_P(RegistroInterrompidoTest, AKilledStationLeavesOnlyWholeRowsAndTheNextOpeningResumes)
{
    const QString filho = QCoreApplication::applicationDirPath() + QStringLiteral("/station_registro_filho");
    ASSERT_TRUE(QFile::exists(filho)) << filho.toStdString();
    // The fixed seed repeats the same delays in every run; what the child is doing when the kill
    // comes still varies.
    QRandomGenerator sorte(20261215);
    int vivos = 0;
    for (int vez = 0; vez < 50; ++vez) {
        SCOPED_TRACE(vez);
        QProcess processo;
        processo.setProgram(filho);
        processo.setArguments({database->spec(), QStringLiteral("500")});
        processo.start();
        ASSERT_TRUE(processo.waitForStarted(10000));
        // Killed while it weighs, at a random moment.
        for (int espera = 0; espera < 200 && !processo.canReadLine(); ++espera)
            processo.waitForReadyRead(100);
        // The child prints its line once the weighing is open, so a kill from here on falls among
        // registrations and not during start-up.
        ASSERT_TRUE(processo.canReadLine()) << processo.readAllStandardError().toStdString();
        QThread::msleep(sorte.bounded(5, 120));
        if (processo.state() == QProcess::Running)
            ++vivos;
        processo.kill();
        // The counts below are read only after the child has ended, so it adds no rows between one
        // query and the next.
        processo.waitForFinished(10000);

        const Estado e = estado();
        EXPECT_EQ(e.invalidas, 0);
        EXPECT_EQ(e.numerosRepetidos, 0);
        // One at most, because a child that finds a pending side completes it before it begins
        // another carcass.
        EXPECT_LE(e.pendentes, 1);
    }
    // A child that had stopped by itself before the kill would prove nothing about interruption.
    EXPECT_EQ(vivos, 50);
    EXPECT_GT(estado().linhas, 0);

    // The next opening resumes the pending side, if there is one.
    const bool pendente = estado().pendentes == 1;
    RecordingOperatorUi operador;
    TelaGravada tela;
    ListaLotesFalsa lista;
    lista.carrega(1, dataAbate());
    lista.setLoteAtual(500);
    EstacaoPesagem estacao(*dataModule, tela, lista);
    estacao.registro().setEspera([](int) {});
    estacao.FormCreate();
    estacao.FormShow();
    ASSERT_TRUE(estacao.comando(EstacaoPesagem::Comando::AbrirPesagem));
    // Where the last kill fell decides which branch runs; both are valid outcomes.
    if (pendente) {
        EXPECT_EQ(estacao.Q_Principal().state(), CachedUpdateDataSet::State::Edit);
        EXPECT_EQ(tela.focado, C::Peso2);
        estacao.entraCampo(C::Peso2);
        estacao.pesoLido(2, 130, 0);
        estacao.saiCampo(C::Peso2);
        EXPECT_EQ(estado().pendentes, 0);
    } else {
        EXPECT_EQ(estacao.Q_Principal().state(), CachedUpdateDataSet::State::Insert);
    }
    EXPECT_EQ(estado().invalidas, 0);
}

ZEPRA_ON_ALL_DATABASES(RegistroInterrompidoTest);
