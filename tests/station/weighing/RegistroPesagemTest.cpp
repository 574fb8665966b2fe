/*
 * Drives the weighing station as an operator and a scale would, by entering fields, handing over
 * readings and leaving the field or pressing Enter, and then compares the stored rows, the
 * recorded screen and the operator's messages. The fixture opens the station through abre() and
 * feeds it through pesaLado1() and pesaLado2(), while linhas() reads the table by its own query
 * and not through the station's data set. Tests that loop over cases clear the rows first and
 * destroy the station at the end of each round, so the next station knows only what the database
 * holds.
 */
#include "AvisosGravacao.h"
#include "ControlesEstacao.h"
#include "EstacaoAberta.h"
#include "EstacaoPesagem.h"
#include "EstacaoTest.h"
#include "ListaLotesFalsa.h"
#include "LocalHttpPeer.h"
#include "RecordingOperatorUi.h"
#include "TelaGravada.h"

#include "DatabaseRoutines.h"
#include "ExceptionGuard.h"
#include "ModuleError.h"
#include "ParametrosPesagem.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace C = ControlesEstacao;

namespace {

// Takes the printer's place and keeps a copy of each label request, so tests can count the labels
// and check their side, layout and port.
struct EtiquetasGravadas : ImpressaoEstacao {
    void imprimirEtiqueta(const PedidoEtiqueta &pedido) override
    {
        pedidos.push_back(pedido);
        // The request is recorded before the callback runs, so a label counts as printed whatever
        // the callback changes in the station.
        if (aoImprimir)
            aoImprimir();
    }
    std::vector<PedidoEtiqueta> pedidos;
    // What happens while a label prints (the operator's choices).
    std::function<void()> aoImprimir;
};

struct Linha {
    int carcaca1 = 0;
    int carcaca2 = 0;
    double peso1 = 0;
    double peso2 = 0;
    int classe = 0;
    // Kept as a QVariant so that a null discount stays distinct from a discount of 0.
    QVariant desconto;
};

} // namespace

// Weighing carcasses of lot 500 (40 heads in one pen) at station ESTACAO01:
// BOI (two sides, minimum 100 kg), BEZERRO (one weighing, minimum 30 kg).
class RegistroPesagemTest : public EstacaoTest
{
public:
    // The case tables hold lambdas that take a RegistroPesagemTest&. Each test body belongs to a
    // subclass, which cannot reach protected members through a reference to the base, so these
    // forwards and the helpers below are public.
    void insere(const Carcaca &c) { insereCarcaca(c); }
    void executa(const QString &sql, const QVariantList &valores = {}) { exec(sql, valores); }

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
        // The station works on the data module of the base fixture, so it has to go before the
        // base takes that down.
        estacao.reset();
        EstacaoTest::TearDown();
    }

public:
    // The station shown on lot 500 and the weighing opened.
    void abre()
    {
        // The label recorder is handed over through the hook that prepares each new station.
        // Messages are cleared just before the opening, so mensagens() afterwards holds only what
        // this opening and the weighing after it said.
        aberta.prepara = [this](EstacaoPesagem &e) { e.setImpressao(&etiquetas); };
        operadorUi.entries.clear();
        ASSERT_TRUE(aberta.abre(*dataModule, dataAbate())) << operadorUi.texts().join('|').toStdString();
    }

    // The species is chosen by moving the cursor of the station's species query, and a missing
    // species fails the assertion instead of leaving the former one selected.
    void escolheEspecie(int especie)
    {
        ASSERT_TRUE(estacao->consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), especie));
    }

    // One side as the scale hands it over and as the focus then moves.
    void pesaLado1(double peso, bool automatico = true)
    {
        // The order is that of real use: the field gains focus, the reading arrives, then the
        // trigger registers it. In automatic mode the trigger is leaving the field, in manual mode
        // it is Enter, so the flag has to match the mode the station is in.
        estacao->entraCampo(C::Peso1);
        estacao->pesoLido(1, peso, 0);
        if (automatico)
            estacao->saiCampo(C::Peso1);
        else
            estacao->teclaCampo(C::Peso1, QLatin1Char('\r'));
    }
    void pesaLado2(double peso, bool automatico = true)
    {
        estacao->entraCampo(C::Peso2);
        estacao->pesoLido(2, peso, 0);
        if (automatico)
            estacao->saiCampo(C::Peso2);
        else
            estacao->teclaCampo(C::Peso2, QLatin1Char('\r'));
    }

    // Ordered by side-1 number, so index 0 is the carcass with the lowest number and not the one
    // stored first. A null number or weight reads as 0 here, except the discount.
    std::vector<Linha> linhas()
    {
        std::vector<Linha> out;
        QSqlQuery q(database->db());
        q.exec("SELECT carcaca1, carcaca2, peso1, peso2, id_classificacao_pesagem, percentual_desconto_peso "
               "FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500 ORDER BY carcaca1");
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble(),
                           q.value(4).toInt(), q.value(5)});
        return out;
    }

    // Every column of every row of lot 500, row by row in key order.
    QStringList linhasCompletas()
    {
        // Comparing whole rows as text shows a change in any column, also in those linhas() leaves
        // out. The order is by key, so a changed side number cannot move a row.
        QStringList out;
        QSqlQuery q(database->db());
        q.exec("SELECT * FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500 ORDER BY id_carcaca_pesagem");
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.record().count(); ++i)
                valores << q.record().fieldName(i).toLower() + QLatin1Char('=') + q.value(i).toString();
            out << valores.join(QLatin1Char(' '));
        }
        return out;
    }

    void modoManual()
    {
        // The check box on the recorded screen and the station's own flag are separate, so both
        // are set to agree.
        tela.marca(C::PesagemAutomatica, false);
        estacao->setPesagemAutomatica(false);
    }

    QStringList mensagens() const { return operadorUi.texts(); }

    RecordingOperatorUi operadorUi;
    // Declared before aberta, which owns the station: members are destroyed in reverse order, so
    // the recorder outlives the station that points to it.
    EtiquetasGravadas etiquetas;
    EstacaoAberta aberta;
    TelaGravada &tela = aberta.tela;
    ListaLotesFalsa &lista = aberta.lista;
    // A reference to the owning pointer, so a test can destroy the station or put one it built
    // itself in its place, and TearDown still finds it.
    std::unique_ptr<EstacaoPesagem> &estacao = aberta.estacao;
};

