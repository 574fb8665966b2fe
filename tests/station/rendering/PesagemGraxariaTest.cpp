#include "ControlesEstacao.h"
#include "EstacaoAberta.h"
#include "EstacaoTest.h"
#include "ExceptionGuard.h"
#include "ModuleError.h"
#include "NumeracaoLote.h"
#include "PesagemGraxaria.h"
#include "RecordingOperatorUi.h"
#include "SeloDiario.h"
#include "StandInServerRoutines.h"
#include "TDataModule_Library.h"
#include "TelaGraxaria.h"
#include "VerificacaoDiario.h"

#include "../devices/PseudoTerminal.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace C = ControlesEstacao;

namespace {

// The badge field and the manual mode as the controller set them.
class TelaGraxariaGravada final : public TelaGraxaria
{
public:
    bool crachaFocado() const override { return focado; }
    QString cracha() const override { return texto; }
    void escreveCracha(const QString &t) override { texto = t; }
    void mostraManual(bool m) override
    {
        manual = m;
        if (m)
            texto.clear();
    }
    void focaCracha() override { focado = true; }

    bool focado = true;
    bool manual = false;
    QString texto;
};

// The stand-in's routine with something done in the middle of it (a badge
// line arriving) and, when asked, a failure after it has written.
class RotinasComIntervencao final : public StandInServerRoutines
{
public:
    using StandInServerRoutines::StandInServerRoutines;
    void geraCarcacaGraxaria(double especie, int empresa, int carcaca1, int carcaca2, const QVariant &qualidade,
                             const QVariant &destino, double lote, const QVariant &tipificacao, const QVariant &endereco,
                             double registro, const QString &estacao) override
    {
        argumentos = {especie, empresa, carcaca1, carcaca2, qualidade, destino, lote, tipificacao, endereco, registro, estacao};
        StandInServerRoutines::geraCarcacaGraxaria(especie, empresa, carcaca1, carcaca2, qualidade, destino, lote,
                                                   tipificacao, endereco, registro, estacao);
        if (durante)
            durante();
        if (falha)
            throw ModuleError(QStringLiteral("ORA-20001: falha na graxaria"));
    }
    QVariantList argumentos;
    std::function<void()> durante;
    bool falha = false;
};

// The lot report lines and the sounds the rendering save asks for.
class ImpressaoGravada final : public ImpressaoEstacao
{
public:
    void ImprimePesosCarcaca1() override { linhas << QStringLiteral("1"); }
    void ImprimePesosCarcaca2() override { linhas << QStringLiteral("2"); }
    QStringList linhas;
};

class SonsGravados final : public AquisicaoEstacao
{
public:
    void SomOK() override { ++ok; }
    int ok = 0;
};

} // namespace

