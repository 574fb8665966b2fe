/*
 * Checks which label jobs reach two printers, and which warnings the operator sees, as a station
 * weighs the two sides of carcasses. SetUp writes layouts and parameters to the database; a test
 * may change parameters, then calls abre() to build the station on a recorded screen and pesa() to
 * feed it one side at a time. The printing object takes its context from the station and is handed
 * back to it by raw pointer, so the looping tests reset the station before the next abre()
 * replaces both. Expectations compare printer output, operator messages and stored rows.
 */
#include "EtiquetasTest.h"

#include "AvisosGravacao.h"
#include "ControlesEstacao.h"
#include "EstacaoPesagem.h"
#include "ImpressoraTcp.h"
#include "ImpressaoEtiquetasEstacao.h"
#include "ListaLotesFalsa.h"
#include "PacotesGrf.h"
#include "Query.h"
#include "TelaGravada.h"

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
        exec("DELETE FROM zepra_pcp.parametro_balanca");
        estacaoSemBalanca();
        // The update has no WHERE clause, so it applies to whatever rows are there after the
        // DELETE and estacaoSemBalanca().
        exec("UPDATE zepra_pcp.parametro_balanca SET porta_impressora_1 = 'LPT1', porta_impressora_2 = 'LPT2', "
             "resolucao_impressora_zebra = '1'");
        // In this template layout the query's columns replace the <<...>> marks. The CASE gives
        // PESO1 for any BANDA other than 2, so a whole-carcass label, printed with BANDA 0, shows
        // the weight of side 1: "^XA1/0 120.5^XZ".
        exec("INSERT INTO zepra_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta) "
             "VALUES (5, 'Abate', ?, 1, 1, '^XA<<CARCACA>>/<<BANDA>> <<PESO>>^XZ')",
             {QStringLiteral("SELECT C.CARCACA1 AS \"CARCACA\", CAST(:BANDA AS INTEGER) AS \"BANDA\",\n"
                             "       CASE WHEN :BANDA = 2 THEN C.PESO2 ELSE C.PESO1 END AS \"PESO\"\n"
                             "  FROM zepra_pec.carcaca_pesagem C WHERE C.ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM")});
        // The query yields three rows per badge, one for each quarter, and the fields inserted
        // below are written out once per row.
        exec("INSERT INTO zepra_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout) VALUES (2, 'Quartos', ?, 1, 0)",
             {QStringLiteral("SELECT P.ORIGEM AS \"ORIGEM\", P.QUARTO AS \"QUARTO\", R.CRACHA AS \"CRACHA\"\n"
                             "  FROM zepra_pec.registro_abate R\n"
                             "  JOIN (SELECT 1 AS ORIGEM, 'TRASEIRO' AS QUARTO UNION ALL SELECT 2, 'PONTA DE AGULHA'\n"
                             "        UNION ALL SELECT 3, 'DIANTEIRO') P ON 1 = 1\n"
                             " WHERE R.CRACHA = :CRACHA\n"
                             " ORDER BY P.ORIGEM")});
        exec("INSERT INTO zepra_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES (1, 2, 1, 0)");
        // Fields follow each other by ordem: type C gives its own text, type V the value of the
        // named column. The TRASEIRO row of badge BR12345 becomes "^FDTRASEIRO|BR12345^FS".
        const QString campo = QStringLiteral(
            "INSERT INTO zepra_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo, "
            "elimina_espaco_vazio) VALUES (?, 1, ?, ?, ?, 0)");
        exec(campo, {1, 1, QStringLiteral("C"), QStringLiteral("^FD")});
        exec(campo, {2, 2, QStringLiteral("V"), QStringLiteral("QUARTO")});
        exec(campo, {3, 3, QStringLiteral("C"), QStringLiteral("|")});
        exec(campo, {4, 4, QStringLiteral("V"), QStringLiteral("CRACHA")});
        exec(campo, {5, 5, QStringLiteral("C"), QStringLiteral("^FS")});
        // The animal is classified, so the station lets it be weighed.
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, cracha, "
             "classificado, data_classificacao, sequencia_classificacao, id_especie) VALUES (1, 500, ?, 1, 'BR12345', 1, ?, 1, 1)",
             {dataAbate().startOfDay(), dataAbate().startOfDay()});
        // These flags split the quarters: printer 1 gets the TRASEIRO and DIANTEIRO rows, printer
        // 2 only PONTA DE AGULHA.
        exec("UPDATE zepra_pec.parametros SET id_layout_etq_abate = 5, porta_impressao_etq_abate = 'LPT1', "
             "layout_etiqueta_classificacao = 2, imprimir_p1_traseiro = 1, imprimir_p1_ponta_agulha = 0, "
             "imprimir_p1_dianteiro = 1, imprimir_p2_traseiro = 0, imprimir_p2_ponta_agulha = 1, imprimir_p2_dianteiro = 0");
    }

    void TearDown() override
    {
        // The station was built on *dataModule, so it has to go before the base class does its own
        // teardown.
        estacao.reset();
        EtiquetasTest::TearDown();
    }

    // Starts from a blank screen on each call, so a looping test carries no screen state over from
    // the pass before. Weighing is opened with species 1 and only then moved to the requested
    // species. A failed ASSERT_TRUE returns from this helper only, not from the calling test.
    void abre(int especie = 1)
    {
        tela = TelaGravada();
        lista.carrega(1, dataAbate());
        lista.setLoteAtual(500);
        estacao = std::make_unique<EstacaoPesagem>(*dataModule, tela, lista);
        impressao = std::make_unique<ImpressaoEtiquetasEstacao>(estacao->contexto());
        estacao->setImpressao(impressao.get());
        // Gives the register a wait function that returns at once.
        estacao->registro().setEspera([](int) {});
        tela.marca(C::PesagemAutomatica, true);
        estacao->FormCreate();
        estacao->FormShow();
        ASSERT_TRUE(estacao->consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), 1));
        ASSERT_TRUE(estacao->comando(EstacaoPesagem::Comando::AbrirPesagem));
        ASSERT_TRUE(estacao->consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), especie));
    }

    // Plays one side in the order the operator causes it: the field is entered, the weight is
    // read, the field is left. A lado other than 1 uses the Peso2 field but is passed on
    // unchanged, so callers give 1 or 2.
    void pesa(int lado, double peso)
    {
        const QString campo = lado == 1 ? C::Peso1 : C::Peso2;
        estacao->entraCampo(campo);
        estacao->pesoLido(lado, peso, 0);
        estacao->saiCampo(campo);
    }

    TelaGravada tela;
    ListaLotesFalsa lista;
    std::unique_ptr<EstacaoPesagem> estacao;
    std::unique_ptr<ImpressaoEtiquetasEstacao> impressao;
};

