#include "RomaneioTest.h"

#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "RecordingOperatorUi.h"
#include "RomaneioEsperado.h"
#include "EntregaImpressora.h"
#include "EstacaoPesagem.h"
#include "FilaExtratoFita2.h"
#include "FitasRomaneio.h"
#include "ImpressaoRomaneioEstacao.h"
#include "ModuleError.h"
#include "PseudoTerminal.h"
#include "RelatoriosPagina.h"

#include <gtest/gtest-spi.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

using Comando = EstacaoPesagem::Comando;

namespace {

// The lines of a report between two markers, split at CR LF.
QList<QByteArray> linhas(const QByteArray &texto)
{
    return texto.split('\n');
}

class PaginasGravadas : public RelatoriosPagina
{
public:
    void imprimeLayoutA() override { pedidos << QStringLiteral("A"); }
    void imprimeLayoutJ() override { pedidos << QStringLiteral("J"); }
    QStringList pedidos;
};

} // namespace

class RomaneioEstacaoTest : public RomaneioTest
{
};

namespace {

QString nomeGravado()
{
    return QStringLiteral("gravado_%1.txt").arg(QCoreApplication::applicationPid());
}

void gravaEsperado()
{
    RomaneioEsperado::esperado(nomeGravado(), "LOTE 500\r\n", QString());
}

} // namespace

// An expected file written from what the program printed fails the run
// that wrote it, so it is always reviewed before a run passes with it.
TEST(RomaneioEsperado, WritingAnExpectedFileFailsTheRun)
{
    const QByteArray antes = qgetenv("ZEPRA_GRAVA_ESPERADO");
    const bool havia = qEnvironmentVariableIsSet("ZEPRA_GRAVA_ESPERADO");
    qputenv("ZEPRA_GRAVA_ESPERADO", "1");
    EXPECT_NONFATAL_FAILURE(gravaEsperado(), "check it against the layout's rules");
    if (havia)
        qputenv("ZEPRA_GRAVA_ESPERADO", antes);
    else
        qunsetenv("ZEPRA_GRAVA_ESPERADO");
    QFile gravado(RomaneioEsperado::caminho(nomeGravado()));
    EXPECT_TRUE(gravado.exists());
    EXPECT_EQ(RomaneioEsperado::le(nomeGravado(), QString()), QByteArray("LOTE 500\r\n"));
    gravado.remove();
}

// "&Imprimir Romaneio" with IMPRIME_ROMANEIO_FINAL = 1: header, every
// carcass of the lot, subtotal and the species-spanning block, in one
// delivery; nothing is printed when the weighing is opened.
TEST_P(RomaneioEstacaoTest, TheWholeReportOfEachTextLayout)
{
    struct Caso {
        const char *layout;
        const char *arquivo;
    } casos[] = {
        {"LAYOUT_B", "inteiro_B.txt"}, {"LAYOUT_C", "inteiro_C.txt"}, {"LAYOUT_D", "inteiro_D.txt"},
        {"LAYOUT_E", "inteiro_E.txt"}, {"LAYOUT_K", "inteiro_K.txt"}, {"LAYOUT_Z", "inteiro_Z.txt"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.layout);
        limpa();
        layout(QString::fromLatin1(caso.layout), 1);
        abre();
        EXPECT_TRUE(recebido(QStringLiteral("LPT3")).isEmpty());
        ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio));
        const QByteArray relatorio = recebido(QStringLiteral("LPT3"));
        EXPECT_EQ(relatorio, esperado(QString::fromLatin1(caso.arquivo), relatorio)) << operadorUi.texts().join('|').toStdString();
        EXPECT_TRUE(estacao->estado().romaneio);
        fecha();
    }
}

