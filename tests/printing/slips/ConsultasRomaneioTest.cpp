/*
 * Tests the lot queries of ConsultasRomaneio against six weighed carcasses whose totals can be
 * worked out by hand. SetUp writes the rows afresh for each test and then builds the query object
 * on the fixture's data module; the tests call it with a lot, often a species (0 for all of them)
 * and a first and last carcass id. Summary rows are compared as short texts, so names, counts,
 * weights, averages and row order are checked together. The rounding the averages rely on has a
 * test of its own that needs no fixture.
 */
#include "EstacaoTest.h"

#include "ConsultasRomaneio.h"

// Lot 500 with five carcasses (figures worked by hand below) and one of
// lot 501 that no figure of lot 500 may take in:
//   id  species   side 1   side 2   total   class   typification  quality  printed
//   1   BOI        120.5    118.0   238.5   Pesado  Macho (M)     Boa      1
//   2   BOI        100.0     99.5   199.5   Leve    Normal (N)    Regular  0
//   3   VACA        90.25    90.0   180.25  Leve    Macho (M)     Boa      0
//   4   BEZERRO     45.5      0      45.5   Leve    Normal (N)    Boa      1
//   5   BOI        150.0      0     150.0   (none)  Macho (M)     Boa      0
class ConsultasRomaneioTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        // Typification 4 is added here because carcasses 2 and 4 refer to it; the class, quality
        // and species ids come from the base fixture's data.
        exec("INSERT INTO zepra_pec.tipificacao_gado (id_tipificacao_gado, descricao, sigla, ativo) VALUES (4, 'Normal', 'N', 1)");
        struct Linha {
            int id, lote, especie;
            double peso1, peso2;
            QVariant classe;
            int tipificacao, qualidade, impresso;
        } linhas[] = {
            {1, 500, 1, 120.5, 118.0, 11, 1, 1, 1}, {2, 500, 1, 100.0, 99.5, 10, 4, 2, 0},
            {3, 500, 2, 90.25, 90.0, 10, 1, 1, 0},  {4, 500, 3, 45.5, 0, 10, 4, 1, 1},
            {5, 500, 1, 150.0, 0, QVariant(), 1, 1, 0}, {6, 501, 1, 300, 300, 11, 1, 1, 0},
        };
        // Side numbers follow from the id, 2 * id - 1 and 2 * id, so carcass 4 has sides 7 and 8.
        // Side 2 gets its number even where its weight is 0, so a single weighing shows in the
        // weight and not in a missing number.
        for (const Linha &l : linhas)
            exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, "
                 "id_especie_gado, id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, impresso) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {l.id, l.lote, l.id * 2 - 1, l.id * 2, l.peso1, l.peso2, l.especie, l.classe, l.tipificacao, l.qualidade,
                  l.impresso});
        consultas = std::make_unique<ConsultasRomaneio>(*dataModule);
    }

    void TearDown() override
    {
        // The query object was built on the base fixture's data module, so it is released before
        // the base tears that down.
        consultas.reset();
        EstacaoTest::TearDown();
    }

    // Writes each summary row as "names count weight average", for example "Leve 3 425.25 141.75",
    // with both figures at two decimals. The order of the list is kept, so a comparison also
    // checks the sorting.
    static QStringList texto(const QList<ConsultasRomaneio::Linha> &linhas)
    {
        QStringList out;
        for (const ConsultasRomaneio::Linha &l : linhas) {
            QStringList partes;
            // The summaries fill different name fields. Skipping the empty ones lets one helper
            // serve them all without stray slashes, but a name wrongly left empty shows only as a
            // shorter text.
            for (const QString &p : {l.especie, l.classificacao, l.descricao, l.qualidade})
                if (!p.isEmpty())
                    partes << p;
            out << QStringLiteral("%1 %2 %3 %4").arg(partes.join(QLatin1Char('/'))).arg(l.quantidade).arg(l.peso, 0, 'f', 2).arg(
                       l.media, 0, 'f', 2);
        }
        return out;
    }

    std::unique_ptr<ConsultasRomaneio> consultas;
};

TEST_P(ConsultasRomaneioTest, TheRangeIsTheLotsLowestAndHighestCarcass)
{
    const ConsultasRomaneio::Faixa faixa = consultas->PegaTotal(500);
    EXPECT_EQ(faixa.primeira.toInt(), 1);
    EXPECT_EQ(faixa.ultima.toInt(), 5);
    // Lot 502 has no carcasses: both ends must be null, not 0, and the totals test passes such
    // null ends on to Totalizacao.
    const ConsultasRomaneio::Faixa vazia = consultas->PegaTotal(502);
    EXPECT_TRUE(vazia.primeira.isNull());
    EXPECT_TRUE(vazia.ultima.isNull());
}

