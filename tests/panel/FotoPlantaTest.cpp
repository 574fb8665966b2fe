/*
 * Checks the JSON snapshot that FotoPlanta calculates from the weighing tables, with the clock
 * passed in instead of read. PlantaPainel writes an example day before each test, and the expected
 * figures follow from its lots, weights and times, so a change there has to be carried over here.
 * The first tests read one snapshot from a new object and check lines, lots, flow and alerts. The
 * later ones keep one FotoPlanta alive over many snapshots, to test what it remembers, and compare
 * its output with that of a new object at the same moment.
 */
#include "DatabaseTest.h"
#include "FotoPlanta.h"
#include "PlantaPainel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A fixed day and time: minutes since the last side, rates per hour and the number of time slices
// all depend on them.
const QDate dia(2026, 12, 15);
const QDateTime agora(dia, QTime(10, 0));

// The example day of PlantaPainel, seen at 10:00.
class FotoPlantaTest : public DatabaseTest
{
protected:
    // The base class goes first because PlantaPainel needs its dataModule. fechaDiario() must
    // follow the example day: until then the journal heads exist only in the PlantaPainel object,
    // which ends with this method.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        PlantaPainel planta(*dataModule);
        m_desigual = planta.diaDeExemplo(dia);
        planta.fechaDiario();
    }

    // Builds a new FotoPlanta on every call, so nothing is remembered between calls and the
    // journal check does not depend on when an earlier one ran.
    QJsonObject foto(const LimitesPainel &limites = {})
    {
        FotoPlanta f(*dataModule, limites);
        return f.calcula(agora);
    }

    // Id of the carcass with sides of 130 and 100 kg. Ids are handed out in order of insertion, so
    // tests reach its neighbours by adding or subtracting.
    qlonglong m_desigual = 0;
};

// Finds an entry by id, so the tests don't depend on the order of the array. A missing id marks
// the test as failed and returns an empty object; the checks after it then read zeros and empty
// strings instead of crashing.
QJsonObject porId(const QJsonArray &lista, qlonglong id)
{
    for (const QJsonValue &v : lista)
        if (v[QStringLiteral("id")].toInteger() == id)
            return v.toObject();
    ADD_FAILURE() << "no " << id;
    return {};
}

