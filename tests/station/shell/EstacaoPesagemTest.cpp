#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "Dialect.h"
#include "EstacaoPesagem.h"
#include "EstacaoTest.h"
#include "ListaLotesFalsa.h"
#include "LoteEstacao.h"
#include "ModuleError.h"
#include "RecordingOperatorUi.h"
#include "TelaGravada.h"

#include "../devices/PseudoTerminal.h"

#include <QEventLoop>
#include <QTimer>

namespace C = ControlesEstacao;

namespace {

// The parts plugged into the station record what the station asked of them.
struct AberturaGravada : AberturaPesagem {
    // The list's current lot is noted before the hook runs, so an opening that throws or waits is
    // still on record. Without a list a null QVariant is noted, which keeps the number of openings
    // right.
    void abrePesagem() override { lotes << (lista ? lista->lote() : QVariant()); if (espera) espera(); }
    const ListaLotesEstacao *lista = nullptr;
    QVariantList lotes;
    // Runs inside the opening, so it may throw, spin an event loop or call back into the station.
    // It is tested before the call because invoking an empty std::function throws
    // std::bad_function_call.
    std::function<void()> espera;
};

// All print requests go into one list, so a test compares their order as well as their content. A
// lot change, for instance, is expected as "subtotal 0" followed by "totalizacao".
struct ImpressaoGravada : ImpressaoEstacao {
    void imprimirRomaneio() override { pedidos << QStringLiteral("romaneio"); }
    void SubTotal(bool totalGeral) override
    {
        // The flag becomes part of the text: "subtotal 1" when the operator totals the lot by
        // command, "subtotal 0" when a lot change or the closing prints it. The entry is added
        // before the hook, so a subtotal that fails is still listed.
        pedidos << QStringLiteral("subtotal %1").arg(totalGeral);
        if (durante)
            durante();
    }
    void ImprimeTotalizacao() override { pedidos << QStringLiteral("totalizacao"); }
    void subTotalFita1() override { pedidos << QStringLiteral("fita1"); }
    void iniciaExtratoFita2() override { pedidos << QStringLiteral("fita2"); }
    QStringList pedidos;
    std::function<void()> durante; // runs while a subtotal prints
};

struct AquisicaoGravada : AquisicaoEstacao {
    void desligaArquivo() override
    {
        // Counted before the hook runs, so a switch-off that throws still counts as one attempt.
        ++desligamentos;
        if (durante)
            durante();
    }
    int desligamentos = 0;
    std::function<void()> durante; // runs while the file scale is switched off
};

struct ClassificacaoGravada : ClassificacaoEstacao {
    void ClassificaPorCodigoBarras(const QString &codigo) override { codigos << codigo; }
    QStringList codigos;
};

} // namespace

// A day of four lots of company 1: 500 (sequence 1, 10 heads), 502
// (sequence 2, 5 heads), 503 (sequence 3, closed) and 504 (sequence 4, its 2
// heads weighed), and the station's operator.
class EstacaoPesagemTest : public EstacaoTest
{
protected:
    // Order 100 and lot 500 are updated here, not inserted, so both must exist once the base SetUp
    // returns. The rows come first, then the list is loaded from them, then the station is built
    // on that list, and last the parts are plugged in. A test that changes lots or orders
    // afterwards has to load the list again.
    void SetUp() override
    {
        EstacaoTest::SetUp();
        exec("INSERT INTO zepra_ven.entidade (id_entidade, nome) VALUES (20, 'Pecuarista Vinte')");
        exec("UPDATE zepra_pec.ordem_compra_gado SET id_entidade_proprietario = 20 WHERE id_ordem_compra_gado = 100");
        exec("INSERT INTO zepra_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, id_entidade_proprietario) "
             "VALUES (900, 100, 20)");
        exec("UPDATE zepra_pec.lote_abate SET sequencia = 1 WHERE id_lote_abate = 500");
        loteDoDia(500, 1, 10, QVariant());
        // The sequence is the lot number less 500, so 502 gets 2 and 504 gets 4. Lot 503 alone
        // receives a closing date; the others bind a null that still carries the QDateTime type.
        for (int lote : {502, 503, 504}) {
            exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, numero_lote, sequencia, "
                 "data_encerramento) VALUES (?, 100, ?, ?, ?, ?)",
                 {lote, dataAbate().startOfDay(), QString::number(lote), lote - 500,
                  lote == 503 ? QVariant(dataAbate().startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime))});
        }
        loteDoDia(502, 2, 5, QVariant());
        loteDoDia(503, 3, 4, QVariant());
        loteDoDia(504, 4, 2, QVariant());
        // Two carcasses against a pen of two heads make lot 504 fully weighed. The typed-sequence
        // test needs this for its refusal, and the search test for its count of 2 weighed heads.
        insereCarcaca({1, 504, 1, 100, 110, QStringLiteral("ESTACAO01")});
        insereCarcaca({2, 504, 1, 100, 110, QStringLiteral("ESTACAO01")});
        operador(1, 1);
        // With the final slip off, leaving a lot prints a subtotal and the totals, which is what
        // the print expectations below are written for. The closing test switches it on for one of
        // its cases.
        exec("UPDATE zepra_pec.parametros SET imprime_romaneio_final = 0 WHERE codigo_empresa = 1");

        lista.carrega(1, dataAbate());
        estacao = std::make_unique<EstacaoPesagem>(*dataModule, tela, lista);
        abertura.lista = &lista;
        estacao->setAbertura(&abertura);
        estacao->setImpressao(&impressao);
        estacao->setClassificacao(&classificacao);
    }

    void TearDown() override
    {
        // The station was built on *dataModule, so it is destroyed before the base fixture tears
        // down.
        estacao.reset();
        EstacaoTest::TearDown();
    }

    // One pen of a lot with a received item of so many heads.
    void loteDoDia(int lote, int item, int cabecas, const QVariant &)
    {
        // The item number serves as the key of both the received item and the pen, so every call
        // needs an unused one. loteDoDia(502, 2, 5, ...) writes item 2 with 5 heads under receipt
        // 900, then pen 2 joining lot 502 to that item with the same 5 heads. The last argument is
        // ignored.
        exec("INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, "
             "quantidade) VALUES (?, 900, 1, ?)",
             {item, cabecas});
        exec("INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
             "quantidade) VALUES (?, ?, ?, ?)",
             {item, lote, item, cabecas});
    }

    // Creates and shows the station; what start-up told the operator (the
    // station has no scale settings, so its scale is a network scale
    // without an address) is kept apart.
    void abre()
    {
        // FormCreate comes before FormShow, and the messages of both are copied before the record
        // is emptied. From here on mensagens() holds just what the test itself provokes, which
        // lets the tests compare whole lists.
        estacao->FormCreate();
        estacao->FormShow();
        avisosDeInicio = mensagens();
        operadorUi.entries.clear();
    }

    // A carcass of the current lot with side 1 stored at this station.
    void primeiraBandaPesada()
    {
        // The row is written behind the station's back, so Q_Principal has to be opened again to
        // see it. The carcass has 120.5 for side 1 and 0 for side 2, which leaves it half weighed.
        insereCarcaca({10, 500, 1, 120.5, 0, NomeTerminal(), 0, 1, QVariant(), 1});
        estacao->Q_Principal().abre(500, NomeTerminal());
    }

    bool habilitado(const QString &controle) const { return tela.habilitado(controle); }
    QStringList mensagens() const { return operadorUi.texts(); }

    RecordingOperatorUi operadorUi;
    QStringList avisosDeInicio;
    TelaGravada tela;
    ListaLotesFalsa lista;
    AberturaGravada abertura;
    ImpressaoGravada impressao;
    ClassificacaoGravada classificacao;
    std::unique_ptr<EstacaoPesagem> estacao;
};

