/*
 * Checks the rules that choose which register row a weighing follows, with no database or screen
 * involved. The helper builds a ProximoRegistro from three sequence numbers and a line, and the
 * tests pass it, or plain values, to the free functions of RegrasSequencia. No state is shared
 * between the tests, so their order does not matter. The table loops stream a label or the inputs
 * after each expectation, so a failure names the case that broke.
 */
#include "RegrasSequencia.h"

#include <gtest/gtest.h>

using namespace RegrasSequencia;

namespace {

// Leaves idLoteAbate and sequenciaLote unset; a test that depends on them must fill them in after
// the call.
ProximoRegistro registro(qlonglong sequencia, qlonglong ultima, qlonglong primeira, QVariant linha = 1)
{
    ProximoRegistro p;
    p.sequenciaAbate = sequencia;
    p.ultimaSequenciaPesada = ultima;
    p.primeiraSequenciaLote = primeira;
    p.linhaProducao = linha;
    p.descricaoLinha = QStringLiteral("Abate");
    return p;
}

} // namespace

TEST(RegrasSequencia, TheExpectedSequenceFollowsTheHighestWeighedOrStartsAtTheLotsFirst)
{
    struct Caso {
        // An ultima of 0 means nothing weighed yet, so 0 with first 101 expects 101; otherwise the
        // answer is one more, 140 giving 141 whatever the first is.
        qlonglong ultima, primeira, esperada;
    } casos[] = {{0, 101, 101}, {101, 101, 102}, {140, 101, 141}, {0, 1, 1}};
    for (const Caso &c : casos)
        EXPECT_EQ(sequenciaEsperada(registro(0, c.ultima, c.primeira)), c.esperada) << c.ultima << " " << c.primeira;
}

TEST(RegrasSequencia, TheCheckOfTheAnimalOnTheScale)
{
    struct Caso {
        const char *nome;
        int exibir;
        std::optional<ProximoRegistro> proximo;
        QVariant linhaSelecionada;
        Conferencia resultado;
    } casos[] = {
        {"expected animal", 1, registro(101, 0, 101), 1, Conferencia::Segue},
        {"next after the weighed", 1, registro(103, 102, 101), 1, Conferencia::Segue},
        {"one skipped", 1, registro(105, 103, 101), 1, Conferencia::ForaSequencia},
        {"lot started elsewhere", 1, registro(101, 0, 100), 1, Conferencia::ForaSequencia},
        {"parameter off", 0, registro(105, 103, 101), 1, Conferencia::Segue},
        {"parameter off, other line", 0, registro(101, 0, 101, 2), 1, Conferencia::Segue},
        {"no animal waiting", 1, std::nullopt, 1, Conferencia::Segue},
        {"other line", 1, registro(101, 0, 101, 2), 1, Conferencia::OutraLinha},
        {"other line and out of sequence", 1, registro(109, 0, 101, 2), 1, Conferencia::OutraLinha},
        {"row without line", 1, registro(101, 0, 101, QVariant()), 1, Conferencia::OutraLinha},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(confere(c.exibir, c.proximo, c.linhaSelecionada), c.resultado) << c.nome;
}

TEST(RegrasSequencia, TheRowFollowedSkipsAnAnimalAlreadyWeighed)
{
    // Row 1 is taken when the first two numbers match and there is a second row; with a single row
    // the answer stays 0.
    EXPECT_EQ(linhaASeguir(101, 101, 2), 1);
    EXPECT_EQ(linhaASeguir(101, 101, 1), 0);
    EXPECT_EQ(linhaASeguir(102, 101, 2), 0);
    EXPECT_EQ(linhaASeguir(0, 0, 0), 0);
}

TEST(RegrasSequencia, TheLotFollowedIsAnotherLotOfTheSameLine)
{
    struct Caso {
        const char *nome;
        QVariant lote, sequenciaLote, linha;
        // The result is the lot's sequence, not its id: lot 502 with sequence 2 gives 2.
        std::optional<int> seguido;
    } casos[] = {
        {"another lot of the line", 502, 2, 1, 2},
        {"the selected lot", 500, 1, 1, std::nullopt},
        {"another line", 600, 3, 2, std::nullopt},
        {"no lot", 0, 2, 1, std::nullopt},
        {"lot without sequence", 502, QVariant(), 1, std::nullopt},
    };
    for (const Caso &c : casos) {
        ProximoRegistro p = registro(301, 0, 301, c.linha);
        p.idLoteAbate = c.lote;
        p.sequenciaLote = c.sequenciaLote;
        EXPECT_EQ(loteASeguir(p, 500, 1), c.seguido) << c.nome;
    }
}

TEST(RegrasSequencia, TheGateWaitsInModeZeroForALotWithRegisterRowsAndNoneWaiting)
{
    struct Caso {
        int modo;
        bool existe;
        int pendentes;
        // Holding back takes three things together: mode 0, existing rows and no pending one.
        bool libera;
    } casos[] = {{0, true, 0, false}, {0, true, 1, true}, {0, true, 7, true},
                 {1, true, 0, true},  {2, true, 0, true}, {0, false, 0, true}};
    for (const Caso &c : casos)
        EXPECT_EQ(liberaPesagem(c.modo, c.existe, c.pendentes), c.libera) << c.modo << c.existe << c.pendentes;
}

TEST(RegrasSequencia, TheMessageOfAnAnimalOfAnotherLine)
{
    ProximoRegistro p = registro(201, 0, 201, QVariant(QStringLiteral("2")));
    p.descricaoLinha = QStringLiteral("Desossa");
    EXPECT_EQ(mensagemOutraLinha(p), QStringLiteral("Atenção! O Animal Sequência 201 não pertence à Linha de Produção "
                                                    "Selecionada.\rInforme a Linha de Produção 2 - Desossa"));
}
