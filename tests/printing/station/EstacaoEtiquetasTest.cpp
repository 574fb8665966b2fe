/*
 * Weighs carcasses of lot 500 through a complete station and compares the label bytes that reach
 * two printer ports with the expected ones. SetUp stores the layouts, the classified animal and
 * the printer flags; a test then adjusts the parameters, calls abre to build the station on them,
 * and calls pesa for side 1 and side 2. Labels are read back with etiquetas, register marks with
 * marcados and operator warnings with operadorUi. Parameters are set before abre, since the
 * station reads its configuration while opening. One test leaves the station out and calls the
 * label class directly to check when the register is marked.
 */
#include "EtiquetasTest.h"

#include "AvisosGravacao.h"
#include "ControlesEstacao.h"
#include "EstacaoPesagem.h"
#include "ImpressaoEtiquetasEstacao.h"
#include "ImpressaoRomaneioEstacao.h"
#include "ImpressoraTcp.h"
#include "LinhaBruta.h"
#include "ListaLotesFalsa.h"
#include "LocalHttpPeer.h"
#include "PacotesGrf.h"
#include "ModuleError.h"
#include "Query.h"
#include "TImprimeEtqClass.h"
#include "PseudoTerminal.h"
#include "TelaGravada.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace C = ControlesEstacao;

// The station's labels as its printers receive them, while lot 500 is
// weighed at ESTACAO01: the slaughter label (template layout 5) and the
// final-classification labels of the quarters (register layout 2) on two
// printers.
class EstacaoEtiquetasTest : public EtiquetasTest
{
protected:
    void SetUp() override
    {
        EtiquetasTest::SetUp();
        loteParaPesar();
        operador(0, 1);
        // Rows left by the base fixture are cleared first, because the UPDATE below has no WHERE
        // and writes the two ports to whatever rows the table then holds.
        exec("DELETE FROM zepra_pcp.parametro_balanca");
        estacaoSemBalanca();
        exec("UPDATE zepra_pcp.parametro_balanca SET porta_impressora_1 = 'LPT1', porta_impressora_2 = 'LPT2', "
             "resolucao_impressora_zebra = '1'");
        // The template shows carcass, side and weight. Side 2 takes PESO2 and any other value
        // takes PESO1, so a label for the whole carcass, printed with side 0, shows the weight of
        // side 1: "1/0 120.5".
        exec("INSERT INTO zepra_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta) "
             "VALUES (5, 'Abate', ?, 1, 1, '^XA<<CARCACA>>/<<BANDA>> <<PESO>>^XZ')",
             {QStringLiteral("SELECT C.CARCACA1 AS \"CARCACA\", CAST(:BANDA AS INTEGER) AS \"BANDA\",\n"
                             "       CASE WHEN :BANDA = 2 THEN C.PESO2 ELSE C.PESO1 END AS \"PESO\"\n"
                             "  FROM zepra_pec.carcaca_pesagem C WHERE C.ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM")});
        layoutQuartos();
        // The animal is classified, so the station lets it be weighed.
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, cracha, "
             "classificado, data_classificacao, sequencia_classificacao, id_especie) VALUES (1, 500, ?, 1, 'BR12345', 1, ?, 1, 1)",
             {dataAbate().startOfDay(), dataAbate().startOfDay()});
        // Printer 1 gets the hindquarter and forequarter flags, printer 2 the flag between them,
        // so the two ports receive different labels and a mix-up shows in the comparison.
        exec("UPDATE zepra_pec.parametros SET id_layout_etq_abate = 5, porta_impressao_etq_abate = 'LPT1', "
             "layout_etiqueta_classificacao = 2, imprimir_p1_traseiro = 1, imprimir_p1_ponta_agulha = 0, "
             "imprimir_p1_dianteiro = 1, imprimir_p2_traseiro = 0, imprimir_p2_ponta_agulha = 1, imprimir_p2_dianteiro = 0");
    }

    void TearDown() override
    {
        // The station works on the data module of the base fixture, so it is destroyed before the
        // base takes that down.
        estacao.reset();
        EtiquetasTest::TearDown();
    }

    // The station with its label printer; with its lot slips and reports
    // as well when asked (as the station's form installs it).
    void abre(int especie = 1, bool comRomaneio = false)
    {
        // A fresh screen drops control states and combo box texts of an earlier opening. Tests
        // that choose printers by hand therefore do it after abre.
        tela = TelaGravada();
        lista.carrega(1, dataAbate());
        lista.setLoteAtual(500);
        estacao = std::make_unique<EstacaoPesagem>(*dataModule, tela, lista);
        if (comRomaneio)
            impressao = std::make_unique<ImpressaoRomaneioEstacao>(estacao->contexto(), estacao->etapa());
        else
            impressao = std::make_unique<ImpressaoEtiquetasEstacao>(estacao->contexto());
        // The station gets a plain pointer while the fixture keeps ownership, so the printing
        // object has to stay alive for as long as the station prints.
        estacao->setImpressao(impressao.get());
        // Replaces the station's waiting with an empty function, so the tests do not spend time on
        // pauses.
        estacao->registro().setEspera([](int) {});
        tela.marca(C::PesagemAutomatica, true);
        estacao->FormCreate();
        estacao->FormShow();
        // The weighing is opened with species 1 and the wanted species is selected afterwards. A
        // failed ASSERT leaves just this method; the calling test goes on.
        ASSERT_TRUE(estacao->consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), 1));
        ASSERT_TRUE(estacao->comando(EstacaoPesagem::Comando::AbrirPesagem));
        ASSERT_TRUE(estacao->consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), especie));
    }

    // Follows the path of an operator: enter the field, receive the weight, leave the field. A
    // side is complete once its field has been left, which is why the tests look at labels and
    // stored weights after this call.
    void pesa(int lado, double peso)
    {
        const QString campo = lado == 1 ? C::Peso1 : C::Peso2;
        estacao->entraCampo(campo);
        estacao->pesoLido(lado, peso, 0);
        estacao->saiCampo(campo);
    }

    // The register rows marked printed.
    QList<int> marcados()
    {
        QList<int> ids;
        Query q(QStringLiteral("SELECT id_registro_abate FROM zepra_pec.registro_abate WHERE imprimiu = 1 "
                               "ORDER BY id_registro_abate"));
        q.exec();
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }

    // The station is built on this screen and this list, and tests read and change controls
    // through them while it runs. Both are declared ahead of estacao, so C++ destroys them after
    // it.
    TelaGravada tela;
    ListaLotesFalsa lista;
    std::unique_ptr<EstacaoPesagem> estacao;
    // Held by the label type, from which the slip and report type derives, so abre can install
    // either one.
    std::unique_ptr<ImpressaoEtiquetasEstacao> impressao;
};

