/*
 * Checks that weighings and reversals leave a hash-chained journal from which later changes to
 * carcass rows, entries or the sealed baseline can be told. Two plain tests pin the event choice
 * and the canonical texts. The fixture's tests weigh through the station controller, then read the
 * chain back with VerificacaoDiario, or run the command line tool on the same database. Sealing
 * turns the rows stored so far into the baseline, so it comes before the weighing; a row with
 * neither baseline nor entry is itself a finding. Tampering is done by direct SQL, which bypasses
 * the journal.
 */
#include "ControlesEstacao.h"
#include "EstacaoAberta.h"
#include "EstacaoPesagem.h"
#include "EstacaoTest.h"
#include "ListaLotesFalsa.h"
#include "RecordingOperatorUi.h"
#include "TelaGravada.h"

#include "DiarioPesagem.h"
#include "EntradaDiario.h"
#include "ExceptionGuard.h"
#include "SeloDiario.h"
#include "TextoCanonico.h"
#include "Transaction.h"
#include "VerificacaoDiario.h"

#include <QProcess>

namespace C = ControlesEstacao;

using Tipo = AchadoDiario::Tipo;
using E = EntradaDiario;

// The event a stored row records, and the canonical texts the hashes rest on.
TEST(DiarioPesagemRegras, TheEventFollowsTheStoredRow)
{
    struct Caso {
        bool nova;
        double peso2;
        bool unica;
        QString evento;
    };
    // A second weight on an already stored row is side 2 being added, while the same weight on a
    // new row means that both sides arrived together (carcaca). The single-piece flag wins over
    // the rest: with it set, new and stored rows both give unica.
    const Caso casos[] = {
        {true, 0, false, E::banda1},  {false, 0, false, E::banda1}, {false, 118.5, false, E::banda2},
        {true, 118.5, false, E::carcaca}, {true, 0, true, E::unica}, {false, 0, true, E::unica},
    };
    // The cases carry no names, so the three inputs are streamed to identify the one that failed.
    for (const Caso &caso : casos)
        EXPECT_EQ(DiarioPesagem::eventoDaGravacao(caso.nova, caso.peso2, caso.unica), caso.evento)
            << caso.nova << ' ' << caso.peso2 << ' ' << caso.unica;
}

