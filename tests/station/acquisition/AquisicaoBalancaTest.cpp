#include "AquisicaoBalanca.h"
#include "ArquivoBalanca.h"
#include "ControlesEstacao.h"
#include "Dispositivo.h"
#include "EstacaoPesagem.h"
#include "EstacaoTest.h"
#include "LeituraBalanca.h"
#include "LinhaBruta.h"
#include "ListaLotesFalsa.h"
#include "LogBalanca.h"
#include "QuadroDisplay.h"
#include "Rotinas.h"
#include "RecordingOperatorUi.h"
#include "SimuladorBalanca.h"
#include "TelaFocoEventos.h"

#include "../devices/ConfiguracaoTemporaria.h"

#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSet>
#include <QSettings>
#include <QTest>

#include <random>

namespace C = ControlesEstacao;

namespace {


struct Lado {
    double peso1 = 0;
    double peso2 = 0;
};

} // namespace

// The station weighing lot 500 (BOI: two sides, minimum 100 kg; tare 4.25)
// with its scale played by scale-sim over a pseudo-terminal or TCP.
class AquisicaoBalancaTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        loteParaPesar();
        operador(0, 1);
        ASSERT_TRUE(pasta.isValid() && configuracao.valida());
        anterior = QDir::currentPath();
        QDir::setCurrent(pasta.path());
        QStandardPaths::setTestModeEnabled(true);
        exec("INSERT INTO zepra_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) VALUES (1, 'GENERICA', 'G')");
        exec("INSERT INTO zepra_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) VALUES (2, 'LIDER', 'L')");
        exec("INSERT INTO zepra_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) VALUES (3, 'TOLEDO', 'T')");
    }

    void TearDown() override
    {
        estacao.reset();
        simulador.reset();
        QDir::setCurrent(anterior);
        qunsetenv("ZEPRA_PORTS");
        EstacaoTest::TearDown();
    }

    // The station's scale: model 1 generic, 2 LIDER, 3 TOLEDO; on the
    // simulator's pseudo-terminal, or on its TCP port.
    void balanca(int modelo, bool rede = false, int protocolo = 0, int espera = 0)
    {
        formato.formato = modelo == 2 ? Formato::Lider : modelo == 3 ? Formato::Toledo : Formato::Generico;
        formato.rede = rede;
        int inicio = 2, fim = 13;
        if (protocolo == 2) {
            formato.formato = Formato::Indicador;
            inicio = '[';
            fim = ']';
        }
        simulador = std::make_unique<SimuladorBalanca>(formato, periodo, 7);
        if (rede) {
            tcp = new SaidaTcp(QStringLiteral("127.0.0.1"), 0);
            ASSERT_TRUE(tcp->valida());
            QObject::connect(tcp, &SaidaTcp::clienteConectado, [this] { ++conexoes; });
            simulador->adicionaSaida(tcp);
        } else {
            pty = new SaidaPty;
            ASSERT_TRUE(pty->valida());
            simulador->adicionaSaida(pty);
            QObject::connect(pty, &SaidaSimulador::recebido, [this](const QByteArray &d) { ouvido += d; });
            qputenv("ZEPRA_PORTS", QStringLiteral("COM7=%1").arg(pty->caminho()).toUtf8());
        }
        const QString estab = modelo == 3 ? QStringLiteral("0") : QStringLiteral("E");
        exec("INSERT INTO zepra_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, id_balanca, balanca, "
             "porta, sleep, caracter_estab, utiliza_estabilizacao_balanca, tamanho_string, numero_decimais, inicio_string, "
             "fim_string, posicoes_peso, posicoes_estab, quantidade_verificacao_peso, intervalo_peso, bits_segundos, "
             "bits_dados, bits_parada, paridade, controle_fluxo) "
             "VALUES (1, 1, 'ESTACAO01', ?, ?, 'COM7', ?, ?, 1, 6, 1, ?, ?, 4, 2, 0, 1, 9600, 8, 1, 'Nenhum', 'Nenhum')",
             {modelo, modelo == 2 ? "LIDER" : modelo == 3 ? "TOLEDO" : "GENERICA", espera, estab, inicio, fim});
        exec("INSERT INTO zepra_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, "
             "padrao, comunicacao, porta, ip, ip_porta, protocolo_captura_peso) VALUES (1, 1, ?, 1, ?, 'COM7', '127.0.0.1', ?, ?)",
             {modelo, rede ? "I" : "S", rede ? int(tcp->porta()) : 0, protocolo});
        lista.bruto = linhaBruta({{"PORTA", "COM7"}, {"BITS_SEGUNDOS", 9600}, {"BITS_DADOS", 8}, {"BITS_PARADA", 1},
                             {"PARIDADE", "Nenhum"}, {"CONTROLE_FLUXO", "Nenhum"},
                             {"BALANCA", modelo == 2 ? "LIDER" : modelo == 3 ? "TOLEDO" : "GENERICA"}, {"SLEEP", espera},
                             {"INICIO_STRING", inicio}, {"FIM_STRING", fim}, {"CARACTER_ESTAB", estab},
                             {"NUMERO_DECIMAIS", 1}, {"INTERVALO_PESO", 1}});
    }

    // The station shown on lot 500, the weighing opened, side 1 focused.
    void abre(bool automatico = true, int especie = 1)
    {
        tela.gravada = TelaGravada();
        lista.carrega(1, dataAbate());
        lista.setLoteAtual(500);
        estacao = std::make_unique<EstacaoPesagem>(*dataModule, tela, lista);
        tela.sai = [this](const QString &c) { estacao->saiCampo(c); };
        tela.entra = [this](const QString &c) { estacao->entraCampo(c); };
        estacao->registro().setEspera([](int) {});
        estacao->aquisicao().setBipe([this](bool erro) { bipes << erro; });
        tela.gravada.marca(C::PesagemAutomatica, automatico);
        estacao->FormCreate();
        estacao->FormShow();
        estacao->setPesagemAutomatica(automatico);
        ASSERT_TRUE(estacao->consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), especie));
        ASSERT_TRUE(estacao->comando(EstacaoPesagem::Comando::AbrirPesagem));
        tela.foca(C::Peso1);
        ASSERT_EQ(tela.gravada.focado, C::Peso1);
    }

    // Frames of these readings, written at once as a scale that runs ahead
    // of the station would; the station has handled them when it returns.
    void envia(const Leitura &leitura, int vezes = 1) { envia(QList<Leitura>(vezes, leitura)); }
    void envia(const QList<Leitura> &leituras)
    {
        const qint64 antes = estacao->aquisicao().recebidos();
        QByteArray dados;
        for (const Leitura &l : leituras)
            dados += FormataQuadro(l, formato);
        if (tcp)
            tcp->escreve(dados);
        else
            pty->escreve(dados);
        ASSERT_TRUE(QTest::qWaitFor([&] { return estacao->aquisicao().recebidos() >= antes + leituras.size(); }, 5000))
            << "frames not received: " << dados.toStdString();
        QCoreApplication::processEvents();
    }

    std::vector<Lado> linhas()
    {
        std::vector<Lado> out;
        QSqlQuery q(database->db());
        q.exec("SELECT peso1, peso2 FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500 ORDER BY carcaca1");
        while (q.next())
            out.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
        return out;
    }

    int linhasLog(int banda)
    {
        QSqlQuery q(database->db());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem_log_balanca WHERE banda = %1").arg(banda));
        return q.next() ? q.value(0).toInt() : -1;
    }

    QString cor() const { return tela.gravada.controles.value(C::PesoLiquido).cor; }
    bool lampada() const { return tela.gravada.controles.value(C::Estabilidade).marcado; }
    double peso1() { return estacao->Q_Principal().value(QStringLiteral("Peso")).toDouble(); }
    double peso2() { return estacao->Q_Principal().value(QStringLiteral("Peso2")).toDouble(); }
    QString mensagens() const { return operadorUi.texts().join('|'); }

    QTemporaryDir pasta;
    ConfiguracaoTemporaria configuracao;
    QString anterior;
    RecordingOperatorUi operadorUi;
    TelaFocoEventos tela;
    ListaLotesFalsa lista;
    ConfiguracaoQuadro formato;
    std::unique_ptr<SimuladorBalanca> simulador;
    SaidaPty *pty = nullptr;
    SaidaTcp *tcp = nullptr;
    QByteArray ouvido;
    int conexoes = 0; // connections the network scale accepted
    int periodo = 100; // ms between the simulator's frames
    QList<bool> bipes;
    std::unique_ptr<EstacaoPesagem> estacao;
};