TEST_P(EstacaoEtiquetasTest, TheSlaughterLabelIsPrintedPerSideOrPerCarcassAsTheCompanyChooses)
{
    // The expected lists are cumulative: aposLado2 repeats the labels of aposLado1. Under "C" a
    // label follows each side, under "P" one label with side 0 comes after the second side, and
    // species 3 prints as side 1 straight away even under "P".
    struct Caso {
        const char *nome;
        const char *quando;
        int especie;
        QList<QByteArray> aposLado1;
        QList<QByteArray> aposLado2;
    } casos[] = {
        {"per side", "C", 1, {"^XA1/1 120.5^XZ\r\n"}, {"^XA1/1 120.5^XZ\r\n", "^XA1/2 118^XZ\r\n"}},
        {"per carcass", "P", 1, {}, {"^XA1/0 120.5^XZ\r\n"}},
        {"weighed once, as side 1", "P", 3, {"^XA1/1 45.5^XZ\r\n"}, {"^XA1/1 45.5^XZ\r\n"}},
    };
    // Weighed without a slaughter register: nothing classifies the carcass
    // but the station.
    exec("DELETE FROM zepra_pec.registro_abate");
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 1, utiliza_etiquetas_simultaneas = 0, "
             "quando_imp_etq_carcaca_abate = ?",
             {QString::fromLatin1(caso.quando)});
        // With the table empty the numbering starts again, and each case can expect carcass 1 on
        // its labels.
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        limpaEtiquetas();
        abre(caso.especie);
        pesa(1, caso.especie == 3 ? 45.5 : 120.5);
        EXPECT_EQ(etiquetas(), caso.aposLado1) << operadorUi.texts().join('|').toStdString();
        // Species 3 has no second weight. Passing through the second field without a reading must
        // not add a label, so aposLado2 equals aposLado1 for it.
        if (caso.especie == 3) {
            estacao->entraCampo(C::Peso2);
            estacao->saiCampo(C::Peso2);
        } else {
            pesa(2, 118);
        }
        EXPECT_EQ(etiquetas(), caso.aposLado2) << operadorUi.texts().join('|').toStdString();
        // The slaughter label has a single port, LPT1, so the second printer stays silent in each
        // case.
        EXPECT_TRUE(etiquetas(2).isEmpty());
        estacao.reset();
    }
}