TEST_P(RegistroPesagemTest, ATwoSideCarcassIsStoredAfterSide1AndCompletedAfterSide2InBothModes)
{
    for (const bool automatico : {true, false}) {
        SCOPED_TRACE(automatico ? "automática" : "manual");
        // With the lot emptied, numbering starts again at 1 in the second mode.
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        abre();
        tela.marca(C::PesagemAutomatica, automatico);
        estacao->setPesagemAutomatica(automatico);
        EXPECT_FALSE(tela.habilitado(C::AbrirPesagem));
        EXPECT_TRUE(tela.habilitado(C::Peso1));
        EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 1);

        pesaLado1(120.5, automatico);
        ASSERT_EQ(linhas().size(), 1u) << mensagens().join('|').toStdString();
        EXPECT_EQ(linhas()[0].carcaca1, 1);
        EXPECT_EQ(linhas()[0].carcaca2, 2);
        EXPECT_DOUBLE_EQ(linhas()[0].peso1, 120.5);
        // The row is written whole after side 1, with its class and both side numbers; a side-2
        // weight of 0 is what marks it as still open.
        EXPECT_DOUBLE_EQ(linhas()[0].peso2, 0);
        EXPECT_EQ(linhas()[0].classe, 10);
        // Each side of a two-side carcass counts as half a head: 0.5 after side 1, 1 after side 2.
        EXPECT_DOUBLE_EQ(estacao->totais().pesadas(), 0.5);

        pesaLado2(118, automatico);
        ASSERT_EQ(linhas().size(), 1u);
        EXPECT_DOUBLE_EQ(linhas()[0].peso2, 118);
        EXPECT_EQ(linhas()[0].classe, 11); // 238.5 kg
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
        // The next carcass stands ready with the next two numbers.
        EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 3);
        EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça2").toInt(), 4);
        EXPECT_EQ(estacao->estado().conta_cabeca, 1);
        EXPECT_FALSE(estacao->estado().pausa_leitura);
        EXPECT_DOUBLE_EQ(estacao->totais().pesadas(), 1);
        estacao.reset();
    }
}

TEST_P(RegistroPesagemTest, SideNumbersFollowTheLotsHighestAndAZeroPostStoresNothing)
{
    // The last value is the side-1 number. This carcass of another station holds 37 and 38, so the
    // next one gets 39 and 40, although it is only the second row of the lot.
    insereCarcaca({7, 500, 1, 150, 140, QStringLiteral("OUTRA"), 0, 1, QVariant(), 37});
    abre();
    EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 39);
    // A post of the new record without a weight stores nothing; the next
    // record takes the same numbers.
    EXPECT_THROW(estacao->carcaca().posta(), SilentAbort);
    EXPECT_EQ(linhas().size(), 1u);
    EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 39);
    EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça2").toInt(), 40);
    pesaLado1(130);
    pesaLado2(125);
    ASSERT_EQ(linhas().size(), 2u);
    EXPECT_EQ(linhas()[1].carcaca1, 39);
    EXPECT_EQ(linhas()[1].carcaca2, 40);
}