TEST_P(RomaneioEstacaoTest, LayoutCFeedsAFormAfter54CarcassLinesAndLayoutKStartsWithOneCarcass)
{
    layout(QStringLiteral("LAYOUT_C"), 1);
    abre();
    ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio));
    const QList<QByteArray> c = linhas(recebido(QStringLiteral("LPT3")));
    // The header's 8 lines, 54 carcass lines, the form feed, the 55th carcass.
    ASSERT_GT(c.size(), 64);
    EXPECT_TRUE(c[8].startsWith("0001  ")) << c[8].constData();
    EXPECT_TRUE(c[61].startsWith("0107  ")) << c[61].constData();
    EXPECT_EQ(c[62], QByteArray("\f\r"));
    EXPECT_TRUE(c[63].startsWith("0109  ")) << c[63].constData();
    fecha();

    limpa();
    layout(QStringLiteral("LAYOUT_K"), 1);
    abre();
    ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio));
    const QList<QByteArray> k = linhas(recebido(QStringLiteral("LPT3")));
    // After the company's title and the header: carcass 1 alone, then 2 and 3.
    ASSERT_GT(k.size(), 10);
    EXPECT_TRUE(k[8].startsWith("0001")) << k[8].constData();
    EXPECT_EQ(k[8].count('='), 1);
    EXPECT_TRUE(k[9].startsWith("0003")) << k[9].constData();
    EXPECT_EQ(k[9].count('='), 2);
}

// IMPRIME_ROMANEIO_FINAL = 0: the header when the weighing opens ("Deseja
// reimprimir o romaneio?" answered No), the carcasses 55 and 56 not yet
// printed before the first carcass weighed, each carcass in its two pieces
// (a BEZERRO weighed once among BOIs), and "&Totalizar Lote".
TEST_P(RomaneioEstacaoTest, TheLinesWhileWeighingOfEachTextLayout)
{
    struct Caso {
        const char *layout;
        const char *arquivo;
    } casos[] = {
        {"LAYOUT_A", "ao_vivo_A.txt"}, {"LAYOUT_B", "ao_vivo_B.txt"}, {"LAYOUT_C", "ao_vivo_C.txt"},
        {"LAYOUT_D", "ao_vivo_D.txt"}, {"LAYOUT_E", "ao_vivo_E.txt"}, {"LAYOUT_K", "ao_vivo_K.txt"},
        {"LAYOUT_J", "ao_vivo_J.txt"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.layout);
        exec("DELETE FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem > 56");
        naoImpressas();
        limpa();
        lista.setLoteAtual(500);
        layout(QString::fromLatin1(caso.layout), 0);
        abre();
        pesa(1, 120.5, 118);
        pesa(3, 45.5);
        pesa(1, 130, 128.5);
        ASSERT_TRUE(estacao->comando(Comando::TotalizarLote));
        const QByteArray relatorio = recebido(QStringLiteral("LPT3"));
        EXPECT_EQ(relatorio, esperado(QString::fromLatin1(caso.arquivo), relatorio)) << operadorUi.texts().join('|').toStdString();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE impresso = 0").toInt(), 0);
        fecha();
    }
}