TEST_P(EstacaoEtiquetasTest, SimultaneousFinalClassificationLabelsGoToBothPrintersAndMarkTheRegisterOnce)
{
    exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 0, local_imp_etq_rastreabilidade = 1, "
         "modo_classificacao_final = 0, utiliza_etiquetas_simultaneas = 1");
    // Animals of the same day whose badges begin otherwise (lot 501 of the
    // same company) are not this label's.
    const QString vizinho = QStringLiteral(
        "INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, cracha) "
        "VALUES (?, 501, ?, ?, ?)");
    // BR13345 and XR12345 share the ending 2345 or 345 with the weighed BR12345 but differ near
    // the start. If the station chose by day and ending alone, their rows would show up in
    // marcados.
    exec(vizinho, {2, dataAbate().startOfDay(), 1, QStringLiteral("BR13345")});
    exec(vizinho, {3, dataAbate().startOfDay(), 2, QStringLiteral("XR12345")});
    abre();
    EXPECT_TRUE(tela.visivel(C::PainelImpressaoSimultanea));
    pesa(1, 120.5);
    // These labels wait for the whole carcass: nothing is printed after side 1, and both printers
    // receive theirs after side 2.
    EXPECT_TRUE(etiquetas().isEmpty());
    pesa(2, 118);
    // The two quarters of printer 1 arrive as one job, hence a list with a single element holding
    // both labels.
    EXPECT_EQ(etiquetas(1), QList<QByteArray>{"^FDTRASEIRO|BR12345^FS^FDDIANTEIRO|BR12345^FS\r\n"})
        << operadorUi.texts().join('|').toStdString();
    EXPECT_EQ(etiquetas(2), QList<QByteArray>{"^FDPONTA DE AGULHA|BR12345^FS\r\n"});
    EXPECT_EQ(marcados(), QList<int>{1});

    // Both combo boxes on one port: that port takes both lists.
    limpaEtiquetas();
    // Writing the combo box text alone is not enough; the change handler called next makes the
    // station take up the new port. The labels of the last carcass are then printed again, and
    // LPT1 receives two jobs, one per list.
    tela.escreve(C::Impressora2, QStringLiteral("LPT1"));
    estacao->impressoraSimultaneaAlterada();
    impressao->imprimirEtiquetaClassificacaoFinal(estacao->estado().ultima_cabeca);
    EXPECT_EQ(etiquetas(1).size(), 2);
    EXPECT_TRUE(etiquetas(2).isEmpty());
}

