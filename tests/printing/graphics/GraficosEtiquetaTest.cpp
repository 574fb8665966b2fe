/*
 * Follows graphic files from the package dialog to the printer and into the print history.
 * PacotesGrf lists the packages, checks those used by the prepared layouts and gives the files of
 * the checked ones; EnvioArquivosGrf sends the checked files one by one, unchecks each that
 * succeeds and leaves the failed ones checked for another try. The sender writes its results into
 * the caller's own list, which the tests read afterwards. The database, the time limit, the
 * default printer and the operator's messages are shared state that the fixture prepares.
 */
#include "EntregaImpressora.h"
#include "EnvioArquivosGrf.h"
#include "ImpressoraPadrao.h"
#include "ImpressoraTcp.h"
#include "ModuleError.h"
#include "PacotesGrf.h"
#include "Query.h"

#include "DatabaseRoutines.h"
#include "DatabaseTest.h"
#include "RecordingOperatorUi.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the default printer and keeps each text it is given, one entry a file.
struct ImpressoraPadraoGravada : ImpressoraPadrao {
    void imprimeTexto(const QString &texto) override { documentos << texto; }
    QStringList documentos;
};

// The header gives the total bytes and the bytes per row: LOGO has 4 bytes, 2 a row, hence 8 hex
// digits in two rows. The line break after the header belongs to the stored text and has to arrive
// at the printer unchanged.
const QByteArray Logo("~DGR:LOGO.GRF,00004,002,\r\nFFFF00FF");
const QByteArray Marca("~DGR:MARCA.GRF,00002,001,\r\nC3C3");
const QByteArray Sif("~DGR:SIF.GRF,00002,001,\r\n7E7E");

} // namespace

// Four packages: 1 and 2 used by the station's layouts (10 and 20, package 1
// by both), 3 used only by another layout, 4 without files.
class GraficosEtiquetaTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        EntregaImpressora::setTempoLimiteMs(800);
        ImpressoraPadrao::instala(&padrao);
        // The first std::pair fixes the element type, which lets the entries after it be written
        // as bare braces.
        for (const auto &[id, descricao] : {std::pair{10, "ETIQUETA ABATE"}, {20, "ETIQUETA CLASSIFICACAO"}, {30, "OUTRA"}})
            exec(QStringLiteral("INSERT INTO zepra_ven.layout_exp (id_layout_exp, descricao) VALUES (?, ?)"), {id, QString::fromUtf8(descricao)});
        for (const auto &[id, descricao] : {std::pair{1, "LOGOTIPOS"}, {2, "CARIMBO SIF"}, {3, "OUTRO PACOTE"}, {4, "VAZIO"}})
            exec(QStringLiteral("INSERT INTO zepra_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (?, ?)"), {id, QString::fromUtf8(descricao)});
        const struct {
            int id, pacote;
            const char *nome;
            QByteArray texto;
        } arquivos[] = {{12, 1, "MARCA.GRF", Marca}, {11, 1, "LOGO.GRF", Logo}, {21, 2, "SIF.GRF", Sif}, {31, 3, "X.GRF", "~DGX"}};
        // MARCA.GRF goes in before LOGO.GRF, so the expected order, LOGO first, can't come from
        // the order of insertion.
        for (const auto &a : arquivos)
            exec(QStringLiteral("INSERT INTO zepra_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo) VALUES (?, ?, ?, ?)"),
                 {a.id, a.pacote, QString::fromUtf8(a.nome), QString::fromUtf8(a.texto)});
        // Package 1 belongs to layouts 10 and 20, so a listing that repeated it for each layout
        // would show up in the tests.
        for (const auto &[layout, pacote] : {std::pair{10, 1}, {20, 1}, {20, 2}, {30, 3}})
            exec(QStringLiteral("INSERT INTO zepra_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (?, ?)"), {layout, pacote});
        // Has to come before abre(), which checks the packages according to these layouts. Layout
        // 30 is left out, so package 3 starts unchecked.
        PacotesGrf::preparaLayouts({10, 20});
        pacotes.abre();
    }
    void TearDown() override
    {
        EntregaImpressora::setTempoLimiteMs(0);
        ImpressoraPadrao::instala(nullptr);
        DatabaseTest::TearDown();
    }

    // Gives one line for each recorded print, in the order of recording, with the columns joined
    // by a bar as registro writes them.
    QStringList historico()
    {
        QStringList linhas;
        Query q(QStringLiteral("SELECT id_arquivos_grf, descricao_pacote, nome_arquivo, usuario_impressao, estacao_trabalho, porta_impressao, "
                               "data_impressao FROM zepra_pcp.arquivos_grf_impressao ORDER BY id_arquivos_grf_impressao"));
        q.exec();
        while (q.next()) {
            // The time of printing can't be foreseen, so it is only checked to be present and is
            // left out of the line.
            EXPECT_FALSE(q.value(QStringLiteral("data_impressao")).isNull());
            linhas << QStringList{q.value(QStringLiteral("id_arquivos_grf")).toString(), q.value(QStringLiteral("descricao_pacote")).toString(),
                                  q.value(QStringLiteral("nome_arquivo")).toString(), q.value(QStringLiteral("usuario_impressao")).toString(),
                                  q.value(QStringLiteral("estacao_trabalho")).toString(), q.value(QStringLiteral("porta_impressao")).toString()}
                          .join(QLatin1Char('|'));
        }
        return linhas;
    }
    // Builds the line historico should give, such as 11|LOGOTIPOS|LOGO.GRF followed by the user,
    // the station and the port. User and station come from the running session, so nothing depends
    // on the machine.
    QString registro(const QString &arquivo, const QString &pacote, const QString &nome, const QString &porta)
    {
        return QStringList{arquivo, pacote, nome, UsuarioAtual().trimmed(), NomeTerminal(), porta}.join(QLatin1Char('|'));
    }
    // Shows name, check mark and status together, because a file that was sent loses its mark
    // while a failed one keeps it.
    static QStringList estados(const QList<ArquivoGrf> &arquivos)
    {
        QStringList out;
        for (const ArquivoGrf &a : arquivos)
            out << QStringLiteral("%1 %2 %3").arg(a.nome, a.selecionado ? QStringLiteral("[x]") : QStringLiteral("[ ]"), a.status);
        return out;
    }

    RecordingOperatorUi operador;
    ImpressoraPadraoGravada padrao;
    PacotesGrf pacotes;
};