// A lot's figures print whole on every text layout and both tapes: a
// figure wider than its field makes the line longer (tape 1's weight of a
// lot of 10 t or more), except on the 40 columns of "LAYOUT_E", where the
// decimals of the arroba average are rounded to fit (18.02 to 18.0, shown
// as that layout shows plain numbers: "18"); figures that fit print as
// they always did.
TEST_P(RomaneioEstacaoTest, ALotsFiguresNeverLoseADigit)
{
    struct Lote {
        const char *nome;
        int carcacas;        // of 270 kg, and one more of the rest
        double ultima1, ultima2;
        QMap<QString, QStringList> linhas; // by layout ("LPT1", "LPT2": the tapes)
    } lotes[] = {
        {"9,999.9 kg",
         36,
         140,
         139.9,
         {{"LAYOUT_B", {"Total Pecas: 00074         9999.9  Kg    Media:   270.27 Kg   18.02 @"}},
          {"LAYOUT_C", {"Total Pecas: 00074         9999.9  Kg    Media:   270.27 Kg   18.02 @",
                        "QUANT. DE ANIMAIS :   00037 TOTAL :    9999.9 Kg MEDIA :     270.3 Kg"}},
          {"LAYOUT_D", {"Total Pecas: 00074         9999.9  Kg    Media:   270.27 Kg   18.02 @"}},
          {"LAYOUT_E", {"PECAS: 00074", "PESO:  9999.9 Kg (MEDIA 270.27 Kg  18 @)",
                        "BOI     Pesado      0037  9999.9   270.3", "                    0037 9,999.9"}},
          {"LAYOUT_K", {"QUANT. DE ANIMAIS :   00037 TOTAL :    9999.9 Kg MEDIA :     270.3 Kg"}},
          {"LAYOUT_Z", {"QUANT. DE ANIMAIS :   00037 TOTAL :    9999.9 Kg MEDIA :     270.3 Kg"}},
          {"LPT1", {"Lote: 500  Pecas: 074   Peso: 9,999.9 Kg"}},
          {"LPT2", {"PECAS: 0074", "PESO:  9999.9 Kg (MEDIA  270.3 Kg18.0 @)", "BOI     Pesado      0037  9999.9   270.3",
                    "                    0037 9,999.9"}}}},
        {"15,464.5 kg",
         56,
         172.5,
         172,
         {{"LAYOUT_B", {"Total Pecas: 00114        15464.5  Kg    Media:   271.31 Kg   18.09 @"}},
          {"LAYOUT_C", {"Total Pecas: 00114        15464.5  Kg    Media:   271.31 Kg   18.09 @",
                        "QUANT. DE ANIMAIS :   00057 TOTAL :   15464.5 Kg MEDIA :     271.3 Kg"}},
          {"LAYOUT_D", {"Total Pecas: 00114        15464.5  Kg    Media:   271.31 Kg   18.09 @"}},
          {"LAYOUT_E", {"PECAS: 00114", "PESO: 15464.5 Kg (MEDIA 271.31 Kg18.1 @)",
                        "BOI     Pesado      0057 15464.5   271.3", "                    005715,464.5"}},
          {"LAYOUT_K", {"QUANT. DE ANIMAIS :   00057 TOTAL :   15464.5 Kg MEDIA :     271.3 Kg"}},
          {"LAYOUT_Z", {"QUANT. DE ANIMAIS :   00057 TOTAL :   15464.5 Kg MEDIA :     271.3 Kg"}},
          {"LPT1", {"Lote: 500  Pecas: 114   Peso: 15,464.5 Kg"}},
          {"LPT2", {"PECAS: 0114", "PESO: 15464.5 Kg (MEDIA  271.3 Kg18.1 @)", "BOI     Pesado      0057 15464.5   271.3",
                    "                    005715,464.5"}}}},
    };
    for (const Lote &lote : lotes) {
        SCOPED_TRACE(lote.nome);
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        for (int i = 1; i <= lote.carcacas + 1; ++i) {
            const bool ultima = i > lote.carcacas;
            exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, "
                 "id_especie_gado, id_classificacao_pesagem, id_qualidade_carcaca, id_tipificacao_gado, nome_terminal, impresso) "
                 "VALUES (?, 500, ?, ?, ?, ?, 1, 11, 1, 1, 'ESTACAO01', 1)",
                 {i, 2 * i - 1, 2 * i, ultima ? lote.ultima1 : 135.0, ultima ? lote.ultima2 : 135.0});
        }
        for (auto it = lote.linhas.cbegin(); it != lote.linhas.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            limpa();
            const bool fita = it.key().startsWith(QLatin1String("LPT"));
            layout(fita ? QStringLiteral("LAYOUT_F") : it.key(), fita ? 0 : 1);
            abre();
            if (fita) {
                tela.habilita(ControlesEstacao::TotalizarLote, true);
                ASSERT_TRUE(estacao->comando(Comando::TotalizarLote));
                processaEventos();
            } else {
                ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio));
            }
            const QList<QByteArray> impressas = recebido(fita ? it.key() : QStringLiteral("LPT3")).split('\n');
            for (const QString &esperada : it.value())
                EXPECT_TRUE(impressas.contains(esperada.toLatin1() + '\r')) << esperada.toStdString();
            fecha();
        }
    }
}