TEST_P(EstacaoEtiquetasTest, TheSlaughterLabelIsPrintedPerSideOrPerCarcassAsTheCompanyChooses)
{
    // The lists are cumulative: aposLado2 also holds the label from side 1. With "P" the label
    // waits for side 2 and carries BANDA 0, except for species 3, where it is printed right after
    // side 1 with BANDA 1.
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
        // With the old rows gone, each case can expect its carcass to be number 1 again.
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        limpaEtiquetas();
        abre(caso.especie);
        pesa(1, caso.especie == 3 ? 45.5 : 120.5);
        EXPECT_EQ(etiquetas(), caso.aposLado1) << operadorUi.texts().join('|').toStdString();
        // Passing through the side 2 field without a weight must not print a second label.
        if (caso.especie == 3) {
            estacao->entraCampo(C::Peso2);
            estacao->saiCampo(C::Peso2);
        } else {
            pesa(2, 118);
        }
        EXPECT_EQ(etiquetas(), caso.aposLado2) << operadorUi.texts().join('|').toStdString();
        EXPECT_TRUE(etiquetas(2).isEmpty());
        estacao.reset();
    }
}

// Side 1 alone prints nothing; the labels wait for the complete carcass. Each printer receives its
// quarters joined in one job, so printer 1 gets a single entry holding two ^FD fields.
TEST_P(EstacaoEtiquetasTest, SimultaneousFinalClassificationLabelsGoToBothPrintersAndMarkTheRegisterOnce)
{
    exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 0, local_imp_etq_rastreabilidade = 1, "
         "modo_classificacao_final = 0, utiliza_etiquetas_simultaneas = 1");
    abre();
    EXPECT_TRUE(tela.visivel(C::PainelImpressaoSimultanea));
    pesa(1, 120.5);
    EXPECT_TRUE(etiquetas().isEmpty());
    pesa(2, 118);
    EXPECT_EQ(etiquetas(1), QList<QByteArray>{"^FDTRASEIRO|BR12345^FS^FDDIANTEIRO|BR12345^FS\r\n"})
        << operadorUi.texts().join('|').toStdString();
    EXPECT_EQ(etiquetas(2), QList<QByteArray>{"^FDPONTA DE AGULHA|BR12345^FS\r\n"});
    EXPECT_EQ(scalar("SELECT imprimiu FROM zepra_pec.registro_abate WHERE id_registro_abate = 1").toInt(), 1);

    // Both combo boxes on one port: that port takes both lists.
    limpaEtiquetas();
    // The test calls the change handler itself after writing the combo box. LPT1 then receives two
    // jobs, one per list, not one merged job.
    tela.escreve(C::Impressora2, QStringLiteral("LPT1"));
    estacao->impressoraSimultaneaAlterada();
    impressao->imprimirEtiquetaClassificacaoFinal(estacao->estado().ultima_cabeca);
    EXPECT_EQ(etiquetas(1).size(), 2);
    EXPECT_TRUE(etiquetas(2).isEmpty());
}

