/*
 * Drives the weighing station over a database that holds a slaughter register, and checks which
 * animal it takes next and when it holds the weighing back. SetUp prepares the lot and operator; a
 * test then adds rows and parameters, calls abre and plays the operator through entraCampo,
 * pesoLido and saiCampo. Entering side 1 is where the gate, the lot change and the sequence check
 * show, so a change made to the register later is seen at the next entry. Outcomes are read from
 * the recorded screen, timer and messages, and from the carcass id on the register row. Timer
 * ticks are fired by hand, so no test waits in real time.
 */
#include "ConsultasSequencia.h"
#include "ControlesEstacao.h"
#include "EstacaoAberta.h"
#include "EstacaoTest.h"
#include "LoteEstacao.h"
#include "RecordingOperatorUi.h"
#include "RegrasSequencia.h"

#include <QSqlQuery>

namespace C = ControlesEstacao;

// The slaughter register of lot 500 (line 1) and of the other lots of the
// day, and the station following it.
class SequenciaRegistroTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        loteParaPesar();
        operador(0, 1);
        estacaoSemBalanca();
    }

    void TearDown() override
    {
        // The station works on the data module handed to it in abre, so it is destroyed before the
        // base class tears its part down. As a member of the fixture, aberta itself would outlive
        // TearDown and the station with it.
        aberta.estacao.reset();
        EstacaoTest::TearDown();
    }

    // An animal of the register (BOI).  classificado: minutes after 10:00 of its
    // classification (none: not classified); bandaB: of its side-2
    // classification.
    struct Animal {
        int id;
        int sequencia;
        int lote = 500;
        // Presence, not value, marks the animal as classified: 0 means classified at 10:00
        // exactly, while leaving the field out means not classified at all.
        std::optional<int> classificado;
        QVariant dif;
        QVariant carcaca;
        std::optional<int> bandaB;
        QDate dia = dataAbate();
    };
    void animal(const Animal &a)
    {
        // Both classification times count from 10:00 of the animal's own day, so classificado 3
        // with bandaB 9 stores 10:03 and 10:09. An absent minute stores a null date and a flag of
        // 0.
        const QDateTime dez = a.dia.startOfDay().addSecs(10 * 3600);
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
             "classificado, data_classificacao, classificado_dif, id_carcaca_pesagem, classificado_banda_b, "
             "data_class_banda_b, id_especie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
             {a.id, a.lote, a.dia.startOfDay().addSecs(8 * 3600), a.sequencia, a.classificado ? 1 : 0,
              a.classificado ? QVariant(dez.addSecs(*a.classificado * 60)) : QVariant(), a.dif, a.carcaca,
              a.bandaB ? 1 : 0, a.bandaB ? QVariant(dez.addSecs(*a.bandaB * 60)) : QVariant()});
    }
    void classifica(int id, int minuto)
    {
        // Builds the time on dataAbate(), so it suits animals of the current slaughter day. The
        // side-2 and DIF columns keep what animal() stored.
        exec("UPDATE zepra_pec.registro_abate SET classificado = 1, data_classificacao = ? WHERE id_registro_abate = ?",
             {dataAbate().startOfDay().addSecs(10 * 3600 + minuto * 60), id});
    }
    // Lot 502, the day's second lot of line 1 (20 heads of BOI).
    void segundoLote()
    {
        exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, numero_lote, sequencia) "
             "VALUES (502, 100, ?, '502', 2)",
             {dataAbate().startOfDay()});
        exec("INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
             "quantidade) VALUES (3, 502, 1, 20)");
    }
    // Lot 600 of the day on line 2 ("Desossa").
    void loteOutraLinha()
    {
        exec("INSERT INTO zepra_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, "
             "codigo_almoxarifado_producao) VALUES (2, 1, 'Desossa', 10)");
        exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
             "id_entidade_acessor) VALUES (200, 1, 2, 7)");
        exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, numero_lote, sequencia) "
             "VALUES (600, 200, ?, '600', 3)",
             {dataAbate().startOfDay()});
    }
    void parametro(const QString &coluna, int valor)
    {
        // A column name cannot be a bound parameter, so it is put into the text of the statement,
        // while the value is bound. The change applies to company 1, the one the tests weigh for.
        exec(QStringLiteral("UPDATE zepra_pec.parametros SET %1 = ? WHERE codigo_empresa = 1").arg(coluna), {valor});
    }
    QVariant carcacaDoAnimal(int id)
    {
        QSqlQuery q(database->db());
        q.prepare("SELECT id_carcaca_pesagem FROM zepra_pec.registro_abate WHERE id_registro_abate = ?");
        q.addBindValue(id);
        q.exec();
        // A row without a carcass and a row that does not exist both give a QVariant for which
        // isNull() is true, so a null check on its own does not prove that the animal is there.
        return q.next() ? q.value(0) : QVariant();
    }

    void abre(int lote = 500) { aberta.abre(*dataModule, dataAbate(), lote); }
    // Dereferences the pointer that TearDown resets, so call abre first.
    EstacaoPesagem &estacao() { return *aberta.estacao; }
    TelaGravada &tela() { return aberta.tela; }
    bool aguardando() { return tela().visivel(C::AguardaClassificacao); }
    QStringList mensagens() const { return operadorUi.texts(); }

    RecordingOperatorUi operadorUi;
    EstacaoAberta aberta;
};