// Species 3 is weighed once, so 45.5 kg counts as the whole carcass and side 2 stays 0 for good.
// That same 0 means "pending" for a two-side species, so the species has to be known to tell the
// two apart.
TEST_P(RegistroPesagemTest, ASingleWeighingCarcassIsCompleteAfterItsOnlyWeighingWithItsLabelAsSide1)
{
    exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 1, quando_imp_etq_carcaca_abate = 'P', "
         "id_layout_etq_abate = 5, porta_impressao_etq_abate = 'LPT1'");
    abre();
    escolheEspecie(3);
    // The reading must be above the 30 kg minimum of this species; BOI's minimum of 100 would
    // refuse it.
    pesaLado1(45.5);
    // Side 2's field sends the focus back; leaving it completes the carcass.
    estacao->entraCampo(C::Peso2);
    EXPECT_EQ(tela.focado, C::Peso1);
    estacao->saiCampo(C::Peso2);
    ASSERT_EQ(linhas().size(), 1u) << mensagens().join('|').toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 45.5);
    EXPECT_DOUBLE_EQ(linhas()[0].peso2, 0);
    EXPECT_EQ(linhas()[0].classe, 20);
    // One label only: the step that completes the carcass from side 2's field asks for no second
    // one.
    ASSERT_EQ(etiquetas.pedidos.size(), 1u);
    EXPECT_EQ(etiquetas.pedidos[0].banda, 1);
    EXPECT_EQ(etiquetas.pedidos[0].idLayout.toInt(), 5);
    EXPECT_EQ(etiquetas.pedidos[0].porta, QStringLiteral("LPT1"));
    EXPECT_EQ(etiquetas.pedidos[0].numeroCaixa, QStringLiteral("ISENTO"));
    EXPECT_EQ(etiquetas.pedidos[0].dataAbate, dataAbate());
    EXPECT_EQ(estacao->estado().conta_cabeca, 1);
}

TEST_P(RegistroPesagemTest, ReopeningResumesAHalfWeighedCarcassAtSide2)
{
    abre();
    pesaLado1(120);
    ASSERT_EQ(linhas().size(), 1u);
    // Destroying the station drops all it held in memory, so the second opening can find the open
    // carcass only in the table.
    estacao.reset();
    abre();
    // Edit, not Insert: the stored row is taken up again, and side 2 is written into it without a
    // second row.
    EXPECT_EQ(estacao->Q_Principal().state(), CachedUpdateDataSet::State::Edit);
    EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 1);
    EXPECT_EQ(tela.focado, C::Peso2);
    EXPECT_TRUE(estacao->estado().leu_peso1);
    pesaLado2(119);
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_DOUBLE_EQ(linhas()[0].peso2, 119);
}

TEST_P(RegistroPesagemTest, ReopeningResumesThisStationsHalfWeighedCarcassWhateverWasStoredAfterIt)
{
    struct Caso {
        const char *nome;
        // What is stored on the lot after this station's side 1.
        std::function<void(RegistroPesagemTest &)> depois;
    };
    // Builds the action for one species. It opens the lot under another station name, weighs a
    // carcass to its end and puts the first name back, because the next abre() opens under
    // whatever name the list then carries.
    const auto outraEstacao = [](int especie) {
        return [especie](RegistroPesagemTest &t) {
            t.lista.estacao = QStringLiteral("ESTACAO02");
            t.abre();
            t.escolheEspecie(especie);
            t.pesaLado1(130);
            t.pesaLado2(128);
            t.estacao.reset();
            t.lista.estacao = QStringLiteral("ESTACAO01");
        };
    };
    const Caso casos[] = {
        {"another station's complete carcass", outraEstacao(1)},
        {"a carcass weighed once", outraEstacao(3)},
        {"a condemned carcass",
         [](RegistroPesagemTest &t) {
             // This row has the station's own name and the highest number, 51, but no weight on
             // either side. A resume that simply took the station's last row would stop here
             // instead of at carcass 1.
             t.insere({9000, 500, 1, 0, 0, QStringLiteral("ESTACAO01"), 1, 1, QVariant(), 51});
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        abre();
        pesaLado1(120);
        ASSERT_EQ(linhas().size(), 1u) << mensagens().join('|').toStdString();
        estacao.reset();
        caso.depois(*this);
        // Makes sure the later carcass really was stored; without it the case would be no harder
        // than a plain resume.
        ASSERT_GE(linhas().size(), 2u) << mensagens().join('|').toStdString();

        abre();
        EXPECT_EQ(estacao->Q_Principal().state(), CachedUpdateDataSet::State::Edit);
        EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 1);
        EXPECT_EQ(tela.focado, C::Peso2);
        EXPECT_TRUE(estacao->estado().leu_peso1);
        pesaLado2(119);
        EXPECT_EQ(scalar("SELECT peso2 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 1").toDouble(), 119)
            << mensagens().join('|').toStdString();
        // The species filter is needed because a carcass weighed once keeps a side-2 weight of 0
        // and would be counted as open.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE peso1 > 0 AND peso2 = 0 "
                         "AND id_especie_gado = 1 AND nome_terminal = 'ESTACAO01'")
                      .toInt(),
                  0);
        estacao.reset();
    }
}