TEST_P(AquisicaoBalancaTest, AStableQualifyingWeightIsWrittenOnceAndTheNextWaitsForTheReturnToZero)
{
    balanca(1);
    abre();
    ASSERT_TRUE(estacao->conexoes().ComPort.isOpen());
    // In motion above the minimum: yellow, nothing written.
    envia({150, false}, 3);
    EXPECT_EQ(cor(), QStringLiteral("yellow"));
    EXPECT_FALSE(lampada());
    EXPECT_TRUE(linhas().empty());
    EXPECT_EQ(tela.gravada.controles.value(C::PesoBruto).texto, QStringLiteral("0150.0"));
    EXPECT_EQ(tela.gravada.controles.value(C::Tara).texto, QStringLiteral("-4.3"));

    // Stable: side 1 takes 150 - 4.25, the focus moves on and side 1 is stored.
    envia({150, true});
    ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 145.75);
    EXPECT_DOUBLE_EQ(linhas()[0].peso2, 0);
    EXPECT_EQ(tela.gravada.focado, C::Peso2);
    EXPECT_EQ(cor(), QStringLiteral("green"));
    EXPECT_TRUE(lampada());
    EXPECT_EQ(bipes, (QList<bool>{false})); // no sound file: the OK beep
    EXPECT_EQ(linhasLog(1), 1);
    // The weighing journal keeps the digest of the side's scale text.
    EXPECT_EQ(scalar("SELECT MAX(resumo_balanca) FROM zepra_pec.diario_pesagem").toString().size(), 64);

    // The five packets buffered while saving are discarded, unread.
    envia({150, true}, 5);
    EXPECT_TRUE(estacao->aquisicao().log().stringbalanca().isEmpty());
    // Still on the scale: shown, not written again.
    envia({150, true}, 3);
    EXPECT_EQ(estacao->aquisicao().log().stringbalanca().size(), 3);
    EXPECT_DOUBLE_EQ(peso2(), 0);
    EXPECT_FALSE(estacao->estado().Nova_Pesagem);

    // Back below the minimum: red, armed; the next load is side 2.
    envia({0, true});
    EXPECT_EQ(cor(), QStringLiteral("red"));
    EXPECT_TRUE(estacao->estado().Nova_Pesagem);
    envia({140, true});
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_DOUBLE_EQ(linhas()[0].peso2, 135.75);
    EXPECT_EQ(linhasLog(2), 1);
    EXPECT_EQ(tela.gravada.focado, C::Peso1);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().toStdString();
}