// --- Q_ProxRegistroAbate ------------------------------------------------------

struct OrdemCaso {
    const char *nome;
    int dif;
    int classificaBandas;
    // Whether the query is given carcass 1 as the working record; its register row should then
    // lead the result although it is already weighed.
    bool comRegistroDaCarcaca;
    QList<int> sequencias;
};

TEST_P(SequenciaRegistroTest, TheNextRegisterRowsComeInTheirKindAndOrderForEachQueue)
{
    // Lot 700 has the same date and line as lot 500 but belongs to company 2, so its animal 109
    // must stay out of every queue below.
    exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (2, 'Outra')");
    exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
         "id_entidade_acessor) VALUES (300, 2, 1, 7)");
    exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, numero_lote, sequencia) "
         "VALUES (700, 300, ?, '700', 1)",
         {dataAbate().startOfDay()});
    segundoLote();
    insereCarcaca({.id = 1});
    // Each row tests one reason to be in or out: 101 already has a carcass, 104 is unclassified,
    // 105 and 110 are DIF, 106 and 107 also have side 2 classified, and 108 is from the day
    // before. The minutes deliberately disagree with the sequences, so sorting by sequence would
    // fail.
    animal({.id = 1, .sequencia = 101, .classificado = 0, .carcaca = 1});
    animal({.id = 2, .sequencia = 102, .classificado = 5});
    animal({.id = 3, .sequencia = 301, .lote = 502, .classificado = 1});
    animal({.id = 4, .sequencia = 104});
    animal({.id = 5, .sequencia = 105, .classificado = 0, .dif = 1});
    animal({.id = 6, .sequencia = 106, .classificado = 3, .bandaB = 9});
    animal({.id = 7, .sequencia = 107, .classificado = 8, .bandaB = 2});
    animal({.id = 8, .sequencia = 108, .lote = 501, .classificado = 0, .dia = dataAbate().addDays(-1)});
    animal({.id = 9, .sequencia = 109, .lote = 700, .classificado = 0});
    animal({.id = 10, .sequencia = 110, .classificado = 4, .dif = 1});

    // After the working record's row, animals come by classification time: 301 at minute 1, 106 at
    // 3, 102 at 5, 107 at 8. With the sides classified separately the side-2 time decides instead,
    // so 107 at minute 2 precedes 106 at 9, and animals without that time drop out.
    const OrdemCaso casos[] = {
        {"ordinary station", 0, 0, true, {101, 301, 106, 102, 107}},
        {"without the working record's row", 0, 0, false, {301, 106, 102, 107}},
        {"DIF terminal", 1, 0, true, {101, 105, 110}},
        {"sides classified separately", 0, 1, true, {101, 107, 106}},
    };
    ConsultasSequencia consultas(*dataModule);
    for (const OrdemCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        parametro(QStringLiteral("utiliza_desclassificacao_banda"), caso.classificaBandas);
        consultas.abreProxRegistroAbate(dataAbate(), 500, 1, caso.comRegistroDaCarcaca ? QVariant(1) : QVariant(),
                                        caso.dif);
        const LookupDataSet &q = consultas.Q_ProxRegistroAbate;
        QList<int> sequencias;
        for (int linha = 0; linha < q.recordCount(); ++linha)
            sequencias << q.value(linha, QStringLiteral("sequencia_abate")).toInt();
        EXPECT_EQ(sequencias, caso.sequencias);
        // Stops the test here on an empty result, because the expectations that follow read row 0.
        ASSERT_FALSE(q.isEmpty());
        // The working record's row carries ordem 0 and the waiting ones 1, which is what keeps it
        // first whatever its time.
        EXPECT_EQ(q.value(0, QStringLiteral("ordem")).toInt(), caso.comRegistroDaCarcaca ? 0 : 1);
        // Animal 101 is the one weighed. It counts as the last weighed for the ordinary queue,
        // while the DIF queue has none and reports 0.
        EXPECT_EQ(q.value(0, QStringLiteral("ultima_sequencia_abate_pesada")).toInt(), caso.dif == 0 ? 101 : 0);
        EXPECT_EQ(q.value(0, QStringLiteral("primeira_sequencia_lote")).toInt(), 101);
        EXPECT_EQ(q.value(0, QStringLiteral("linha_producao_registro_abate")).toInt(), 1);
        EXPECT_EQ(q.value(0, QStringLiteral("descricao_linha_registro_abate")).toString(), QStringLiteral("Abate"));
    }
    parametro(QStringLiteral("utiliza_desclassificacao_banda"), 0);
    // Already weighed 101 is not pending. That leaves 102, 301, 106 and 107 for the ordinary
    // queue, 105 and 110 for DIF, and 106 and 107 once side 2 has its own classification.
    EXPECT_EQ(consultas.registrosPendentes(dataAbate(), 1, 0), 4);
    EXPECT_EQ(consultas.registrosPendentes(dataAbate(), 1, 1), 2);
    parametro(QStringLiteral("utiliza_desclassificacao_banda"), 1);
    EXPECT_EQ(consultas.registrosPendentes(dataAbate(), 1, 0), 2);
}