TEST_P(RegistroPesagemTest, SidesAreRefusedWithTheirMessagesAndNothingHalfWritten)
{
    const QString primeiro = QStringLiteral("Atenção! Problemas ao registrar o primeiro peso desta carcaça!\r");
    const QString segundo = QStringLiteral("Atenção! Problemas ao registrar o segundo peso desta carcaça!\r");
    struct Caso {
        const char *nome;
        std::function<void(RegistroPesagemTest &)> acao;
        QString mensagem;
        // Rows expected on the lot afterwards: 0 when side 1 is refused, 1 when only side 2 is,
        // since the stored side 1 stays.
        size_t linhas;
    };
    // The minimum itself is refused: BOI needs more than 100 kg on each side, so a reading of
    // exactly 100 fails. Each case leaves one fault in the way and expects the weighing to close
    // with the message of the side at which it stopped.
    const Caso casos[] = {
        {"side 1 at the minimum", [](RegistroPesagemTest &t) { t.pesaLado1(100); },
         primeiro + QStringLiteral("Peso miníno inválido para está espécie!"), 0},
        {"side 1 not from the scale",
         [](RegistroPesagemTest &t) {
             // The 150 kg is written straight into the record and no reading is handed over, so
             // the side is refused although the number is well above the minimum.
             t.estacao->entraCampo(C::Peso1);
             t.tela.focado = C::Peso1;
             t.estacao->geraPeso();
             t.estacao->Q_Principal().setValue("Peso", 150);
             t.estacao->saiCampo(C::Peso1);
         },
         primeiro + QStringLiteral("Peso miníno inválido para está espécie!"), 0},
        {"side 2 at the minimum",
         [](RegistroPesagemTest &t) {
             t.pesaLado1(150);
             t.pesaLado2(100);
         },
         segundo + QStringLiteral("Peso mínino inválido para esta espécie!"), 1},
        {"no weight class",
         [](RegistroPesagemTest &t) {
             // The classes are switched off after the opening, so the lack of one shows only when
             // side 1 is registered; the loop switches them on again for the next case.
             t.executa("UPDATE zepra_pec.classificacao_pesagem SET ativo = 0 WHERE id_especie_gado = 1");
             t.pesaLado1(150);
         },
         primeiro + QStringLiteral("Classificação Pesagem não cadastrada para a empresa selecionada."), 0},
        {"database error while storing side 1",
         [](RegistroPesagemTest &t) {
             // A row of lot 501 takes key 777 and the new record is then given the same key, so
             // the insert breaks the primary key. Being on another lot, the row does not add to
             // the count of lot 500.
             t.insere({777, 501, 1, 100, 100, QStringLiteral("OUTRA")});
             t.estacao->Q_Principal().setValue("ID_CARCACA_PESAGEM", 777);
             t.pesaLado1(150);
         },
         QString(), 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DELETE FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate IN (500, 501)");
        exec("UPDATE zepra_pec.classificacao_pesagem SET ativo = 1 WHERE id_classificacao_pesagem IN (10, 11)");
        abre();
        caso.acao(*this);
        ASSERT_FALSE(mensagens().isEmpty());
        // The reason after the first sentence comes from the database and differs between servers,
        // so an empty expected text means that only the beginning is compared.
        if (!caso.mensagem.isEmpty())
            EXPECT_EQ(mensagens().last(), caso.mensagem);
        else
            EXPECT_TRUE(mensagens().last().startsWith(primeiro)) << mensagens().last().toStdString();
        EXPECT_EQ(linhas().size(), caso.linhas);
        // The weighing is closed: "&Abrir Pesagem" again.
        EXPECT_TRUE(tela.habilitado(C::AbrirPesagem));
        EXPECT_FALSE(tela.habilitado(C::Peso1));
        EXPECT_FALSE(tela.habilitado(C::Peso2));
        EXPECT_FALSE(tela.habilitado(C::Estornar));
        // A refused side pauses the readings as well as disabling the fields, so the scale cannot
        // fill a record while the weighing is closed.
        EXPECT_TRUE(estacao->estado().pausa_leitura);
        estacao.reset();
    }
}

TEST_P(RegistroPesagemTest, AFailedSide1OfASingleWeighingSpeciesInManualModeLeavesTheStoredCarcassesAlone)
{
    struct Caso {
        const char *nome;
        std::function<void(RegistroPesagemTest &)> prepara;
        // 30 kg is exactly the minimum of this species and fails by the weight check; 45 kg passes
        // that check, so the second case can fail only in the database.
        double peso;
    };
    const Caso casos[] = {
        {"at the minimum weight", [](RegistroPesagemTest &) {}, 30},
        {"database error while storing",
         [](RegistroPesagemTest &t) {
             t.insere({777, 501, 1, 100, 100, QStringLiteral("OUTRA")});
             t.estacao->Q_Principal().setValue("ID_CARCACA_PESAGEM", 777);
         },
         45},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DELETE FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate IN (500, 501)");
        // Two finished carcasses stand on the lot, one of them of the same species and station as
        // the one about to fail. They are the rows a wrongly aimed write or delete would hit.
        insereCarcaca({7, 500, 1, 150, 140, QStringLiteral("OUTRA"), 0, 1, QVariant(), 1});
        insereCarcaca({8, 500, 3, 40, 0, QStringLiteral("ESTACAO01"), 0, 1, QVariant(), 3});
        const QStringList antes = linhasCompletas();
        abre();
        modoManual();
        escolheEspecie(3);
        caso.prepara(*this);
        pesaLado1(caso.peso, false);
        ASSERT_FALSE(mensagens().isEmpty());
        EXPECT_TRUE(mensagens().last().startsWith(QStringLiteral("Atenção! Problemas ao registrar o primeiro peso")))
            << mensagens().join('|').toStdString();
        // A species weighed once goes from side 1 straight to completion, so a failed side 1 must
        // stop there and not run on into the side-2 step with its own message.
        EXPECT_EQ(mensagens().filter(QStringLiteral("segundo peso")), QStringList());
        EXPECT_EQ(linhasCompletas(), antes);
        EXPECT_TRUE(tela.habilitado(C::AbrirPesagem));
        estacao.reset();
    }
}

TEST_P(RegistroPesagemTest, AStoredSide1IsNeitherChangedNorRegisteredAgainByLaterReadingsOrTriggers)
{
    exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 1, quando_imp_etq_carcaca_abate = 'C', "
         "id_layout_etq_abate = 5, porta_impressao_etq_abate = 'LPT1'");
    struct Caso {
        const char *nome;
        bool automatico;
        bool retoma; // the weighing is opened again between the sides
    };
    const Caso casos[] = {{"automatic", true, false}, {"manual", false, false}, {"automatic after a resume", true, true},
                          {"manual after a resume", false, true}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        etiquetas.pedidos.clear();
        abre();
        if (!caso.automatico)
            modoManual();
        pesaLado1(120.5, caso.automatico);
        ASSERT_EQ(linhas().size(), 1u) << mensagens().join('|').toStdString();
        if (caso.retoma) {
            // The new station does not inherit the mode of the destroyed one, so manual mode is
            // set again after the reopening.
            estacao.reset();
            abre();
            if (!caso.automatico)
                modoManual();
        }
        // Back in the side-1 field (F6) with the scale still sending; in
        // automatic mode the box checked again lets the next weight through.
        estacao->setPesagemAutomatica(caso.automatico);
        estacao->entraCampo(C::Peso1);
        tela.focado = C::Peso1;
        // The stored 120.5 must hold against a valid but different reading. Had 160 got in, the
        // total of 278 kg would still fall in class 11, so the weights are checked on their own
        // and not only through the class.
        estacao->pesoLido(1, 160, 0);
        EXPECT_DOUBLE_EQ(estacao->Q_Principal().value("Peso").toDouble(), 120.5);
        // The side-1 trigger of the mode: leaving the field, or Enter.
        if (caso.automatico)
            estacao->saiCampo(C::Peso1);
        else
            estacao->teclaCampo(C::Peso1, QLatin1Char('\r'));
        // A second trigger on the stored side prints no further label and adds no further half
        // head.
        EXPECT_EQ(etiquetas.pedidos.size(), 1u);
        EXPECT_DOUBLE_EQ(estacao->totais().pesadas(), 0.5);
        tela.focado = C::Peso1;
        // 60 kg is below the minimum. It has to be ignored and not refused, since a refusal would
        // close the weighing before side 2.
        estacao->pesoLido(1, 60, 0);
        estacao->geraPeso();
        EXPECT_DOUBLE_EQ(estacao->Q_Principal().value("Peso").toDouble(), 120.5);

        pesaLado2(118, caso.automatico);
        ASSERT_EQ(linhas().size(), 1u) << mensagens().join('|').toStdString();
        EXPECT_DOUBLE_EQ(linhas()[0].peso1, 120.5);
        EXPECT_DOUBLE_EQ(linhas()[0].peso2, 118);
        EXPECT_EQ(linhas()[0].classe, 11); // 238.5 kg
        std::vector<int> bandas;
        for (const PedidoEtiqueta &pedido : etiquetas.pedidos)
            bandas.push_back(pedido.banda);
        // One label for each side, in order, over the whole carcass and also across a reopening.
        EXPECT_EQ(bandas, (std::vector<int>{1, 2}));
        EXPECT_DOUBLE_EQ(estacao->totais().pesadas(), 1);
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
        estacao.reset();
    }
}