// The rendering weighing at the station of lot 500 (traceability in use,
// destination 2 a rendering destination): the register of the slaughter
// date holds badges A001..A004 of lot 500, B001 of an animal already
// weighed and C012 of lot 501 (sequence 12).
class PesagemGraxariaTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        loteParaPesar();
        operador(0, 1);
        estacaoSemBalanca();
        exec("UPDATE zepra_pec.tipificacao_gado SET graxaria = CASE WHEN id_tipificacao_gado = 2 THEN 1 ELSE 0 END");
        exec("INSERT INTO zepra.config_zepra (id_config_zepra, utiliza_rastreabilidade) VALUES (1, 1)");
        exec("UPDATE zepra_pec.lote_abate SET sequencia = 12 WHERE id_lote_abate = 501");
        insereCarcaca({.id = 1, .peso1 = 120, .peso2 = 118, .terminal = QStringLiteral("ESTACAO01")});
        // The fixture's weighing predates the journal's baseline.
        SeloDiario(*dataModule).sela();
        int sequencia = 0;
        for (const char *cracha : {"A001", "A002", "A003", "A004"})
            registro(500, ++sequencia, cracha);
        registro(500, ++sequencia, "B001", 1);
        registro(501, 1, "C012");
        // The weighing of carcass 1 took the register's first free row; B001 is its animal.
        exec("UPDATE zepra_pec.registro_abate SET id_carcaca_pesagem = CASE WHEN cracha = 'B001' THEN 1 ELSE NULL END");

        aberta.abre(*dataModule, dataAbate());
        aberta.estacao->consultas().Q_SiglaTipificacao.locate(QStringLiteral("ID_TIPIFICACAO_GADO"), 2);
        controlador = std::make_unique<PesagemGraxaria>(*aberta.estacao, tela);
        operadorUi.entries.clear();
    }
    void TearDown() override
    {
        controlador.reset();
        aberta.estacao.reset();
        dataModule->setRoutines(std::make_unique<StandInServerRoutines>(*dataModule));
        EstacaoTest::TearDown();
    }

    void registro(int lote, int sequencia, const char *cracha, const QVariant &carcaca = QVariant())
    {
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, cracha, "
             "id_carcaca_pesagem) VALUES (?, ?, ?, ?, ?, ?)",
             {lote * 100 + sequencia, lote, dataAbate().startOfDay(), sequencia, QString::fromLatin1(cracha), carcaca});
    }
    RotinasComIntervencao &rotinas()
    {
        auto r = std::make_unique<RotinasComIntervencao>(*dataModule);
        RotinasComIntervencao &ref = *r;
        dataModule->setRoutines(std::move(r));
        return ref;
    }
    // A save as the form makes it: its failures reach the operator.
    void grava()
    {
        ExceptionGuard::run([this] { controlador->grava(); });
    }
    int carcacas() { return scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem").toInt(); }
    QVariant carcacaDoCracha(const char *cracha)
    {
        return scalar("SELECT id_carcaca_pesagem FROM zepra_pec.registro_abate WHERE cracha = ?", {QString::fromLatin1(cracha)});
    }
    int graxaria()
    {
        return scalar("SELECT COALESCE(qtde_graxa_boi, 0) + COALESCE(qtde_graxa_vaca, 0) FROM zepra_pec.lote_abate "
                      "WHERE id_lote_abate = 500")
            .toInt();
    }
    QStringList eventosDoDiario()
    {
        QStringList eventos;
        for (const auto &gravada : VerificacaoDiario(*dataModule).entradas(QStringLiteral("ESTACAO01")))
            eventos << gravada.entrada.texto(EntradaDiario::Evento);
        return eventos;
    }
    void diarioConsistente()
    {
        QStringList textos;
        for (const AchadoDiario &achado : VerificacaoDiario(*dataModule).verifica())
            textos << achado.texto();
        EXPECT_TRUE(textos.isEmpty()) << textos.join('\n').toStdString();
    }

    RecordingOperatorUi operadorUi;
    EstacaoAberta aberta;
    TelaGraxariaGravada tela;
    std::unique_ptr<PesagemGraxaria> controlador;
};

TEST_P(PesagemGraxariaTest, ATypedBadgeRecordsTheAnimalWithTheLotsNextSideNumbers)
{
    EstacaoPesagem &estacao = *aberta.estacao;
    RotinasComIntervencao &r = rotinas();
    const double restantes = estacao.totais().restantes();
    const int contaCabeca = estacao.estado().conta_cabeca;
    controlador->setManual(true);
    EXPECT_TRUE(tela.manual);
    // The code matches on its first four characters, whatever follows.
    tela.texto = QStringLiteral(" A002-77 ");
    grava();

    EXPECT_TRUE(operadorUi.entries.empty()) << operadorUi.texts().join('|').toStdString();
    const QVariant id = carcacaDoCracha("A002");
    ASSERT_FALSE(id.isNull());
    // The routine's arguments, in order: species, company, the lot's next
    // side numbers (carcass 1 holds 1 and 2), quality, destination, lot,
    // carcass typification, address, register row, terminal.
    ASSERT_EQ(r.argumentos.size(), 11);
    EXPECT_EQ(r.argumentos.mid(0, 4), (QVariantList{1.0, 1, 3, 4}));
    EXPECT_EQ(r.argumentos[5].toInt(), 2);
    EXPECT_EQ(r.argumentos[6].toInt(), 500);
    EXPECT_EQ(r.argumentos[9].toInt(), 50002);
    EXPECT_EQ(r.argumentos[10].toString(), QStringLiteral("ESTACAO01"));
    QSqlQuery q(database->db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT carcaca1, carcaca2, id_lote_abate, id_tipificacao_gado, nome_terminal "
                                      "FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem = %1")
                           .arg(id.toLongLong())));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 4);
    EXPECT_EQ(q.value(2).toInt(), 500);
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("ESTACAO01"));

    // The station: the field cleared, the last row of the working set is the
    // animal, one head more, the totals count it as gone to rendering, and
    // the next carcass waits with the numbers after it.
    EXPECT_EQ(tela.texto, QString());
    EXPECT_EQ(graxaria(), 1);
    EXPECT_EQ(estacao.totais().restantes(), restantes - 1);
    EXPECT_EQ(estacao.estado().ultima_cabeca.toLongLong(), id.toLongLong());
    EXPECT_EQ(estacao.estado().conta_cabeca, contaCabeca + 1);
    EXPECT_TRUE(estacao.estado().gravou && estacao.estado().xleu_peso1 && estacao.estado().xleu_peso2);
    EXPECT_EQ(estacao.Q_Principal().value(QStringLiteral("Número Carcaça1")).toInt(), 5);
    EXPECT_EQ(aberta.tela.focado, C::Peso1);
    // The journal holds the entry, and the chain vouches for the new row.
    EXPECT_EQ(eventosDoDiario().last(), EntradaDiario::graxaria);
    diarioConsistente();

    // The same badge again: its row is used.
    tela.texto = QStringLiteral("A002");
    grava();
    EXPECT_EQ(operadorUi.texts(), QStringList{PesagemGraxaria::mensagemCrachaInexistente()});
    EXPECT_EQ(graxaria(), 1);
}