// --- The gate of side 1 ---------------------------------------------------------

TEST_P(SequenciaRegistroTest, TheGateRefusesWhileNoClassifiedAnimalWaitsAndTheRecheckLetsTheWeighingGoOn)
{
    animal({.id = 1, .sequencia = 101});
    abre();
    EstacaoPesagem &e = estacao();

    e.entraCampo(C::Peso1);
    EXPECT_TRUE(aguardando());
    EXPECT_TRUE(e.estado().pausa_leitura);
    EXPECT_FALSE(e.aceitaLeitura());
    EXPECT_EQ(tela().focado, C::OkAguardaClassificacao);
    EXPECT_TRUE(aberta.temporizador.ativo());
    EXPECT_EQ(aberta.temporizador.intervalo, 2000);
    EXPECT_EQ(e.estado().vIgnorarInteracoesBufferBalanca, 0);
    // A weight arriving while the panel is up must be turned down, or an unclassified animal would
    // be weighed.
    EXPECT_FALSE(e.pesoLido(1, 120, 0));

    // A tick with nothing classified: the side-1 field is entered again and
    // the gate refuses again.
    aberta.temporizador.dispara();
    EXPECT_FALSE(aguardando());
    EXPECT_FALSE(aberta.temporizador.ativo());
    // The tick hides the panel, stops the timer and moves the focus through side 2 back to side 1.
    // The recorded screen does not enter the field by itself, so the test calls entraCampo to make
    // the gate decide again.
    EXPECT_EQ(tela().focos.mid(tela().focos.size() - 2), (QStringList{C::Peso2, C::Peso1}));
    e.entraCampo(C::Peso1);
    EXPECT_TRUE(aguardando());
    EXPECT_TRUE(aberta.temporizador.ativo());

    // The classification terminal classifies the animal: the next tick lets
    // the weighing go on.
    classifica(1, 0);
    aberta.temporizador.dispara();
    e.entraCampo(C::Peso1);
    EXPECT_FALSE(aguardando());
    EXPECT_FALSE(aberta.temporizador.ativo());
    EXPECT_FALSE(e.estado().pausa_leitura);
    EXPECT_TRUE(e.pesoLido(1, 120, 0));
    e.saiCampo(C::Peso1);
    // The carcass id on the register row shows that the weighing was stored and tied to this
    // animal; the messages are printed if it was not.
    EXPECT_FALSE(carcacaDoAnimal(1).isNull()) << mensagens().join('|').toStdString();
}