TEST_P(RegistroPesagemTest, TheWeightClassIsThatOfTheSpeciesTheCarcassIsStoredWith)
{
    // A pen of VACA (two sides) joins the lot; its classes are its own, BOI's
    // stop at 400 kg.
    exec("INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, "
         "quantidade) VALUES (3, 900, 2, 10)");
    exec("INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
         "quantidade) VALUES (3, 500, 3, 10)");
    exec("INSERT INTO zepra_pec.classificacao_pesagem (id_classificacao_pesagem, descricao, peso_inicial, peso_final, "
         "codigo_empresa, id_especie_gado, ativo) VALUES (30, 'Vaca', 0, 500, 1, 2, 1)");
    struct Caso {
        const char *nome;
        // With such a row linked, the species comes from the register, and the operator's choice
        // between the sides does not change it.
        bool registroClassificado; // a classified register row of VACA is linked to the carcass
        std::function<void(RegistroPesagemTest &)> antesDoLado1, entreOsLados;
        int classeLado1; // 0: not looked at (the register row is linked only when side 1 is inserted)
    };
    const auto vaca = [](RegistroPesagemTest &t) { t.escolheEspecie(2); };
    const auto boi = [](RegistroPesagemTest &t) { t.escolheEspecie(1); };
    const auto nada = [](RegistroPesagemTest &) {};
    // Traced for the second case: side 1 of 150 kg is classed as BOI and gets 10; VACA is then
    // chosen, so side 2 stores species 2 and classes 150 + 260 = 410 kg as 30.
    const Caso casos[] = {
        {"species chosen after the record was appended", false, vaca, nada, 30},
        {"species chosen between the sides", false, nada, vaca, 10},
        {"classified register row, another species chosen between the sides", true, nada, boi, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DELETE FROM zepra_pec.registro_abate");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        if (caso.registroClassificado)
            exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
                 "classificado, data_classificacao, id_especie) VALUES (915, 500, ?, 15, 1, ?, 2)",
                 {QDateTime(dataAbate(), QTime(5, 40)), QDateTime(dataAbate(), QTime(5, 50))});
        abre();
        caso.antesDoLado1(*this);
        pesaLado1(150);
        ASSERT_EQ(linhas().size(), 1u) << mensagens().join('|').toStdString();
        if (caso.classeLado1 != 0) {
            EXPECT_EQ(linhas()[0].classe, caso.classeLado1);
        }
        caso.entreOsLados(*this);
        // The total of 410 kg is past the 400 kg where BOI's classes end, so a class looked up
        // with the wrong species would not be found at all.
        pesaLado2(260);
        ASSERT_EQ(linhas().size(), 1u);
        EXPECT_DOUBLE_EQ(linhas()[0].peso2, 260) << mensagens().join('|').toStdString();
        EXPECT_EQ(linhas()[0].classe, 30); // 410 kg of VACA
        EXPECT_EQ(scalar("SELECT id_especie_gado FROM zepra_pec.carcaca_pesagem").toInt(), 2);
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
        estacao.reset();
    }
}