TEST_P(AquisicaoBalancaTest, ALoadInMotionIsNeverWrittenAndNoFocusedFieldDisarmsWithoutWriting)
{
    balanca(1);
    abre();
    envia({0, true});
    for (int i = 0; i < 60; ++i)
        envia({150.0 + (i % 2 ? 3 : -3), false});
    EXPECT_TRUE(linhas().empty());
    EXPECT_DOUBLE_EQ(peso1(), 0);
    EXPECT_TRUE(estacao->estado().Nova_Pesagem);

    // No weight field focused: the weight is consumed, nothing written.
    tela.foca(C::Especie);
    envia({150, true});
    EXPECT_DOUBLE_EQ(peso1(), 0);
    EXPECT_FALSE(estacao->estado().Nova_Pesagem);
    tela.foca(C::Peso1);
    envia({150, true}, 2);
    EXPECT_DOUBLE_EQ(peso1(), 0);
    envia({0, true});
    envia({150, true});
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 145.75);
}

TEST_P(AquisicaoBalancaTest, ASpeciesWeighedWholeIsCompleteAfterOneWeighing)
{
    balanca(1);
    abre(true, 3);
    envia({50, true});
    ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 45.75);
    EXPECT_DOUBLE_EQ(linhas()[0].peso2, 0);
    EXPECT_EQ(estacao->estado().conta_cabeca, 1);
}

TEST_P(AquisicaoBalancaTest, ManualModeWritesTheCurrentReadingOnEveryFrameAndNeverShowsGreen)
{
    balanca(1);
    abre(false);
    tela.foca(C::Peso1);
    envia({150, false});
    EXPECT_DOUBLE_EQ(peso1(), 145.75);
    envia({160, true});
    EXPECT_DOUBLE_EQ(peso1(), 155.75);
    EXPECT_EQ(cor(), QStringLiteral("yellow"));
    EXPECT_EQ(tela.gravada.focado, C::Peso1);
    EXPECT_TRUE(linhas().empty());
    // Enter confirms side 1.
    estacao->teclaCampo(C::Peso1, QLatin1Char('\r'));
    ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 155.75);
}

