/*
 * Drives the label generator and the second-copy dialog from end to end against a loopback
 * printer. CriarEtq only starts a request, so each test waits for the count of active generators
 * to reach zero before it looks at the printer, the screen or the messages. The wait keeps the
 * event loop turning, which the printer needs because it lives on the test's own thread.
 * Generators share one lock, and the tests check that it lets one job through at a time and is
 * free again after a failure.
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

// One object plays the status text, the progress bar and the confirmation panel of a request, and
// keeps what each was told.
struct Tela : AcompanhamentoEtiquetas {
    void textoStatus(const QString &texto) override { status << texto; }
    void maximoProgresso(int m) override { maximo = m; }
    void avancaProgresso() override { ++posicao; }
    void mostraConfirmacao(bool v) override { confirmacoes << v; }
    QStringList status;
    // Starts at -1 so that a maximum that was never set differs from one set to 0.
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
    void SetUp() override
    {
        EtiquetasTest::SetUp();
        duasCarcacas();
        // The names between << and >> match the column aliases of the query, so carcass 1 comes
        // out as ^XA1 1234.5^XZ.
        exec("INSERT INTO zepra_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta) "
             "VALUES (5, 'Abate', ?, 1, 1, '^XA<<CARCACA>> <<PESO>>^XZ')",
             {QStringLiteral("SELECT C.CARCACA1 AS \"CARCACA\", C.PESO1 AS \"PESO\" FROM zepra_pec.carcaca_pesagem C "
                             "WHERE C.ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM")});
    }

    void TearDown() override
    {
        // Has to come before the base teardown: a generator still at work would otherwise lose its
        // database and port settings halfway.
        TGeraEtiquetaTesteira::aguardaTodos();
        EtiquetasTest::TearDown();
    }


    // Gives false after 20 seconds. A plain blocking wait would starve the printer's sockets and
    // the timers, and the jobs could not end.
    static bool terminam() { return QTest::qWaitFor([] { return TGeraEtiquetaTesteira::ativos() == 0; }, 20000); }
};

TEST_P(GeradorEtiquetasTest, TwoRequestsAtOncePrintOneAfterTheOtherWhileTheScreenGoesOn)
{
    ImpressoraTcp impressora;
    Tela tela;
    int tiques = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++tiques; });
    // A tick every 10 ms: more than 20 ticks by the end means the event loop was served for over
    // 200 ms while the labels were printed.
    relogio.start(10);
    TEtiqueta primeiro = pedido(5, 1, impressora.porta());
    primeiro.BarraStatus = &tela;
    primeiro.BarraProgressao = &tela;
    primeiro.pnlConfirmaPesagem = &tela;
    primeiro.qtdEtiquetas = 0; // one label all the same
    TGeraEtiquetaTesteira::CriarEtq(primeiro);
    TGeraEtiquetaTesteira::CriarEtq(pedido(5, 2, impressora.porta()));
    ASSERT_TRUE(terminam());
    // In the order the generators took the lock.
    QList<QByteArray> trabalhos = impressora.trabalhos;
    // Either request may take the lock first, so the jobs are sorted before they are compared. The
    // events below need no sorting, since they number connections and not labels.
    std::sort(trabalhos.begin(), trabalhos.end());
    EXPECT_EQ(trabalhos, (QList<QByteArray>{"^XA1 1234.5^XZ\r\n", "^XA3 98.25^XZ\r\n"}));
    // Never interleaved at the printer: the second job began after the first ended.
    EXPECT_EQ(impressora.eventos, (QStringList{"+1", "-1", "+2", "-2"}));
    // The screen's timer ran all along (each label is followed by its pause).
    EXPECT_GT(tiques, 20);
    EXPECT_EQ(tela.status, (QStringList{"Etiquetas : 1 de 1", "Etiquetas Impressas: 1 de 1"}));
    EXPECT_EQ(tela.maximo, 1);
    EXPECT_EQ(tela.posicao, 1);
    EXPECT_EQ(tela.confirmacoes, (QList<bool>{true, false}));
    // One stamp for each request, also for the one that asked for 0 labels.
    EXPECT_EQ(marcasDeUso(), 2);
    EXPECT_TRUE(operadorUi.entries.empty());
}

// Covers a failure before anything is sent, as layout 77 does not exist, and one at the printer,
// which refuses the connection.
TEST_P(GeradorEtiquetasTest, AFailureShowsItsMessageAndReleasesTheLock)
{
    ImpressoraTcp impressora;
    ImpressoraTcp desligada(ImpressoraTcp::Modo::Recusa);
    TGeraEtiquetaTesteira::CriarEtq(pedido(77, 1, impressora.porta()));
    TGeraEtiquetaTesteira::CriarEtq(pedido(5, 1, desligada.porta()));
    ASSERT_TRUE(terminam());
    QStringList mensagens = operadorUi.texts();
    // The two generators may fail in either order; sorted, "Problemas" comes before "Verifique".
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
    // Taking the lock from this thread shows that both failed generators gave it back. It is
    // released at once, or the next request could not go through.
    EXPECT_TRUE(TFixCriticalSection::modulo().TryEnter());
    TFixCriticalSection::modulo().Leave();
    TGeraEtiquetaTesteira::CriarEtq(pedido(5, 2, impressora.porta()));
    ASSERT_TRUE(terminam());
    EXPECT_EQ(impressora.trabalhos, QList<QByteArray>{"^XA3 98.25^XZ\r\n"});
}

TEST_P(GeradorEtiquetasTest, ASecondCopyIsFoundBySlaughterSequenceAndPrintedByTheGenerator)
{
    ImpressoraTcp impressora;
    // Slaughter sequence 7 leads to carcass 2, whose CARCACA1 is 3; the second copy therefore
    // prints 3 and not 7 or 2.
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
         "id_carcaca_pesagem, cracha) VALUES (1, 500, ?, 7, 2, 'BR1')",
         {dataAbate().startOfDay()});
    exec("UPDATE zepra_pec.lote_abate SET sequencia = 1 WHERE id_lote_abate = 500");
    QVariant classificada;
    SegundaViaEtiqueta::Estacao estacao;
    estacao.idLayoutEtqAbate = 5;
    estacao.portaEtqAbate = impressora.porta();
    // Keeps the id instead of printing, so the test can tell which of the two ways ok() took.
    estacao.classificacaoFinal = [&](const QVariant &id) { classificada = id; };
    SegundaViaEtiqueta dialogo(1, dataAbate(), estacao);
    dialogo.FormShow();
    EXPECT_FALSE(dialogo.okHabilitado());
    EXPECT_EQ(dialogo.detalhes().peso, QStringLiteral("0.0"));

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
    dialogo.ok();
    ASSERT_TRUE(terminam());
    EXPECT_EQ(impressora.trabalhos, QList<QByteArray>{"^XA3 98.25^XZ\r\n"});
    // Without simultanea the label goes through the generator and the station's callback is left
    // alone.
    EXPECT_TRUE(classificada.isNull());

    // With simultaneous final-classification labels the station prints them.
    estacao.simultanea = true;
    SegundaViaEtiqueta simultanea(1, dataAbate(), estacao);
    ASSERT_TRUE(simultanea.procura(QStringLiteral("7")));
    // Now the callback gets the carcass id 2, not the typed sequence 7.
    simultanea.ok();
    EXPECT_EQ(classificada.toInt(), 2);
    // Text that is no number throws, while a sequence that is merely absent returns false.
    EXPECT_THROW(simultanea.procura(QStringLiteral("sete")), ModuleError);
}

ZEPRA_ON_ALL_DATABASES(GeradorEtiquetasTest);