// The range includes both ends. For the whole lot, 813.75 / 5 = 162.75 kg on average, and 162.75 /
// 15 = 10.85 arrobas. Ids 2 and 3 give 379.75 / 2 = 189.875, which must round to 189.88. Where no
// carcass matches, all four figures are 0, so the averages must not divide by the count.
TEST_P(ConsultasRomaneioTest, TotalsOfTheRangeForAllSpeciesOrOne)
{
    struct Caso {
        const char *nome;
        qlonglong especie;
        QVariant primeira, ultima;
        double total;
        int quantidade;
        double media, arroba;
    } casos[] = {
        {"whole lot", 0, 1, 5, 813.75, 5, 162.75, 10.85},
        {"BOI only", 1, 1, 5, 588.0, 3, 196.0, 13.07},
        {"ids 2 to 3, average rounded half up", 0, 2, 3, 379.75, 2, 189.88, 12.66},
        {"no carcass of the species", 4, 1, 5, 0, 0, 0, 0},
        {"a lot without carcasses", 0, QVariant(), QVariant(), 0, 0, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ConsultasRomaneio::Total t = consultas->Totalizacao(500, c.especie, c.primeira, c.ultima);
        EXPECT_DOUBLE_EQ(t.totalFinal, c.total);
        EXPECT_EQ(t.quantidade, c.quantidade);
        EXPECT_DOUBLE_EQ(t.media, c.media);
        EXPECT_DOUBLE_EQ(t.mediaArroba, c.arroba);
    }
}

// Species come in the order of their ids, not of their names, which would put BEZERRO first. The
// range 3 to 4 drops BOI because carcasses 1, 2 and 5 lie outside it.
TEST_P(ConsultasRomaneioTest, SpeciesOfTheRangeInTheirOrder)
{
    QStringList todas, parte;
    for (const auto &e : consultas->TotalEspecie(500, 1, 5))
        todas << QStringLiteral("%1 %2").arg(e.id).arg(e.descricao);
    for (const auto &e : consultas->TotalEspecie(500, 3, 4))
        parte << QStringLiteral("%1 %2").arg(e.id).arg(e.descricao);
    EXPECT_EQ(todas, (QStringList{"1 BOI", "2 VACA", "3 BEZERRO"}));
    EXPECT_EQ(parte, (QStringList{"2 VACA", "3 BEZERRO"}));
}

TEST_P(ConsultasRomaneioTest, SummariesByClassTypificationAndQuality)
{
    // A carcass without a weight class is left out of the summaries that
    // name the class, and kept in the others.
    EXPECT_EQ(texto(consultas->CalcTotalClassif(500, 0, 1, 5)),
              (QStringList{"Leve 3 425.25 141.75", "Pesado 1 238.50 238.50"}));
    // With species 1, Leve keeps only carcass 2, as 3 is a VACA and 4 a BEZERRO; carcass 5 is a
    // BOI but has no class.
    EXPECT_EQ(texto(consultas->CalcTotalClassif(500, 1, 1, 5)),
              (QStringList{"Leve 1 199.50 199.50", "Pesado 1 238.50 238.50"}));
    // Carcass 5 counts here: Macho is 238.5 + 180.25 + 150 = 568.75 over three carcasses, 189.58
    // on average.
    EXPECT_EQ(texto(consultas->TotalTipificacao(500, 0, 1, 5)),
              (QStringList{"Macho 3 568.75 189.58", "Normal 2 245.00 122.50"}));
    EXPECT_EQ(texto(consultas->TotalTipificacao(500, 3, 1, 5)), (QStringList{"Normal 1 45.50 45.50"}));
    EXPECT_EQ(texto(consultas->TotalQualidade(500, 0, 1, 5)),
              (QStringList{"Boa 4 614.25 153.56", "Regular 1 199.50 199.50"}));
    EXPECT_EQ(texto(consultas->TotalQualidade(500, 0, 2, 2)), (QStringList{"Regular 1 199.50 199.50"}));
    // These rows are sorted by species name, so BEZERRO leads, unlike the id order of
    // TotalEspecie.
    EXPECT_EQ(texto(consultas->TotalTodos(500, 1, 5)),
              (QStringList{"BEZERRO/Leve/Normal 1 45.50 45.50", "BOI/Leve/Normal 1 199.50 199.50",
                           "BOI/Pesado/Macho 1 238.50 238.50", "VACA/Leve/Macho 1 180.25 180.25"}));
    const ConsultasRomaneio::Resumo d = consultas->TotalLayout_D(500, 1, 5);
    EXPECT_EQ(texto(d.linhas),
              (QStringList{"BEZERRO/Leve/Normal/Boa 1 45.50 45.50", "BOI/Leve/Normal/Regular 1 199.50 199.50",
                           "BOI/Pesado/Macho/Boa 1 238.50 238.50", "VACA/Leve/Macho/Boa 1 180.25 180.25"}));
    // The grand totals cover just the rows listed: without carcass 5 they are four carcasses and
    // 813.75 - 150 = 663.75 kg.
    EXPECT_EQ(d.quantidadeTotal, 4);
    EXPECT_DOUBLE_EQ(d.pesoTotal, 663.75);
}

// The two lists run in opposite directions: the last carcasses come highest id first, those not
// yet printed lowest id first. The second argument caps the length, so a cap above the number of
// carcasses returns what there is and 0 returns nothing.
TEST_P(ConsultasRomaneioTest, LastCarcassesAndThoseNotYetPrinted)
{
    EXPECT_EQ(consultas->VerificaQtdeCabecas(500, 3), (QList<qlonglong>{5, 4, 3}));
    EXPECT_EQ(consultas->VerificaQtdeCabecas(500, 10), (QList<qlonglong>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(consultas->VerificaQtdeCabecas(500, 0).isEmpty());
    EXPECT_EQ(consultas->VerificaQtdeCabecasNImpressas(500, 10), (QList<qlonglong>{2, 3, 5}));
    EXPECT_EQ(consultas->VerificaQtdeCabecasNImpressas(500, 2), (QList<qlonglong>{2, 3}));
    EXPECT_EQ(consultas->QuantidadeCarcacas(500), 5);
    EXPECT_EQ(consultas->QuantidadeCarcacas(502), 0);
}

// The arguments are the printed flag, the lot and the carcass. Carcass 3 belongs to lot 500, so
// marking it under lot 501 must change nothing and it stays in the unprinted list. Flag 0 undoes a
// mark, which brings carcass 1 back.
TEST_P(ConsultasRomaneioTest, MarkingAPrintedCarcassTouchesOnlyThatCarcassOfThatLot)
{
    consultas->marcaImpresso(1, 500, 2);
    consultas->marcaImpresso(1, 501, 3);
    EXPECT_EQ(consultas->VerificaQtdeCabecasNImpressas(500, 10), (QList<qlonglong>{3, 5}));
    consultas->marcaImpresso(0, 500, 1);
    EXPECT_EQ(consultas->VerificaQtdeCabecasNImpressas(500, 10), (QList<qlonglong>{1, 3, 5}));
}

TEST_P(ConsultasRomaneioTest, ClassifiedCarcassesBySideNumberAndTheTypificationsAbbreviation)
{
    const QList<ConsultasRomaneio::Carcaca> carcacas = consultas->Auxiliar(500);
    // Carcass 5 has no weight class and is left out, hence four of the lot's five. The size is
    // asserted because the indexes 2 and 3 used below depend on it.
    ASSERT_EQ(carcacas.size(), 4);
    QList<qlonglong> ids;
    for (const auto &c : carcacas)
        ids << c.id;
    EXPECT_EQ(ids, (QList<qlonglong>{1, 2, 3, 4}));
    const ConsultasRomaneio::Carcaca &bezerro = carcacas[3];
    EXPECT_EQ(bezerro.carcaca1.toInt(), 7);
    EXPECT_DOUBLE_EQ(bezerro.peso1, 45.5);
    EXPECT_DOUBLE_EQ(bezerro.total, 45.5);
    EXPECT_EQ(bezerro.especie, QStringLiteral("BEZERRO"));
    // The BEZERRO has weight on side 1 only, which this field reports as "U"; its total is then
    // the weight of that side.
    EXPECT_EQ(bezerro.pesagemUnica, QStringLiteral("U"));
    EXPECT_DOUBLE_EQ(carcacas[2].total, 180.25);
    EXPECT_EQ(carcacas[2].carcaca2.toInt(), 6);

    EXPECT_EQ(consultas->tipificacao(4).sigla, QStringLiteral("N"));
    EXPECT_EQ(consultas->tipificacao(4).descricao, QStringLiteral("Normal"));
    // A null id and an unknown one both give empty texts instead of an error.
    EXPECT_TRUE(consultas->tipificacao(QVariant()).sigla.isEmpty());
    EXPECT_TRUE(consultas->tipificacao(99).descricao.isEmpty());
}

// As doubles, 2.675 and -1.005 lie slightly nearer zero than written, so rounding the binary value
// would give 2.67 and -1.00. The expected 2.68 and -1.01 require the decimal value to decide, and
// the negative case shows that halves move away from zero, not upwards.
TEST(ConsultasRomaneioArredonda, TwoDecimalsHalfAwayFromZero)
{
    struct Caso {
        double valor, esperado;
    } casos[] = {{189.875, 189.88}, {13.066666, 13.07}, {10.85, 10.85}, {0.005, 0.01}, {2.675, 2.68}, {-1.005, -1.01}};
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(ConsultasRomaneio::arredonda2(c.valor), c.esperado) << c.valor;
}

ZEPRA_ON_ALL_DATABASES(ConsultasRomaneioTest);