TEST_P(SequenciaRegistroTest, F6FindingAClassifiedAnimalStopsTheRecheck)
{
    animal({.id = 1, .sequencia = 101});
    abre();
    estacao().entraCampo(C::Peso1);
    ASSERT_TRUE(aberta.temporizador.ativo());
    classifica(1, 0);
    // Returns to side 1 as the operator would, without a tick, so it is the gate itself that must
    // stop the timer once it finds the animal classified.
    estacao().vaiPara(C::Peso1);
    estacao().entraCampo(C::Peso1);
    EXPECT_FALSE(aguardando());
    EXPECT_FALSE(aberta.temporizador.ativo());
    // Side 1 is weighed; no tick moves the focus back.
    estacao().pesoLido(1, 120, 0);
    EXPECT_EQ(tela().focado, C::Peso2);
    // A tick after the stop must have no effect; moving the focus to side 1 now would interrupt
    // the weighing of side 2.
    aberta.temporizador.dispara();
    EXPECT_EQ(tela().focado, C::Peso2);
}

TEST_P(SequenciaRegistroTest, OkHidesTheWaitingPanelAndStopsTheRecheck)
{
    animal({.id = 1, .sequencia = 101});
    abre();
    estacao().entraCampo(C::Peso1);
    ASSERT_TRUE(aguardando());
    // The animal is still unclassified here, so the panel goes away because of the OK and not
    // because the gate opened.
    estacao().okAguardaClassificacao();
    EXPECT_FALSE(aguardando());
    EXPECT_FALSE(aberta.temporizador.ativo());
}

TEST_P(SequenciaRegistroTest, TheRecheckNeverRunsInsideAStepAndRunsWhenItEnds)
{
    animal({.id = 1, .sequencia = 101});
    abre();
    estacao().entraCampo(C::Peso1);
    ASSERT_TRUE(aguardando());
    const int focos = tela().focos.size();
    // The two ticks fire while the step is running, where moving the focus could disturb a weight
    // being recorded. They must be held until the step ends.
    const bool executou = estacao().etapa().executa(QStringLiteral("RegistraPrimeiroPeso"), [&] {
        aberta.temporizador.dispara();
        aberta.temporizador.dispara();
        EXPECT_TRUE(aguardando());
        EXPECT_EQ(tela().focos.size(), focos);
    });
    ASSERT_TRUE(executou);
    // Once, after the step.
    EXPECT_FALSE(aguardando());
    // Exactly two focus moves after the saved count mean a single recheck; running one for each
    // tick would leave four.
    EXPECT_EQ(tela().focos.mid(focos), (QStringList{C::Peso2, C::Peso1}));
}