TEST_P(GraficosEtiquetaTest, EveryPackageIsListedAndThoseOfTheStationLayoutsAreChecked)
{
    QStringList lista;
    for (const PacotesGrf::Pacote &p : pacotes.pacotes())
        lista << QStringLiteral("%1 %2 %3").arg(p.id.toString(), p.descricao, p.selecionado ? QStringLiteral("[x]") : QStringLiteral("[ ]"));
    EXPECT_EQ(lista, (QStringList{"1 LOGOTIPOS [x]", "2 CARIMBO SIF [x]", "3 OUTRO PACOTE [ ]", "4 VAZIO [ ]"}));
    // Asserted first, since the next lines index the list.
    ASSERT_EQ(pacotes.layouts().size(), 2);
    EXPECT_EQ(pacotes.layouts()[0].descricao, QStringLiteral("ETIQUETA ABATE"));
    EXPECT_EQ(pacotes.layouts()[1].descricao, QStringLiteral("ETIQUETA CLASSIFICACAO"));
    EXPECT_TRUE(pacotes.podeListarArquivos());

    // Leaving the dialog clears the layouts' list.
    pacotes.sai();
    // Key 99 is where this dialog's layout list is kept; rows left behind would still be there for
    // the next user of that key.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM zepra.clausula_in WHERE chave = 99")).toInt(), 0);
}