TEST_P(FotoPlantaTest, EachLineShowsItsLotInCourseWithTheDatabasesFigures)
{
    const QJsonObject f = foto();
    EXPECT_EQ(f[QStringLiteral("dia")].toString(), QStringLiteral("15/12/2026"));
    const QJsonArray linhas = f[QStringLiteral("linhas")].toArray();
    ASSERT_EQ(linhas.size(), 2);

    const struct {
        int linha;
        const char *descricao;
        qlonglong lote;
        const char *pecuarista;
        int cabecas, pesadas, graxaria, restantes;
        double progresso, hora15, horaLote, mediaKg, mediaArroba;
        const char *ultimaBanda;
        double minutos;
        bool parada;
        QList<std::array<double, 4>> ultimas; // carcaca1, carcaca2, peso1, peso2, newest first
    } casos[] = {
        // 4 carcasses since 09:20:00 (40 min), 3 of them after 09:45; (238 + 230 + 240 + 278) / 4 kg.
        {1, "Linha 1", 102, "Pecuarista 1", 10, 4, 1, 5, 50.0, 12.0, 6.0, 246.5, 16.43, "09:58:30", 1.5, false,
         {{7, 8, 140.5, 137.5}, {5, 6, 125, 115}, {3, 4, 130, 100}, {1, 2, 120, 118}}},
        // 3 carcasses since 09:00:00 (60 min), none in the last 15; (218 + 223 + 200) / 3 kg.
        {2, "Linha 2", 201, "Pecuarista 2", 6, 3, 0, 3, 50.0, 0.0, 3.0, 213.7, 14.24, "09:29:30", 30.5, true,
         {{5, 6, 99, 101}, {3, 4, 112, 111}, {1, 2, 110, 108}}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.linha);
        const QJsonObject l = porId(linhas, caso.linha);
        EXPECT_EQ(l[QStringLiteral("descricao")].toString(), QString::fromUtf8(caso.descricao));
        const QJsonObject lote = l[QStringLiteral("lote")].toObject();
        EXPECT_EQ(lote[QStringLiteral("id")].toInteger(), caso.lote);
        EXPECT_EQ(lote[QStringLiteral("numero")].toString(), QString::number(caso.lote));
        EXPECT_EQ(lote[QStringLiteral("pecuarista")].toString(), QString::fromUtf8(caso.pecuarista));
        EXPECT_EQ(lote[QStringLiteral("especie")].toString(), QStringLiteral("Boi"));
        EXPECT_EQ(l[QStringLiteral("cabecas")].toInt(), caso.cabecas);
        EXPECT_EQ(l[QStringLiteral("pesadas")].toInt(), caso.pesadas);
        EXPECT_EQ(l[QStringLiteral("graxaria")].toInt(), caso.graxaria);
        EXPECT_EQ(l[QStringLiteral("restantes")].toInt(), caso.restantes);
        // The snapshot holds figures already rounded, so they are compared with the rounded values
        // of the table and not within a tolerance.
        EXPECT_DOUBLE_EQ(l[QStringLiteral("progresso")].toDouble(), caso.progresso);
        EXPECT_DOUBLE_EQ(l[QStringLiteral("carcacasHora15")].toDouble(), caso.hora15);
        EXPECT_DOUBLE_EQ(l[QStringLiteral("carcacasHoraLote")].toDouble(), caso.horaLote);
        EXPECT_DOUBLE_EQ(l[QStringLiteral("mediaKg")].toDouble(), caso.mediaKg);
        EXPECT_DOUBLE_EQ(l[QStringLiteral("mediaArroba")].toDouble(), caso.mediaArroba);
        EXPECT_EQ(l[QStringLiteral("ultimaBanda")].toString(), QString::fromLatin1(caso.ultimaBanda));
        EXPECT_DOUBLE_EQ(l[QStringLiteral("minutosUltimaBanda")].toDouble(), caso.minutos);
        EXPECT_EQ(l[QStringLiteral("parada")].toBool(), caso.parada);
        const QJsonArray ultimas = l[QStringLiteral("ultimasCarcacas")].toArray();
        // Stops here on a different length, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(ultimas.size(), caso.ultimas.size());
        for (int i = 0; i < ultimas.size(); ++i) {
            EXPECT_EQ(ultimas[i][QStringLiteral("carcaca1")].toInt(), caso.ultimas[i][0]) << i;
            EXPECT_EQ(ultimas[i][QStringLiteral("carcaca2")].toInt(), caso.ultimas[i][1]) << i;
            EXPECT_DOUBLE_EQ(ultimas[i][QStringLiteral("peso1")].toDouble(), caso.ultimas[i][2]) << i;
            EXPECT_DOUBLE_EQ(ultimas[i][QStringLiteral("peso2")].toDouble(), caso.ultimas[i][3]) << i;
        }
    }
}

// The colour follows the lot's state: 101 has a closing date, 102 and 201 have weighings but no
// closing date, 202 has neither. The class goes by the sum of both sides: the carcasses of lot 101
// weigh exactly 200 kg and count as Médio, whose range starts there, and 140.5 + 137.5 = 278 kg is
// the one Pesado of lot 102.
TEST_P(FotoPlantaTest, TheDaysLotsHaveTheWeighingListsColoursAndTheirWeightClasses)
{
    const QJsonArray lotes = foto()[QStringLiteral("lotes")].toArray();
    ASSERT_EQ(lotes.size(), 4); // not the day before's
    const struct {
        qlonglong lote;
        int linha, cabecas, pesadas, restantes;
        const char *cor;
        int leve, medio, pesado;
    } casos[] = {
        {101, 1, 4, 4, 0, "encerrado", 0, 4, 0},
        {102, 1, 10, 4, 5, "iniciado", 0, 3, 1},
        {201, 2, 6, 3, 3, "iniciado", 0, 3, 0},
        {202, 2, 5, 0, 5, "padrao", 0, 0, 0},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.lote);
        const QJsonObject l = porId(lotes, caso.lote);
        EXPECT_EQ(l[QStringLiteral("linha")].toInt(), caso.linha);
        EXPECT_EQ(l[QStringLiteral("cabecas")].toInt(), caso.cabecas);
        EXPECT_EQ(l[QStringLiteral("pesadas")].toInt(), caso.pesadas);
        EXPECT_EQ(l[QStringLiteral("restantes")].toInt(), caso.restantes);
        EXPECT_EQ(l[QStringLiteral("cor")].toString(), QString::fromLatin1(caso.cor));
        const QJsonArray classes = l[QStringLiteral("classes")].toArray();
        ASSERT_EQ(classes.size(), 3);
        const QStringList nomes{QStringLiteral("Leve"), QStringLiteral("Médio"), QStringLiteral("Pesado")};
        const int contagens[] = {caso.leve, caso.medio, caso.pesado};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(classes[i][QStringLiteral("descricao")].toString(), nomes[i]);
            EXPECT_EQ(classes[i][QStringLiteral("carcacas")].toInt(), contagens[i]) << i;
        }
    }
}