TEST_P(RomaneioEstacaoTest, TheReprintAsksHowManyAndPrintsTheLastOnesInOrderWithoutTotals)
{
    layout(QStringLiteral("LAYOUT_C"), 0);
    abre();
    limpa();
    tela.quantidadeCabecas = 3;
    ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio));
    EXPECT_EQ(tela.pedidosQuantidade, 1);
    const QByteArray relatorio = recebido(QStringLiteral("LPT3"));
    EXPECT_EQ(relatorio, esperado(QStringLiteral("reimpressao_C.txt"), relatorio));

    // Closing the count with 0 prints nothing.
    limpa();
    tela.quantidadeCabecas = 0;
    ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio));
    EXPECT_TRUE(recebido(QStringLiteral("LPT3")).isEmpty());
}

TEST_P(RomaneioEstacaoTest, OnlyALotOfSeveralSpeciesPrintsTheSpeciesSpanningSummary)
{
    const QByteArray resumo = QByteArray("\x1b@\x1bW1\x1b!0RESUMO");
    layout(QStringLiteral("LAYOUT_C"), 1);
    abre();
    ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio));
    EXPECT_EQ(recebido(QStringLiteral("LPT3")).count(resumo), 1);
    fecha();

    limpa();
    exec("DELETE FROM zepra_pec.carcaca_pesagem WHERE id_especie_gado = 3");
    abre();
    ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio));
    const QByteArray relatorio = recebido(QStringLiteral("LPT3"));
    EXPECT_FALSE(relatorio.isEmpty());
    EXPECT_EQ(relatorio.count(resumo), 0);
}

TEST_P(RomaneioEstacaoTest, TheTapesAsAFileAndAPseudoTerminalReceiveThem)
{
    struct Caso {
        const char *nome;
        bool terminal;
    } casos[] = {{"file ports", false}, {"pseudo-terminals", true}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DELETE FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem > 56");
        limpa();
        lista.setLoteAtual(500);
        PseudoTerminal fita1, fita2;
        if (caso.terminal)
            qputenv("ZEPRA_PORTS", QStringLiteral("LPT1=%1;LPT2=%2").arg(fita1.caminho(), fita2.caminho()).toUtf8());
        layout(QStringLiteral("LAYOUT_F"), 0);
        abre();
        // Which tape each delivery went to, and whether a step of the
        // station was running then.
        QList<QPair<QString, bool>> entregas;
        EntregaImpressora::setObservador([&](const QString &porta, qsizetype) {
            entregas.append({porta, estacao->etapa().ocupada()});
        });
        pesa(1, 120.5, 118);
        pesa(3, 45.5);
        pesa(1, 130, 128.5);
        // The tapes' station totals with its lot changes; the command runs
        // the same totalling.
        tela.habilita(ControlesEstacao::TotalizarLote, true);
        ASSERT_TRUE(estacao->comando(Comando::TotalizarLote));
        processaEventos();
        EntregaImpressora::setObservador(nullptr);
        // Tape 1: two pieces for each of 3 carcasses and the subtotal, each
        // as the step that printed it ran; then the slip of tape 2, after
        // the step.
        QStringList portas;
        for (const auto &e : entregas)
            portas << e.first + (e.second ? QStringLiteral(" na etapa") : QString());
        EXPECT_EQ(portas, (QStringList{"LPT1 na etapa", "LPT1 na etapa", "LPT1 na etapa", "LPT1 na etapa", "LPT1 na etapa",
                                       "LPT1 na etapa", "LPT1 na etapa", "LPT2"}));
        const QByteArray f1 = caso.terminal ? fita1.le() : recebido(QStringLiteral("LPT1"));
        const QByteArray f2 = caso.terminal ? fita2.le() : recebido(QStringLiteral("LPT2"));
        EXPECT_EQ(f1, esperado(QStringLiteral("fita1.txt"), f1)) << operadorUi.texts().join('|').toStdString();
        EXPECT_EQ(f2, esperado(QStringLiteral("fita2.txt"), f2));
        EXPECT_TRUE(estacao->estado().romaneio);
        fecha();
        if (caso.terminal)
            qputenv("ZEPRA_PORTS", QStringLiteral("LPT1=%1;LPT2=%2;LPT3=%3")
                                       .arg(arquivo(QStringLiteral("LPT1")), arquivo(QStringLiteral("LPT2")),
                                            arquivo(QStringLiteral("LPT3")))
                                       .toUtf8());
    }
}