// A label printer that fails once a side is stored: the side stays stored,
// one warning names the printer's error and the carcass, the rest of the
// side runs (its slip line, its scale log, its traceability message) and
// the weighing goes on with the next side.
TEST_P(EstacaoEtiquetasTest, ALabelPrinterThatFailsAfterTheSideIsStoredLeavesTheSideStoredAndTheWeighingOpen)
{
    ImpressoraTcp recusa(ImpressoraTcp::Modo::Recusa);
    struct Caso {
        const char *nome;
        QString porta;
        QString erro;
    } casos[] = {
        {"refusing printer", recusa.porta(), QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(recusa.porta())},
        {"unmapped port", QStringLiteral("LPT9"), QStringLiteral("Problemas ao abrir conexão com a porta LPT9 da impressora !")},
    };
    // The rest of a side: its line of the lot report ("LAYOUT_C") on the
    // report printer, a file; its scale text from a serial scale, a
    // pseudo-terminal framing STX ... CR; its weight to the traceability
    // service, a local HTTP server.
    QTemporaryDir pastaRomaneio;
    PseudoTerminal balanca;
    ASSERT_TRUE(pastaRomaneio.isValid() && balanca.valido());
    const QString romaneio = pastaRomaneio.filePath(QStringLiteral("lpt3.txt"));
    // The new ports are appended to the existing value, so the label ports mapped by the fixture
    // stay reachable beside the report file and the scale.
    qputenv("ZEPRA_PORTS", qgetenv("ZEPRA_PORTS") + QStringLiteral(";LPT3=%1;COM7=%2").arg(romaneio, balanca.caminho()).toUtf8());
    exec("UPDATE zepra_rh.funcionario SET imprimir_pesagem_carcaca = 1");
    exec("INSERT INTO zepra.config_zepra (id_config_zepra, layout_pesagem_carcaca) VALUES (1, 'LAYOUT_C')");
    exec("UPDATE zepra_pec.parametros SET porta_impressao_romaneio_abate = 'LPT3', imprime_romaneio_final = 0");
    exec("UPDATE zepra_pcp.parametro_balanca SET inicio_string = 2, fim_string = 13");
    lista.bruto = linhaBruta({{"PORTA", "COM7"}, {"BITS_SEGUNDOS", 9600}, {"BITS_DADOS", 8}, {"BITS_PARADA", 1},
                              {"PARIDADE", "Nenhum"}, {"CONTROLE_FLUXO", "Nenhum"}});
    // The service answers the login with a token and any other path with success, so the weight
    // messages go through and can be read back from its request list.
    LocalHttpPeer servico([](const LocalHttpPeer::Pedido &p) {
        if (p.caminho == "/Ecotrace/Autenticacao")
            return LocalHttpPeer::Resposta{200, R"({"token":"tok-7"})"};
        return LocalHttpPeer::Resposta{200, R"({"success":true})"};
    });
    servicoRastreabilidade(servico.url());
    // The animals of both carcasses, classified.
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, cracha, "
         "classificado, data_classificacao, sequencia_classificacao, id_especie) VALUES (2, 500, ?, 2, 'BR22345', 1, ?, 2, 1)",
         {dataAbate().startOfDay(), dataAbate().startOfDay()});

    const auto recebido = [&] {
        QFile arquivo(romaneio);
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    };
    // A side: the scale sends its load, hands the weight over and the focus
    // moves on; the slip bytes the side printed.
    const auto pesaComBalanca = [&](int lado, double peso) {
        const QString campo = lado == 1 ? C::Peso1 : C::Peso2;
        estacao->entraCampo(campo);
        // More frames than the station discards after a save.
        for (int i = 0; i < 8; ++i)
            balanca.escreve("\x02" + QByteArray::number(peso, 'f', 1) + " kg\r");
        // The weight is handed over only after scale text has arrived; otherwise the side could be
        // saved with an empty log.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !estacao->aquisicao().log().stringbalancaLog().isEmpty(); }, 5000));
        // The report file grows through the whole test, so its size before the weighing marks
        // where the bytes of this side begin.
        const qsizetype antes = recebido().size();
        estacao->pesoLido(lado, peso, 0);
        estacao->saiCampo(campo);
        return recebido().mid(antes);
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 1, utiliza_etiquetas_simultaneas = 0, "
             "quando_imp_etq_carcaca_abate = 'C', porta_impressao_etq_abate = ?",
             {caso.porta});
        // Log rows refer to carcass rows by id, so they are deleted first.
        exec("DELETE FROM zepra_pec.carcaca_pesagem_log_balanca");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        // The server keeps the requests of earlier cases; the weight check below starts from this
        // position.
        const qsizetype pedidosAntes = servico.pedidos().size();
        abre(1, true);
        // Both conditions are asserted up front: without an open scale port or an active service,
        // the later checks on logs and messages would fail for a reason unrelated to the printer.
        ASSERT_TRUE(estacao->conexoes().ComPort.isOpen());
        ASSERT_TRUE(estacao->rastreabilidade()->IntegracaoRastreabilidadeAtiva());
        // A carcass has two consecutive numbers and the warning names both: 1 and 2 for the first
        // carcass, 3 and 4 for the next.
        const auto aviso = [&](int carcaca1) {
            return AvisosGravacao::mensagem(carcaca1, carcaca1 + 1, {AvisosGravacao::etapaEtiqueta() + QStringLiteral(": ") + caso.erro});
        };
        operadorUi.entries.clear();
        EXPECT_TRUE(pesaComBalanca(1, 120.5).startsWith("0001   120.5"));
        EXPECT_EQ(operadorUi.texts(), QStringList{aviso(1)});
        EXPECT_EQ(scalar("SELECT peso1 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 1").toDouble(), 120.5);
        // The open command stays disabled while a weighing is running, so this shows that the
        // failed label did not close it.
        EXPECT_FALSE(tela.habilitado(C::AbrirPesagem));

        operadorUi.entries.clear();
        // The second line adds the total of the carcass: 120.5 + 118 = 238.5.
        EXPECT_TRUE(pesaComBalanca(2, 118).startsWith("0002   118.0 =  238.5  BOI"));
        // Side 2 tries the printer again and gives its own warning, which names the same carcass.
        EXPECT_EQ(operadorUi.texts(), QStringList{aviso(1)});
        EXPECT_EQ(scalar("SELECT peso2 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 1").toDouble(), 118);
        EXPECT_FALSE(tela.habilitado(C::AbrirPesagem));

        // The next carcass is weighed as usual.
        operadorUi.entries.clear();
        EXPECT_TRUE(pesaComBalanca(1, 121).startsWith("0003   121.0"));
        EXPECT_EQ(operadorUi.texts(), QStringList{aviso(3)});
        EXPECT_EQ(scalar("SELECT peso1 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 3").toDouble(), 121);
        // Three sides were stored in two rows: both sides of a carcass share one row, and the
        // third side opened a new one.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem").toInt(), 2);

        // Each side's scale text, stored with its carcass and side.
        QStringList logs;
        QSqlQuery q(database->db());
        q.exec("SELECT C.carcaca1, L.banda, L.string_balanca FROM zepra_pec.carcaca_pesagem_log_balanca L "
               "INNER JOIN zepra_pec.carcaca_pesagem C ON C.id_carcaca_pesagem = L.id_carcaca_pesagem "
               "ORDER BY L.id_carcaca_pesagem_log_balanca");
        while (q.next()) {
            const QString texto = q.value(2).toString();
            // Keeps what stands between the last STX before the first " kg" and that " kg", so a
            // partial frame at the front does no harm. Text without " kg" gives an empty value and
            // fails the comparison. A frame left over from side 1 would show here as 120.5 where
            // 118.0 is expected.
            const qsizetype fim = texto.indexOf(QLatin1String(" kg"));
            logs << QStringLiteral("%1/%2 %3").arg(q.value(0).toString(), q.value(1).toString(),
                                                    fim < 0 ? QString() : texto.left(fim).section(QChar(2), -1));
        }
        EXPECT_EQ(logs, (QStringList{"1/1 120.5", "1/2 118.0", "3/1 121.0"}));
        // Each side's weight, reported to the traceability service.
        QList<QByteArray> pesos;
        for (qsizetype i = pedidosAntes; i < servico.pedidos().size(); ++i)
            if (servico.pedidos()[i].caminho == "/Ecotrace/AtualizaPeso")
                pesos << servico.pedidos()[i].corpo;
        // Asserted, not just expected, because the next lines index three elements.
        ASSERT_EQ(pesos.size(), 3);
        EXPECT_TRUE(pesos[0].contains("120.5")) << pesos[0].toStdString();
        EXPECT_TRUE(pesos[1].contains("118")) << pesos[1].toStdString();
        EXPECT_TRUE(pesos[2].contains("121")) << pesos[2].toStdString();
        // The station lets go of the printing object before that is destroyed, and the object goes
        // before the station whose context it was built on.
        estacao->setImpressao(nullptr);
        impressao.reset();
        estacao.reset();
    }
}