// A label printer that fails once a side is stored: the side stays stored,
// one warning names the printer's error and the carcass, and the weighing
// goes on with the next side.
TEST_P(EstacaoEtiquetasTest, ALabelPrinterThatFailsAfterTheSideIsStoredLeavesTheSideStoredAndTheWeighingOpen)
{
    // Declared outside the loop so that it outlives each station that tries its port.
    ImpressoraTcp recusa(ImpressoraTcp::Modo::Recusa);
    struct Caso {
        const char *nome;
        QString porta;
        QString erro;
    } casos[] = {
        {"refusing printer", recusa.porta(), QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(recusa.porta())},
        {"unmapped port", QStringLiteral("LPT9"), QStringLiteral("Problemas ao abrir conexão com a porta LPT9 da impressora !")},
    };
    exec("DELETE FROM zepra_pec.registro_abate");
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 1, utiliza_etiquetas_simultaneas = 0, "
             "quando_imp_etq_carcaca_abate = 'C', porta_impressao_etq_abate = ?",
             {caso.porta});
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        abre();
        // The two sides of an animal take consecutive numbers and the warning names the pair: 1
        // and 2 for the first animal, 3 and 4 for the next. The failure on side 2 is therefore
        // expected as aviso(1) too.
        const auto aviso = [&](int carcaca1) {
            return AvisosGravacao::mensagem(carcaca1, carcaca1 + 1, {AvisosGravacao::etapaEtiqueta() + QStringLiteral(": ") + caso.erro});
        };
        // Emptied before each weighing, so that the comparison sees only the messages of that
        // side.
        operadorUi.entries.clear();
        pesa(1, 120.5);
        EXPECT_EQ(operadorUi.texts(), QStringList{aviso(1)});
        EXPECT_EQ(scalar("SELECT peso1 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 1").toDouble(), 120.5);
        // The open command being disabled shows that the weighing is still open.
        EXPECT_FALSE(tela.habilitado(C::AbrirPesagem));

        operadorUi.entries.clear();
        pesa(2, 118);
        EXPECT_EQ(operadorUi.texts(), QStringList{aviso(1)});
        EXPECT_EQ(scalar("SELECT peso2 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 1").toDouble(), 118);
        EXPECT_FALSE(tela.habilitado(C::AbrirPesagem));

        // The next carcass is weighed as usual.
        operadorUi.entries.clear();
        pesa(1, 121);
        EXPECT_EQ(operadorUi.texts(), QStringList{aviso(3)});
        EXPECT_EQ(scalar("SELECT peso1 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 3").toDouble(), 121);
        // One row holds both sides of an animal, so three weighings leave two rows.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem").toInt(), 2);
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
        // The register is unlinked before the carcass rows are deleted, so it never points at a
        // missing one, and clearing imprimiu lets the same animal be weighed and printed again in
        // the second case.
        exec("UPDATE zepra_pec.registro_abate SET id_carcaca_pesagem = NULL, imprimiu = 0");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        limpaEtiquetas();
        abre();
        // The ports are written after abre(), because abre() starts with a new screen and would
        // drop them.
        tela.escreve(C::Impressora1, recusa.porta());
        tela.escreve(C::Impressora2, caso.porta2);
        estacao->impressoraSimultaneaAlterada();
        pesa(1, 120.5);
        // The labels are due once side 2 is stored, so messages from before that point are left
        // out.
        operadorUi.entries.clear();
        pesa(2, 118);
        // Both failures share one warning: they are joined by a carriage return behind a single
        // stage name.
        EXPECT_EQ(operadorUi.texts(),
                  QStringList{AvisosGravacao::mensagem(1, 2, {AvisosGravacao::etapaClassificacaoFinal() + QStringLiteral(": ")
                                                              + caso.falhas.join(QLatin1Char('\r'))})});
        EXPECT_EQ(etiquetas(2).size(), caso.etiquetas2);
        EXPECT_EQ(scalar("SELECT peso2 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 1").toDouble(), 118);
        EXPECT_FALSE(tela.habilitado(C::AbrirPesagem));
        estacao.reset();
    }
}