// Tape 1's typification column: a typification's sigla in two columns,
// two blanks for a blank one, one blank for "N".
TEST_P(RomaneioEstacaoTest, TapeOnePrintsATypificationsSiglaInTwoColumns)
{
    struct Caso {
        QVariant sigla;
        const char *linha;
    } casos[] = {
        {QStringLiteral("P"), "0113  120.5 | 0114  118.0 | =  238.5  P BOI     \r"},
        {QVariant(), "0113  120.5 | 0114  118.0 | =  238.5    BOI     \r"},
        {QStringLiteral(""), "0113  120.5 | 0114  118.0 | =  238.5    BOI     \r"},
        {QStringLiteral("N"), "0113  120.5 | 0114  118.0 | =  238.5   BOI     \r"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.linha);
        exec("DELETE FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem > 56");
        exec("UPDATE zepra_pec.tipificacao_gado SET sigla = ? WHERE id_tipificacao_gado = 2", {caso.sigla});
        limpa();
        layout(QStringLiteral("LAYOUT_F"), 0);
        abre();
        pesa(1, 120.5, 118);
        const QList<QByteArray> linhas = recebido(QStringLiteral("LPT1")).split('\n');
        EXPECT_TRUE(linhas.contains(QByteArray(caso.linha))) << recebido(QStringLiteral("LPT1")).toStdString();
        fecha();
    }
}

// The slip asked for after the subtotal prints the lot it was asked for,
// after the command, also when the station closes meanwhile; asked for
// inside a step, it waits for the step to end.
TEST_P(RomaneioEstacaoTest, TheTapeTwoSlipRunsBehindTheCommandAndOutlivesTheStation)
{
    layout(QStringLiteral("LAYOUT_F"), 0);
    abre();
    impressao->iniciaExtratoFita2();
    // The list moves on and the station closes before the slip runs.
    lista.lotes[lista.atual].campos[QStringLiteral("NUMERO_LOTE")] = QStringLiteral("999");
    fecha();
    EXPECT_TRUE(recebido(QStringLiteral("LPT2")).isEmpty());
    processaEventos();
    const QByteArray fora = recebido(QStringLiteral("LPT2"));
    EXPECT_EQ(fora, esperado(QStringLiteral("fita2_fixa.txt"), fora));
    const QByteArray umExtrato = RomaneioEsperado::le(QStringLiteral("fita2_fixa.txt"), UsuarioAtual().left(12));
    lista.lotes[lista.atual].campos[QStringLiteral("NUMERO_LOTE")] = QStringLiteral("500");

    limpa();
    abre();
    bool vazioDuranteEtapa = false;
    estacao->etapa().executa(QStringLiteral("teste"), [&] {
        impressao->iniciaExtratoFita2();
        processaEventos();
        vazioDuranteEtapa = recebido(QStringLiteral("LPT2")).isEmpty();
    });
    EXPECT_TRUE(vazioDuranteEtapa);
    EXPECT_EQ(recebido(QStringLiteral("LPT2")), umExtrato);

    // Two asked for at once: one after the other, whole (the second goes on
    // with the running number of the single weighings).
    limpa();
    estacao->estado().sequencia_unica = 0;
    impressao->iniciaExtratoFita2();
    impressao->iniciaExtratoFita2();
    processaEventos();
    processaEventos();
    const QByteArray dois = recebido(QStringLiteral("LPT2"));
    EXPECT_TRUE(dois.startsWith(umExtrato));
    EXPECT_EQ(dois.size(), 2 * umExtrato.size());
    EXPECT_TRUE(dois.mid(umExtrato.size()).startsWith(umExtrato.left(200)));
    EXPECT_EQ(estacao->estado().sequencia_unica, 10);
}