// A station whose settings record has a serial reader but which has no raw
// parameter row (no scale model): its start-up opens the reader's port with
// the record's settings.
TEST_P(EstacaoPesagemTest, TheStartUpOpensTheSettingsRecordsSerialReaderWithoutARawRow)
{
    // The pseudo terminal plays the reader's serial device, and ZEPRA_PORTS maps the name COM8 to
    // its path. The variable must be set before abre(), because start-up is what opens the port,
    // and it is removed afterwards so that later tests do not inherit the mapping.
    PseudoTerminal leitor;
    ASSERT_TRUE(leitor.valido());
    qputenv("ZEPRA_PORTS", QStringLiteral("COM8=%1").arg(leitor.caminho()).toUtf8());
    exec("INSERT INTO zepra_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, tipo_leitor, porta_leitor, "
         "bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor) "
         "VALUES (1, 1, ?, 'S', 'COM8', 19200, 8, 2, 'Nenhum', 'Nenhum')",
         {lista.nomeEstacao()});
    exec("INSERT INTO zepra_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, "
         "comunicacao) VALUES (1, 1, 1, 'S')");
    // Confirms the premise: with no raw parameter row, the port settings checked below can come
    // only from the record just inserted.
    ASSERT_TRUE(lista.parametroBalanca().isEmpty());
    abre();
    qunsetenv("ZEPRA_PORTS");
    PortaSerial &porta = estacao->conexoes().ComPortLeitor;
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(porta.porta(), QStringLiteral("COM8"));
    // Speed and stop bits are read from the terminal's end of the line, so this proves the
    // record's 19200 and 2 were applied to the device and not merely stored in the port object.
    EXPECT_EQ(leitor.velocidade(), 19200);
    EXPECT_TRUE(leitor.doisBitsParada());
    // The terminal is a local that goes away at the end of the test, while the station lives until
    // TearDown, so the port is closed first.
    porta.fecha();
}