TEST_P(RegistroPesagemTest, TheWeightClassUsesTheTotalAtBothEndsAndTheDefaultDiscount)
{
    struct Caso {
        double lado1, lado2;
        int desconto; // utiliza_desconto_default_preco
        int classe;
    };
    // Totals of 200 and 400 kg sit on the upper ends of classes 10 and 11 and still belong to
    // them. With the default discount of 2 percent in use, 202 kg counts as 197.96 and falls in
    // class 10, while 300 kg counts as 294 and stays in 11.
    const Caso casos[] = {{100.5, 99.5, 0, 10}, {150, 150, 0, 11}, {150, 150, 1, 11}, {102, 100, 1, 10}, {200, 200, 0, 11}};
    exec("UPDATE zepra_pec.parametros SET perc_desconto_acerto_preco = 2");
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.lado1 + caso.lado2);
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        exec("UPDATE zepra_pec.parametros SET utiliza_desconto_default_preco = ?", {caso.desconto});
        abre();
        pesaLado1(caso.lado1);
        pesaLado2(caso.lado2);
        ASSERT_EQ(linhas().size(), 1u) << mensagens().join('|').toStdString();
        EXPECT_EQ(linhas()[0].classe, caso.classe);
        // The discount is stored with the carcass whether or not it was used to find the class.
        EXPECT_DOUBLE_EQ(linhas()[0].desconto.toDouble(), 2);
        estacao.reset();
    }
}

