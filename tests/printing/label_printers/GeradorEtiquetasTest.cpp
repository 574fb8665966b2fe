/*
 * Sends label requests through TGeraEtiquetaTesteira to a printer simulated on a local TCP port.
 * CriarEtq returns while the label is still being made, so a test posts its requests, waits in
 * terminam with the event loop running, and then compares the jobs at the printer, the operator's
 * messages and the marks in the database. The second-copy dialog is tested on the same path, since
 * its ok() ends in a request to the generator. The generators share one lock, which must be free
 * again after a failure.
 */
#include "EtiquetasTest.h"

#include "AcompanhamentoEtiquetas.h"
#include "ImpressoraTcp.h"
#include "ModuleError.h"
#include "SegundaViaEtiqueta.h"
#include "TFixCriticalSection.h"
#include "TGeraEtiquetaTesteira.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Records what the generator reports, in the order it comes. One object stands for the status bar,
// the progress bar and the confirmation panel of a request. maximo starts at -1, so a maximum that
// was never set differs from a maximum of 0.
struct Tela : AcompanhamentoEtiquetas {
    void textoStatus(const QString &texto) override { status << texto; }
    void maximoProgresso(int m) override { maximo = m; }
    void avancaProgresso() override { ++posicao; }
    void mostraConfirmacao(bool v) override { confirmacoes << v; }
    QStringList status;
    int maximo = -1;
    int posicao = 0;
    QList<bool> confirmacoes;
};

} // namespace

// The production label generator, with the slaughter label (template
// layout 5) of carcass 1 sent to a network printer of the test.
class GeradorEtiquetasTest : public EtiquetasTest
{
protected:
    // The query's column aliases must match the template's placeholders. Carcass 1 then gives
    // "^XA1 1234.5^XZ" and carcass 2, whose number is 3, gives "^XA3 98.25^XZ".
    void SetUp() override
    {
        EtiquetasTest::SetUp();
        duasCarcacas();
        exec("INSERT INTO zepra_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta) "
             "VALUES (5, 'Abate', ?, 1, 1, '^XA<<CARCACA>> <<PESO>>^XZ')",
             {QStringLiteral("SELECT C.CARCACA1 AS \"CARCACA\", C.PESO1 AS \"PESO\" FROM zepra_pec.carcaca_pesagem C "
                             "WHERE C.ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM")});
    }

    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave generators running; they must end before
        // the fixture they work with is taken down.
        TGeraEtiquetaTesteira::aguardaTodos();
        EtiquetasTest::TearDown();
    }


    // Polls with the event loop running for up to 20 seconds. It gives false if a generator is
    // still active by then, so callers assert on it before they read any result.
    static bool terminam() { return QTest::qWaitFor([] { return TGeraEtiquetaTesteira::ativos() == 0; }, 20000); }
};

TEST_P(GeradorEtiquetasTest, TwoRequestsAtOncePrintOneAfterTheOtherWhileTheScreenGoesOn)
{
    ImpressoraTcp impressora;
    Tela tela;
    int tiques = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++tiques; });
    // The timer fires only while this thread's event loop gets to run. More than 20 ticks of 10 ms
    // therefore show that printing left the loop free for over 200 ms.
    relogio.start(10);
    TEtiqueta primeiro = pedido(5, 1, impressora.porta());
    primeiro.BarraStatus = &tela;
    primeiro.BarraProgressao = &tela;
    primeiro.pnlConfirmaPesagem = &tela;
    primeiro.qtdEtiquetas = 0; // one label all the same
    TGeraEtiquetaTesteira::CriarEtq(primeiro);
    // Posted without waiting for the first request, so that the two compete for the lock. It
    // carries no screen, and what tela records comes from the first request alone.
    TGeraEtiquetaTesteira::CriarEtq(pedido(5, 2, impressora.porta()));
    ASSERT_TRUE(terminam());
    // In the order the generators took the lock.
    QList<QByteArray> trabalhos = impressora.trabalhos;
    std::sort(trabalhos.begin(), trabalhos.end());
    EXPECT_EQ(trabalhos, (QList<QByteArray>{"^XA1 1234.5^XZ\r\n", "^XA3 98.25^XZ\r\n"}));
    // Never interleaved at the printer: the second job began after the first ended.
    EXPECT_EQ(impressora.eventos, (QStringList{"+1", "-1", "+2", "-2"}));
    // The screen's timer ran all along (each label is followed by its pause).
    EXPECT_GT(tiques, 20);
    // The quantity of 0 is counted as one label, hence "1 de 1", a maximum of 1 and a single step
    // of the progress bar.
    EXPECT_EQ(tela.status, (QStringList{"Etiquetas : 1 de 1", "Etiquetas Impressas: 1 de 1"}));
    EXPECT_EQ(tela.maximo, 1);
    EXPECT_EQ(tela.posicao, 1);
    // The confirmation panel is shown once and hidden once.
    EXPECT_EQ(tela.confirmacoes, (QList<bool>{true, false}));
    // One mark for the label of each request.
    EXPECT_EQ(marcasDeUso(), 2);
    EXPECT_TRUE(operadorUi.entries.empty());
}