// Start-up leaves the station ready but with no lot opened: reading is paused, the lot buttons are
// off and the opening button is the way in. Later tests therefore enable a button themselves
// before using its shortcut.
TEST_P(EstacaoPesagemTest, StartsWithTheWeighingClosedAndTheLotButtonsDisabled)
{
    abre();
    const EstadoEstacao &estado = estacao->estado();
    EXPECT_TRUE(estado.ativarBalanca);
    EXPECT_TRUE(estado.Nova_Pesagem);
    EXPECT_TRUE(estado.pausa_leitura);
    EXPECT_TRUE(estado.totalizou_lote);
    EXPECT_EQ(estado.vIgnorarInteracoesBufferBalanca, 5);
    EXPECT_EQ(estado.TagAtual, QStringLiteral("0"));
    EXPECT_EQ(estado.atualizar_parametros_pesagem, 1);

    for (const QString &botao : {C::SelecionaLote, C::DigitarLote, C::ProximoLote, C::Estornar, C::Graxaria,
                                 C::ImprimirRomaneio, C::TotalizarLote})
        EXPECT_FALSE(habilitado(botao)) << botao.toStdString();
    EXPECT_TRUE(habilitado(C::AbrirPesagem));
    for (const QString &seletor : {C::Especie, C::Destino, C::Qualidade, C::Enderecamento, C::TipificacaoCarcaca}) {
        EXPECT_FALSE(habilitado(seletor)) << seletor.toStdString();
        EXPECT_TRUE(tela.controles[seletor].somenteLeitura) << seletor.toStdString();
    }
    for (const QString &campo : {C::Peso1, C::Peso2}) {
        EXPECT_FALSE(habilitado(campo));
        EXPECT_TRUE(tela.controles[campo].texto.isEmpty());
    }
    // The weight panel: tare of the company parameters, gross in red.
    EXPECT_DOUBLE_EQ(estacao->parametros().valorTara, 4.25);
    // The tare is shown negated and with one decimal. 4.25 is exact in binary, so this is a true
    // tie, and it is expected to round away from zero to 4.3.
    EXPECT_EQ(tela.controles[C::Tara].texto, QStringLiteral("-4.3"));
    EXPECT_EQ(tela.controles[C::PesoLiquido].texto, QStringLiteral("0.0"));
    EXPECT_EQ(tela.controles[C::PesoBruto].texto, QStringLiteral("0.0"));
    EXPECT_EQ(tela.controles[C::PesoBruto].cor, QStringLiteral("red"));
    // No scale file: the scale's own label and field; the first tab shown
    // for both sides; the operator's right to follow the weight.
    EXPECT_FALSE(tela.visivel(C::LigaArquivo));
    EXPECT_TRUE(tela.visivel(C::BalancaCampo));
    EXPECT_EQ(tela.abaAtual, C::Aba1);
    EXPECT_FALSE(tela.visivel(C::Aba2));
    EXPECT_EQ(tela.controles[C::Aba1].texto, QStringLiteral("Carcaça #1/#2"));
    EXPECT_EQ(estacao->parametros().permite_peso, 1);
    // The scale without settings is warned about, and the station goes on.
    ASSERT_EQ(avisosDeInicio.size(), 2);
    // The comparison stops at the opening quote, so the quoted part of each message may vary. The
    // order matters: the failed opening is told before the remark about the configured port.
    EXPECT_TRUE(avisosDeInicio[0].startsWith(QStringLiteral("Não foi possível abrir a porta de comunicação \"")));
    EXPECT_TRUE(avisosDeInicio[1].startsWith(QStringLiteral("Porta de Comunicação parametrizada \"")));
    // The lot's species are listed.
    EXPECT_EQ(estacao->consultas().Q_Especie.value("ID_ESPECIE_GADO").toInt(), 1);
    // Showing the station does not open the weighing by itself, even though the list already
    // stands on lot 500.
    EXPECT_TRUE(abertura.lotes.isEmpty());
}

TEST_P(EstacaoPesagemTest, SelectingALotShowsTheDaysOtherOpenLotsAndReopensTheWeighingOnTheChosenOne)
{
    abre();
    tela.escolha = 502;
    ASSERT_TRUE(estacao->atalho(EstacaoPesagem::Comando::SelecionaLote) == false); // F9 still disabled
    tela.habilita(C::SelecionaLote, true);
    ASSERT_TRUE(estacao->atalho(EstacaoPesagem::Comando::SelecionaLote));

    ASSERT_EQ(tela.pesquisas.size(), 1u);
    const TelaGravada::Pesquisa &p = tela.pesquisas.front();
    EXPECT_EQ(p.campoResultado, 8);
    EXPECT_EQ(p.alargamento, 125);
    EXPECT_TRUE(p.sql.contains(QStringLiteral("/*PRG# 7184*/")));
    EXPECT_EQ(p.valores.value("CODIGO_EMPRESA").toInt(), 1);
    EXPECT_EQ(p.valores.value("DATA_ABATE").toDate(), dataAbate());
    // The current lot is passed so that the search can leave it out. Of the day's four lots, 500
    // drops out as current and 503 as closed, leaving 502 and 504. Lot 504 is offered although
    // both its heads are weighed, whereas typing its sequence is refused.
    EXPECT_EQ(p.valores.value("ID_LOTE_ABATE").toInt(), 500);
    // Other lots not closed, by sequence, with their columns.
    ASSERT_EQ(p.linhas.size(), 2);
    EXPECT_EQ(p.linhas[0].value("Código").toInt(), 502);
    EXPECT_EQ(p.linhas[1].value("Código").toInt(), 504);
    EXPECT_EQ(p.linhas[0].value("Sequência").toInt(), 2);
    EXPECT_EQ(p.linhas[0].value("Nome").toString(), QStringLiteral("Pecuarista Vinte"));
    EXPECT_EQ(p.linhas[0].value("Espécie").toString(), QStringLiteral("BOI"));
    EXPECT_EQ(p.linhas[0].value("Cabeças").toInt(), 5);
    EXPECT_EQ(p.linhas[1].value("Pesadas").toInt(), 2);

    // The list moved, the weighing was opened on the new lot, and the lot
    // buttons follow the lots still to weigh (lot 500 remains).
    EXPECT_EQ(lista.lote().toInt(), 502);
    EXPECT_EQ(abertura.lotes, QVariantList{502});
    EXPECT_TRUE(habilitado(C::SelecionaLote));
    EXPECT_TRUE(habilitado(C::DigitarLote));
    EXPECT_TRUE(habilitado(C::AbrirPesagem));
    EXPECT_EQ(tela.focado, C::Peso1);
    // Both flags were true after start-up; opening the weighing on the chosen lot is what clears
    // them, so the scale is read again.
    EXPECT_FALSE(estacao->estado().pausa_leitura);
    EXPECT_FALSE(estacao->estado().Nova_Pesagem);
    // The lot left was printed: subtotal and totals (no final slip).
    EXPECT_EQ(impressao.pedidos, (QStringList{"subtotal 0", "totalizacao"}));
}