// A hash can be recomputed later only if a value read back gives the same text as when it was
// written, although drivers differ in returning a number as double, integer or string.
TEST(DiarioPesagemRegras, CanonicalTextsAreTheSameWhateverTheDatabaseHandsBack)
{
    using TextoCanonico::Tipo;
    struct Caso {
        Tipo tipo;
        QVariant valor;
        QString texto;
    };
    // Weights take three decimals whatever type arrives: 120.5, "120.500" and 120 give 120.500,
    // 120.500 and 120.000, and negative zero loses its sign. QString compares null and empty as
    // equal, so the rows without text prove that the result is empty, not which of the two it is.
    const Caso casos[] = {
        {Tipo::Peso, 120.5, QStringLiteral("120.500")},
        {Tipo::Peso, QStringLiteral("120.500"), QStringLiteral("120.500")},
        {Tipo::Peso, 120, QStringLiteral("120.000")},
        {Tipo::Peso, -0.0, QStringLiteral("0.000")},
        {Tipo::Inteiro, QStringLiteral("41"), QStringLiteral("41")},
        {Tipo::Inteiro, 41.0, QStringLiteral("41")},
        {Tipo::Texto, QString(), QString()},
        {Tipo::Texto, QStringLiteral(""), QString()},
        {Tipo::Peso, QVariant(), QString()},
        {Tipo::DataHora, QStringLiteral("2026-03-02 08:15:30"), QStringLiteral("2026-03-02 08:15:30")},
        {Tipo::DataHora, QDateTime(QDate(2026, 3, 2), QTime(8, 15, 30)), QStringLiteral("2026-03-02 08:15:30")},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(TextoCanonico::de(caso.tipo, caso.valor), caso.texto) << caso.valor.toString().toStdString();

    // A field's boundary cannot move without changing the encoding.
    QByteArray a;
    QByteArray b;
    // Plain concatenation would make ABC of both arrays, so the inequality shows that acrescenta
    // writes more than the characters of the field.
    TextoCanonico::acrescenta(a, QStringLiteral("AB"));
    TextoCanonico::acrescenta(a, QStringLiteral("C"));
    TextoCanonico::acrescenta(b, QStringLiteral("A"));
    TextoCanonico::acrescenta(b, QStringLiteral("BC"));
    EXPECT_NE(a, b);
}

// The journal of station ESTACAO01 weighing lot 500 (BOI: two sides,
// minimum 100 kg) after the plant's history was sealed: carcass 900 of lot
// 501, weighed at another station before the journal started.
class DiarioPesagemTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        loteParaPesar();
        operador(0, 1);
        estacaoSemBalanca();
        // This row is inserted directly and gets no journal entry. Until a test seals the history,
        // nothing accounts for it.
        insereCarcaca({.id = 900, .lote = 501, .peso1 = 110, .peso2 = 111, .terminal = QStringLiteral("OUTRA")});
    }

    // GoogleTest destroys the fixture's members after TearDown. Without the reset, the controller
    // would outlive whatever the base class releases here.
    void TearDown() override
    {
        estacao.reset();
        EstacaoTest::TearDown();
    }

    // The station shown on lot 500 and the weighing opened.
    void abre()
    {
        ASSERT_TRUE(aberta.abre(*dataModule, dataAbate())) << operadorUi.texts().join('|').toStdString();
        // Dropping the messages of the opening lets a later look at texts() see just what the
        // weighing itself told the operator.
        operadorUi.entries.clear();
    }

    // Plays one reading as the operator's steps: enter the side's field, receive the weight, leave
    // the field. Sides depend on call order: 1 then 2 fills one carcass, and the next 1 starts
    // another.
    void pesa(int banda, double peso)
    {
        const QString campo = banda == 1 ? C::Peso1 : C::Peso2;
        estacao->entraCampo(campo);
        estacao->pesoLido(banda, peso, 0);
        estacao->saiCampo(campo);
    }

    // The confirming answer is queued first because the question comes up while the command is
    // running, when the test can no longer step in.
    void estorna()
    {
        operadorUi.answers.push_back(true);
        ExceptionGuard::run([this] { estacao->comando(EstacaoPesagem::Comando::Estornar); });
    }

    // Sealed history, then through the controller: carcass 1/2 (120.5 and
    // 119.5), carcass 3/4 (130, 131), carcass 5/6 side 1 (140); two
    // reversals (carcass 5/6 deleted, side 2 of 3/4 cleared) and side 2 of
    // 3/4 weighed again (132).
    void pesaLoteSelado()
    {
        // Carcass 900 is the one row stored at this point, so it becomes the baseline. What
        // follows has to be covered by journal entries.
        SeloDiario(*dataModule).sela();
        abre();
        pesa(1, 120.5);
        pesa(2, 119.5);
        pesa(1, 130);
        pesa(2, 131);
        pesa(1, 140);
        estorna();
        estorna();
        pesa(2, 132);
        // Carcasses 1/2 and 3/4 remain, since the first reversal deleted 5/6. This assertion also
        // stops a test early on a weighing that was refused, by showing the operator's messages.
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500").toInt(), 2)
            << operadorUi.texts().join('|').toStdString();
    }

    // Row ids come from a sequence, so tests find a carcass by its side 1 number, which is unique
    // within the lot.
    qlonglong idDaCarcaca(int carcaca1)
    {
        return scalar("SELECT id_carcaca_pesagem FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500 AND carcaca1 = ?",
                      {carcaca1})
            .toLongLong();
    }

    // Joins event and side into one word per entry, in chain order: BANDA2 on side 2 reads
    // BANDA22, and a reversal of side 1 reads ESTORNO1. The parameter hides the member of the same
    // name.
    QStringList eventos(const QString &estacao = QStringLiteral("ESTACAO01"))
    {
        QStringList out;
        for (const auto &gravada : VerificacaoDiario(*dataModule).entradas(estacao))
            out << gravada.entrada.texto(E::Evento) + gravada.entrada.texto(E::Banda);
        return out;
    }

    static std::string descreve(const QList<AchadoDiario> &achados)
    {
        QStringList textos;
        for (const AchadoDiario &a : achados)
            textos << a.texto();
        return textos.join(QStringLiteral("\n")).toStdString();
    }

    RecordingOperatorUi operadorUi;
    // The references below bind to members of this object, so it has to be declared before them.
    EstacaoAberta aberta;
    TelaGravada &tela = aberta.tela;
    ListaLotesFalsa &lista = aberta.lista;
    std::unique_ptr<EstacaoPesagem> &estacao = aberta.estacao;
};