TEST_P(PesagemGraxariaTest, RefusedBadgesStoreNothing)
{
    struct Caso {
        const char *nome;
        const char *cracha;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"unknown badge", "Z999", "Crachá inexistente ou já lida!"},
        {"badge of an animal already weighed", "B001", "Crachá inexistente ou já lida!"},
        {"empty field", "   ", "Crachá inexistente ou já lida!"},
        {"badge of another lot", "C012", "Operação não permitida! Crachá pertece ao Lote Sequencia 12 de 01/03/2026."},
    };
    const int antes = carcacas();
    const qlonglong numero = NumeracaoLote::maiorNumero(*dataModule, 500);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        operadorUi.entries.clear();
        tela.texto = QString::fromLatin1(c.cracha);
        grava();
        EXPECT_EQ(operadorUi.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(carcacas(), antes);
        EXPECT_EQ(NumeracaoLote::maiorNumero(*dataModule, 500), numero);
        EXPECT_TRUE(carcacaDoCracha("C012").isNull());
        EXPECT_EQ(graxaria(), 0);
        EXPECT_FALSE(dataModule->inTransaction());
    }
    EXPECT_TRUE(eventosDoDiario().isEmpty());
}

TEST_P(PesagemGraxariaTest, AFailedServerRoutineLeavesNothingAndTakesNoNumbers)
{
    RotinasComIntervencao &r = rotinas();
    r.falha = true;
    const int antes = carcacas();
    tela.texto = QStringLiteral("A003");
    grava();
    EXPECT_EQ(operadorUi.texts(), QStringList{QStringLiteral("ORA-20001: falha na graxaria")});
    EXPECT_FALSE(dataModule->inTransaction());
    EXPECT_EQ(carcacas(), antes);
    EXPECT_TRUE(carcacaDoCracha("A003").isNull());
    EXPECT_EQ(graxaria(), 0);
    EXPECT_TRUE(eventosDoDiario().isEmpty());
    EXPECT_EQ(tela.texto, QStringLiteral("A003"));
    EXPECT_FALSE(aberta.estacao->estado().gravou);

    // The numbers are handed out again: the next save takes 3 and 4.
    r.falha = false;
    operadorUi.entries.clear();
    grava();
    EXPECT_TRUE(operadorUi.entries.empty());
    EXPECT_EQ(r.argumentos.mid(2, 2), (QVariantList{3, 4}));
    EXPECT_FALSE(carcacaDoCracha("A003").isNull());
}