// Whatever happens during the choice, the pause set for it must be lifted, or the station would
// stop reading the scale with a lot still current.
TEST_P(EstacaoPesagemTest, ACancelledOrFailedChoiceStillResumesTheScale)
{
    abre();
    tela.habilita(C::SelecionaLote, true);
    tela.escolha = QVariant();
    // The command returns true although nothing was chosen: the result says that the step was
    // accepted and run, not that the lot changed.
    ASSERT_TRUE(estacao->comando(EstacaoPesagem::Comando::SelecionaLote));
    EXPECT_EQ(lista.lote().toInt(), 500);
    EXPECT_TRUE(abertura.lotes.isEmpty());
    EXPECT_FALSE(estacao->estado().pausa_leitura);

    // A failing opening: the error goes on, the scale is read again.
    tela.escolha = 502;
    abertura.espera = [] { throw ModuleError(QStringLiteral("falhou")); };
    // The error leaves comando() for the caller to handle, but the gate is free again and the
    // pause is lifted by then. Were the gate to stay busy, later commands would be refused.
    EXPECT_THROW(estacao->comando(EstacaoPesagem::Comando::SelecionaLote), ModuleError);
    EXPECT_FALSE(estacao->estado().pausa_leitura);
    EXPECT_FALSE(estacao->etapa().ocupada());
}

TEST_P(EstacaoPesagemTest, LotChangesAreRefusedWhileACarcassIsOnTheScaleOrHalfWeighed)
{
    abre();
    // The buttons are enabled so that a refusal comes from the carcass check and not from a
    // disabled button.
    for (const QString &botao : {C::SelecionaLote, C::DigitarLote, C::ProximoLote})
        tela.habilita(botao, true);
    const QString retirar = QStringLiteral("É Necessário Retirar a Carcaça da Balança para efetuar a mudança do lote!");
    const QString estornar =
        QStringLiteral("É Necessário Estornar a Pesagem da Primeira Banda para efetuar a mudança do lote!");
    const EstacaoPesagem::Comando comandos[] = {EstacaoPesagem::Comando::SelecionaLote,
                                               EstacaoPesagem::Comando::DigitarLote,
                                               EstacaoPesagem::Comando::ProximoLote};

    // A gross weight of 0.5 is enough to count as a carcass on the scale. It is put back to 0
    // before the second round, so that the half-weighed carcass is the one reason left to refuse.
    estacao->estado().pesoBruto = 0.5;
    for (EstacaoPesagem::Comando comando : comandos)
        estacao->comando(comando);
    EXPECT_EQ(mensagens(), (QStringList{retirar, retirar, retirar}));

    operadorUi.entries.clear();
    estacao->estado().pesoBruto = 0;
    primeiraBandaPesada();
    for (EstacaoPesagem::Comando comando : comandos)
        estacao->comando(comando);
    EXPECT_EQ(mensagens(), (QStringList{estornar, estornar, estornar}));
    // The checks come before the operator is asked anything: no search opens, no sequence is
    // requested and the list does not move.
    EXPECT_TRUE(tela.pesquisas.empty());
    EXPECT_TRUE(tela.perguntas.isEmpty());
    EXPECT_EQ(lista.lote().toInt(), 500);
    EXPECT_EQ(lista.movimentos, 0);
}

TEST_P(EstacaoPesagemTest, ATypedSequenceIsCheckedBeforeAnythingChanges)
{
    struct Caso {
        // An absent value stands for a cancelled question, while an empty text is an answer
        // confirmed without typing. Both leave the lot alone and give no message.
        std::optional<QString> resposta;
        QString mensagem;
        int loteFinal;
    };
    // Each answer meets a different check: "1" is the current lot 500, "9" matches no lot of the
    // day, "3" is the closed lot 503 and "4" is lot 504 with 2 of 2 heads weighed. Only "2" gets
    // through, to lot 502. It stands last, so the single opening expected after the loop belongs
    // to it.
    const Caso casos[] = {
        {QStringLiteral("abc"), QStringLiteral("Atenção! A Sequência informada é inválida, digite somente números!"), 500},
        {QStringLiteral("1"), QStringLiteral("Atenção! A sequência informada ja está sendo pesada!"), 500},
        {QStringLiteral("9"), QStringLiteral("Atenção! A sequência informada não pertence a esta data de abate!"), 500},
        {QStringLiteral("3"), QStringLiteral("Atenção! Está sequência está com o Abate encerrado!"), 500},
        {QStringLiteral("4"), QStringLiteral("Atenção! Todas as cabeças desta Sequência foram pesadas!"), 500},
        {QStringLiteral(""), QString(), 500},
        {std::nullopt, QString(), 500},
        {QStringLiteral("2"), QString(), 502},
    };
    abre();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.resposta.value_or(QStringLiteral("<cancelado>")).toStdString());
        operadorUi.entries.clear();
        // Every case starts from lot 500, which is what makes "1" the sequence already being
        // weighed.
        lista.setLoteAtual(500);
        tela.respostas = {caso.resposta};
        // F12 acts while its button is visible, even before it is enabled.
        ASSERT_TRUE(estacao->atalho(EstacaoPesagem::Comando::DigitarLote));
        EXPECT_EQ(tela.perguntas.last(), QStringLiteral("Informe a Sequência do Abate|Sequência"));
        EXPECT_EQ(mensagens(), caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem});
        EXPECT_EQ(lista.lote().toInt(), caso.loteFinal);
    }
    EXPECT_EQ(abertura.lotes, QVariantList{502});
    EXPECT_TRUE(tela.pesquisas.empty());
}