// The final-classification labels of a stored carcass: printer 1 failing
// leaves printer 2 its labels; both failing, one warning names both.
TEST_P(EstacaoEtiquetasTest, OneFailingFinalClassificationPrinterDoesNotStopTheOther)
{
    ImpressoraTcp recusa(ImpressoraTcp::Modo::Recusa);
    exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 0, local_imp_etq_rastreabilidade = 1, "
         "modo_classificacao_final = 0, utiliza_etiquetas_simultaneas = 1");
    const QString erro1 = QStringLiteral("Impressora#1: Problemas ao abrir conexão com a porta %1 da impressora !").arg(recusa.porta());
    // Each failure carries the number of its printer, and falhas lists them in printer order; the
    // warning joins them with a carriage return under one stage name. etiquetas2 counts the jobs
    // that reach LPT2.
    struct Caso {
        const char *nome;
        QString porta2;
        QStringList falhas;
        int etiquetas2;
    } casos[] = {
        {"printer 1 fails", QStringLiteral("LPT2"), {erro1}, 1},
        {"both fail", QStringLiteral("LPT9"), {erro1, QStringLiteral("Impressora#2: Problemas ao abrir conexão com a porta LPT9 da impressora !")}, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Frees the animal from the carcass of the previous case and takes its mark away, so the
        // same badge can be weighed and printed again.
        exec("UPDATE zepra_pec.registro_abate SET id_carcaca_pesagem = NULL, imprimiu = 0");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        limpaEtiquetas();
        abre();
        tela.escreve(C::Impressora1, recusa.porta());
        tela.escreve(C::Impressora2, caso.porta2);
        // abre started with the ports from the database; this makes the station use the two
        // written above, and it has to happen before the side that prints.
        estacao->impressoraSimultaneaAlterada();
        pesa(1, 120.5);
        // Cleared between the sides, so the comparison covers the messages of side 2, where the
        // final labels are printed.
        operadorUi.entries.clear();
        pesa(2, 118);
        EXPECT_EQ(operadorUi.texts(),
                  QStringList{AvisosGravacao::mensagem(1, 2, {AvisosGravacao::etapaClassificacaoFinal() + QStringLiteral(": ")
                                                              + caso.falhas.join(QLatin1Char('\r'))})});
        EXPECT_EQ(etiquetas(2).size(), caso.etiquetas2);
        EXPECT_EQ(scalar("SELECT peso2 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 1").toDouble(), 118);
        EXPECT_FALSE(tela.habilitado(C::AbrirPesagem));
        estacao.reset();
    }
}