TEST_P(PesagemGraxariaTest, AfterTheSaveTheOperatorsRightDecidesBetweenTheNextRecordAndTheReportLines)
{
    struct Caso {
        const char *nome;
        int imprime;
        int romaneioFinal;
        const char *linhas;
        int sons;
        bool novoRegistro;
    };
    const Caso casos[] = {
        {"no right to print: the next carcass waits", 0, 0, "", 0, true},
        {"right to print, lines as weighed", 1, 0, "1|2", 1, false},
        {"right to print, report at the end", 1, 1, "", 1, false},
    };
    ImpressaoGravada impressao;
    SonsGravados sons;
    aberta.estacao->setImpressao(&impressao);
    aberta.estacao->setAquisicao(&sons);
    const char *crachas[] = {"A001", "A002", "A003"};
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        exec("UPDATE zepra_rh.funcionario SET imprimir_pesagem_carcaca = ?", {c.imprime});
        exec("UPDATE zepra_pec.parametros SET imprime_romaneio_final = ?", {c.romaneioFinal});
        aberta.estacao->consultas().abreVeriPermissao();
        aberta.estacao->consultas().abreParametro(1);
        impressao.linhas.clear();
        sons.ok = 0;
        tela.texto = QString::fromLatin1(crachas[n++]);
        grava();
        EXPECT_TRUE(operadorUi.entries.empty()) << operadorUi.texts().join('|').toStdString();
        EXPECT_EQ(impressao.linhas.join('|'), QString::fromLatin1(c.linhas));
        EXPECT_EQ(sons.ok, c.sons);
        // Without a new record the current one is the animal's row.
        const QVariant atual = aberta.estacao->Q_Principal().value(QStringLiteral("ID_CARCACA_PESAGEM"));
        EXPECT_EQ(atual.toLongLong() == carcacaDoCracha(crachas[n - 1]).toLongLong(), !c.novoRegistro);
    }
    aberta.estacao->setImpressao(nullptr);
    aberta.estacao->setAquisicao(nullptr);
}

TEST_P(PesagemGraxariaTest, ManualModeFollowsF2AndTheCheckBox)
{
    tela.focado = false;
    tela.texto = QStringLiteral("lido");
    controlador->alternaManual();
    EXPECT_TRUE(controlador->manual());
    EXPECT_TRUE(tela.manual);
    EXPECT_EQ(tela.texto, QString());
    EXPECT_TRUE(tela.focado);
    controlador->alternaManual();
    EXPECT_FALSE(tela.manual);
    controlador->setManual(true);
    EXPECT_TRUE(tela.manual);
    // Enter looks the typed code up, with the same message.
    tela.texto = QStringLiteral("Z999");
    controlador->teclaEnter();
    EXPECT_EQ(operadorUi.texts(), QStringList{PesagemGraxaria::mensagemCrachaInexistente()});
    operadorUi.entries.clear();
    tela.texto = QStringLiteral("A001");
    controlador->teclaEnter();
    EXPECT_TRUE(operadorUi.entries.empty());
    EXPECT_TRUE(carcacaDoCracha("A001").isNull()); // a look-up stores nothing
}

struct LinhaLeitor {
    const char *nome;
    QByteArray bytes;
    const char *campo;     // the badge field afterwards
    const char *mensagem;  // what the operator is told
};