TEST_P(EstacaoPesagemTest, NextLotMovesTheListAndLeavesTheButtonDisabledOnTheLastLot)
{
    abre();
    // Starting on 502 leaves two moves, to 503 and to 504. Lot 503 is closed and is still visited,
    // because this command takes the list's next line as it comes.
    lista.setLoteAtual(502);
    tela.habilita(C::ProximoLote, true);
    ASSERT_TRUE(estacao->atalho(EstacaoPesagem::Comando::ProximoLote));
    EXPECT_EQ(lista.lote().toInt(), 503);
    EXPECT_TRUE(habilitado(C::ProximoLote));
    ASSERT_TRUE(estacao->atalho(EstacaoPesagem::Comando::ProximoLote));
    EXPECT_EQ(lista.lote().toInt(), 504);
    EXPECT_FALSE(habilitado(C::ProximoLote));
    // On the last lot the command has disabled its own button, so the shortcut is refused and
    // neither prints nor opens anything more.
    EXPECT_FALSE(estacao->atalho(EstacaoPesagem::Comando::ProximoLote));
    EXPECT_EQ(abertura.lotes, (QVariantList{503, 504}));
    // After these moves the reading stays paused, while a lot chosen with F9 resumes it.
    EXPECT_TRUE(estacao->estado().pausa_leitura);
    // Each lot left was printed.
    EXPECT_EQ(impressao.pedidos, (QStringList{"subtotal 0", "totalizacao", "subtotal 0", "totalizacao"}));
}

TEST_P(EstacaoPesagemTest, EveryLotChangeWeighsWithTheFactorOfTheNewLotsAgent)
{
    // Lot 502 is bought through agent 8, lot 500 through agent 7; each agent
    // has a factor of its own, the general row another.
    exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
         "id_entidade_acessor) VALUES (101, 1, 1, 8)");
    exec("UPDATE zepra_pec.lote_abate SET id_ordem_compra_gado = 101 WHERE id_lote_abate = 502");
    // The general factor is 5, agent 7 has 2 and agent 8 has 3. With three different values the
    // number read shows which row it came from; a station that fell back to the general row would
    // show 5.
    exec("INSERT INTO zepra_pec.parametro_pesagem (id_parametro_pesagem, ativo, habilita_processo, tipo_fator, fator) "
         "VALUES (1, 1, 1, 'K', 5)");
    const QString assessor = QStringLiteral(
        "INSERT INTO zepra_pec.parametro_pesagem_assessor (id_parametro_pesagem_assessor, id_entidade, ativo, "
        "habilita_processo, tipo_fator, fator) VALUES (?, ?, 1, 1, 'K', ?)");
    exec(assessor, {1, 7, 2});
    exec(assessor, {2, 8, 3});
    // SetUp loaded the list while lot 502 still belonged to order 100, so it is loaded again to
    // pick up the new order.
    lista.carrega(1, dataAbate());
    // Opening the weighing reads the lot's species again, which refreshes
    // the tare and the factor.
    abertura.espera = [this] { estacao->atualiza_especie_combo(0); };

    struct Caso {
        const char *nome;
        EstacaoPesagem::Comando comando;
    };
    for (const Caso &caso : {Caso{"F9", EstacaoPesagem::Comando::SelecionaLote},
                             Caso{"F10", EstacaoPesagem::Comando::ProximoLote}}) {
        SCOPED_TRACE(caso.nome);
        // The list returns to lot 500 before abre(), so that start-up reads agent 7's factor. The
        // assertion of 2 that follows matters: without it, a 3 left over from the previous case
        // would pass for a change.
        lista.setLoteAtual(500);
        abre();
        ASSERT_EQ(estacao->parametros().fator, 2);
        // Only F9 uses this pick. F10 arrives at the same lot because 502 follows 500 in the list.
        tela.escolha = 502;
        tela.habilita(EstacaoPesagem::controleDoComando(caso.comando), true);
        ASSERT_TRUE(estacao->atalho(caso.comando));
        ASSERT_EQ(lista.lote().toInt(), 502);
        EXPECT_EQ(estacao->parametros().fator, 3);
        // The factor looked up by name must agree with the field; a refresh that reached just one
        // of them would show here.
        EXPECT_EQ(estacao->parametros().LeParametroPesagem(QStringLiteral("fator"), 1).toInt(), 3);
    }
}