TEST_P(EstacaoEtiquetasTest, OnlyALabelOfPrinter1ThatReachedItsPrinterMarksTheRegister)
{
    using Modo = ImpressoraTcp::Modo;
    // The mark follows printer 1: its refusal leaves the row unmarked, while a refusal of printer
    // 2 still throws but keeps the mark already made. In the last case printer 1 would refuse, yet
    // no exception comes, because without a matching quarter nothing is sent to it; the operator
    // gets a warning and the row is marked.
    struct Caso {
        const char *nome;
        Modo impressora1;
        Modo impressora2;
        const char *pecas1;
        bool falha;
        bool marcado;
        QStringList avisos;
    } casos[] = {
        {"both print", Modo::Recebe, Modo::Recebe, "1,3", false, true, {}},
        {"printer 1 refuses", Modo::Recusa, Modo::Recebe, "1,3", true, false, {}},
        {"printer 2 refuses after printer 1 printed", Modo::Recebe, Modo::Recusa, "1,3", true, true, {}},
        {"no quarter of printer 1 in the layout: the warning marks",
         Modo::Recusa,
         Modo::Recebe,
         "4",
         false,
         true,
         {QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (2) ! Parametros: CRACHA = BR12345\r"
                         "Total parametros: 1")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("UPDATE zepra_pec.registro_abate SET imprimiu = 0");
        operadorUi.entries.clear();
        ImpressoraTcp impressora1(caso.impressora1);
        ImpressoraTcp impressora2(caso.impressora2);
        // The label class is used without a station, so the exception reaches the test instead of
        // being turned into an operator warning.
        TImprimeEtqClass etiquetas;
        etiquetas.IDLayout = 2;
        etiquetas.DataAbate = dataAbate().startOfDay();
        etiquetas.Config[0].Porta = impressora1.porta();
        etiquetas.Config[0].Pecas = QString::fromLatin1(caso.pecas1);
        etiquetas.Config[1].Porta = impressora2.porta();
        etiquetas.Config[1].Pecas = QStringLiteral("2");
        if (caso.falha)
            EXPECT_THROW(etiquetas.imprimirEtiquetas(QStringLiteral("BR12345"), false, 0, QString(), 0), ModuleError);
        else
            EXPECT_NO_THROW(etiquetas.imprimirEtiquetas(QStringLiteral("BR12345"), false, 0, QString(), 0));
        EXPECT_EQ(marcados(), caso.marcado ? QList<int>{1} : QList<int>{});
        EXPECT_EQ(operadorUi.texts(), caso.avisos);
    }
}

TEST_P(EstacaoEtiquetasTest, ACarcassWithoutBadgeOrWithoutQuartersForPrinter2)
{
    exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 0, local_imp_etq_rastreabilidade = 1, "
         "modo_classificacao_final = 0, utiliza_etiquetas_simultaneas = 1, imprimir_p2_ponta_agulha = 0");
    abre();
    pesa(1, 120.5);
    pesa(2, 118);
    // No quarter flag for printer 2: only printer 1 prints.
    EXPECT_EQ(etiquetas(1), QList<QByteArray>{"^FDTRASEIRO|BR12345^FS^FDDIANTEIRO|BR12345^FS\r\n"})
        << operadorUi.texts().join('|').toStdString();
    EXPECT_TRUE(etiquetas(2).isEmpty());

    // The register row lost its badge: no label and no message.
    limpaEtiquetas();
    operadorUi.entries.clear();
    // The weighing above marked the row, so the mark is removed as well; otherwise the final check
    // could not tell an old mark from a new one. NULL and the empty string are tried in turn, and
    // both must count as having no badge.
    exec("UPDATE zepra_pec.registro_abate SET cracha = NULL, imprimiu = 0");
    impressao->imprimirEtiquetaClassificacaoFinal(estacao->estado().ultima_cabeca);
    exec("UPDATE zepra_pec.registro_abate SET cracha = ''");
    impressao->imprimirEtiquetaClassificacaoFinal(estacao->estado().ultima_cabeca);
    EXPECT_TRUE(etiquetas(1).isEmpty());
    EXPECT_TRUE(etiquetas(2).isEmpty());
    EXPECT_TRUE(operadorUi.entries.empty()) << operadorUi.texts().join('|').toStdString();
    EXPECT_EQ(marcados(), QList<int>{});
}