TEST_P(GraficosEtiquetaTest, TheFilesOfTheCheckedPackagesFollowTheChecks)
{
    // marca takes the position in the list and not the package id: marca(0, false) unchecks
    // package 1 and leaves only SIF.GRF, and marca(3, true) checks package 4, which has no files.
    struct Caso {
        const char *nome;
        std::function<void(PacotesGrf &)> acao;
        QStringList arquivos;
    } casos[] = {
        {"as opened", [](PacotesGrf &) {}, {"LOGO.GRF", "MARCA.GRF", "SIF.GRF"}},
        {"all checked", [](PacotesGrf &p) { p.marcaTodos(); }, {"LOGO.GRF", "MARCA.GRF", "SIF.GRF", "X.GRF"}},
        {"inverted", [](PacotesGrf &p) { p.inverteSelecao(); }, {"X.GRF"}},
        {"one unchecked", [](PacotesGrf &p) { p.marca(0, false); }, {"SIF.GRF"}},
        {"only the empty package", [](PacotesGrf &p) { p.desmarcaTodos(); p.marca(3, true); }, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new dialog for each case, so one case's checks don't reach the next. The layouts
        // prepared in SetUp still hold, hence packages 1 and 2 start checked.
        PacotesGrf dialogo;
        dialogo.abre();
        caso.acao(dialogo);
        operador.entries.clear();
        QStringList nomes;
        for (const ArquivoGrf &a : dialogo.arquivos(QStringLiteral("LPT1"))) {
            EXPECT_TRUE(a.selecionado);
            nomes << a.nome;
        }
        EXPECT_EQ(nomes, caso.arquivos);
        // A selection without files gives an empty list and a message to the operator; it does not
        // throw.
        EXPECT_EQ(operador.texts(), caso.arquivos.isEmpty() ? QStringList{"É Necessário selecionar ao menos um pacote com arquivo!"} : QStringList{});
    }
    // A missing port does throw, and ADD_FAILURE catches the case where the call returns normally.
    try {
        pacotes.arquivos(QString());
        ADD_FAILURE() << "no port";
    } catch (const ModuleError &erro) {
        EXPECT_EQ(erro.message(), QStringLiteral("A porta de impressão não foi selecionada!"));
    }
}

TEST_P(GraficosEtiquetaTest, EachFileReachesTheLoopbackPrinterInOrderAndIsRecorded)
{
    ImpressoraTcp impressora;
    // Not const, and it has to outlive envio: the sender changes the marks and statuses of this
    // very list.
    QList<ArquivoGrf> arquivos = pacotes.arquivos(impressora.porta());
    EnvioArquivosGrf envio(impressora.porta(), arquivos);
    QStringList progresso;
    // linha is the row counted from 0, n the file's number counted from 1: the first of three
    // files gives 0:1/3.
    envio.setProgresso([&](int linha, int n, int total) { progresso << QStringLiteral("%1:%2/%3").arg(linha).arg(n).arg(total); });

    // The result is the number of files that failed, so 0 means that all went out.
    EXPECT_EQ(envio.envia(), 0);
    // Each file's text unchanged, no line end added, one job per file.
    EXPECT_EQ(impressora.trabalhos, (QList<QByteArray>{Logo, Marca, Sif}));
    EXPECT_EQ(progresso, (QStringList{"0:1/3", "1:2/3", "2:3/3"}));
    EXPECT_EQ(envio.log(), (QStringList{"SUCESSO: Arquivo LOGO.GRF OK!", "SUCESSO: Arquivo MARCA.GRF OK!", "SUCESSO: Arquivo SIF.GRF OK!"}));
    EXPECT_EQ(estados(arquivos), (QStringList{"LOGO.GRF [ ] Enviado com sucesso!", "MARCA.GRF [ ] Enviado com sucesso!",
                                             "SIF.GRF [ ] Enviado com sucesso!"}));
    const QString porta = impressora.porta();
    EXPECT_EQ(historico(), (QStringList{registro("11", "LOGOTIPOS", "LOGO.GRF", porta), registro("12", "LOGOTIPOS", "MARCA.GRF", porta),
                                        registro("21", "CARIMBO SIF", "SIF.GRF", porta)}));
    EXPECT_EQ(operador.texts(), QStringList{"Procedimento de Envio concluído!"});

    // Nothing left checked: nothing is sent.
    operador.entries.clear();
    // -1 tells "nothing was checked" apart from "nothing failed". The first run unchecked all
    // three files, so this second call has none to send.
    EXPECT_EQ(envio.envia(), -1);
    EXPECT_EQ(operador.texts(), QStringList{"É Necessário selecionar ao menos um arquivo!"});
    EXPECT_EQ(impressora.trabalhos.size(), 3);
}

TEST_P(GraficosEtiquetaTest, APrinterThatRefusesOrStallsOnOneFileFailsThatFileAndTheOthersGoOut)
{
    struct Caso {
        const char *nome;
        ImpressoraTcp::Modo modo;
        QString falha;
    } casos[] = {
        {"refuses", ImpressoraTcp::Modo::Recusa, QStringLiteral("FALHA: Acesso Negado. Arquivo MARCA.GRF")},
        {"never reads", ImpressoraTcp::Modo::NuncaLe,
         QStringLiteral("FALHA: Problemas ao enviar dados para a impressora !. Arquivo MARCA.GRF")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Both cases share one database and one operator, so the history and the messages of the
        // case before are cleared.
        exec(QStringLiteral("DELETE FROM zepra_pcp.arquivos_grf_impressao"));
        operador.entries.clear();
        ImpressoraTcp impressora;
        QList<ArquivoGrf> arquivos = pacotes.arquivos(impressora.porta());
        EnvioArquivosGrf envio(impressora.porta(), arquivos);
        // The printer misbehaves for the second file only.
        envio.setProgresso([&](int, int n, int) { impressora.setModo(n == 2 ? caso.modo : ImpressoraTcp::Modo::Recebe); });

        // Works because the progress call for a file comes before that file is sent: at n = 2 the
        // printer starts to misbehave, and at n = 3 it is put right in time for SIF.GRF.
        EXPECT_EQ(envio.envia(), 1);
        // A port that can't be opened is logged as "Acesso Negado", while a printer that stalls
        // during the send is logged with the delivery's own message.
        EXPECT_EQ(envio.log(), (QStringList{"SUCESSO: Arquivo LOGO.GRF OK!", caso.falha, "SUCESSO: Arquivo SIF.GRF OK!"}));
        // A connection that is never read is not filed as a job, so MARCA.GRF is absent in both
        // cases.
        EXPECT_EQ(impressora.trabalhos, (QList<QByteArray>{Logo, Sif}));
        EXPECT_EQ(estados(arquivos), (QStringList{"LOGO.GRF [ ] Enviado com sucesso!", "MARCA.GRF [x] Falhou", "SIF.GRF [ ] Enviado com sucesso!"}));
        const QString porta = impressora.porta();
        EXPECT_EQ(historico(), (QStringList{registro("11", "LOGOTIPOS", "LOGO.GRF", porta), registro("21", "CARIMBO SIF", "SIF.GRF", porta)}));
        EXPECT_EQ(operador.texts(), QStringList{"Procedimento de Envio concluído com falhas, verifique e tente novamente!"});

        // Sending again once the printer is back sends only the failed file.
        envio.setProgresso({});
        impressora.setModo(ImpressoraTcp::Modo::Recebe);
        EXPECT_EQ(envio.envia(), 0);
        EXPECT_EQ(impressora.trabalhos.last(), Marca);
        // The log holds the latest run only; the lines of the first run are gone.
        EXPECT_EQ(envio.log(), QStringList{"SUCESSO: Arquivo MARCA.GRF OK!"});
        // Two rows from the first run and one from this one: a failed try leaves no row, and files
        // already sent are not recorded twice.
        EXPECT_EQ(historico().size(), 3);
    }
}

TEST_P(GraficosEtiquetaTest, GenericIsRefusedForEveryFileAndTsprnGoesToTheDefaultPrinter)
{
    // GENERIC is turned down only when sending; listing the files for it works like for any named
    // port.
    QList<ArquivoGrf> arquivos = pacotes.arquivos(QStringLiteral("GENERIC"));
    EnvioArquivosGrf generic(QStringLiteral("GENERIC"), arquivos);
    EXPECT_EQ(generic.envia(), 3);
    EXPECT_EQ(generic.log(), (QStringList{"FALHA: Porta inválida! (GENERIC). Arquivo LOGO.GRF", "FALHA: Porta inválida! (GENERIC). Arquivo MARCA.GRF",
                                          "FALHA: Porta inválida! (GENERIC). Arquivo SIF.GRF"}));
    // One message for each refused file and then the summary, four in all.
    EXPECT_EQ(operador.texts(), (QStringList{"Porta inválida! (GENERIC)", "Porta inválida! (GENERIC)", "Porta inválida! (GENERIC)",
                                             "Procedimento de Envio concluído com falhas, verifique e tente novamente!"}));
    EXPECT_TRUE(historico().isEmpty());

    // Uses the same list again: the refused files kept their marks, so all three are sent now
    // without being checked anew.
    EnvioArquivosGrf tsprn(QStringLiteral("TSPRN"), arquivos);
    EXPECT_EQ(tsprn.envia(), 0);
    EXPECT_EQ(padrao.documentos, (QStringList{QString::fromUtf8(Logo), QString::fromUtf8(Marca), QString::fromUtf8(Sif)}));
    EXPECT_EQ(historico().size(), 3);
}

TEST_P(GraficosEtiquetaTest, ADefaultPrinterThatCannotBeOpenedDeniesAccessToEveryFile)
{
    // Throws as a default printer that can't be opened would, to show that the sender turns this
    // into a failure of the file and goes on to the next.
    struct Recusa : ImpressoraPadrao {
        void imprimeTexto(const QString &) override
        {
            throw ModuleError(QStringLiteral("Problemas ao abrir a porta TSPRN da impressora !"));
        }
    } recusa;
    // Takes the place of the fixture's printer. recusa is local to this test, so the pointer is
    // good only until the test body ends; TearDown then clears it.
    ImpressoraPadrao::instala(&recusa);
    // Graphic files reach the default printer under both names, so each has to fail in the same
    // way.
    for (const char *porta : {"TSPRN", "PRN"}) {
        SCOPED_TRACE(porta);
        QList<ArquivoGrf> arquivos = pacotes.arquivos(QString::fromLatin1(porta));
        EnvioArquivosGrf envio(QString::fromLatin1(porta), arquivos);
        EXPECT_EQ(envio.envia(), 3);
        EXPECT_EQ(envio.log(), (QStringList{"FALHA: Acesso Negado. Arquivo LOGO.GRF", "FALHA: Acesso Negado. Arquivo MARCA.GRF",
                                            "FALHA: Acesso Negado. Arquivo SIF.GRF"}));
    }
    // Checked after both ports: six failed sends left no row in the history.
    EXPECT_TRUE(historico().isEmpty());
}

ZEPRA_ON_ALL_DATABASES(GraficosEtiquetaTest);