TEST_P(EstacaoPesagemTest, ALotChangeTheListCannotFollowIsRefusedBeforeAnythingPrintsOrCloses)
{
    struct Caso {
        const char *nome;
        EstacaoPesagem::Comando comando;
        QList<int> naLista; // the lots the weighing list shows (the chosen line's)
        int loteAtual;
        QVariant escolha;
        std::optional<QString> resposta;
    };
    // The list is cut down to the lots of one line. In the first case 504 is picked and in the
    // second "2" leads to lot 502, neither of which is in the list; in the third, 502 is already
    // the last entry. All three must end in the same message.
    const Caso casos[] = {
        {"F9, a lot of another line", EstacaoPesagem::Comando::SelecionaLote, {500, 502}, 500, 504, std::nullopt},
        {"F12, a lot of another line", EstacaoPesagem::Comando::DigitarLote, {500, 503}, 500, QVariant(),
         QStringLiteral("2")},
        {"F10 on the list's last lot", EstacaoPesagem::Comando::ProximoLote, {500, 502}, 502, QVariant(), std::nullopt},
    };
    EXPECT_EQ(LoteEstacao::mensagemLoteForaDaLista(),
              QStringLiteral("Lote não disponível na lista de pesagem desta linha de produção."));
    abre();
    estacao->estado().layout_pesagem = QStringLiteral("LAYOUT_A");
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The previous case removed lots, so the list is filled again before this case's cut. The
        // move counter restarts once the list is in place, so a move made by the command would
        // show.
        lista.carrega(1, dataAbate());
        lista.lotes.removeIf([&](const ListaLotesFalsa::Lote &l) { return !caso.naLista.contains(l.id.toInt()); });
        lista.setLoteAtual(caso.loteAtual);
        lista.movimentos = 0;
        operadorUi.entries.clear();
        tela.escolha = caso.escolha;
        tela.respostas = {caso.resposta};
        tela.habilita(EstacaoPesagem::controleDoComando(caso.comando), true);
        // A refused change still returns true, since the step ran and told the operator why. The
        // refusal has to be read from the message and from what stayed untouched.
        ASSERT_TRUE(estacao->comando(caso.comando));
        EXPECT_EQ(mensagens(), QStringList{LoteEstacao::mensagemLoteForaDaLista()});
        // Nothing printed, closed or moved: the weighing goes on where it was.
        EXPECT_TRUE(impressao.pedidos.isEmpty());
        EXPECT_TRUE(abertura.lotes.isEmpty());
        EXPECT_EQ(lista.lote().toInt(), caso.loteAtual);
        EXPECT_EQ(lista.movimentos, 0);
        EXPECT_FALSE(estacao->estado().pausa_leitura);
    }

    // Totalling the list's last lot is not refused: the lot stays current.
    operadorUi.entries.clear();
    // The loop leaves the list at 502, its last lot. Totalling prints and stays there, although
    // there is no next lot to go to.
    tela.habilita(C::TotalizarLote, true);
    ASSERT_TRUE(estacao->comando(EstacaoPesagem::Comando::TotalizarLote));
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(impressao.pedidos, (QStringList{"subtotal 1", "totalizacao"}));
    EXPECT_EQ(lista.lote().toInt(), 502);
}

TEST_P(EstacaoPesagemTest, TotallingWritesTheEndFromTheServerClockAndClosesTheWeighingOnTheNextLot)
{
    abre();
    // Two carcasses weighed at this terminal give the totalling a first and a last head, 20 and
    // 21, which it leaves in the state. Q_Principal is opened again because it does not see rows
    // inserted after its opening.
    insereCarcaca({20, 500, 1, 100, 110, NomeTerminal()});
    insereCarcaca({21, 500, 1, 100, 110, NomeTerminal()});
    estacao->Q_Principal().abre(500, NomeTerminal());
    tela.habilita(C::TotalizarLote, true);
    // The limits come from the server's clock as well, so a difference with this machine's clock
    // cannot fail the test. The second on each side allows for a column that drops fractions: an
    // end at 10:00:00.7 stored as 10:00:00 still passes a lower limit of 09:59:59.7.
    const QDateTime antes = DataHoraServidor().addSecs(-1);
    ASSERT_TRUE(estacao->comando(EstacaoPesagem::Comando::TotalizarLote));
    const QDateTime depois = DataHoraServidor().addSecs(1);

    const QDateTime fim = Dialect::toDateTime(scalar("SELECT data_fim FROM zepra_pec.lote_abate WHERE id_lote_abate = 500"));
    EXPECT_GE(fim, antes);
    EXPECT_LE(fim, depois);
    // The end time belongs to the totalled lot alone; the lot the list moves on to must stay
    // without one.
    EXPECT_TRUE(scalar("SELECT data_fim FROM zepra_pec.lote_abate WHERE id_lote_abate = 502").isNull());
    EXPECT_EQ(estacao->estado().primeira_cabeca.toInt(), 20);
    EXPECT_EQ(estacao->estado().ultima_cabeca.toInt(), 21);
    EXPECT_EQ(impressao.pedidos, (QStringList{"subtotal 1", "totalizacao"}));
    EXPECT_EQ(lista.lote().toInt(), 502);
    // The list stands on 502, but its weighing is not opened: the query is closed, and the
    // operator has to use the opening button.
    EXPECT_FALSE(estacao->Q_Principal().isOpen());
    EXPECT_TRUE(habilitado(C::AbrirPesagem));
    EXPECT_TRUE(abertura.lotes.isEmpty());
    EXPECT_TRUE(estacao->estado().totalizou_lote);
}