TEST_P(RegistroPesagemTest, TareBelowZeroAndALotWithEveryHeadWeighedAreRefused)
{
    exec("UPDATE zepra_pec.parametros SET tara_pesagem_carcaca = -1");
    lista.carrega(1, dataAbate());
    lista.setLoteAtual(500);
    // Built by hand because abre() asserts that the opening succeeds, and this one has to be
    // refused.
    estacao = std::make_unique<EstacaoPesagem>(*dataModule, tela, lista);
    estacao->FormCreate();
    estacao->FormShow();
    operadorUi.entries.clear();
    estacao->comando(EstacaoPesagem::Comando::AbrirPesagem);
    EXPECT_EQ(mensagens(), QStringList{"O valor da tara não pode ser menor que zero."});
    EXPECT_EQ(tela.focado, C::TaraEditor);
    EXPECT_TRUE(tela.habilitado(C::AbrirPesagem));
    // A negative tare typed by the operator is answered with a message and then SilentAbort, which
    // ends the action; a valid one goes into the station's parameters.
    EXPECT_THROW(estacao->saiTara(-0.5), SilentAbort);
    EXPECT_EQ(mensagens().last(), QStringLiteral("O valor da tara não pode ser menor que zero!"));
    estacao->saiTara(2.5);
    EXPECT_DOUBLE_EQ(estacao->parametros().taraInformada, 2.5);
    estacao.reset();

    exec("UPDATE zepra_pec.parametros SET tara_pesagem_carcaca = 0");
    // The pen is cut down to one head and that head is already stored. The weighing still opens,
    // and the refusal comes only when side 1 is registered.
    exec("UPDATE zepra_pec.lote_abate_curral SET quantidade = 1 WHERE id_lote_abate_curral = 1");
    insereCarcaca({8, 500, 1, 150, 140, QStringLiteral("OUTRA"), 0, 1, QVariant(), 1});
    abre();
    pesaLado1(150);
    EXPECT_EQ(mensagens(), QStringList{"Pesagem não permitida! Todas as cabeças deste lote foram pesadas!"});
    EXPECT_EQ(operadorUi.entries.back().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(linhas().size(), 1u);
    EXPECT_EQ(tela.focado, C::Peso1);
}

TEST_P(RegistroPesagemTest, EachSideIsReportedToTheTraceabilityServiceAndAServiceDownLosesNothing)
{
    // The local peer hands out a token for the login path and answers success to every other
    // request, keeping each request for the checks below.
    LocalHttpPeer servico([](const LocalHttpPeer::Pedido &p) {
        if (p.caminho == "/Ecotrace/Autenticacao")
            return LocalHttpPeer::Resposta{200, R"({"token":"tok-7"})"};
        return LocalHttpPeer::Resposta{200, R"({"success":true})"};
    });
    for (const bool noAr : {true, false}) {
        SCOPED_TRACE(noAr ? "no ar" : "fora do ar");
        exec("DELETE FROM zepra_pec.registro_abate");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        exec("DELETE FROM zepra_mat.integracao_log_ecotrace");
        exec("DELETE FROM zepra_mat.integracao_recurso");
        exec("DELETE FROM zepra_mat.integracao_api");
        // For the round with the service down the address points to a closed port, so the
        // connection fails without any outside server.
        const QString url = noAr ? servico.url() : QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpPeer::portaFechada());
        servicoRastreabilidade(url);
        // Classified: the station weighs no animal of the register before its classification.
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
             "classificado, data_classificacao, id_especie) VALUES (915, 500, ?, 15, 1, ?, 1)",
             {QDateTime(dataAbate(), QTime(5, 40)), QDateTime(dataAbate(), QTime(5, 50))});
        // The peer keeps the requests of both rounds, so only those from this position on belong
        // to the current one.
        const qsizetype antes = servico.pedidos().size();
        abre();
        ASSERT_TRUE(estacao->rastreabilidade()->IntegracaoRastreabilidadeAtiva());
        pesaLado1(150);
        pesaLado2(148);
        // The carcass is stored whatever the service did, and the station
        // weighs on.
        ASSERT_EQ(linhas().size(), 1u) << mensagens().join('|').toStdString();
        EXPECT_DOUBLE_EQ(linhas()[0].peso2, 148);
        EXPECT_FALSE(tela.habilitado(C::AbrirPesagem));
        EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 3);
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
        QList<QByteArray> pesos;
        for (qsizetype i = antes; i < servico.pedidos().size(); ++i)
            if (servico.pedidos()[i].caminho == "/Ecotrace/AtualizaPeso")
                pesos << servico.pedidos()[i].corpo;
        if (noAr) {
            ASSERT_EQ(pesos.size(), 2);
            EXPECT_TRUE(pesos[0].contains("Banda 1") || pesos[0].contains("150")) << pesos[0].toStdString();
            EXPECT_TRUE(pesos[1].contains("148")) << pesos[1].toStdString();
        } else {
            EXPECT_TRUE(pesos.isEmpty());
            // The failed report leaves a trace in the integration log, while the operator sees no
            // message and the weighing goes on.
            EXPECT_GT(scalar("SELECT COUNT(*) FROM zepra_mat.integracao_log_ecotrace").toInt(), 0);
        }
        estacao.reset();
    }
}

// Side 1 is stored before its label, and written again after it with
// what changed meanwhile (here the operator picks another quality while
// the label prints).  That second write failing does not undo the side;
// the operator hears of it once: the warning that the carcass was stored
// naming the failed step, with no error box of the write before it.
TEST_P(RegistroPesagemTest, ASecondWriteOfSide1ThatFailsIsToldInOneMessage)
{
    exec("UPDATE zepra_pec.parametros SET etq_abate_sem_rastreabilidade = 1, quando_imp_etq_carcaca_abate = 'C', "
         "id_layout_etq_abate = 5, porta_impressao_etq_abate = 'LPT1'");
    abre();
    // Runs while the label of side 1 prints, between the two writes, so the second write has a
    // change to store.
    etiquetas.aoImprimir = [this] {
        estacao->consultas().Q_QualidadeCarcaca.locate(QStringLiteral("ID_QUALIDADE_CARCACA"), 2);
    };
    // The fault strikes only updates that carry quality 2. The write before the label still has
    // quality 1 and passes, so just the second one fails.
    injetaFalha(QStringLiteral("UPDATE"), QStringLiteral("zepra_pec.carcaca_pesagem"), QStringLiteral("NEW.id_qualidade_carcaca = 2"));
    pesaLado1(150);
    // The fault goes before side 2 is weighed, as the update that completes the carcass could
    // otherwise hit it too.
    retiraFalha();
    etiquetas.aoImprimir = {};
    ASSERT_EQ(etiquetas.pedidos.size(), 1u);
    ASSERT_EQ(linhas().size(), 1u) << mensagens().join('|').toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso1, 150);
    // The row keeps the quality of the first write, since the failed update leaves nothing behind.
    EXPECT_EQ(scalar("SELECT id_qualidade_carcaca FROM zepra_pec.carcaca_pesagem").toInt(), 1);
    ASSERT_EQ(mensagens().size(), 1) << mensagens().join('|').toStdString();
    // Only the start of the warning is compared, because the text of the database error follows
    // it; the injected fault's own words are looked for separately.
    const QString aviso = AvisosGravacao::mensagem(1, 2, {AvisosGravacao::etapaGravacao() + QStringLiteral(": ")});
    EXPECT_TRUE(mensagens()[0].startsWith(aviso)) << mensagens()[0].toStdString();
    EXPECT_TRUE(mensagens()[0].contains(QStringLiteral("falha injetada"))) << mensagens()[0].toStdString();
    // Unlike a refused side, a stored side whose second write failed keeps the weighing open, so
    // side 2 can follow.
    EXPECT_FALSE(tela.habilitado(C::AbrirPesagem));
    // Side 2 completes the carcass.
    pesaLado2(148);
    ASSERT_EQ(linhas().size(), 1u) << mensagens().join('|').toStdString();
    EXPECT_DOUBLE_EQ(linhas()[0].peso2, 148);
}