TEST_P(AquisicaoBalancaTest, LiderIsStableByEqualIntegerPartsUnlessTheCompanyWaitsForTheScale)
{
    for (const int aguarda : {1, 0}) {
        SCOPED_TRACE(aguarda);
        exec("DELETE FROM zepra_pcp.parametro_balanca_item");
        exec("DELETE FROM zepra_pcp.parametro_balanca");
        exec("UPDATE zepra_pec.parametros SET aguarda_estabilizacao = ?", {aguarda});
        balanca(2);
        abre();
        envia({0, true});
        envia({152.3, false});
        envia({152.9, false});
        if (aguarda) {
            EXPECT_TRUE(linhas().empty());
            EXPECT_EQ(tela.gravada.controles.value(C::PesoBruto).texto, QStringLiteral("0000.0")); // dropped whole
            envia({152.9, true});
            ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
            EXPECT_DOUBLE_EQ(linhas()[0].peso1, 148.65);
        } else {
            ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
            EXPECT_DOUBLE_EQ(linhas()[0].peso1, 148.65);
        }
        exec("DELETE FROM zepra_pec.carcaca_pesagem_log_balanca");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        estacao.reset();
        simulador.reset();
    }
}

TEST_P(AquisicaoBalancaTest, ToledoIsStableWhenTheIntegerPartsOfThreeReadingsAgree)
{
    balanca(3);
    abre();
    envia({0, true});
    envia({150.1, false});
    envia({150.7, false});
    EXPECT_TRUE(linhas().empty());
    envia({150.2, false});
    ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 145.95);
    // The simulator's motion never repeats its whole kilograms: never stable.
    envia({0, true});
    for (int i = 0; i < 30; ++i)
        envia({140.0 + (i % 2 ? 2.5 : -2.5), false});
    EXPECT_DOUBLE_EQ(peso2(), 0);
}

TEST_P(AquisicaoBalancaTest, NetworkFramesAreNeverDiscardedAfterASave)
{
    balanca(1, true);
    abre();
    ASSERT_TRUE(estacao->conexoes().ssClientBalanca.ativo());
    envia({150, true});
    ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 145.75);
    envia({0, true});
    envia({140, true});
    EXPECT_DOUBLE_EQ(linhas()[0].peso2, 135.75);
}

TEST_P(AquisicaoBalancaTest, TheIndicatorIsAskedForItsWeightAndTheStationClosesPromptly)
{
    exec("UPDATE zepra_pec.parametros SET grava_dados_porta = 1");
    balanca(1, false, 2, 20);
    simulador->executa({Comando::Coloca, 150, 0, 0, 0});
    abre();
    EXPECT_TRUE(estacao->aquisicao().oTruTest().ativo());
    EXPECT_EQ(estacao->aquisicao().oTruTest().intervalo(), 20);
    // Three equal answers make the reading; side 1 is written and stored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !linhas().empty(); }, 10000)) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 145.75);
    EXPECT_TRUE(ouvido.contains("{RW}"));
    // The display frame of side 1 went down the scale's line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ouvido.contains(QuadroDisplay(145.75, 4.25, 500)); }, 5000));

    ASSERT_TRUE(estacao->FormCloseQuery());
    EXPECT_FALSE(estacao->aquisicao().oTruTest().ativo());
    EXPECT_TRUE(estacao->aquisicao().oTruTest().processoTerminado());
    EXPECT_FALSE(estacao->conexoes().ComPort.isOpen());
    // What was on the line before it closed is read; then nothing more comes.
    QTest::qWait(100);
    ouvido.clear();
    QTest::qWait(100);
    EXPECT_TRUE(ouvido.isEmpty());
}

TEST_P(AquisicaoBalancaTest, TheScaleLogOfASideIsStoredInChunksOfFifty)
{
    QStringList linhas;
    for (int i = 0; i < 120; ++i)
        linhas << QStringLiteral("linha %1").arg(i);
    LogBalanca::grava(*dataModule, linhas, 2, 77);
    LogBalanca::grava(*dataModule, linhas.mid(0, 3), 1, 77);
    QSqlQuery q(database->db());
    q.exec("SELECT banda, string_balanca, id_carcaca_pesagem FROM zepra_pec.carcaca_pesagem_log_balanca "
           "ORDER BY id_carcaca_pesagem_log_balanca");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_EQ(q.value(2).toInt(), 77);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("linha 0\r\nlinha 1\r\nlinha 2\r\n"));
    EXPECT_FALSE(q.next());
}