TEST_P(EstacaoPesagemTest, ClosingAsksToTotalOnlyWhenTheLotMustBeTotalled)
{
    struct Caso {
        const char *nome;
        int imprimir;
        bool totalizou;
        const char *layout;
        int romaneioFinal;
        bool ativarBalanca;
        bool pergunta;
    };
    // The first row meets every condition for the question, and each later row changes one value
    // of it. A row that fails therefore points at the condition that broke.
    const Caso casos[] = {
        {"deve totalizar", 1, false, "LAYOUT_A", 0, true, true},
        {"operador não imprime", 0, false, "LAYOUT_A", 0, true, false},
        {"já totalizado", 1, true, "LAYOUT_A", 0, true, false},
        {"fita", 1, false, "LAYOUT_F", 0, true, false},
        {"romaneio final", 1, false, "LAYOUT_A", 1, true, false},
        {"balança fora de uso", 1, false, "LAYOUT_A", 0, false, false},
    };
    abre();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        operadorUi.entries.clear();
        impressao.pedidos.clear();
        exec("UPDATE zepra_rh.funcionario SET imprimir_pesagem_carcaca = ?", {caso.imprimir});
        exec("UPDATE zepra_pec.parametros SET imprime_romaneio_final = ?", {caso.romaneioFinal});
        // The case that totals fills the end time, so it is cleared before each round. The two
        // queries are opened again because they would otherwise still hold the permission and
        // parameter values from before the updates.
        exec("UPDATE zepra_pec.lote_abate SET data_fim = NULL");
        estacao->consultas().abreVeriPermissao();
        estacao->consultas().abreParametro(1);
        estacao->estado().totalizou_lote = caso.totalizou;
        estacao->estado().layout_pesagem = QString::fromUtf8(caso.layout);
        estacao->estado().ativarBalanca = caso.ativarBalanca;
        operadorUi.answers = {true};
        // The two calls follow the order of a closing window: first whether it may close, then the
        // closing itself, where the question is asked and the lot totalled.
        ASSERT_TRUE(estacao->FormCloseQuery());
        estacao->FormClose();
        const QStringList esperadas = caso.pergunta ? QStringList{"Deseja Totalizar o Lote?"} : QStringList();
        EXPECT_EQ(mensagens(), esperadas);
        // The end time is filled exactly when the question was asked, since the prepared answer is
        // yes. The printout then carries "subtotal 0", unlike the totalling command.
        EXPECT_EQ(scalar("SELECT data_fim FROM zepra_pec.lote_abate WHERE id_lote_abate = 500").isNull(), !caso.pergunta);
        const QStringList impressos = caso.pergunta ? QStringList{"subtotal 0", "totalizacao"} : QStringList();
        EXPECT_EQ(impressao.pedidos, impressos);
        EXPECT_TRUE(estacao->estado().pausa_leitura);
    }
}

TEST_P(EstacaoPesagemTest, ClosingIsAStepOfTheGateAndAFailureWhileClosingStillClosesTheDevices)
{
    abre();
    AquisicaoGravada aquisicao;
    estacao->setAquisicao(&aquisicao);
    EstadoEstacao &estado = estacao->estado();
    // The failure comes while the lot is totalled (the printer) or while the
    // file scale is switched off; what follows it still closes.
    struct Caso {
        const char *onde;
        bool totaliza;
        QString falha;
    };
    const Caso casos[] = {
        {"totalizando", true, QStringLiteral("Impressora sem papel")},
        {"desligando o arquivo da balança", false, QStringLiteral("Arquivo da balança em uso")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.onde);
        operadorUi.entries.clear();
        abertura.lotes.clear();
        aquisicao.desligamentos = 0;
        estado.totalizou_lote = false;
        estado.layout_pesagem = QStringLiteral("LAYOUT_A");
        // A scale file name must be set, because without one the station does not switch the file
        // scale off.
        estado.arquivo_balanca = QStringLiteral("balanca.txt");
        estado.pausa_leitura = false;
        // The opening button is enabled so that the command tried during the closing is turned
        // down by the running step, not by its button.
        tela.habilita(C::AbrirPesagem, true);
        // The answer steers where the failure occurs: yes reaches the printer through the
        // totalling, no skips it and goes on to the file scale.
        operadorUi.answers = {caso.totaliza};

        // While the station closes nothing else changes it; then the step
        // fails.
        bool ocupada = false;
        // The flags start at the opposite of what is expected, so the test also fails if the hook
        // is not reached.
        bool leituraAceita = true;
        bool comandoAceito = true;
        // Runs inside FormClose. It notes whether the gate is busy and what the station replies to
        // a weight and to a command, and only then throws.
        const std::function<void()> falha = [&] {
            ocupada = estacao->etapa().ocupada();
            leituraAceita = estacao->pesoLido(1, 150, 0);
            comandoAceito = estacao->comando(EstacaoPesagem::Comando::AbrirPesagem);
            throw ModuleError(caso.falha);
        };
        // One hook is set and the other cleared on each round, so the failure happens in one place
        // and the previous round's hook is gone.
        impressao.durante = caso.totaliza ? falha : nullptr;
        aquisicao.durante = caso.totaliza ? nullptr : falha;
        ASSERT_TRUE(estacao->FormCloseQuery());
        // The error must not leave FormClose: it goes to the operator as a message. The single
        // switch-off in both cases shows that a failed totalling does not skip the devices, and
        // that a failed switch-off is not tried again.
        EXPECT_NO_THROW(estacao->FormClose());
        EXPECT_TRUE(ocupada);
        EXPECT_FALSE(leituraAceita);
        EXPECT_FALSE(comandoAceito);
        EXPECT_TRUE(abertura.lotes.isEmpty());
        // The failure is told, and the devices are closed all the same.
        EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Deseja Totalizar o Lote?"), caso.falha}));
        EXPECT_EQ(aquisicao.desligamentos, 1);
        EXPECT_TRUE(estado.pausa_leitura);
        EXPECT_FALSE(estacao->etapa().ocupada());
    }
}