// Layout 9 is not among those inserted by this fixture's SetUp. The warning comes while the
// station opens, before any weighing, and exactly one message may name the layout; the filter lets
// other messages pass.
TEST_P(EstacaoEtiquetasTest, ConfigurationProblemsWarnAndLeaveThePrintersAsTheyWere)
{
    exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 0, local_imp_etq_rastreabilidade = 1, "
         "modo_classificacao_final = 0, utiliza_etiquetas_simultaneas = 1, layout_etiqueta_classificacao = 9");
    lista.estacao = QStringLiteral("ESTACAO01");
    abre();
    EXPECT_EQ(operadorUi.texts().filter(QStringLiteral("Layout (9)")).size(), 1);
    EXPECT_EQ(operadorUi.texts().filter(QStringLiteral("Layout (9)")).first(),
              QStringLiteral("O Layout (9) parametrizado na aba \"Classificação Final\" no programa \"Parâmetros Compra de "
                             "Gado\", está \"Inativo\" "));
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
    // The callback takes the place of the dialog and runs during the command, so it can read the
    // layout numbers listed under key 99 at that moment.
    PacotesGrf::instalaDialogo([&] {
        Query q(QStringLiteral("SELECT numero FROM zepra.clausula_in WHERE chave = 99 ORDER BY numero"));
        q.exec();
        while (q.next())
            layouts << q.value(QStringLiteral("numero")).toDouble();
    });
    EXPECT_TRUE(estacao->comando(EstacaoPesagem::Comando::CarregarGRF));
    // The callback captures layouts by reference, so it must be removed before the test returns.
    PacotesGrf::instalaDialogo(nullptr);
    // In SetUp, 2 is the classification layout and 5 the slaughter layout.
    EXPECT_EQ(layouts, (QList<double>{2, 5}));
}

ZEPRA_ON_ALL_DATABASES(EstacaoEtiquetasTest);