TEST_P(AquisicaoBalancaTest, FileModeWaitsForAnEmptyScaleAndTakesTwoCloseReadings)
{
    exec("INSERT INTO zepra.config_zepra (id_config_zepra, arquivo_balanca) VALUES (1, ?)",
         {pasta.filePath(QStringLiteral("peso.txt"))});
    // The file-mode minimum: the lightest weight class starts at 50 kg.
    exec("UPDATE zepra_pec.classificacao_pesagem SET peso_inicial = 50 WHERE id_classificacao_pesagem = 10");
    balanca(1);
    abre();
    ArquivoBalanca &arquivo = estacao->aquisicao().arquivo();
    ASSERT_TRUE(arquivo.ligado()) << mensagens().toStdString();
    EXPECT_TRUE(tela.gravada.controles.value(C::LigaArquivo).marcado);
    const auto pesa = [&](double peso) {
        QFile f(estacao->estado().arquivo_balanca);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FormataQuadro({peso, true}, ConfiguracaoQuadro{Formato::Arquivo}));
        f.close();
        arquivo.tick();
        EXPECT_FALSE(QFile::exists(estacao->estado().arquivo_balanca));
    };
    // A load already on the scale when the switch goes on counts as 0.
    for (int i = 0; i < 3; ++i)
        pesa(200);
    EXPECT_DOUBLE_EQ(peso1(), 0);
    pesa(0);
    pesa(150.2);
    EXPECT_DOUBLE_EQ(peso1(), 0);
    pesa(150.1);
    ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 150.1 - 4.25);
    estacao->aquisicao().desligaArquivo();
    EXPECT_FALSE(arquivo.ligado());
    EXPECT_FALSE(tela.gravada.controles.value(C::LigaArquivo).marcado);
}

TEST_P(AquisicaoBalancaTest, AnEmptyScaleAndTheNextLoadInOneWriteGiveTheNextSideAtOnce)
{
    balanca(1, true);
    abre();
    envia({150, true});
    ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 145.75);
    ASSERT_FALSE(estacao->etapa().ocupada());
    // The side-1 registration has ended: the three frames come in one write.
    envia(QList<Leitura>{{0, true}, {0, true}, {140, true}});
    EXPECT_DOUBLE_EQ(linhas()[0].peso2, 135.75);
    EXPECT_EQ(tela.gravada.focado, C::Peso1);
    EXPECT_EQ(estacao->aquisicao().pendentes(), 0);
}

TEST_P(AquisicaoBalancaTest, FramesThatCameWithAHandOverOnlyReArmAndNoLoadIsStoredTwice)
{
    balanca(1, true);
    abre();
    // Side 1, the same load twice more, the empty scale and the next load,
    // all before side 1 was registered: only side 1 is stored, and the
    // empty scale has armed the next side.
    envia(QList<Leitura>{{150, true}, {150, true}, {150, true}, {0, true}, {140, true}});
    ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 145.75);
    EXPECT_DOUBLE_EQ(peso2(), 0);
    EXPECT_TRUE(estacao->estado().Nova_Pesagem);
    EXPECT_EQ(tela.gravada.controles.value(C::PesoBruto).texto, QStringLiteral("0140.0"));
    // The next frame of that load is side 2.
    envia({140, true});
    EXPECT_DOUBLE_EQ(linhas()[0].peso2, 135.75);

    // A load left on the scale after its side is never stored again.
    envia({0, true});
    envia({130, true}, 4);
    ASSERT_EQ(linhas().size(), 2u);
    EXPECT_DOUBLE_EQ(linhas()[1].peso1, 125.75);
    envia({130, true}, 3);
    EXPECT_DOUBLE_EQ(peso2(), 0);
}

TEST_P(AquisicaoBalancaTest, LiderAndToledoAreReadOverTcp)
{
    struct Caso {
        int modelo;
        double peso;
        double liquido;
    } casos[] = {{2, 152.9, 148.65}, {3, 150.2, 145.95}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modelo);
        balanca(c.modelo, true);
        abre();
        ASSERT_TRUE(estacao->conexoes().ssClientBalanca.ativo());
        envia({0, true});
        EXPECT_EQ(tela.gravada.controles.value(C::PesoBruto).texto, QStringLiteral("0000.0"));
        envia({c.peso, true});
        ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
        EXPECT_DOUBLE_EQ(linhas()[0].peso1, c.liquido);
        // The start and end characters stay in the frame, as on the line.
        EXPECT_TRUE(estacao->aquisicao().log().stringbalanca().isEmpty());
        envia({0, true});
        ASSERT_EQ(estacao->aquisicao().log().stringbalanca().size(), 1);
        EXPECT_EQ(estacao->aquisicao().log().stringbalanca()[0].toLatin1(), FormataQuadro({0, true}, formato));
        estacao.reset();
        simulador.reset();
        tcp = nullptr;
        exec("DELETE FROM zepra_pec.carcaca_pesagem_log_balanca");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        exec("DELETE FROM zepra_pcp.parametro_balanca_item");
        exec("DELETE FROM zepra_pcp.parametro_balanca");
    }
}