TEST_P(EstacaoEtiquetasTest, ConfigurationProblemsWarnAndLeaveThePrintersAsTheyWere)
{
    // Layout 9 takes the place of layout 2, which the other tests use for the final
    // classification.
    exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 0, local_imp_etq_rastreabilidade = 1, "
         "modo_classificacao_final = 0, utiliza_etiquetas_simultaneas = 1, layout_etiqueta_classificacao = 9");
    lista.estacao = QStringLiteral("ESTACAO01");
    abre();
    // Opening the station already reports the layout, and does so once, before a weight has been
    // read.
    EXPECT_EQ(operadorUi.texts().filter(QStringLiteral("Layout (9)")).size(), 1);
    EXPECT_EQ(operadorUi.texts().filter(QStringLiteral("Layout (9)")).first(),
              QStringLiteral("O Layout (9) parametrizado na aba \"Classificação Final\" no programa \"Parâmetros Compra de "
                             "Gado\", está \"Inativo\" "));
    // Both sides are weighed in full, since these labels would come after side 2; the empty ports
    // therefore show that the missing layout held them back.
    pesa(1, 120.5);
    pesa(2, 118);
    // No earlier configuration filled the lists: nothing is printed.
    EXPECT_TRUE(etiquetas(1).isEmpty());
    EXPECT_TRUE(etiquetas(2).isEmpty());
}

TEST_P(EstacaoEtiquetasTest, LoadingGraphicsListsTheStationsTwoLayoutsAndOpensThePackageDialog)
{
    abre();
    QList<double> layouts;
    // The installed function runs in place of the package dialog. It reads the layout numbers
    // stored under key 99 at that moment, which shows that they are written before the dialog
    // opens.
    PacotesGrf::instalaDialogo([&] {
        Query q(QStringLiteral("SELECT numero FROM zepra.clausula_in WHERE chave = 99 ORDER BY numero"));
        q.exec();
        while (q.next())
            layouts << q.value(QStringLiteral("numero")).toDouble();
    });
    EXPECT_TRUE(estacao->comando(EstacaoPesagem::Comando::CarregarGRF));
    // The function refers to the local list layouts, so it is removed before the test ends and
    // that list is gone.
    PacotesGrf::instalaDialogo(nullptr);
    // The final classification layout (2) and the slaughter label layout (5), in the order of the
    // query.
    EXPECT_EQ(layouts, (QList<double>{2, 5}));
}

// TEST_P only defines the tests; they run once this line instantiates them with the databases as
// parameter.
ZEPRA_ON_ALL_DATABASES(EstacaoEtiquetasTest);