TEST_P(FotoPlantaTest, TheSidesOfEachLineAreCountedPerFiveMinutesOfTheDay)
{
    // Two hours in slices of five minutes give 24, and the slice that begins at 10:00 itself makes
    // 25. A time's index is its minutes since 08:00 divided by 5, rounded down: 09:29 is 89 / 5,
    // index 17. Sides are counted, not carcasses, so one carcass adds 2.
    const QJsonObject fluxo = foto()[QStringLiteral("fluxo")].toObject();
    const QJsonArray fatias = fluxo[QStringLiteral("fatias")].toArray();
    ASSERT_EQ(fatias.size(), 25); // 08:00 to 10:00
    EXPECT_EQ(fatias.first().toString(), QStringLiteral("08:00"));
    EXPECT_EQ(fatias.last().toString(), QStringLiteral("10:00"));
    const QJsonArray linhas = fluxo[QStringLiteral("linhas")].toArray();
    ASSERT_EQ(linhas.size(), 2);
    const QJsonArray linha1 = porId(linhas, 1)[QStringLiteral("bandas")].toArray();
    const QJsonArray linha2 = porId(linhas, 2)[QStringLiteral("bandas")].toArray();
    const struct {
        int fatia; // index from 08:00
        int linha1, linha2;
    } casos[] = {
        {0, 6, 0},   // 08:00-08:04: three carcasses of lot 101
        {1, 2, 0},   // 08:06
        {12, 0, 2},  // 09:00
        {14, 0, 2},  // 09:10
        {16, 2, 0},  // 09:20
        {17, 0, 2},  // 09:29
        {22, 4, 0},  // 09:50 and 09:54
        {23, 2, 0},  // 09:58
        {24, 0, 0},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.fatia);
        EXPECT_EQ(linha1[caso.fatia].toInt(), caso.linha1);
        EXPECT_EQ(linha2[caso.fatia].toInt(), caso.linha2);
    }
}

TEST_P(FotoPlantaTest, AlertsNameTheStalledLineTheUnevenCarcassAndTheJournalThatDoesNotVerify)
{
    LimitesPainel limites;
    // Reduces each alert to a short string with its kind and key figures, so one list comparison
    // checks content, number and order. It captures limites by reference: changes made between
    // calls apply to the next snapshot.
    auto alertas = [&] {
        QStringList vistos;
        for (const QJsonValue &a : foto(limites)[QStringLiteral("alertas")].toArray()) {
            const QString tipo = a[QStringLiteral("tipo")].toString();
            if (tipo == QLatin1String("linha_parada"))
                vistos << QStringLiteral("parada %1").arg(a[QStringLiteral("linha")].toInt());
            else if (tipo == QLatin1String("diferenca_bandas"))
                vistos << QStringLiteral("bandas %1 %2").arg(a[QStringLiteral("carcaca")].toInteger()).arg(a[QStringLiteral("diferencaPct")].toDouble());
            else
                vistos << QStringLiteral("diario %1 %2").arg(a[QStringLiteral("estacao")].toString()).arg(a[QStringLiteral("achados")].toInt());
        }
        return vistos;
    };
    // The difference is taken relative to the heavier side: (130 - 100) / 130 = 23.1%.
    const QString desigual = QStringLiteral("bandas %1 23.1").arg(m_desigual);
    EXPECT_EQ(alertas(), (QStringList{QStringLiteral("parada 2"), desigual}));

    // The thresholds of the command line.
    limites.minutosParada = 31;
    limites.diferencaBandasPct = 7.9;
    EXPECT_EQ(alertas(), (QStringList{desigual, QStringLiteral("bandas %1 8").arg(m_desigual + 1)}));

    // A weight changed behind the station's back.
    limites = {};
    // This id is the last carcass of lot 101, with 100 kg on each side. Changing one side to 99
    // makes a difference of only 1%, far below the limit, so the sole new alert comes from the
    // journal, which still holds 100.
    exec("UPDATE zepra_pec.carcaca_pesagem SET peso1 = 99 WHERE id_carcaca_pesagem = ?", {m_desigual - 2});
    EXPECT_EQ(alertas(), (QStringList{QStringLiteral("parada 2"), desigual, QStringLiteral("diario LINHA1 1")}));
}