struct ModoCaso {
    const char *nome;
    int modo;
    bool registros;
    bool aguarda;
};

TEST_P(SequenciaRegistroTest, TheGateWaitsOnlyInModeZeroForALotWithRegisterRows)
{
    const ModoCaso casos[] = {
        {"mode 0, unclassified rows", 0, true, true},
        {"mode 1, unclassified rows", 1, true, false},
        {"mode 0, lot without register rows", 0, false, false},
    };
    for (const ModoCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from an empty register and opens the station again, so neither rows nor
        // a running timer carry over from the case before.
        exec("DELETE FROM zepra_pec.registro_abate");
        if (caso.registros)
            animal({.id = 1, .sequencia = 101});
        parametro(QStringLiteral("modo_classificacao_final"), caso.modo);
        abre();
        estacao().entraCampo(C::Peso1);
        EXPECT_EQ(aguardando(), caso.aguarda);
        EXPECT_EQ(aberta.temporizador.ativo(), caso.aguarda);
    }
}

// --- Following the register ---------------------------------------------------------

TEST_P(SequenciaRegistroTest, TheStationFollowsTheRegisterIntoTheNextLotOfTheLine)
{
    segundoLote();
    // Lot 500 has an animal, but not a classified one, while 301 of lot 502 is ready. The station
    // should change lots rather than wait for 101.
    animal({.id = 1, .sequencia = 101});
    animal({.id = 2, .sequencia = 301, .lote = 502, .classificado = 0});
    abre();
    estacao().entraCampo(C::Peso1);
    EXPECT_EQ(aberta.lista.lote().toInt(), 502);
    EXPECT_FALSE(aguardando());
    EXPECT_FALSE(tela().habilitado(C::AbrirPesagem));
}

TEST_P(SequenciaRegistroTest, ARegisterLotTheListCannotShowStopsTheWeighingWithOneMessage)
{
    segundoLote();
    animal({.id = 1, .sequencia = 101});
    animal({.id = 2, .sequencia = 301, .lote = 502, .classificado = 0});
    // The list loses lot 502 after the station is open, so the failure comes when the register is
    // followed and not during opening.
    abre();
    // The weighing list does not show lot 502 (its schedule is still open).
    aberta.lista.lotes.removeIf([](const ListaLotesFalsa::Lote &l) { return l.id.toInt() == 502; });
    // Cleared once, before the loop, so that a message repeated on the second or third entry would
    // make the list longer than one and fail.
    operadorUi.entries.clear();
    for (int entrada = 0; entrada < 3; ++entrada) {
        SCOPED_TRACE(entrada);
        estacao().entraCampo(C::Peso1);
        EXPECT_EQ(aberta.lista.lote().toInt(), 500);
        EXPECT_TRUE(estacao().estado().pausa_leitura);
        EXPECT_FALSE(estacao().pesoLido(1, 120, 0));
        EXPECT_EQ(mensagens(), QStringList{LoteEstacao::mensagemLoteForaDaLista()});
    }
    // Weighing on under lot 500 would tie the carcass to the wrong lot, so animal 301 must still
    // have none.
    EXPECT_TRUE(carcacaDoAnimal(2).isNull());
}

TEST_P(SequenciaRegistroTest, TheNextAnimalOfAnotherLineStopsTheScaleAndClosesTheStation)
{
    loteOutraLinha();
    parametro(QStringLiteral("exibir_carcaca_fora_sequencia"), 1);
    animal({.id = 1, .sequencia = 101});
    animal({.id = 2, .sequencia = 201, .lote = 600, .classificado = 0});
    abre();
    operadorUi.entries.clear();
    estacao().entraCampo(C::Peso1);
    // A lot of another line is not followed: the list stays on 500 and the station closes instead.
    EXPECT_EQ(aberta.lista.lote().toInt(), 500);
    EXPECT_FALSE(estacao().estado().ativarBalanca);
    EXPECT_FALSE(estacao().estado().Nova_Pesagem);
    EXPECT_EQ(tela().fechamentos, 1);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção! O Animal Sequência 201 não pertence à Linha de "
                                                      "Produção Selecionada.\rInforme a Linha de Produção 2 - Desossa")});
    // The standard message, in size 15 with the error sound.
    ASSERT_EQ(operadorUi.entries.size(), 1u);
    EXPECT_EQ(operadorUi.entries.front().kind, QStringLiteral("standard"));
    EXPECT_EQ(operadorUi.entries.front().fontSize, 15);
    EXPECT_TRUE(operadorUi.entries.front().errorSound);
    // The refusal for the line comes without the out-of-sequence question being asked as well.
    EXPECT_TRUE(tela().foraSequencia.isEmpty());
}