TEST_P(GeradorEtiquetasTest, AFailureShowsItsMessageAndReleasesTheLock)
{
    ImpressoraTcp impressora;
    ImpressoraTcp desligada(ImpressoraTcp::Modo::Recusa);
    // Layout 77 does not exist, so this request fails before it has anything to print; the next
    // one has a good layout and fails at the connection.
    TGeraEtiquetaTesteira::CriarEtq(pedido(77, 1, impressora.porta()));
    TGeraEtiquetaTesteira::CriarEtq(pedido(5, 1, desligada.porta()));
    ASSERT_TRUE(terminam());
    QStringList mensagens = operadorUi.texts();
    // The two generators may report in either order. Sorting puts "Problemas" before "Verifique",
    // as in the expected list.
    mensagens.sort();
    // Standard messages, in size 20 with the error sound.
    for (const RecordingOperatorUi::Entry &entrada : operadorUi.entries) {
        EXPECT_EQ(entrada.kind, QStringLiteral("standard")) << entrada.text.toStdString();
        EXPECT_EQ(entrada.fontSize, 20);
        EXPECT_TRUE(entrada.errorSound);
    }
    EXPECT_EQ(mensagens,
              (QStringList{QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(desligada.porta()),
                           QStringLiteral("Verifique a existência do Layout Informado(77)!")}));
    // Taking the lock from the test's own thread succeeds only if the failed generators have given
    // it back. It must be left again at once, or the request below could not get it.
    EXPECT_TRUE(TFixCriticalSection::modulo().TryEnter());
    TFixCriticalSection::modulo().Leave();
    TGeraEtiquetaTesteira::CriarEtq(pedido(5, 2, impressora.porta()));
    ASSERT_TRUE(terminam());
    // Neither failed request left anything at this printer: the one job is that of the request
    // posted after them.
    EXPECT_EQ(impressora.trabalhos, QList<QByteArray>{"^XA3 98.25^XZ\r\n"});
}