TEST(FilaExtratoFita2Test, ASlipAskedForWhileAnotherWaitsForItsPrinterRunsAfterIt)
{
    ensureApplication();
    RecordingOperatorUi operadorUi;
    QStringList ordem;
    bool segundoPedido = false;
    FilaExtratoFita2::executa(QStringLiteral("LPT2"), [&] {
        ordem << QStringLiteral("A começa");
        // The printer is slow: the screen goes on meanwhile, and a second
        // slip for the same port is asked for.
        QEventLoop espera;
        QTimer::singleShot(0, &espera, [&] {
            FilaExtratoFita2::executa(QStringLiteral("lpt2"), [&] { ordem << QStringLiteral("B"); });
            FilaExtratoFita2::executa(QStringLiteral("LPT1"), [&] { ordem << QStringLiteral("outra porta"); });
            segundoPedido = true;
            espera.quit();
        });
        espera.exec();
        ordem << QStringLiteral("A termina");
    });
    EXPECT_TRUE(segundoPedido);
    EXPECT_TRUE(FilaExtratoFita2::ocupada(QStringLiteral("LPT2")));
    QCoreApplication::processEvents();
    EXPECT_EQ(ordem, (QStringList{"A começa", "outra porta", "A termina", "B"}));
    EXPECT_FALSE(FilaExtratoFita2::ocupada(QStringLiteral("LPT2")));

    // A failing slip is reported and does not hold the port.
    FilaExtratoFita2::executa(QStringLiteral("LPT2"), [] { throw ModuleError(QStringLiteral("falhou")); });
    EXPECT_FALSE(FilaExtratoFita2::ocupada(QStringLiteral("LPT2")));
    EXPECT_EQ(operadorUi.texts(), QStringList{"falhou"});
}

TEST_P(RomaneioEstacaoTest, ALotWithoutWeighingsPrintsNoTapeTwoSlip)
{
    exec("DELETE FROM zepra_pec.carcaca_pesagem");
    layout(QStringLiteral("LAYOUT_F"), 0);
    abre();
    tela.habilita(ControlesEstacao::TotalizarLote, true);
    ASSERT_TRUE(estacao->comando(Comando::TotalizarLote));
    processaEventos();
    EXPECT_FALSE(recebido(QStringLiteral("LPT1")).isEmpty());
    EXPECT_TRUE(recebido(QStringLiteral("LPT2")).isEmpty());
    EXPECT_FALSE(estacao->estado().romaneio);
}

TEST_P(RomaneioEstacaoTest, AnOperatorWhoDoesNotPrintGetsNoSlipNorReport)
{
    exec("UPDATE zepra_rh.funcionario SET imprimir_pesagem_carcaca = 0");
    struct Caso {
        const char *layout;
        int final;
    } casos[] = {{"LAYOUT_F", 0}, {"LAYOUT_C", 0}, {"LAYOUT_C", 1}, {"LAYOUT_K", 0}, {"LAYOUT_A", 1}, {"LAYOUT_J", 1}};
    // The page reports of "LAYOUT_A" and "LAYOUT_J" as well.
    PaginasGravadas paginas;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.layout) + " final " + std::to_string(caso.final));
        lista.setLoteAtual(500);
        naoImpressas();
        layout(QString::fromLatin1(caso.layout), caso.final);
        abre();
        impressao->setRelatoriosPagina(&paginas);
        pesa(1, 120.5, 118);
        pesa(3, 45.5);
        estacao->comando(Comando::ImprimirRomaneio);
        tela.habilita(ControlesEstacao::TotalizarLote, true);
        ASSERT_TRUE(estacao->comando(Comando::TotalizarLote));
        processaEventos();
        for (const char *porta : {"LPT1", "LPT2", "LPT3"})
            EXPECT_TRUE(recebido(QString::fromLatin1(porta)).isEmpty()) << porta;
        EXPECT_TRUE(paginas.pedidos.isEmpty()) << paginas.pedidos.join(' ').toStdString();
        fecha();
    }
}