TEST_P(AquisicaoBalancaTest, EnteringAWeightFieldKeepsAWorkingConnection)
{
    balanca(1, true);
    abre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return conexoes > 0; }, 5000));
    const int antes = conexoes;
    for (int i = 0; i < 3; ++i) {
        tela.foca(C::Peso2);
        tela.foca(C::Peso1);
    }
    QTest::qWait(50);
    EXPECT_EQ(conexoes, antes);
    EXPECT_TRUE(estacao->conexoes().ssClientBalanca.ativo());
    envia({150, true});
    ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
    // A lost connection is set up again when a weight field is entered.
    estacao->conexoes().ssClientBalanca.abort();
    tela.foca(C::Peso1);
    tela.foca(C::Peso2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return conexoes > antes; }, 5000));
    EXPECT_TRUE(estacao->conexoes().ssClientBalanca.ativo());
}

TEST_P(AquisicaoBalancaTest, ANetworkScaleSilentPastItsLimitIsShownAndConnectedAgain)
{
    QSettings ini(QDir(PastaConfiguracao()).filePath(QStringLiteral("PORT.INI")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("ComPort/LimiteSilencio"), QStringLiteral("0.3"));
    ini.sync();
    balanca(1, true);
    abre();
    EXPECT_EQ(estacao->aquisicao().limiteSilencio(), 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return conexoes > 0; }, 5000));
    const int antes = conexoes;
    // Nothing is sent: the panel says so and the station connects again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tela.gravada.controles.value(C::PesoBruto).texto == AquisicaoBalanca::mensagemSemSinal() && conexoes > antes; },
        5000));
    // The scale sends again, every 100 ms: its load is weighed.
    simulador->executa({Comando::Coloca, 150, 0, 0, 0});
    simulador->inicia();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !linhas().empty(); }, 5000)) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 145.75);
    // Off: an indicator that sends only when asked.
    ini.setValue(QStringLiteral("ComPort/LimiteSilencio"), QStringLiteral("0"));
    ini.sync();
    estacao.reset();
    abre();
    EXPECT_EQ(estacao->aquisicao().limiteSilencio(), 0);
}

TEST_P(AquisicaoBalancaTest, TheScaleTextOfASideKeepsItsLast500LinesWhileFramesStream)
{
    balanca(1, true);
    abre();
    // A load that never settles: 1000 different frames in motion.
    for (int lote = 0; lote < 20; ++lote) {
        QList<Leitura> leituras;
        for (int i = 0; i < 50; ++i)
            leituras << Leitura{150.0 + (lote * 50 + i) / 10.0, false};
        envia(leituras);
    }
    EXPECT_TRUE(linhas().empty());
    const LogBalanca &log = estacao->aquisicao().log();
    ASSERT_EQ(log.stringbalanca().size(), LogBalanca::maximoLinhas + 1);
    ASSERT_EQ(log.stringbalancaLog().size(), LogBalanca::maximoLinhas + 1);
    EXPECT_EQ(log.stringbalanca()[0], LogBalanca::linhaDescartadas(500));
    EXPECT_EQ(log.stringbalancaLog()[0], LogBalanca::linhaDescartadas(500));
    // The generic routine's network frame: what follows the start character.
    EXPECT_EQ(log.stringbalanca().last().toLatin1(), FormataQuadro({150.0 + 99.9, false}, formato).mid(1));
    EXPECT_TRUE(log.stringbalancaLog().last().endsWith(log.stringbalanca().last()));
}