// --- Out of sequence ---------------------------------------------------------------------

TEST_P(SequenciaRegistroTest, AnAnimalOutOfSequenceIsConfirmedOrCorrected)
{
    parametro(QStringLiteral("exibir_carcaca_fora_sequencia"), 1);
    for (int i = 1; i <= 5; ++i)
        animal({.id = i, .sequencia = 100 + i});
    classifica(1, 0);
    abre();

    // Nothing weighed: 101 is expected and is on the scale.
    estacao().entraCampo(C::Peso1);
    EXPECT_TRUE(tela().foraSequencia.isEmpty());
    aberta.pesaLado1(120);
    aberta.pesaLado2(118);
    ASSERT_FALSE(carcacaDoAnimal(1).isNull());
    ASSERT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();

    // 102 is expected; 103 arrives.  "Corrigir": the scale pauses on side 2.
    classifica(3, 1);
    operadorUi.entries.clear();
    estacao().entraCampo(C::Peso1);
    ASSERT_EQ(tela().foraSequencia.size(), 1);
    EXPECT_EQ(tela().foraSequencia[0], (QStringList{QStringLiteral("102"), QStringLiteral("103")}));
    EXPECT_TRUE(estacao().estado().pausa_leitura);
    EXPECT_EQ(tela().focado, C::Peso2);
    EXPECT_EQ(mensagens(), QStringList{RegrasSequencia::mensagemCorrigeSequencia()});

    // Entering side 1 again repeats the check; "Prosseguir" weighs it.
    tela().confirmacoes.push_back(true);
    estacao().entraCampo(C::Peso1);
    // The first answer is not remembered: the question is asked a second time, and the queued true
    // lets the reading resume.
    EXPECT_EQ(tela().foraSequencia.size(), 2);
    EXPECT_FALSE(estacao().estado().pausa_leitura);
    estacao().pesoLido(1, 121, 0);
    estacao().saiCampo(C::Peso1);
    EXPECT_FALSE(carcacaDoAnimal(3).isNull()) << mensagens().join('|').toStdString();
}

TEST_P(SequenciaRegistroTest, WithoutTheParameterNoAnimalIsOutOfSequence)
{
    for (int i = 1; i <= 3; ++i)
        animal({.id = i, .sequencia = 100 + i});
    // Leaves 103 as the single classified animal while 101 would be expected. With the parameter
    // not set by this test, no question may appear.
    classifica(3, 0);
    abre();
    estacao().entraCampo(C::Peso1);
    EXPECT_TRUE(tela().foraSequencia.isEmpty());
    EXPECT_FALSE(estacao().estado().pausa_leitura);
}

// --- The preload ---------------------------------------------------------------------------