TEST_P(GeradorEtiquetasTest, ASecondCopyIsFoundBySlaughterSequenceAndPrintedByTheGenerator)
{
    ImpressoraTcp impressora;
    // Slaughter sequence 7 of the day points to carcass 2, so a search for 7 must end in the label
    // of that carcass.
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
         "id_carcaca_pesagem, cracha) VALUES (1, 500, ?, 7, 2, 'BR1')",
         {dataAbate().startOfDay()});
    // Shown by the dialog as "0001", padded to four digits.
    exec("UPDATE zepra_pec.lote_abate SET sequencia = 1 WHERE id_lote_abate = 500");
    QVariant classificada;
    SegundaViaEtiqueta::Estacao estacao;
    estacao.idLayoutEtqAbate = 5;
    estacao.portaEtqAbate = impressora.porta();
    // Keeps the id handed to the station; the variant stays null for as long as the station is not
    // called.
    estacao.classificacaoFinal = [&](const QVariant &id) { classificada = id; };
    SegundaViaEtiqueta dialogo(1, dataAbate(), estacao);
    dialogo.FormShow();
    EXPECT_FALSE(dialogo.okHabilitado());
    EXPECT_EQ(dialogo.detalhes().peso, QStringLiteral("0.0"));

    // Sequence 8 is not registered. The search returns false with a message to the operator, and
    // OK stays disabled.
    EXPECT_FALSE(dialogo.procura(QStringLiteral("8")));
    EXPECT_EQ(operadorUi.texts(), QStringList{QStringLiteral("Sequencia de Abate não Encontrada!")});
    EXPECT_FALSE(dialogo.okHabilitado());
    // Another slaughter date does not find it.
    SegundaViaEtiqueta outroDia(1, dataAbate().addDays(-1), estacao);
    EXPECT_FALSE(outroDia.procura(QStringLiteral("7")));

    ASSERT_TRUE(dialogo.procura(QStringLiteral("7")));
    EXPECT_TRUE(dialogo.okHabilitado());
    EXPECT_EQ(dialogo.detalhes().peso, QStringLiteral("98.250"));
    EXPECT_EQ(dialogo.detalhes().genero, QStringLiteral("BOI"));
    EXPECT_EQ(dialogo.detalhes().sequenciaLote, QStringLiteral("0001"));
    // ok() only starts the generator, so the printer's jobs may be read after the wait and not
    // before.
    dialogo.ok();
    ASSERT_TRUE(terminam());
    EXPECT_EQ(impressora.trabalhos, QList<QByteArray>{"^XA3 98.25^XZ\r\n"});
    EXPECT_TRUE(classificada.isNull());

    // With simultaneous final-classification labels the station prints them.
    estacao.simultanea = true;
    SegundaViaEtiqueta simultanea(1, dataAbate(), estacao);
    ASSERT_TRUE(simultanea.procura(QStringLiteral("7")));
    // The same confirmation now hands carcass id 2 to the station's callback.
    simultanea.ok();
    EXPECT_EQ(classificada.toInt(), 2);
    // Text that is no number is an error raised to the caller, unlike an unknown sequence, which
    // returns false.
    EXPECT_THROW(simultanea.procura(QStringLiteral("sete")), ModuleError);
}