// A rail line at its pace against scale-sim over TCP, with the station's
// real waits (300 ms after each side, the routine's TempoEspera): each load
// settles for 0.5 s, holds stable for 1 s, is taken off and the scale stays
// empty briefly before the next.  Every side is stored once, on its carcass
// and side, with the load's stable weight (a reading in motion never equals
// it).
TEST_P(AquisicaoBalancaTest, AtALinesPaceEverySideIsStoredOnceOnItsCarcassWithItsStableWeight)
{
    struct Caso {
        int periodo;   // ms between frames
        int vazio;     // ms of empty scale between sides
        int espera;    // TempoEspera
    } casos[] = {{100, 400, 0}, {50, 250, 200}};
    constexpr int carcacas = 25;
    exec("UPDATE zepra_pec.item_recebimento_gado SET quantidade = 100 WHERE id_item_recebimento_gado = 1");
    exec("UPDATE zepra_pec.lote_abate_curral SET quantidade = 100 WHERE id_lote_abate_curral = 1");
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.periodo << " ms frames, " << c.vazio << " ms empty, wait " << c.espera);
        const size_t antes = linhas().size();
        periodo = c.periodo;
        balanca(1, true, 0, c.espera);
        abre();
        estacao->registro().setEspera([](int ms) { AguardaProcessando(ms); });
        LinhaAutomatica linha;
        linha.assentaMs = 500;
        linha.estavelMs = 1000;
        linha.vazioMs = c.vazio;
        linha.lados = 2 * carcacas;
        simulador->setLinha(linha);
        simulador->inicia();
        const auto completa = [&] {
            const std::vector<Lado> l = linhas();
            return simulador->roteiroTerminado() && l.size() >= antes + carcacas && l.back().peso2 > 0;
        };
        // The simulator's steps fall on its timer's ticks: a busy machine
        // stretches the line, so the limit leaves it twice its time.
        (void)QTest::qWaitFor(completa, 2 * (2 * carcacas * (500 + 1000 + c.vazio)) + 60000);
        const QList<double> cargas = simulador->cargasDaLinha();
        ASSERT_EQ(cargas.size(), 2 * carcacas);
        const std::vector<Lado> l = linhas();
        ASSERT_EQ(l.size(), antes + carcacas) << mensagens().toStdString();
        for (int i = 0; i < carcacas; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_DOUBLE_EQ(l[antes + i].peso1, cargas[2 * i] - 4.25);
            EXPECT_DOUBLE_EQ(l[antes + i].peso2, cargas[2 * i + 1] - 4.25);
        }
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().toStdString();
        estacao.reset();
        simulador.reset();
        tcp = nullptr;
        exec("DELETE FROM zepra_pcp.parametro_balanca_item");
        exec("DELETE FROM zepra_pcp.parametro_balanca");
    }
}

ZEPRA_ON_ALL_DATABASES(AquisicaoBalancaTest);

TEST_P(AquisicaoBalancaTest, TheWaitBeforeParsingRunsOncePerBatchLeavesTheStationFreeAndKeepsTheFramesInOrder)
{
    balanca(1, false, 0, 200);
    abre();
    std::vector<std::pair<int, std::function<void()>>> esperas;
    estacao->aquisicao().setEspera([&](int ms, std::function<void()> continua) { esperas.emplace_back(ms, std::move(continua)); });
    const auto termina = [&](size_t i) {
        ASSERT_LT(i, esperas.size());
        const std::function<void()> continua = esperas[i].second;
        continua();
        QCoreApplication::processEvents();
    };
    envia({150, false});
    ASSERT_EQ(esperas.size(), 1u);
    EXPECT_EQ(esperas[0].first, 200);
    EXPECT_FALSE(estacao->etapa().ocupada()); // the window is free meanwhile
    EXPECT_NE(tela.gravada.controles.value(C::PesoBruto).texto, QStringLiteral("0150.0"));
    // Frames of the wait join its batch: no wait of their own.
    envia(QList<Leitura>{{150, true}, {151, true}});
    EXPECT_EQ(estacao->aquisicao().pendentes(), 3);
    EXPECT_EQ(esperas.size(), 1u);
    termina(0);
    // In order: the first stable one is side 1, not the last.
    ASSERT_EQ(linhas().size(), 1u) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 145.75);
    // The frame after the hand-over waited for the registration, and then
    // for a wait of its own; it is one of the five packets discarded.
    ASSERT_EQ(esperas.size(), 2u);
    EXPECT_EQ(estacao->aquisicao().pendentes(), 1);
    termina(1);
    EXPECT_EQ(estacao->aquisicao().pendentes(), 0);
    EXPECT_DOUBLE_EQ(peso2(), 0);
    EXPECT_EQ(esperas.size(), 2u);
}