TEST_P(DiarioPesagemTest, ASealedPlantAndALotWeighedAfterItVerifyClean)
{
    pesaLoteSelado();
    // Reversals append entries and leave those of the weighings in place: five weighings, two
    // reversals and one repeat make eight, though just four sides stay stored.
    EXPECT_EQ(eventos(), (QStringList{QStringLiteral("BANDA11"), QStringLiteral("BANDA22"), QStringLiteral("BANDA11"),
                                      QStringLiteral("BANDA22"), QStringLiteral("BANDA11"), QStringLiteral("ESTORNO1"),
                                      QStringLiteral("ESTORNO2"), QStringLiteral("BANDA22")}));
    // Each entry holds the side's values as stored and the tare in force.
    const auto entradas = VerificacaoDiario(*dataModule).entradas(QStringLiteral("ESTACAO01"));
    // Fatal on purpose of the indexing below, which reads up to entry index 6 and would run past a
    // shorter list.
    ASSERT_EQ(entradas.size(), 8);
    EXPECT_EQ(entradas[0].entrada.texto(E::Peso1), QStringLiteral("120.500"));
    EXPECT_EQ(entradas[1].entrada.texto(E::Peso2), QStringLiteral("119.500"));
    EXPECT_EQ(entradas[1].entrada.texto(E::Carcaca1), QStringLiteral("1"));
    EXPECT_EQ(entradas[1].entrada.texto(E::Carcaca2), QStringLiteral("2"));
    EXPECT_FALSE(entradas[1].entrada.texto(E::Tara).isNull());
    EXPECT_EQ(entradas[5].entrada.texto(E::Peso1), QStringLiteral("140.000")); // what the reversal removed
    // The second reversal records the 131 it cleared; the 132 weighed afterwards belongs to the
    // eighth entry.
    EXPECT_EQ(entradas[6].entrada.texto(E::Peso2), QStringLiteral("131.000"));
    // The loop starts at 1 because the first entry has no predecessor. Changing an entry's hash
    // would therefore break the link held by the one after it.
    for (int i = 1; i < entradas.size(); ++i)
        EXPECT_EQ(entradas[i].entrada.texto(E::HashAnterior), entradas[i - 1].hash);

    // An empty result also shows that reversals are accounted for: the row of carcass 5/6 is gone,
    // yet its ESTORNO entry keeps it from being reported as deleted.
    const QList<AchadoDiario> achados = VerificacaoDiario(*dataModule).verifica();
    EXPECT_TRUE(achados.isEmpty()) << descreve(achados);
}

