/*
 * Sends a classification reader's messages to an open weighing station and checks which list
 * moves, where the focus goes and what the operator is shown. SetUp prepares the lot, opens the
 * station without a scale and leaves the focus on the species; le() then plays the reader by
 * handing text to the station's data packet. From there a message either selects a row and moves
 * the focus to the first weight, or leaves only a status text. One that arrives while a side is
 * being registered takes effect after the registration ends.
 */
#include "ControlesEstacao.h"
#include "EstacaoAberta.h"
#include "EstacaoTest.h"
#include "RecordingOperatorUi.h"

#include <QSqlField>

namespace C = ControlesEstacao;

// The classification reader's messages at the station of lot 500; the
// station's raw parameter row accepts messages of six characters.
class LeitorEstacaoTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        loteParaPesar();
        operador(0, 1);
        estacaoSemBalanca();
        exec("INSERT INTO zepra_pec.tipificacao_carcaca (id_tipificacao_carcaca, descricao, ativo) VALUES (1, 'A', 1)");
        exec("INSERT INTO zepra_pec.tipificacao_carcaca (id_tipificacao_carcaca, descricao, ativo) VALUES (2, 'B', 1)");
        QSqlField fim(QStringLiteral("STRING_FIM_LEITOR"), QMetaType(QMetaType::QString));
        // The blanks around the 6 are deliberate: the length must still be read as six, so that "1
        // 0003" is accepted and the three characters of "1 3" are not.
        fim.setValue(QStringLiteral(" 6 "));
        aberta.lista.bruto.append(fim);
        // The terminator field has to be in the raw row before this call, so that the station
        // opens with it.
        aberta.abre(*dataModule, dataAbate());
        // Drops whatever the opening itself reported; the later checks for no entries then speak
        // of the reader's messages alone.
        operadorUi.entries.clear();
        aberta.tela.foca(C::Especie);
    }
    void TearDown() override
    {
        // The station goes before the base fixture is torn down. As part of a member it would
        // otherwise live on until after TearDown.
        aberta.estacao.reset();
        EstacaoTest::TearDown();
    }

    // The text passes unchanged, line end included, and one call may carry several messages.
    void le(const char *mensagem) { aberta.estacao->conexoes().ComDataPacket1.recebe(QString::fromLatin1(mensagem)); }
    int chave(const LookupDataSet &lista, const char *campo)
    {
        return lista.value(QString::fromLatin1(campo)).toInt();
    }

    RecordingOperatorUi operadorUi;
    EstacaoAberta aberta;
};

// One message and its expected outcome. The list is a pointer to member, so the table can name it
// without a station; focoPeso1 false means that the focus stays on the species.
struct LeituraCaso {
    const char *mensagem;
    bool qualidadeHabilitada;
    LookupDataSet ConsultasEstacao::*lista;
    const char *chave;
    int valor;
    bool focoPeso1;
};