TEST_P(FotoPlantaTest, AlertTextsAreInPortugueseWithTheStationsNumbers)
{
    // The order is fixed too: the stalled line comes before the uneven carcass. The limits in the
    // texts, 10.0 min and 8.0%, are the defaults, as foto() is called without any.
    const QJsonArray alertas = foto()[QStringLiteral("alertas")].toArray();
    ASSERT_EQ(alertas.size(), 2);
    EXPECT_EQ(alertas[0][QStringLiteral("texto")].toString(),
              QStringLiteral("Linha 2 parada: lote 201 sem banda pesada há 30.5 min (limite 10.0 min)"));
    EXPECT_EQ(alertas[1][QStringLiteral("texto")].toString(),
              QStringLiteral("Carcaça 3/4 do lote 102: bandas de 130.0 kg e 100.0 kg, diferença de 23.1% (limite 8.0%)"));
}

// One object serves all the snapshots because the count and the time of the last check live in it.
// The interval counts from the last check and its end is included: the check at 0 s holds through
// 119 s, 120 s triggers the second, 200 s is only 80 s later, and 241 s is 121 s later and
// triggers the third.
TEST_P(FotoPlantaTest, TheJournalIsVerifiedAtMostOncePerInterval)
{
    LimitesPainel limites;
    limites.segundosVerificacao = 120;
    FotoPlanta f(*dataModule, limites);
    const int segundos[] = {0, 1, 119, 120, 200, 241};
    const int esperadas[] = {1, 1, 1, 2, 2, 3};
    for (int i = 0; i < 6; ++i) {
        f.calcula(agora.addSecs(segundos[i]));
        EXPECT_EQ(f.verificacoes(), esperadas[i]) << segundos[i];
    }
}

TEST_P(FotoPlantaTest, ASnapshotThatReadsOnlyWhatMayHaveChangedEqualsOneThatReadsItAll)
{
    {
        // A lot of line 2 weighed at 09:40, its date the next day's.
        PlantaPainel planta(*dataModule);
        // This object is new and starts with no counters; without retoma() it would not continue
        // the ids, carcass numbers and journal chains already in the database.
        planta.retoma();
        planta.lote(203, 2, dia.addDays(1), 3, 5);
        planta.carcaca(203, 105, 104, agora.addSecs(-20 * 60), agora.addSecs(-20 * 60 + 30), QStringLiteral("LINHA2"));
        planta.fechaDiario();
    }
    // This object lives through all the cases; the snapshot at 10:00 gives it something to
    // remember before the first change.
    FotoPlanta continua(*dataModule, LimitesPainel{});
    continua.calcula(agora);
    // A weight of 0 means no weighing in that step, and nullptr no statement. The steps cover
    // plain passing of time, new weighings, a lot reopened and closed again, a class changed by
    // hand and a lot moved into the day. The seconds do not only grow: 400 is followed by 300 and
    // 1530 by 900, so state remembered from a later moment must not leak into an earlier snapshot.
    const struct {
        int segundos;     // after 10:00
        double peso1, peso2;
        const char *lote; // a statement on the lots before
    } casos[] = {
        {60, 131, 129, nullptr},
        {90, 0, 0, nullptr},
        {100, 0, 0, "UPDATE zepra_pec.lote_abate SET data_encerramento = NULL WHERE id_lote_abate = 101"},
        {120, 0, 0, "UPDATE zepra_pec.lote_abate SET data_encerramento = data WHERE id_lote_abate = 101"},
        {150, 0, 0, "UPDATE zepra_pec.carcaca_pesagem SET id_classificacao_pesagem = 12 WHERE id_lote_abate = 102 AND carcaca1 = 1"},
        {200, 150, 149, nullptr},
        {240, 0, 0, "UPDATE zepra_pec.lote_abate SET data_encerramento = NULL WHERE id_lote_abate = 101"},
        {400, 0, 0, nullptr},
        // The lot of line 2 given the next day by mistake, corrected.
        {300, 0, 0, "UPDATE zepra_pec.lote_abate SET data = (SELECT L.data FROM zepra_pec.lote_abate L WHERE L.id_lote_abate = 101) "
                    "WHERE id_lote_abate = 203"},
        {1500, 120, 121, nullptr},
        {1530, 0, 0, nullptr},
        {900, 0, 0, nullptr}, // the clock went back
        {1560, 118, 119, nullptr},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.segundos);
        const QDateTime quando = agora.addSecs(caso.segundos);
        if (caso.lote)
            exec(QString::fromLatin1(caso.lote));
        // Weighs one carcass on each line just before the snapshot: for the step at 60 s, the
        // sides are at 10:00:40 and 10:00:55. fechaDiario() has to run before the snapshots, so
        // that the journal heads match the entries just added.
        if (caso.peso1 > 0) {
            PlantaPainel planta(*dataModule);
            planta.retoma();
            planta.carcaca(102, caso.peso1, caso.peso2, quando.addSecs(-20), quando.addSecs(-5), QStringLiteral("LINHA1"));
            planta.carcaca(201, caso.peso1, caso.peso2, quando.addSecs(-20), quando.addSecs(-5), QStringLiteral("LINHA2"));
            planta.fechaDiario();
        }
        // A new object has nothing remembered and has to read everything, which makes it the
        // reference. QJsonObject keeps its keys sorted, so equal content gives equal text, and a
        // failure prints both documents.
        FotoPlanta nova(*dataModule, LimitesPainel{});
        EXPECT_EQ(QJsonDocument(continua.calcula(quando)).toJson().toStdString(),
                  QJsonDocument(nova.calcula(quando)).toJson().toStdString());
    }
}