// What the reader sends, line by line: a badge is written into the field and
// looked up; nothing a reader sends stores anything.
TEST_P(PesagemGraxariaTest, ReaderLinesAreTrimmedLookedUpOrDropped)
{
    const char *inexistente = "Crachá inexistente ou já lida!";
    const LinhaLeitor casos[] = {
        {"a badge", "A001\r\n", "A001", ""},
        {"a badge with blanks around it", "  A004 \r\n", "A004", ""},
        {"a used badge", "B001\r\n", "B001", inexistente},
        {"noise", "#%&*\r\n", "#%&*", inexistente},
        {"binary", QByteArray("\x01\xff\x7f\xfe\r\n", 6), "", ""},
        {"a control character inside", QByteArray("A0\x00" "01\r\n", 7), "", ""},
        {"accented text is a code like any other", "\xc9\xc7\xc3O\r\n", "\xc3\x89\xc3\x87\xc3\x83O", inexistente},
        {"no line end: nothing yet", "A002", "", ""},
        {"blank lines", "\r\n  \r\n", "", ""},
        {"an over-long line is dropped", QByteArray(600, 'A') + "\r\n", "", ""},
    };
    const int antes = carcacas();
    for (const LinhaLeitor &c : casos) {
        SCOPED_TRACE(c.nome);
        operadorUi.entries.clear();
        tela.texto.clear();
        controlador->leitor().pacotes().reinicia();
        controlador->leitor().recebe(QString::fromLatin1(c.bytes));
        EXPECT_EQ(tela.texto, QString::fromUtf8(c.campo));
        EXPECT_EQ(operadorUi.texts().join('|'), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(carcacas(), antes);
    }
    // After the garbage the reader still reads.
    controlador->leitor().recebe(u"A003\r\n");
    EXPECT_EQ(tela.texto, QStringLiteral("A003"));
}

TEST_P(PesagemGraxariaTest, ALineIsIgnoredWhileTheBadgeFieldLacksTheFocus)
{
    tela.focado = false;
    controlador->leitor().recebe(u"Z999\r\n");
    controlador->leitor().recebe(u"A001\r\n");
    EXPECT_EQ(tela.texto, QString());
    EXPECT_TRUE(operadorUi.entries.empty());
}

TEST_P(PesagemGraxariaTest, ALineArrivingDuringASaveIsHandledAfterIt)
{
    RotinasComIntervencao &r = rotinas();
    QString noMeio;
    // The line comes while the routine runs (a local event loop of the
    // database or of a dialog would let it in).
    r.durante = [&] {
        controlador->leitor().recebe(u"A004\r\n");
        noMeio = tela.texto;
    };
    tela.texto = QStringLiteral("A001");
    grava();
    EXPECT_EQ(noMeio, QStringLiteral("A001"));
    EXPECT_FALSE(carcacaDoCracha("A001").isNull());
    // Then it was read: in the field and looked up, not saved.
    EXPECT_EQ(tela.texto, QStringLiteral("A004"));
    EXPECT_TRUE(carcacaDoCracha("A004").isNull());
    EXPECT_TRUE(operadorUi.entries.empty());

    // A save while another runs is refused.
    bool recusada = false;
    controlador->etapa().executa(QStringLiteral("EditCrachaKeyPress"), [&] { recusada = !controlador->grava(); });
    EXPECT_TRUE(recusada);
    EXPECT_TRUE(carcacaDoCracha("A004").isNull());
}

// The reader on a pseudo-terminal, set up from the station's reader columns.
TEST_P(PesagemGraxariaTest, ABadgeReadFromTheSerialReaderRecordsTheAnimal)
{
    PseudoTerminal leitor;
    ASSERT_TRUE(leitor.valido());
    qputenv("ZEPRA_PORTS", QStringLiteral("COM8=%1").arg(leitor.caminho()).toUtf8());
    exec("UPDATE zepra_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM8', bits_segundos_leitor = 19200, "
         "bits_dados_leitor = 8, bits_parada_leitor = 2, paridade_leitor = 'Nenhum', controle_fluxo_leitor = 'Nenhum'");
    // The station's classification reader holds the same port, as the
    // station opens it from the same settings.
    PortaSerial &leitorEstacao = aberta.estacao->conexoes().ComPortLeitor;
    leitorEstacao.setPorta(QStringLiteral("COM8"));
    ASSERT_TRUE(leitorEstacao.abre());
    const bool aberto = controlador->FormShow();
    qunsetenv("ZEPRA_PORTS");
    ASSERT_TRUE(aberto);
    EXPECT_FALSE(leitorEstacao.isOpen());
    EXPECT_EQ(leitor.velocidade(), 19200);
    EXPECT_TRUE(leitor.doisBitsParada());

    // Noise and an over-long line first, then the badge in two pieces.
    leitor.escreve(QByteArray("\x00\x13garbage", 9) + QByteArray(700, 'x'));
    leitor.escreve("\r\nA0");
    leitor.escreve("02\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.texto == QLatin1String("A002"); }, 5000)) << tela.texto.toStdString();
    // However the port cut the noise, nothing but the look-up's message came of it.
    for (const QString &texto : operadorUi.texts())
        EXPECT_EQ(texto, PesagemGraxaria::mensagemCrachaInexistente());
    EXPECT_EQ(carcacas(), 1);
    grava();
    EXPECT_FALSE(carcacaDoCracha("A002").isNull());
    EXPECT_EQ(carcacas(), 2);
    controlador->FormClose();
    EXPECT_FALSE(controlador->leitor().aberto());
    // The station reads its classification messages again.
    EXPECT_TRUE(leitorEstacao.isOpen());
    leitorEstacao.fecha();
}

// Without reader settings for the station nor a reader port file the
// reader stays closed; the badge is typed.
TEST_P(PesagemGraxariaTest, WithoutReaderSettingsTheScreenWorksByHand)
{
    QTemporaryDir pasta;
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(pasta.path());
    qputenv("ZEPRA_PORTS", QStringLiteral("COM1=%1").arg(pasta.filePath(QStringLiteral("sem-porta"))).toUtf8());
    exec("DELETE FROM zepra_pcp.parametro_balanca_item");
    exec("DELETE FROM zepra_pcp.parametro_balanca");
    // The reader's design port ("COM1") is where the port map says.
    controlador = std::make_unique<PesagemGraxaria>(*aberta.estacao, tela);
    EXPECT_TRUE(controlador->parametroLeitor().isEmpty());
    EXPECT_FALSE(controlador->FormShow());
    qunsetenv("ZEPRA_PORTS");
    QDir::setCurrent(anterior);
    EXPECT_TRUE(operadorUi.entries.empty());
    controlador->alternaManual();
    tela.texto = QStringLiteral("A001");
    grava();
    EXPECT_FALSE(carcacaDoCracha("A001").isNull());
}

// A rendering entry here while another station weighs the same lot: every
// side number of the lot is stored once, none is skipped, and the journal
// accounts for every row.
TEST_P(PesagemGraxariaTest, RenderingEntriesAndAnotherStationsWeighingsNeverShareANumber)
{
    constexpr int pesagens = 150;
    constexpr int entradas = 20;
    // The other station's carcasses take the register's classified rows; the
    // rendering animals are badges G001.. of their own.
    for (int i = 0; i < pesagens; ++i)
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, classificado) "
             "VALUES (?, 500, ?, ?, 1)",
             {70000 + i, dataAbate().startOfDay(), 1000 + i});
    for (int i = 1; i <= entradas; ++i)
        registro(500, 2000 + i, QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData());

    constexpr int segundos = 90;
    QProcess outra;
    outra.setProgram(QStringLiteral(ZEPRA_ESTACAO_NUMERANDO));
    outra.setArguments({database->spec(), QStringLiteral("500"), QStringLiteral("ESTACAO02"), QString::number(pesagens),
                        QString::number(segundos)});
    outra.start();
    ASSERT_TRUE(outra.waitForStarted()) << outra.errorString().toStdString();
    for (int i = 1; i <= entradas; ++i) {
        tela.texto = QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
        grava();
    }
    if (!outra.waitForFinished((segundos + 10) * 1000))
        outra.kill();
    outra.waitForFinished();
    EXPECT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
    EXPECT_TRUE(operadorUi.entries.empty()) << operadorUi.texts().join('|').toStdString();

    QSqlQuery q(database->db());
    ASSERT_TRUE(q.exec("SELECT carcaca1, carcaca2 FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500"));
    const int total = 1 + pesagens + entradas; // carcass 1 of the fixture too
    std::vector<int> vezes(2 * total + 1, 0);
    while (q.next()) {
        for (int i : {0, 1}) {
            const int numero = q.value(i).toInt();
            ASSERT_GE(numero, 1);
            ASSERT_LT(numero, int(vezes.size()));
            ++vezes[numero];
        }
    }
    QStringList foraDoLugar;
    for (int numero = 1; numero < int(vezes.size()); ++numero)
        if (vezes[numero] != 1)
            foraDoLugar << QStringLiteral("%1 (%2x)").arg(numero).arg(vezes[numero]);
    EXPECT_TRUE(foraDoLugar.isEmpty()) << foraDoLugar.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.registro_abate WHERE cracha LIKE 'G%' AND id_carcaca_pesagem IS NOT NULL").toInt(),
              entradas);
    EXPECT_EQ(graxaria(), entradas);
    diarioConsistente();
}

ZEPRA_ON_ALL_DATABASES(PesagemGraxariaTest);