TEST_P(LeitorEstacaoTest, EachMessageSelectsItsChoiceAndMovesTheFocusToSide1)
{
    using CE = ConsultasEstacao;
    // With the quality control enabled "3 0002" moves the quality from 1 to 2; disabled, the
    // quality stays at 1 but the focus still moves. An unknown leading 9 also selects nothing and
    // moves the focus, while a message of the wrong length does neither.
    const LeituraCaso casos[] = {
        {"1 0003\r", false, &CE::Q_Especie, "ID_ESPECIE_GADO", 3, true},
        {"2 0001\r", false, &CE::Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO", 1, true},
        {"3 0002\r", true, &CE::Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA", 2, true},
        {"3 0002\r", false, &CE::Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA", 1, true},
        {"4 0002\r", false, &CE::Q_TipificacaoCarcaca, "ID_TIPIFICACAO_CARCACA", 2, true},
        {"9 0003\r", false, &CE::Q_Especie, "ID_ESPECIE_GADO", 1, true},
        {"1 3\r", false, &CE::Q_Especie, "ID_ESPECIE_GADO", 1, false},
        // A reader's noise: no dialog in the middle of the weighing, nothing changes.
        {"1 00?3\r", false, &CE::Q_Especie, "ID_ESPECIE_GADO", 1, false},
    };
    ConsultasEstacao &c = aberta.estacao->consultas();
    for (const LeituraCaso &caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        // The cases share one station, so the rows that an earlier case may have moved go back to
        // 1.
        c.Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), 1);
        c.Q_QualidadeCarcaca.locate(QStringLiteral("ID_QUALIDADE_CARCACA"), 1);
        aberta.tela.habilita(C::Qualidade, caso.qualidadeHabilitada);
        aberta.tela.foca(C::Especie);
        le(caso.mensagem);
        EXPECT_EQ(chave(c.*caso.lista, caso.chave), caso.valor);
        EXPECT_EQ(aberta.tela.focado, caso.focoPeso1 ? C::Peso1 : C::Especie);
        EXPECT_TRUE(operadorUi.entries.empty());
    }
}

TEST_P(LeitorEstacaoTest, AnInvalidReadIsTheReadersStatusTextAndTheWeighingGoesOn)
{
    ConsultasEstacao &c = aberta.estacao->consultas();
    c.Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), 1);
    // Reads the control anew at each call, so the same expression shows the text after each
    // message.
    const auto status = [this] { return aberta.tela.controles[C::StatusLeitor].texto; };
    // Lines ending with a line feed, both, or a carriage return.
    le("1 00?3\n");
    EXPECT_EQ(status(), QStringLiteral("Leitura inválida do leitor: 1 00?3"));
    le("1 X003\r\n");
    EXPECT_EQ(status(), QStringLiteral("Leitura inválida do leitor: 1 X003"));
    EXPECT_TRUE(operadorUi.entries.empty());
    EXPECT_EQ(aberta.tela.focado, C::Especie);
    EXPECT_EQ(chave(c.Q_Especie, "ID_ESPECIE_GADO"), 1);
    // A good message clears the status.
    le("1 0003\r");
    EXPECT_TRUE(status().isEmpty());
    EXPECT_EQ(chave(c.Q_Especie, "ID_ESPECIE_GADO"), 3);
    EXPECT_EQ(aberta.tela.focado, C::Peso1);
}

TEST_P(LeitorEstacaoTest, AMessageDuringASideRegistrationWaitsForItsEndAndKeepsItsOrder)
{
    ConsultasEstacao &c = aberta.estacao->consultas();
    c.Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), 1);
    aberta.estacao->etapa().executa(QStringLiteral("RegistraPrimeiroPeso"), [&] {
        // Both messages come in one packet inside the running step. The species must still be 1
        // here, and both choices are in place once executa returns.
        le("1 0003\r2 0001\r");
        EXPECT_EQ(chave(c.Q_Especie, "ID_ESPECIE_GADO"), 1);
        EXPECT_EQ(aberta.tela.focado, C::Especie);
    });
    EXPECT_EQ(chave(c.Q_Especie, "ID_ESPECIE_GADO"), 3);
    EXPECT_EQ(chave(c.Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO"), 1);
    EXPECT_EQ(aberta.tela.focado, C::Peso1);
}

TEST_P(LeitorEstacaoTest, AMessageDuringARealSideRegistrationChangesNothingOfTheCarcassBeingStored)
{
    ConsultasEstacao &c = aberta.estacao->consultas();
    // Zero is no species used here, so a 1 afterwards also proves that the wait ran and the
    // message came in during the registration.
    int dentro = 0;
    // The registration's deliberate wait lets the reader's message in.
    aberta.estacao->registro().setEspera([&](int) {
        le("1 0003\r");
        dentro = chave(c.Q_Especie, "ID_ESPECIE_GADO");
    });
    aberta.pesaLado1(150);
    EXPECT_EQ(dentro, 1);
    EXPECT_EQ(chave(c.Q_Especie, "ID_ESPECIE_GADO"), 3);
    // The stored carcass keeps species 1, the one current when its weighing began, although the
    // list has moved on to 3 by now.
    EXPECT_EQ(scalar("SELECT id_especie_gado FROM zepra_pec.carcaca_pesagem").toInt(), 1);
    EXPECT_TRUE(operadorUi.entries.empty());
}

ZEPRA_ON_ALL_DATABASES(LeitorEstacaoTest);