// An opening stopped by the tare, by the missing "Tendal" order or by an
// error reopening the working set leaves the weighing closed: weight
// fields, "&Estornar" and "Gra&xaria" disabled, "&Abrir Pesagem" enabled.
TEST_P(RegistroPesagemTest, AFailedOpeningLeavesTheWeighingClosed)
{
    struct Caso {
        const char *nome;
        // The fault, made before the station shows or once it shows, and undone.
        std::function<void(RegistroPesagemTest &)> antes;
        // Used for a fault that must strike only at the opening: the table is renamed after the
        // station has shown, so FormCreate and FormShow still find it.
        std::function<void(RegistroPesagemTest &)> mostrada;
        std::function<void(RegistroPesagemTest &)> desfaz;
        QString mensagem; // empty: any error
    };
    const auto nada = [](RegistroPesagemTest &) {};
    const Caso casos[] = {
        {"tare below zero", [](RegistroPesagemTest &t) { t.executa("UPDATE zepra_pec.parametros SET tara_pesagem_carcaca = -1"); },
         nada, [](RegistroPesagemTest &t) { t.executa("UPDATE zepra_pec.parametros SET tara_pesagem_carcaca = 0"); },
         QStringLiteral("O valor da tara não pode ser menor que zero.")},
        {"no \"Tendal\" order",
         [](RegistroPesagemTest &t) {
             t.executa("INSERT INTO zepra.config_zepra (id_config_zepra, gerar_estoque_abate) VALUES (1, 'P')");
         },
         nada, [](RegistroPesagemTest &t) { t.executa("DELETE FROM zepra.config_zepra"); },
         ParametrosPesagem::mensagemSemOrdemTendal()},
        {"working set not reopened", nada,
         [](RegistroPesagemTest &t) { t.executaDireto("ALTER TABLE zepra_pcp.tag_rfid RENAME TO tag_rfid_fora"); },
         [](RegistroPesagemTest &t) { t.executaDireto("ALTER TABLE zepra_pcp.tag_rfid_fora RENAME TO tag_rfid"); }, QString()},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.antes(*this);
        // A fresh recorded screen, so that no control state left by the case before can satisfy
        // the checks.
        tela = TelaGravada();
        lista.carrega(1, dataAbate());
        lista.setLoteAtual(500);
        estacao = std::make_unique<EstacaoPesagem>(*dataModule, tela, lista);
        estacao->registro().setEspera([](int) {});
        estacao->FormCreate();
        estacao->FormShow();
        caso.mostrada(*this);
        operadorUi.entries.clear();
        // The guard turns an error thrown by the opening into a message to the operator, so the
        // three cases can be checked alike: exactly one message, whether the opening refused or
        // threw.
        ExceptionGuard::run([&] { estacao->comando(EstacaoPesagem::Comando::AbrirPesagem); });

        ASSERT_EQ(mensagens().size(), 1) << mensagens().join('|').toStdString();
        if (!caso.mensagem.isEmpty()) {
            EXPECT_EQ(mensagens().front(), caso.mensagem);
        }
        // The opening may have enabled some of these controls before it failed, so each one has to
        // be back in its closed state.
        for (const QString &controle : {C::Peso1, C::Peso2, C::Estornar, C::Graxaria})
            EXPECT_FALSE(tela.habilitado(controle)) << controle.toStdString();
        EXPECT_TRUE(tela.habilitado(C::AbrirPesagem));
        EXPECT_TRUE(linhas().empty());

        // The station goes before its fault is undone, and the next case then starts on a whole
        // database.
        estacao.reset();
        caso.desfaz(*this);
    }
}

ZEPRA_ON_ALL_DATABASES(RegistroPesagemTest);