TEST_P(SequenciaRegistroTest, OpeningTheWeighingPreloadsTheNextAnimalsClassification)
{
    exec("INSERT INTO zepra_pec.tipificacao_carcaca (id_tipificacao_carcaca, descricao, ativo) VALUES (5, 'Carcaça A', 1)");
    exec("INSERT INTO zepra_pec.tipificacao_carcaca (id_tipificacao_carcaca, descricao, ativo) VALUES (6, 'Carcaça B', 1)");
    // The row is taken whole or not at all. Without a quality, its species 3, typification 1 and
    // carcass type 6 are ignored too, and the defaults 1, 2 and 5 stand. The expected values
    // differ between the two passes in each field, so a partial copy would be noticed.
    for (const bool completo : {true, false}) {
        SCOPED_TRACE(completo ? "complete row" : "row without quality");
        exec("DELETE FROM zepra_pec.registro_abate");
        animal({.id = 1, .sequencia = 101, .classificado = 0});
        exec("UPDATE zepra_pec.registro_abate SET id_especie = 3, id_tipificacao = 1, id_tipificacao_b = 1, "
             "id_qualidade = ?, id_tipificacao_carcaca = 6 WHERE id_registro_abate = 1",
             {completo ? QVariant(2) : QVariant()});
        abre();
        // Fetched after abre in each pass, so the reference belongs to the station just opened.
        ConsultasEstacao &c = estacao().consultas();
        EXPECT_EQ(c.Q_Especie.value(QStringLiteral("ID_ESPECIE_GADO")).toInt(), completo ? 3 : 1);
        EXPECT_EQ(c.Q_SiglaTipificacao.value(QStringLiteral("ID_TIPIFICACAO_GADO")).toInt(), completo ? 1 : 2);
        EXPECT_EQ(c.Q_QualidadeCarcaca.value(QStringLiteral("ID_QUALIDADE_CARCACA")).toInt(), completo ? 2 : 1);
        EXPECT_EQ(c.Q_TipificacaoCarcaca.value(QStringLiteral("ID_TIPIFICACAO_CARCACA")).toInt(), completo ? 6 : 5);
        EXPECT_EQ(estacao().sequenciaRegistro().vIdtipificacaoGadoB().toInt(), completo ? 1 : 0);
    }
}

// --- The species list read again ------------------------------------------------------------

// The list is read again before each carcass. A failure in what its reading
// sets off (the tare of the species' group, a connection going away) leaves
// the chosen species chosen: the list's first species is weighed once, and
// taking it would store the next carcasses with one side as another species.
TEST_P(SequenciaRegistroTest, AFailureAfterTheSpeciesListIsReadAgainKeepsTheChosenSpecies)
{
    abre();
    ConsultasEstacao &c = estacao().consultas();
    ASSERT_EQ(c.Q_Especie.value(QStringLiteral("ID_ESPECIE_GADO")).toInt(), 1);
    // The case depends on the list's first species being weighed once; otherwise falling back to
    // it would not show in the stored carcass.
    ASSERT_EQ(c.Q_Especie.value(0, QStringLiteral("PESAGEM")).toString(), QStringLiteral("U"));
    // Renaming the table makes the tare lookup fail after the species list has been read. The name
    // is restored before the weighing, which needs the table, and since EXPECT does not end the
    // test the restore runs even if nothing was thrown.
    exec("ALTER TABLE zepra_pec.tara_grupo_especie RENAME TO tara_grupo_especie_fora");
    EXPECT_ANY_THROW(estacao().sequenciaRegistro().AtualizaDadosPesagem());
    exec("ALTER TABLE zepra_pec.tara_grupo_especie_fora RENAME TO tara_grupo_especie");
    EXPECT_EQ(c.Q_Especie.value(QStringLiteral("ID_ESPECIE_GADO")).toInt(), 1);

    aberta.pesaLado1(121);
    aberta.pesaLado2(119);
    // Both weights in one row with species 1 prove that the carcass was stored with two sides
    // under the chosen species.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500 AND peso1 = 121 "
                     "AND peso2 = 119 AND id_especie_gado = 1")
                  .toInt(),
              1)
        << mensagens().join('|').toStdString();
}

// Cases written with TEST_P run only through an instantiation of their suite, made here for the
// fixture as a whole, so a new test in this suite needs no line of its own.
ZEPRA_ON_ALL_DATABASES(SequenciaRegistroTest);