TEST_P(GeradorEtiquetasTest, RegisterLayoutsShowTheirProblemsAndMarkTheRegisterOnlyForALabelThatWentOut)
{
    using Modo = ImpressoraTcp::Modo;
    layoutQuartos();
    layoutQuartosUnicode();
    // The request finds this row by its badge, and its imprimiu column shows whether the label
    // counted as printed.
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, cracha) "
         "VALUES (1, 500, ?, 1, 'BR12345')",
         {dataAbate().startOfDay()});
    const QString recusada = QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !");
    // Origins "1, 3" select the hind and the front quarter. The layout's own query also brings
    // PONTA DE AGULHA between them.
    const QByteArray quartos = "^FDTRASEIRO|BR12345^FS^FDDIANTEIRO|BR12345^FS\r\n";
    // One request with its printer and the expected outcome. segundo is the id of a layout to
    // print after the first, 0 for none: with 5, the job "^XA1 1234.5^XZ" follows the quarters,
    // but if the printer refuses the first layout, nothing of the second is tried and a single
    // message appears. marcado is the value expected in imprimiu afterwards.
    struct Caso {
        const char *nome;
        Modo modo;
        double layout;
        const char *origens;        // none: the layout's own query
        double segundo;
        const char *antes;          // a change of the fixture, undone after
        QString fixa;               // the request's own data query
        QList<QByteArray> trabalhos;
        QStringList mensagens;      // their beginnings, %1 the port
        int marcado;
    } casos[] = {
        {"printed", Modo::Recebe, 2, "1, 3", 0, nullptr, {}, {quartos}, {}, 1},
        {"the printer refuses", Modo::Recusa, 2, "1, 3", 0, nullptr, {}, {}, {recusada}, 0},
        {"no row: the warning marks", Modo::Recebe, 2, "4", 0, nullptr, {}, {},
         {QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (2) ! Parametros: CRACHA = BR12345\r"
                         "Total parametros: 1")},
         1},
        {"inactive", Modo::Recebe, 2, "1, 3", 0, "UPDATE zepra_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 2", {}, {},
         {QStringLiteral("O Layout Informado(2) encontra-se inativo! Por favor, verifique!")}, 0},
        {"rendering error", Modo::Recebe, 2, "1, 3", 0, nullptr,
         QStringLiteral("SELECT \"ORIGEM\" FROM zepra_pec.tabela_inexistente"), {},
         {QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r2 - Quartos!\r\r")}, 0},
        {"unicode output refused", Modo::Recusa, 3, "1", 0, nullptr, {}, {},
         {QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r3 - Quartos Unicode!\r\r") + recusada},
         0},
        {"unicode output", Modo::Recebe, 3, "1", 0, nullptr, {}, {"AB\r\n"}, {}, 1},
        // The layouts' own queries: the second one has its own parameters.
        {"a second layout after the first", Modo::Recebe, 2, nullptr, 5, nullptr, {},
         {"^FDTRASEIRO|BR12345^FS^FDPONTA DE AGULHA|BR12345^FS^FDDIANTEIRO|BR12345^FS\r\n", "^XA1 1234.5^XZ\r\n"}, {}, 1},
        {"no second layout after a failed first", Modo::Recusa, 2, nullptr, 5, nullptr, {}, {}, {recusada}, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The cases share one database and one list of messages, so what an earlier case left is
        // undone first: its mark, its messages and, after the inactive case, the ativo = 0.
        exec("UPDATE zepra_pec.registro_abate SET imprimiu = 0");
        operadorUi.entries.clear();
        exec("UPDATE zepra_ven.layout_exp SET ativo = 1");
        exec("UPDATE zepra_ven.layout_exp_campo SET conteudo = 'QUARTO' WHERE id_layout_exp_campo = 2");
        if (caso.antes)
            exec(QString::fromLatin1(caso.antes));
        ImpressoraTcp impressora(caso.modo);
        // A case without origins still needs some value here; "1" has no effect, because the query
        // it goes into is cleared below.
        TEtiqueta pedido = pedidoQuartos(caso.layout, QStringLiteral("BR12345"), impressora.porta(),
                                         QString::fromLatin1(caso.origens ? caso.origens : "1"));
        if (!caso.fixa.isEmpty())
            pedido.sqlFixaImpressao = caso.fixa;
        // With no query of its own, the request falls back on the one stored with the layout.
        if (!caso.origens)
            pedido.sqlFixaImpressao.clear();
        pedido.idLayoutImpressaoSecundaria = caso.segundo;
        // The second layout selects by carcass id, while the quarters go by the badge.
        pedido.idCarcacaPesagem = 1;
        TGeraEtiquetaTesteira::CriarEtq(pedido);
        ASSERT_TRUE(terminam());
        EXPECT_EQ(impressora.trabalhos, caso.trabalhos);
        const QStringList mensagens = operadorUi.texts();
        // The loop below indexes both lists with the same i, so a difference in size has to stop
        // the test here.
        ASSERT_EQ(mensagens.size(), caso.mensagens.size()) << mensagens.join('|').toStdString();
        // Only the beginnings are compared, so the text after them, such as what follows the
        // "\r\r" of a rendering error, may differ between databases. %1 becomes the port of this
        // case's printer, which is not known when the table is built.
        for (qsizetype i = 0; i < mensagens.size(); ++i)
            EXPECT_TRUE(mensagens[i].startsWith(QString(caso.mensagens[i]).replace(QLatin1String("%1"), impressora.porta())))
                << mensagens[i].toStdString();
        EXPECT_EQ(scalar("SELECT imprimiu FROM zepra_pec.registro_abate WHERE id_registro_abate = 1").toInt(), caso.marcado);
    }
}

ZEPRA_ON_ALL_DATABASES(GeradorEtiquetasTest);