TEST_P(FotoPlantaTest, AnErpEditOfAClosedLotShowsOnceEveryClosedLotHadItsTurn)
{
    // Closes two more lots so that there are several to take turns; the closing date is copied
    // from the lot's own date, which avoids a date literal in SQL run on every database.
    exec("UPDATE zepra_pec.lote_abate SET data_encerramento = data WHERE id_lote_abate IN (201, 202)");
    LimitesPainel limites;
    limites.lotesFechadosPorFoto = 1;
    limites.segundosVerificacao = 0; // the journal's alert at every snapshot, on both sides
    const int fechados = 3; // 101, 201 and 202: one turn is three snapshots
    FotoPlanta continua(*dataModule, limites);
    // Taken before the first edit, so the object remembers the old rows and each edit really has
    // to be noticed.
    continua.calcula(agora);
    int segundos = 0;
    // Covers changed weights, a changed class, a deleted row and a row moved from lot 101 to lot
    // 202. The last one alters two closed lots at once, so both need their turn before the totals
    // agree.
    const char *edicoes[] = {
        "UPDATE zepra_pec.carcaca_pesagem SET peso1 = 150 WHERE id_lote_abate = 101 AND carcaca1 = 1",
        "UPDATE zepra_pec.carcaca_pesagem SET id_classificacao_pesagem = 12 WHERE id_lote_abate = 201 AND carcaca1 = 3",
        "UPDATE zepra_pec.carcaca_pesagem SET peso2 = 80 WHERE id_lote_abate = 201 AND carcaca1 = 5",
        "DELETE FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 101 AND carcaca1 = 7",
        "UPDATE zepra_pec.carcaca_pesagem SET id_lote_abate = 202 WHERE id_lote_abate = 101 AND carcaca1 = 3",
    };
    for (const char *edicao : edicoes) {
        SCOPED_TRACE(edicao);
        exec(QString::fromLatin1(edicao));
        // The first two snapshots after an edit may still show old figures and are not compared;
        // the third completes the turn and must be equal. The first edit uses seconds 1 and 2 and
        // is compared at second 3, the next is compared at second 6.
        for (int i = 1; i < fechados; ++i)
            continua.calcula(agora.addSecs(++segundos));
        const QDateTime quando = agora.addSecs(++segundos);
        FotoPlanta nova(*dataModule, limites);
        EXPECT_EQ(QJsonDocument(continua.calcula(quando)).toJson().toStdString(),
                  QJsonDocument(nova.calcula(quando)).toJson().toStdString());
    }
}

ZEPRA_ON_ALL_DATABASES(FotoPlantaTest);

} // namespace