TEST_P(DiarioPesagemTest, EveryTamperingAfterwardsIsReportedWithItsCarcassAndSide)
{
    pesaLoteSelado();
    const qlonglong c1 = idDaCarcaca(1);
    const qlonglong c3 = idDaCarcaca(3);
    // The register row points at the carcass by id, so this reference is cleared before the
    // delete. The statements of a case run in list order.
    const QString semRegistro = QStringLiteral("UPDATE zepra_pec.registro_abate SET id_carcaca_pesagem = NULL "
                                               "WHERE id_carcaca_pesagem = %1");
    const QString entrada = QStringLiteral("FROM zepra_pec.diario_pesagem WHERE estacao = 'ESTACAO01' AND sequencia = %1");
    // One tampering and one finding it must produce. Zero in carcaca or banda is compared like
    // other values and means that the finding names none. A null antes or agora is not compared,
    // as with TARA, whose earlier value is not fixed here.
    struct Caso {
        const char *nome;
        QStringList sql;
        Tipo tipo;
        qlonglong carcaca;
        int banda;
        QString campo;
        QString antes;
        QString agora;
    };
    // Some tamperings appear twice because they cause two findings. Deleting entry 8 leaves 1 to 7
    // without a gap, so numbering alone cannot reveal it. The swap goes through the free place
    // 100, as a taken place refuses a second entry. Afterwards the side 2 entry counts as altered
    // although just its sequence changed, and the side 1 entry no longer follows the hash before
    // it.
    const Caso casos[] = {
        {"PESO1 changed", {QStringLiteral("UPDATE zepra_pec.carcaca_pesagem SET peso1 = 125.5 WHERE id_carcaca_pesagem = %1").arg(c1)},
         Tipo::LinhaAlterada, c1, 1, QStringLiteral("PESO1"), QStringLiteral("120.500"), QStringLiteral("125.500")},
        {"PESO2 changed", {QStringLiteral("UPDATE zepra_pec.carcaca_pesagem SET peso2 = 112 WHERE id_carcaca_pesagem = %1").arg(c3)},
         Tipo::LinhaAlterada, c3, 2, QStringLiteral("PESO2"), QStringLiteral("132.000"), QStringLiteral("112.000")},
        {"TARA changed", {QStringLiteral("UPDATE zepra_pec.carcaca_pesagem SET tara = 9 WHERE id_carcaca_pesagem = %1").arg(c3)},
         Tipo::LinhaAlterada, c3, 0, QStringLiteral("TARA"), {}, QStringLiteral("9.000")},
        {"carcass row deleted",
         {semRegistro.arg(c1), QStringLiteral("DELETE FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem = %1").arg(c1)},
         Tipo::LinhaApagada, c1, 0, {}, {}, {}},
        {"sealed row changed", {QStringLiteral("UPDATE zepra_pec.carcaca_pesagem SET peso2 = 100 WHERE id_carcaca_pesagem = 900")},
         Tipo::LinhaAlterada, 900, 2, QStringLiteral("PESO2"), QStringLiteral("111.000"), QStringLiteral("100.000")},
        {"row inserted without entry",
         {QStringLiteral("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2) "
                         "VALUES (950, 500, 101, 102, 150, 151)")},
         Tipo::LinhaSemEntrada, 950, 0, {}, {}, {}},
        {"journal entry edited", {QStringLiteral("UPDATE zepra_pec.diario_pesagem SET peso1 = 99 WHERE estacao = 'ESTACAO01' "
                                                 "AND sequencia = 1")},
         Tipo::EntradaAlterada, c1, 1, {}, {}, {}},
        // Side 2 of carcass 1/2 loses its entry: the gap, and the row that
        // now holds a side 2 no entry vouches for.
        {"journal entry deleted", {QStringLiteral("DELETE ") + entrada.arg(2)}, Tipo::EntradaAusente, 0, 0, {}, {}, {}},
        {"journal entry deleted (row)", {QStringLiteral("DELETE ") + entrada.arg(2)}, Tipo::LinhaAlterada, c1, 2,
         QStringLiteral("PESO2"), QStringLiteral("0.000"), QStringLiteral("119.500")},
        {"last journal entry deleted", {QStringLiteral("DELETE ") + entrada.arg(8)}, Tipo::EntradaAusente, 0, 0, {}, {}, {}},
        {"pair reordered",
         {QStringLiteral("UPDATE zepra_pec.diario_pesagem SET sequencia = 100 WHERE estacao = 'ESTACAO01' AND sequencia = 1"),
          QStringLiteral("UPDATE zepra_pec.diario_pesagem SET sequencia = 1 WHERE estacao = 'ESTACAO01' AND sequencia = 2"),
          QStringLiteral("UPDATE zepra_pec.diario_pesagem SET sequencia = 2 WHERE estacao = 'ESTACAO01' AND sequencia = 100")},
         Tipo::EntradaAlterada, c1, 2, {}, {}, {}},
        {"pair reordered (link)",
         {QStringLiteral("UPDATE zepra_pec.diario_pesagem SET sequencia = 100 WHERE estacao = 'ESTACAO01' AND sequencia = 1"),
          QStringLiteral("UPDATE zepra_pec.diario_pesagem SET sequencia = 1 WHERE estacao = 'ESTACAO01' AND sequencia = 2"),
          QStringLiteral("UPDATE zepra_pec.diario_pesagem SET sequencia = 2 WHERE estacao = 'ESTACAO01' AND sequencia = 100")},
         Tipo::LigacaoQuebrada, c1, 1, {}, {}, {}},
        {"baseline edited", {QStringLiteral("UPDATE zepra_pec.diario_pesagem_base SET peso1 = 1 WHERE id_carcaca_pesagem = 900")},
         Tipo::BaseAlterada, 0, 0, {}, {}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each tampering is undone by rolling its unit back.
        Transaction unidade(*dataModule, Transaction::Intent::Write);
        // The changes stay uncommitted while the verification reads them, and the end of the loop
        // body takes them back, so cases cannot influence one another.
        for (const QString &sql : caso.sql)
            exec(sql);
        const QList<AchadoDiario> achados = VerificacaoDiario(*dataModule).verifica();
        // One match is enough, because a tampering may bring further findings with it.
        const bool achou = std::any_of(achados.cbegin(), achados.cend(), [&](const AchadoDiario &a) {
            // For EntradaAusente the field is compared with itself and so accepts whatever the
            // finding holds. PESO1 changed, by contrast, matches only with PESO1, 120.500 and
            // 125.500 together.
            return a.tipo == caso.tipo && a.idCarcacaPesagem.toLongLong() == caso.carcaca && a.banda == caso.banda
                && a.campo == (caso.tipo == Tipo::EntradaAusente ? a.campo : caso.campo)
                && (caso.antes.isNull() || a.antes == caso.antes) && (caso.agora.isNull() || a.agora == caso.agora);
        });
        EXPECT_TRUE(achou) << descreve(achados);
    }
    // Finding nothing now confirms that the rollbacks restored the history in full.
    const QList<AchadoDiario> depois = VerificacaoDiario(*dataModule).verifica();
    EXPECT_TRUE(depois.isEmpty()) << descreve(depois);
}

TEST_P(DiarioPesagemTest, ARolledBackRegistrationLeavesNeitherRowNorEntry)
{
    abre();
    // Another program took the chain's next place: the entry cannot be
    // appended, so the side is not stored either.
    exec("INSERT INTO zepra_pec.diario_pesagem (estacao, sequencia, data_hora, evento, hash_anterior, hash) "
         "VALUES ('ESTACAO01', 1, {agora}, 'FATOR', '0', '0')");
    pesa(1, 120.5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500").toInt(), 0);
    // The entry counted is the one inserted above by SQL, not one of the station's.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.diario_pesagem").toInt(), 1);
    // A head row left behind would claim a chain position for an entry that was not stored.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.diario_pesagem_cabeca").toInt(), 0);
    // The failure has to reach the operator. The opening's messages were cleared, so text found
    // here comes from the refused weighing.
    EXPECT_FALSE(operadorUi.texts().isEmpty());

    // With the place free the same weighing stores its row and its entry.
    exec("DELETE FROM zepra_pec.diario_pesagem");
    abre();
    pesa(1, 120.5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500").toInt(), 1);
    EXPECT_EQ(eventos(), QStringList{QStringLiteral("BANDA11")});
    // This test does not seal, so carcass 900 has neither baseline nor entry. It is removed to
    // leave just the row that the journal covers.
    exec("DELETE FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem = 900");
    const QList<AchadoDiario> achados = VerificacaoDiario(*dataModule).verifica();
    EXPECT_TRUE(achados.isEmpty()) << descreve(achados);
}

TEST_P(DiarioPesagemTest, TheCommandLineToolSealsVerifiesAndShows)
{
    SeloDiario(*dataModule).sela();
    abre();
    pesa(1, 120.5);
    pesa(2, 119.5);
    // The controller is gone before another process works on the database. The reset in TearDown
    // then meets an empty pointer, which is harmless.
    estacao.reset();
    // Runs the tool to its end and returns its exit code, the verdict under test: 0 for no
    // findings, 1 for findings. Standard output is copied only if the caller passes a string.
    const auto roda = [&](const QStringList &argumentos, QString *saida = nullptr) {
        QProcess processo;
        processo.start(QStringLiteral(ZEPRA_JOURNAL), argumentos);
        EXPECT_TRUE(processo.waitForFinished(60000));
        if (saida)
            *saida = QString::fromUtf8(processo.readAllStandardOutput());
        return processo.exitCode();
    };
    QString saida;
    EXPECT_EQ(roda({QStringLiteral("verify"), database->spec()}, &saida), 0) << saida.toStdString();
    EXPECT_EQ(roda({QStringLiteral("show"), database->spec(), QStringLiteral("--station"), QStringLiteral("ESTACAO01")}, &saida), 0);
    // Two line breaks mean one line per entry, for the two sides weighed above.
    EXPECT_EQ(saida.count(QLatin1Char('\n')), 2) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("BANDA2"))) << saida.toStdString();

    const qlonglong c1 = idDaCarcaca(1);
    // No surrounding unit here, unlike in the tampering test: a separate process cannot see
    // uncommitted changes.
    exec("UPDATE zepra_pec.carcaca_pesagem SET peso1 = 125.5 WHERE id_carcaca_pesagem = ?", {c1});
    EXPECT_EQ(roda({QStringLiteral("verify"), database->spec()}, &saida), 1);
    EXPECT_TRUE(saida.contains(QStringLiteral("carcaça %1; banda 1; PESO1").arg(c1))) << saida.toStdString();
    // Another station's chain and carcasses leave it out.
    EXPECT_EQ(roda({QStringLiteral("verify"), database->spec(), QStringLiteral("--station"), QStringLiteral("OUTRA")}, &saida), 0)
        << saida.toStdString();
    // Sealed again, the changed row is the new baseline.
    EXPECT_EQ(roda({QStringLiteral("seal"), database->spec()}), 0);
    // The weight of 125.5 that failed before now passes, because sealing accepts the rows as they
    // stand at that moment.
    EXPECT_EQ(roda({QStringLiteral("verify"), database->spec()}, &saida), 0) << saida.toStdString();
}

// Parameterized tests run only for the parameters they are instantiated with. The two
// DiarioPesagemRegras tests need no database and run once.
ZEPRA_ON_ALL_DATABASES(DiarioPesagemTest);