// A report port that refuses a carcass line does not stop the weighing:
// the side is stored, the port's message is shown, and the line prints
// with the next carcass.
TEST_P(RomaneioEstacaoTest, ACarcassLineThePortRefusesPrintsWithTheNextCarcass)
{
    layout(QStringLiteral("LAYOUT_C"), 0);
    abre();
    limpa();
    estacao->estado().portaImpressora = QStringLiteral("LPT9");
    pesa(1, 120.5, 118);
    EXPECT_EQ(operadorUi.texts().filter(QStringLiteral("Problemas ao abrir a porta LPT9 da impressora !")).size(), 2)
        << operadorUi.texts().join('|').toStdString();
    EXPECT_TRUE(operadorUi.texts().filter(QStringLiteral("Problemas ao registrar")).isEmpty());
    EXPECT_EQ(scalar("SELECT impresso FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 113").toInt(), 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT peso2 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 113").toDouble(), 118);

    estacao->estado().portaImpressora = QStringLiteral("LPT3");
    pesa(1, 130, 128.5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE impresso = 0").toInt(), 0);
    const QByteArray relatorio = recebido(QStringLiteral("LPT3"));
    EXPECT_EQ(relatorio, esperado(QStringLiteral("porta_recusou_C.txt"), relatorio));
}

// The earlier carcasses printed before a side refused by the port: the
// reprint of the whole lot that follows still reads every carcass.
TEST_P(RomaneioEstacaoTest, AWholeLotReprintAfterARefusedCatchUpPrintHasEveryCarcass)
{
    naoImpressas();
    layout(QStringLiteral("LAYOUT_C"), 0);
    abre();
    estacao->estado().portaImpressora = QStringLiteral("LPT9");
    pesa(1, 120.5, 118);
    ASSERT_FALSE(operadorUi.texts().filter(QStringLiteral("Problemas ao abrir a porta LPT9 da impressora !")).isEmpty());

    estacao->estado().portaImpressora = QStringLiteral("LPT3");
    limpa();
    tela.quantidadeCabecas = 1000;
    ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio));
    int carcacas = 0;
    for (const QByteArray &l : linhas(recebido(QStringLiteral("LPT3"))))
        carcacas += QRegularExpression(QStringLiteral("^\\d{4}  ")).match(QString::fromLatin1(l)).hasMatch() ? 1 : 0;
    EXPECT_EQ(carcacas, scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500").toInt());
    EXPECT_GT(carcacas, 50);
}

TEST_P(RomaneioEstacaoTest, WithoutAReportPortTheOpeningWarnsAndTheHeaderGivesThePortsMessage)
{
    exec("UPDATE zepra_pec.parametros SET porta_impressao_romaneio_abate = NULL");
    exec("DELETE FROM zepra_pec.carcaca_pesagem");
    layout(QStringLiteral("LAYOUT_C"), 0);
    qunsetenv("ZEPRA_IMPRESSORA_PADRAO");
    try {
        abre();
        ADD_FAILURE() << "the header printed without a port";
    } catch (const ModuleError &erro) {
        EXPECT_EQ(QString::fromUtf8(erro.what()), QStringLiteral("Problemas ao abrir a porta  da impressora !"));
    }
    EXPECT_EQ(operadorUi.texts().filter(
                  QStringLiteral("Atenção! Impressora padrão não localizada, verifique se a impressora está instalada!")).size(),
              1);
}

TEST_P(RomaneioEstacaoTest, PageLayoutsGoToThePageReportsAndTheirLinesWhileWeighingToTheReportPort)
{
    PaginasGravadas paginas;
    for (const char *nome : {"LAYOUT_A", "LAYOUT_J"}) {
        layout(QString::fromLatin1(nome), 1);
        abre();
        ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio)); // nothing plugged in
        impressao->setRelatoriosPagina(&paginas);
        ASSERT_TRUE(estacao->comando(Comando::ImprimirRomaneio));
        fecha();
    }
    EXPECT_EQ(paginas.pedidos, (QStringList{"A", "J"}));
    EXPECT_TRUE(recebido(QStringLiteral("LPT3")).isEmpty());
}

ZEPRA_ON_ALL_DATABASES(RomaneioEstacaoTest);