TEST_P(AquisicaoBalancaTest, FramesArrivingDuringASideRegistrationAreNotHandledInsideIt)
{
    balanca(1);
    abre();
    int vistos = 0;
    estacao->registro().setEspera([&](int) {
        // The deliberate wait inside the registration: three frames arrive
        // and wait in the port.
        const QStringList log = estacao->aquisicao().log().stringbalanca();
        pty->escreve(FormataQuadro({150, true}, formato).repeated(3));
        QTest::qWait(100);
        EXPECT_TRUE(estacao->etapa().ocupada());
        EXPECT_EQ(estacao->aquisicao().log().stringbalanca(), log);
        ++vistos;
    });
    envia({150, true});
    ASSERT_EQ(vistos, 1);
    ASSERT_EQ(linhas().size(), 1u);
    // The three and two more are discarded; the sixth is read (and shown).
    envia({150, true});
    EXPECT_GE(estacao->aquisicao().recebidos(), 5);
    envia({150, true});
    EXPECT_TRUE(estacao->aquisicao().log().stringbalanca().isEmpty());
    envia({150, true});
    EXPECT_EQ(estacao->aquisicao().log().stringbalanca().size(), 1);
}

TEST_P(AquisicaoBalancaTest, RandomBytesCutFramesAndBurstsNeverWriteAWeightNoStableFrameCarried)
{
    balanca(1);
    abre();
    std::mt19937 aleatorio(20261215);
    std::uniform_int_distribution<int> acao(0, 9);
    std::uniform_real_distribution<double> peso(0, 260);
    QSet<qint64> estaveis; // tenths of the net weights stable frames carried
    const auto liquido = [](double bruto) { return qRound64((bruto - 4.25) * 100); };
    const auto escreve = [&](const QByteArray &dados) {
        pty->escreve(dados);
        QTest::qWait(2);
    };
    for (int i = 0; i < 600; ++i) {
        const Leitura l{std::round(peso(aleatorio) * 10) / 10, acao(aleatorio) < 4};
        const QByteArray quadro = FormataQuadro(l, formato);
        if (l.estavel)
            estaveis << liquido(l.peso);
        switch (acao(aleatorio)) {
        case 0: { // random bytes
            QByteArray lixo;
            for (int n = acao(aleatorio) * 7; n > 0; --n)
                lixo += char(aleatorio() & 0xff);
            escreve(lixo);
            break;
        }
        case 1: // a cut frame, then a whole one
            escreve(quadro.left(quadro.size() / 2));
            escreve(quadro);
            break;
        case 2: // a burst
            escreve(quadro.repeated(1 + acao(aleatorio) * 5));
            break;
        case 3: // back to zero, so that the next weighing is armed
            escreve(FormataQuadro({0, true}, formato));
            break;
        default:
            escreve(quadro);
        }
        if (tela.gravada.focado != C::Peso1 && tela.gravada.focado != C::Peso2)
            tela.foca(C::Peso1);
    }
    QTest::qWait(50);
    QCoreApplication::processEvents();
    const auto confere = [&](double valor) {
        if (valor != 0) {
            EXPECT_TRUE(estaveis.contains(qRound64(valor * 100))) << valor;
        }
    };
    for (const Lado &l : linhas()) {
        confere(l.peso1);
        confere(l.peso2);
    }
    confere(peso1());
    confere(peso2());
    EXPECT_FALSE(linhas().empty());
}

TEST_P(AquisicaoBalancaTest, SoundsPlayTheirFilesWhenTheyExistAndBeepOtherwise)
{
    QFile ok(pasta.filePath(QStringLiteral("ok.wav")));
    ASSERT_TRUE(ok.open(QIODevice::WriteOnly));
    ok.write("RIFF");
    ok.close();
    qputenv("ZEPRA_SOM_OK", ok.fileName().toUtf8());
    qputenv("ZEPRA_SOM_ERRO", pasta.filePath(QStringLiteral("nao_existe.wav")).toUtf8());
    balanca(1);
    abre();
    QStringList tocados;
    estacao->aquisicao().setTocador([&](const QString &arquivo) { tocados << arquivo; });
    bipes.clear();
    estacao->aquisicao().SomOK();
    estacao->aquisicao().SomErro();
    EXPECT_EQ(tocados, QStringList{ok.fileName()});
    EXPECT_EQ(bipes, QList<bool>{true}); // the error beep
    qunsetenv("ZEPRA_SOM_OK");
    qunsetenv("ZEPRA_SOM_ERRO");
}