TEST_P(EstacaoPesagemTest, TheSelectorKeysOfTheSide1TabSwitchTheFileScaleOff)
{
    estacao->setClassificacao(nullptr); // the station's own: the side-2 tab takes the keys
    abre();
    AquisicaoGravada aquisicao;
    estacao->setAquisicao(&aquisicao);
    estacao->estado().arquivo_balanca = QStringLiteral("balanca.txt");
    struct Caso {
        QString controle;
        QString aba;
        int desligamentos;
    };
    // The five selectors switch the file scale off once when reached from the side 1 tab. The
    // breed and weight controls on that tab do not, and neither do the selectors tried on the side
    // 2 tab.
    const Caso casos[] = {
        {C::Especie, C::Aba1, 1},        {C::Destino, C::Aba1, 1}, {C::TipificacaoCarcaca, C::Aba1, 1},
        {C::Qualidade, C::Aba1, 1},      {C::Enderecamento, C::Aba1, 1},
        {C::Raca, C::Aba1, 0},           {C::Peso1, C::Aba1, 0},
        {C::Destino, C::Aba2, 0},        {C::Qualidade, C::Aba2, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE((caso.controle + QLatin1Char(' ') + caso.aba).toStdString());
        aquisicao.desligamentos = 0;
        // The second tab is hidden after start-up, so it is shown before being made the current
        // one, and hidden again for the side 1 cases.
        tela.mostra(C::Aba2, caso.aba == C::Aba2);
        tela.mostraAba(caso.aba);
        estacao->vaiPara(caso.controle);
        EXPECT_EQ(aquisicao.desligamentos, caso.desligamentos);
    }
    // Without a scale file nothing is switched.
    estacao->estado().arquivo_balanca.clear();
    aquisicao.desligamentos = 0;
    tela.mostraAba(C::Aba1);
    estacao->vaiPara(C::Especie);
    EXPECT_EQ(aquisicao.desligamentos, 0);
}

TEST_P(EstacaoPesagemTest, ScannerKeysBuildACodeThatNeverReachesTheField)
{
    abre();
    QString campo;
    // An x opens a code, Enter ends it, and everything in between is swallowed and put in
    // capitals, so "xa12" and Enter deliver XA12. The loop plays the input field by keeping only
    // the keys that were not swallowed.
    for (QChar c : QStringLiteral("xa12\r")) {
        const LeitorCodigoBarrasTeclado::Tecla tecla = estacao->FormKeyPress(c);
        if (!tecla.engolida)
            campo += c;
        // The Enter that ends a code must not trigger the form's own Enter handling as well.
        if (c == QLatin1Char('\r')) {
            EXPECT_TRUE(tecla.semEnterDoFormulario);
        }
    }
    EXPECT_TRUE(campo.isEmpty());
    EXPECT_EQ(classificacao.codigos, QStringList{"XA12"});

    // Plain keys and Enter outside a code belong to the field and the form.
    campo.clear();
    for (QChar c : QStringLiteral("12\r")) {
        const LeitorCodigoBarrasTeclado::Tecla tecla = estacao->FormKeyPress(c);
        EXPECT_FALSE(tecla.engolida);
        EXPECT_FALSE(tecla.semEnterDoFormulario);
        campo += c;
    }
    EXPECT_EQ(campo, QStringLiteral("12\r"));
    // Still a single code: the plain "12" and its Enter delivered nothing to the classification.
    EXPECT_EQ(classificacao.codigos, QStringList{"XA12"});
}

TEST_P(EstacaoPesagemTest, NothingChangesTheStationWhileAStepWaitsInALocalEventLoop)
{
    abre();
    tela.habilita(C::SelecionaLote, true);
    tela.habilita(C::ProximoLote, true);
    // With the pause lifted, a refused reading can be due only to the running step.
    estacao->estado().pausa_leitura = false;

    // Opening the weighing waits (as an HTTP exchange does) while a timer
    // and a scale frame arrive.
    QStringList durante;
    int trabalhos = 0;
    // The timer fires at 20 ms, inside the loop that runs until 80 ms, so its body executes while
    // the opening is still on the stack. There a reading, two commands and a factor shortcut must
    // all be refused.
    abertura.espera = [&] {
        QTimer::singleShot(20, [&] {
            durante << QStringLiteral("aceita %1").arg(estacao->aceitaLeitura());
            durante << QStringLiteral("F9 %1").arg(estacao->atalho(EstacaoPesagem::Comando::SelecionaLote));
            durante << QStringLiteral("F10 %1").arg(estacao->comando(EstacaoPesagem::Comando::ProximoLote));
            durante << QStringLiteral("fator %1").arg(estacao->atalhoFator(1));
            // The same job name is posted twice on purpose. Neither post runs during the step,
            // hence "trabalhos 0", and the two end up as one run afterwards.
            estacao->trabalhoTemporizado(QStringLiteral("sequencia"), [&] { ++trabalhos; });
            estacao->trabalhoTemporizado(QStringLiteral("sequencia"), [&] { ++trabalhos; });
            durante << QStringLiteral("trabalhos %1").arg(trabalhos);
        });
        QEventLoop laco;
        QTimer::singleShot(80, &laco, &QEventLoop::quit);
        laco.exec();
    };
    ASSERT_TRUE(estacao->comando(EstacaoPesagem::Comando::AbrirPesagem));
    EXPECT_EQ(durante, (QStringList{"aceita 0", "F9 0", "F10 0", "fator 0", "trabalhos 0"}));
    EXPECT_EQ(abertura.lotes, QVariantList{500});
    EXPECT_EQ(lista.movimentos, 0);
    // The timer's work ran once, after the step.
    EXPECT_EQ(trabalhos, 1);
    // The refusal lasted no longer than the step: with the gate free and the reading not paused,
    // weights are accepted again.
    EXPECT_TRUE(estacao->aceitaLeitura());
    // The station does not close in the middle of a step either.
    abertura.espera = [&] { durante << QStringLiteral("fecha %1").arg(estacao->FormCloseQuery()); };
    ASSERT_TRUE(estacao->comando(EstacaoPesagem::Comando::AbrirPesagem));
    EXPECT_EQ(durante.last(), QStringLiteral("fecha 0"));
}

// TEST_P cases need an instantiation to run. This one supplies the fixture's databases, so SQL
// written in these tests has to work on each of them.
ZEPRA_ON_ALL_DATABASES(EstacaoPesagemTest);
