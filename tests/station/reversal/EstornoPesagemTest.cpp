/*
 * Drives a weighing station through weighings and reversals and compares the stored rows and the
 * station's own state with what should remain. The helpers imitate the operator: a weighing enters
 * a field, delivers a reading and leaves the field, and estorna queues the answer before it sends
 * the command. The results are read back with separate queries on carcasses, stock entries and
 * quarters. Tests with a case table open the station anew for each case, so no working record
 * carries over. Two tests reach outside the process: one starts two child stations on the same
 * lot, the other answers the station's HTTP requests from a local server.
 */
#include "ControlesEstacao.h"
#include "EstacaoAberta.h"
#include "EstacaoPesagem.h"
#include "EstacaoTest.h"
#include "EstornoPesagem.h"
#include "ListaLotesFalsa.h"
#include "LocalHttpPeer.h"
#include "RecordingOperatorUi.h"
#include "TelaGravada.h"

#include "DatabaseRoutines.h"
#include "ExceptionGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace C = ControlesEstacao;

namespace {

// A stored carcass row of lot 500 as the test compares it.
struct Linha {
    QString terminal;
    int carcaca1 = 0;
    int carcaca2 = 0;
    double peso1 = 0;
    double peso2 = 0;
    bool conta1 = false; // SEQUENCIAL_CONTA_CORRENTE1 is set
    bool conta2 = false;
    bool operator==(const Linha &) const = default;
};

// Googletest finds this operator through the argument's namespace and uses it to print the rows of
// a failed comparison, so it must stay in the same namespace as Linha.
std::ostream &operator<<(std::ostream &out, const Linha &l)
{
    return out << l.terminal.toStdString() << ' ' << l.carcaca1 << '/' << l.carcaca2 << ' ' << l.peso1 << '/' << l.peso2
               << " contas " << l.conta1 << l.conta2;
}

// A stock entry: the carcass's side numbers and the side it was posted for.
struct Entrada {
    // 0 means that the entry no longer has a carcass; entradas puts it there for a join that found
    // nothing.
    int carcaca1 = 0;
    int banda = 0;
    bool operator==(const Entrada &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Entrada &e)
{
    return out << "carcass " << e.carcaca1 << " side " << e.banda;
}

// The parts around the reversal, recording what it asked of them.
struct ResumosGravados : ResumosLote {
    // Keeps a reference to the caller's pointer, not a copy of it. The test can therefore install
    // this object while the pointer is still null, when refreshes are ignored, and start the
    // recording later by setting its own variable. That variable must outlive this object.
    explicit ResumosGravados(const EstadoEstacao *&estado) : estado(estado) {}
    void AtualizaGrids() override
    {
        if (estado)
            gerandoEstorno << estado->gerando_Estorno;
    }
    const EstadoEstacao *&estado;
    QList<bool> gerandoEstorno;
};

// The flag only ever goes up here, so a test has to lower it again before the step it wants to
// observe.
struct SequenciaGravada : SequenciaAbate {
    void atualizaDisplay() override { atualizada = true; }
    bool atualizada = false;
};

// Nothing in here switches the file on; the test does so just before the reversal, and finding it
// off afterwards then proves that desligaArquivo was called.
struct ArquivoLigado : AquisicaoEstacao {
    bool arquivoLigado() const override { return ligado; }
    void desligaArquivo() override { ligado = false; }
    bool ligado = false;
};

} // namespace

// Reversing weighings of lot 500 at station ESTACAO01 (BOI: two sides,
// minimum 100 kg; BEZERRO: one weighing, minimum 30 kg).
class EstornoPesagemTest : public EstacaoTest
{
protected:
    // The base class sets up first, because the lines after it already write to the database it
    // provides.
    void SetUp() override
    {
        EstacaoTest::SetUp();
        loteParaPesar();
        operador(0, 1);
        estacaoSemBalanca();
        // With 'P' a reversal takes the quarters out of stock even where gera_quarteio_virtual is
        // 0. The tests that expect quarters to disappear rely on this value; the one on the
        // configuration overwrites it for each case.
        exec("INSERT INTO zepra.config_zepra (id_config_zepra, gerar_estoque_abate) VALUES (1, 'P')");
        // The active "Tendal" production order a plant generating stock needs.
        exec("INSERT INTO zepra_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, origem) "
             "VALUES (1, 1, 1, 'T')");
        exec("INSERT INTO zepra_pcp.historico_horas_tabela_pcp (id_historico_horas_tabela_pcp, id_tabela_pcp, situacao) "
             "VALUES (1, 1, 'A')");
    }

    // The station was opened on the base class's data module, so it is destroyed before the base
    // class tears down. Left to the fixture's destructor, it would go only after that.
    void TearDown() override
    {
        estacao.reset();
        EstacaoTest::TearDown();
    }

public:
    // The members from here on are public because the lambdas in the case tables receive the
    // fixture as EstornoPesagemTest &, and a derived test class may not reach protected members
    // through a reference to its base.
    void executa(const QString &sql, const QVariantList &valores = {}) { exec(sql, valores); }
    bool postgres() const { return GetParam().find("postgres") != std::string::npos; }

    // The station shown on lot 500 and the weighing opened.
    void abre(int especie = 1)
    {
        ASSERT_TRUE(aberta.abre(*dataModule, dataAbate(), 500, especie)) << operadorUi.texts().join('|').toStdString();
        // Messages from the opening are dropped, so mensagens() holds just what the test itself
        // causes.
        operadorUi.entries.clear();
    }

    // Leaving the field is what stores the side. A test that needs a weight read but not stored
    // makes the first two calls itself and stops there.
    void pesaLado1(double peso)
    {
        estacao->entraCampo(C::Peso1);
        estacao->pesoLido(1, peso, 0);
        estacao->saiCampo(C::Peso1);
    }
    // Expects side 1 to be stored already. Leaving this field completes the carcass, and the
    // working record moves on to the next pair of numbers, from 1/2 to 3/4 for instance.
    void pesaLado2(double peso)
    {
        estacao->entraCampo(C::Peso2);
        estacao->pesoLido(2, peso, 0);
        estacao->saiCampo(C::Peso2);
    }
    // A single-weighing carcass: its only weighing, then side 2's field
    // sends the focus back and leaving it completes the carcass.
    void pesaUnica(double peso)
    {
        pesaLado1(peso);
        estacao->entraCampo(C::Peso2);
        estacao->saiCampo(C::Peso2);
    }

    // "&Estornar" answered Yes (or No), under the guard the form runs
    // every event in.
    void estorna(bool sim = true)
    {
        // The answer has to be queued before the command, which asks its question while it runs.
        // Messages are not cleared here, so a test that calls this repeatedly and checks the exact
        // list clears the entries in between.
        operadorUi.answers.push_back(sim);
        ASSERT_TRUE(tela.habilitado(C::Estornar));
        // An exception from a refused statement ends up as a message to the operator, which is why
        // the failure tests look in mensagens() instead of expecting a throw.
        ExceptionGuard::run([this] { estacao->comando(EstacaoPesagem::Comando::Estornar); });
    }

    // Reads the table itself, not the station's dataset. Rows come in the order of their side 1
    // number, so tests can index them, and a NULL weight reads as 0, the same as a cleared one.
    std::vector<Linha> linhas()
    {
        std::vector<Linha> out;
        QSqlQuery q(database->db());
        q.exec("SELECT nome_terminal, carcaca1, carcaca2, peso1, peso2, sequencial_conta_corrente1, "
               "sequencial_conta_corrente2 FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500 ORDER BY carcaca1");
        while (q.next())
            out.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble(),
                           q.value(4).toDouble(), !q.value(5).isNull(), !q.value(6).isNull()});
        return out;
    }

    // The left join keeps entries whose carcass has been deleted and shows them with carcass 0. An
    // inner join would hide exactly the leftovers that a reversal must not produce.
    std::vector<Entrada> entradas()
    {
        std::vector<Entrada> out;
        QSqlQuery q(database->db());
        q.exec("SELECT COALESCE(c.carcaca1, 0), e.banda FROM zepra_ven.conta_corrente_produto e "
               "LEFT JOIN zepra_pec.carcaca_pesagem c ON c.id_carcaca_pesagem = e.id_carcaca_pesagem "
               "ORDER BY e.sequencial_conta_corrente");
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toInt()});
        return out;
    }

    // The quartering rows still in stock (not reversed), by carcass key.
    QList<qlonglong> quarteiosEmEstoque()
    {
        QList<qlonglong> out;
        QSqlQuery q(database->db());
        q.exec("SELECT id_carcaca_pesagem FROM zepra_pcp.quarteio_carcaca WHERE estornado = 0 ORDER BY id_quarteio_carcaca");
        while (q.next())
            out << q.value(0).toLongLong();
        return out;
    }

    // Takes the number of side 1, so carcass 3/4 is found by 3. Tests that need the key after a
    // reversal fetch it beforehand, because the row may be gone by then.
    qlonglong idDaCarcaca(int carcaca1)
    {
        return scalar("SELECT id_carcaca_pesagem FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 500 AND carcaca1 = ?",
                      {carcaca1})
            .toLongLong();
    }

    // Quarters in stock for a stored carcass.
    void quarteia(int carcaca1)
    {
        const qlonglong id = idDaCarcaca(carcaca1);
        // The key is derived from the carcass key, 7 giving 71, so quarters of different carcasses
        // do not collide, but a second call for the same carcass would repeat it. The quarter
        // belongs to side 1 and therefore stays in stock when only side 2 is reversed.
        exec("INSERT INTO zepra_pcp.quarteio_carcaca (id_quarteio_carcaca, id_carcaca_pesagem, banda, tipo_quarto, peso, "
             "estornado) VALUES (?, ?, 1, 'D', 60, 0)",
             {id * 10 + 1, id});
    }

    QStringList mensagens() const { return operadorUi.texts(); }


    RecordingOperatorUi operadorUi;
    EstacaoAberta aberta;
    // These three are aliases into aberta, which is declared before them so that it exists when
    // they are bound. Resetting estacao therefore destroys the station that aberta holds.
    TelaGravada &tela = aberta.tela;
    ListaLotesFalsa &lista = aberta.lista;
    std::unique_ptr<EstacaoPesagem> &estacao = aberta.estacao;
};

TEST_P(EstornoPesagemTest, TheStationReversesByItselfAndASideHeldInTheWorkingRecordIsClearedInMemory)
{
    abre();
    // The opened station must already have an EstornoPesagem as its reversal service, without the
    // test installing one.
    EXPECT_NE(dynamic_cast<EstornoPesagem *>(estacao->contexto().servicos.reversao), nullptr);

    struct Caso {
        const char *nome;
        std::function<void(EstornoPesagemTest &)> le;
        double peso, peso2;
        bool leuPeso1;
    };
    const Caso casos[] = {
        {"side 1 read, not stored",
         [](EstornoPesagemTest &t) {
             t.estacao->entraCampo(C::Peso1);
             t.estacao->pesoLido(1, 150, 0);
         },
         0, 0, false},
        {"side 2 held in the new record",
         [](EstornoPesagemTest &t) {
             t.estacao->entraCampo(C::Peso1);
             t.estacao->pesoLido(1, 150, 0);
             // The weight is set directly in the record, because going through the fields would
             // leave side 1 and store the carcass, and the record would then no longer be a new
             // one.
             t.estacao->Q_Principal().setValue("Peso2", 140);
         },
         150, 0, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        abre();
        caso.le(*this);
        // Precondition of both cases: the record is still being inserted, so there is no row to
        // reverse and the work happens in memory alone.
        ASSERT_EQ(estacao->Q_Principal().state(), CachedUpdateDataSet::State::Insert);
        estorna();
        EXPECT_EQ(mensagens(), QStringList{EstornoPesagem::pergunta()});
        EXPECT_EQ(estacao->Q_Principal().state(), CachedUpdateDataSet::State::Insert);
        EXPECT_DOUBLE_EQ(estacao->Q_Principal().value("Peso").toDouble(), caso.peso);
        EXPECT_DOUBLE_EQ(estacao->Q_Principal().value("Peso2").toDouble(), caso.peso2);
        // The flag follows the weight that is left: with 150/140 only the 140 is cleared and side
        // 1 still counts as read, while with 150 alone nothing remains.
        EXPECT_EQ(estacao->estado().leu_peso1, caso.leuPeso1);
        EXPECT_FALSE(estacao->estado().leu_peso2);
        EXPECT_FALSE(estacao->estado().gerando_Estorno);
        // The number is kept, since the same carcass is going to be weighed again.
        EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 1);
        EXPECT_TRUE(linhas().empty());
        EXPECT_TRUE(entradas().empty());
    }
}

TEST_P(EstornoPesagemTest, EachStoredCaseRemovesTheLastSideWithItsStockAndAccountEntry)
{
    const QString E = QStringLiteral("ESTACAO01");
    struct Caso {
        const char *nome;
        int especie;
        std::function<void(EstornoPesagemTest &)> pesa;
        std::vector<Linha> depois;
        std::vector<Entrada> entradasDepois;
        QList<int> quarteadasEmEstoque; // side-1 numbers of carcasses whose quarters stay in stock
        CachedUpdateDataSet::State estadoRegistro;
        int numero1; // side 1 of the working record afterwards
        bool leuPeso1;
    };
    const Caso casos[] = {
        {"side 1 stored", 1,
         [](EstornoPesagemTest &t) {
             // Side 1 is the only side, so nothing of the carcass remains: row, stock entry and
             // quarters all go, and the record returns to a new carcass 1.
             t.pesaLado1(150);
             t.quarteia(1);
         },
         {}, {}, {}, CachedUpdateDataSet::State::Insert, 1, false},
        {"complete carcass", 1,
         [](EstornoPesagemTest &t) {
             // Only side 2 goes. The row stays as 150/0 with the account of side 1, the quarters
             // of side 1 stay in stock, and the record is in edit on carcass 1, ready for side 2
             // again.
             t.pesaLado1(150);
             t.pesaLado2(140);
             t.quarteia(1);
         },
         {{E, 1, 2, 150, 0, true, false}}, {{1, 1}}, {1}, CachedUpdateDataSet::State::Edit, 1, true},
        {"single-weighing carcass", 3,
         [](EstornoPesagemTest &t) {
             // Species 3 is weighed once, so undoing that one weighing removes the whole carcass,
             // although side 2's field was visited as well.
             t.pesaUnica(45);
             t.quarteia(1);
         },
         {}, {}, {}, CachedUpdateDataSet::State::Insert, 1, false},
        {"second of two complete carcasses", 1,
         [](EstornoPesagemTest &t) {
             // Four sides are stored and only the last, 120, is undone. Carcass 1/2 stays whole,
             // 3/4 keeps its 130, and three of the four entries remain.
             t.pesaLado1(150);
             t.pesaLado2(140);
             t.pesaLado1(130);
             t.pesaLado2(120);
         },
         {{E, 1, 2, 150, 140, true, true}, {E, 3, 4, 130, 0, true, false}}, {{1, 1}, {1, 2}, {3, 1}}, {}, 
         CachedUpdateDataSet::State::Edit, 3, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from an empty lot because the expected numbers count from 1; a carcass
        // left by the case before would shift them.
        exec("DELETE FROM zepra_pcp.quarteio_carcaca");
        exec("DELETE FROM zepra_ven.conta_corrente_produto");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        abre(caso.especie);
        caso.pesa(*this);
        ASSERT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
        estorna();
        EXPECT_EQ(mensagens(), QStringList{EstornoPesagem::pergunta()});
        EXPECT_EQ(linhas(), caso.depois);
        EXPECT_EQ(entradas(), caso.entradasDepois);
        // The table can name carcasses only by number, as their keys are assigned while the test
        // runs. They are looked up after the reversal, which works because quarters are expected
        // only for carcasses that still exist.
        QList<qlonglong> quarteadas;
        for (int numero : caso.quarteadasEmEstoque)
            quarteadas << idDaCarcaca(numero);
        EXPECT_EQ(quarteiosEmEstoque(), quarteadas);
        EXPECT_EQ(estacao->Q_Principal().state(), caso.estadoRegistro);
        EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), caso.numero1);
        // The two sides of a carcass have consecutive numbers, so side 2 follows from side 1.
        EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça2").toInt(), caso.numero1 + 1);
        EXPECT_EQ(estacao->estado().leu_peso1, caso.leuPeso1);
        EXPECT_FALSE(estacao->estado().leu_peso2);
        EXPECT_FALSE(estacao->estado().gerando_Estorno);
    }
}

TEST_P(EstornoPesagemTest, RepeatedReversalsWalkBackSideBySideAndTheNumbersAreHandedOutAgain)
{
    // The last value is the number of side 1, so the other station already holds 39/40 and this
    // station's first carcass becomes 41/42.
    insereCarcaca({7, 500, 1, 150, 140, QStringLiteral("OUTRA"), 0, 1, QVariant(), 39});
    abre();
    pesaLado1(150);
    pesaLado2(140);
    ASSERT_EQ(linhas().size(), 2u);
    EXPECT_EQ(linhas()[1].carcaca1, 41);

    estorna();
    // The first reversal clears side 2 only. The row is still there, the record stays on 41 and
    // the focus goes to side 2, the weight to be taken again.
    EXPECT_DOUBLE_EQ(linhas()[1].peso2, 0);
    EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 41);
    EXPECT_EQ(tela.focado, C::Peso2);
    // The second one undoes side 1 and with it the row; the record goes back to offering 41/42 and
    // not 43/44.
    estorna();
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linhas()[0].terminal, QStringLiteral("OUTRA"));
    EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 41);
    EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça2").toInt(), 42);

    // Only the other station's row is left: nothing of this station to reverse.
    operadorUi.entries.clear();
    estorna();
    // The question comes first even when there is nothing to reverse, and the refusal follows only
    // after the Yes.
    EXPECT_EQ(mensagens(), (QStringList{EstornoPesagem::pergunta(), EstornoPesagem::mensagemSemPesagem()}));
    // The wording is compared with a literal as well, since the check above uses the same constant
    // as the code and would not notice a changed text.
    EXPECT_EQ(mensagens().last(),
              QStringLiteral("Atenção! Não foi possível localizar pesagens realizadas por esta Estação de Trabalho ou "
                             "não foi realizada nenhuma pesagem."));
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_DOUBLE_EQ(linhas()[0].peso2, 140);
    EXPECT_EQ(entradas(), (std::vector<Entrada>{{39, 1}, {39, 2}}));

    // The next carcass takes 41/42 again.
    pesaLado1(160);
    pesaLado2(150);
    ASSERT_EQ(linhas().size(), 2u);
    EXPECT_EQ(linhas()[1].carcaca1, 41);
    EXPECT_EQ(linhas()[1].carcaca2, 42);
}

TEST_P(EstornoPesagemTest, AnotherStationsLaterWeighingIsNeverReversed)
{
    abre();
    pesaLado1(150);
    pesaLado2(140);
    // Another station weighs 3/4 of the lot afterwards.
    insereCarcaca({70, 500, 1, 150, 140, QStringLiteral("OUTRA"), 0, 1, QVariant(), 3});
    // The other station's carcass has the highest numbers in the lot, so picking the last row
    // without regard to the terminal would hit it. The two reversals have to take sides 2 and 1 of
    // carcass 1/2 instead.
    estorna();
    estorna();
    EXPECT_EQ(linhas(), (std::vector<Linha>{{"OUTRA", 3, 4, 150, 140, true, true}}));
    EXPECT_EQ(entradas(), (std::vector<Entrada>{{3, 1}, {3, 2}}));
}

// The slaughter register is the ERP's: reversing side 1 deletes the carcass
// and the database releases the register row that named it.  An update of
// the register while that carcass still exists is a write of the station's
// own, and is refused here.
TEST_P(EstornoPesagemTest, TheRegisterRowIsReleasedByTheDatabaseNeverWrittenByTheStation)
{
    abre();
    pesaLado1(150);
    const qlonglong id = idDaCarcaca(1);
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
         "id_carcaca_pesagem) VALUES (915, 500, ?, 15, ?)",
         {QDateTime(dataAbate(), QTime(5, 40)), id});
    // OLD is the register row before the update. When the database releases it, the carcass it
    // names is already deleted, so the condition is false and the update passes.
    injetaFalha(QStringLiteral("UPDATE"), QStringLiteral("zepra_pec.registro_abate"),
                QStringLiteral("EXISTS (SELECT 1 FROM zepra_pec.carcaca_pesagem C "
                               "WHERE C.id_carcaca_pesagem = OLD.id_carcaca_pesagem)"));
    estorna();
    retiraFalha();
    EXPECT_EQ(mensagens(), QStringList{EstornoPesagem::pergunta()});
    EXPECT_TRUE(linhas().empty());
    EXPECT_TRUE(scalar("SELECT id_carcaca_pesagem FROM zepra_pec.registro_abate WHERE id_registro_abate = 915").isNull());
}

TEST_P(EstornoPesagemTest, AnsweringNoChangesNothing)
{
    abre();
    pesaLado1(150);
    pesaLado2(140);
    const auto antes = linhas();
    estorna(false);
    EXPECT_EQ(operadorUi.entries.front().kind, QStringLiteral("ask"));
    EXPECT_EQ(operadorUi.entries.front().text, QStringLiteral("Deseja estornar a ultima pesagem?"));
    EXPECT_EQ(linhas(), antes);
    EXPECT_EQ(entradas(), (std::vector<Entrada>{{1, 1}, {1, 2}}));
    // The finished carcass had already moved the record on to 3/4, and a No must not bring it back
    // to 1.
    EXPECT_EQ(estacao->Q_Principal().value("Número Carcaça1").toInt(), 3);
}

TEST_P(EstornoPesagemTest, QuarteringIsReversedByTheConfigurationAndTheDestination)
{
    struct Caso {
        QVariant gerar;
        int virtual_; // gera_quarteio_virtual of the destinations
        bool estorna;
    };
    // 'P' reverses the quarters even with the destination flag at 0, 'E' does so only with the
    // flag at 1, and 'N' or NULL leaves them in stock even with the flag at 1.
    const Caso casos[] = {{"P", 0, true}, {"E", 1, true}, {"E", 0, false}, {"N", 1, false}, {QVariant(), 1, false}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.gerar.toString().toStdString() + " " + std::to_string(caso.virtual_));
        exec("DELETE FROM zepra_pcp.quarteio_carcaca");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        // Both settings are written before the station is opened, so the case holds from the
        // opening on.
        exec("UPDATE zepra.config_zepra SET gerar_estoque_abate = ?", {caso.gerar});
        exec("UPDATE zepra_pec.tipificacao_gado SET gera_quarteio_virtual = ?", {caso.virtual_});
        abre();
        pesaLado1(150);
        quarteia(1);
        // The carcass is deleted in every case, so its key has to be fetched now to recognise a
        // quarter that stays behind.
        const qlonglong id = idDaCarcaca(1);
        estorna();
        EXPECT_TRUE(linhas().empty());
        EXPECT_EQ(quarteiosEmEstoque(), caso.estorna ? QList<qlonglong>{} : QList<qlonglong>{id});
    }
}

TEST_P(EstornoPesagemTest, AnAccountEntryTheOtherSideStillRefersToIsKept)
{
    abre();
    pesaLado1(150);
    pesaLado2(140);
    // Side 2 refers to side 1's entry; its own entry is gone.
    exec("DELETE FROM zepra_ven.conta_corrente_produto WHERE banda = 2");
    // Both sides now name the same entry. Deleting it along with side 2 would take away the stock
    // of side 1, which is still weighed.
    exec("UPDATE zepra_pec.carcaca_pesagem SET sequencial_conta_corrente2 = sequencial_conta_corrente1");
    estorna();
    EXPECT_EQ(linhas(), (std::vector<Linha>{{"ESTACAO01", 1, 2, 150, 0, true, false}}));
    EXPECT_EQ(entradas(), (std::vector<Entrada>{{1, 1}}));
}

// A failure at any database step of a reversal leaves every row as it was:
// a trigger refuses the step's statement.
TEST_P(EstornoPesagemTest, AFailureAtAnyDatabaseStepLeavesEverythingAsBefore)
{
    struct Caso {
        const char *nome;
        const char *tabela;
        const char *evento;
        bool completa; // the carcass is complete (side 2 is reversed)
    };
    // The last field picks the path: undoing side 1 deletes the carcass row, undoing side 2
    // updates it. That is why the same table appears once with DELETE and once with UPDATE.
    const Caso casos[] = {
        {"quartering reversal", "zepra_pcp.quarteio_carcaca", "UPDATE", false},
        {"register row released", "zepra_pec.registro_abate", "UPDATE", false},
        {"carcass deleted", "zepra_pec.carcaca_pesagem", "DELETE", false},
        {"account entry of side 1 deleted", "zepra_ven.conta_corrente_produto", "DELETE", false},
        {"side 2 cleared", "zepra_pec.carcaca_pesagem", "UPDATE", true},
        {"account entry of side 2 deleted", "zepra_ven.conta_corrente_produto", "DELETE", true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DELETE FROM zepra_pcp.quarteio_carcaca");
        exec("DELETE FROM zepra_pec.registro_abate");
        exec("DELETE FROM zepra_ven.conta_corrente_produto");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        abre();
        pesaLado1(150);
        if (caso.completa)
            pesaLado2(140);
        quarteia(1);
        const qlonglong id = idDaCarcaca(1);
        // Without a register row that names the carcass, the step that releases it would have
        // nothing to update and its trigger would not fire.
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
             "id_carcaca_pesagem) VALUES (915, 500, ?, 15, ?)",
             {QDateTime(dataAbate(), QTime(5, 40)), id});
        // The state is recorded before the trigger is installed, so the comparison covers all that
        // the refused reversal might have changed.
        const auto linhasAntes = linhas();
        const auto entradasAntes = entradas();
        injetaFalha(QString::fromLatin1(caso.evento), QString::fromLatin1(caso.tabela));
        estorna();
        retiraFalha();
        ASSERT_FALSE(mensagens().isEmpty());
        // The text shows that the injected fault stopped the reversal and not some earlier
        // refusal, which would also leave the rows unchanged.
        EXPECT_TRUE(mensagens().last().contains(QStringLiteral("falha injetada"))) << mensagens().join('|').toStdString();
        EXPECT_EQ(linhas(), linhasAntes);
        EXPECT_EQ(entradas(), entradasAntes);
        EXPECT_EQ(quarteiosEmEstoque(), QList<qlonglong>{id});
        EXPECT_EQ(scalar("SELECT id_carcaca_pesagem FROM zepra_pec.registro_abate WHERE id_registro_abate = 915").toLongLong(),
                  id);
        // The flag must come down on the failing path too, or the station would go on as if a
        // reversal were still running.
        EXPECT_FALSE(estacao->estado().gerando_Estorno);

        // Without the fault the same reversal goes through.
        operadorUi.entries.clear();
        // Repeating it on the same station shows that the failure left the working record usable
        // as well, not just the tables.
        estorna();
        EXPECT_EQ(mensagens(), QStringList{EstornoPesagem::pergunta()});
        EXPECT_EQ(linhas().size(), caso.completa ? 1u : 0u);
    }
}

// What the reversal does around its steps: the scale's file switch off,
// the manual mode's focus on the grid, the totals refreshed while
// gerando_Estorno holds, and the next register row refreshed in every case.
TEST_P(EstornoPesagemTest, TheStepsAroundTheReversalRunInEveryCase)
{
    struct Caso {
        const char *nome;
        bool automatico;
        std::function<void(EstornoPesagemTest &)> pesa;
        bool falha;
        QList<bool> gradesDuranteEstorno; // gerando_Estorno at each refresh of the totals during the reversal
        QString focado;
        bool peso1Habilitado;
    };
    const Caso casos[] = {
        {"complete carcass, automatic", true,
         [](EstornoPesagemTest &t) {
             t.pesaLado1(150);
             t.pesaLado2(140);
         },
         false, {true}, C::Peso2, true},
        {"side 2 held in the new record, manual", false,
         [](EstornoPesagemTest &t) {
             // Nothing is stored in this case, so the totals are not refreshed and the list of
             // recorded flags stays empty.
             t.estacao->entraCampo(C::Peso1);
             t.estacao->pesoLido(1, 150, 0);
             t.estacao->Q_Principal().setValue("Peso2", 140);
         },
         false, {}, C::GradeCarcacas, false},
        {"refused by the database", true, [](EstornoPesagemTest &t) { t.pesaLado1(150); }, true, {}, QString(), true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DELETE FROM zepra_ven.conta_corrente_produto");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        // While this pointer is null, resumos records nothing, which keeps the refreshes of the
        // weighing out of the result.
        const EstadoEstacao *estado = nullptr;
        ResumosGravados resumos(estado);
        SequenciaGravada sequencia;
        ArquivoLigado arquivo;
        abre();
        // The recording parts can be installed only after the opening, because abre creates the
        // station they are attached to.
        estacao->setResumos(&resumos);
        estacao->setSequencia(&sequencia);
        estacao->setAquisicao(&arquivo);
        estacao->setPesagemAutomatica(caso.automatico);
        caso.pesa(*this);
        estado = &estacao->estado();
        // What the weighing left in the recorders is wiped and the file is switched on only now,
        // so each value checked below stems from the reversal.
        resumos.gerandoEstorno.clear();
        sequencia.atualizada = false;
        arquivo.ligado = true;
        tela.focado.clear();
        if (caso.falha)
            injetaFalha(QStringLiteral("DELETE"), QStringLiteral("zepra_pec.carcaca_pesagem"));
        estorna();
        if (caso.falha)
            retiraFalha();
        EXPECT_FALSE(arquivo.ligado);
        EXPECT_TRUE(sequencia.atualizada);
        EXPECT_FALSE(estacao->estado().gerando_Estorno);
        EXPECT_EQ(resumos.gerandoEstorno, caso.gradesDuranteEstorno);
        EXPECT_EQ(tela.focado, caso.focado);
        EXPECT_EQ(tela.habilitado(C::Peso1), caso.peso1Habilitado);
        // The station holds pointers to resumos, sequencia and arquivo, which end with this pass
        // of the loop, so it has to be destroyed before them.
        estacao.reset();
    }
}

// Two station processes reverse on one lot at once, each from six complete
// carcasses of its own: each walks back only its own sides, and a third
// station's row stays.
TEST_P(EstornoPesagemTest, TwoStationsReversingOnOneLotAtOnceNeverTouchEachOthersRows)
{
    const QString filho = QCoreApplication::applicationDirPath() + QStringLiteral("/station_estorno_filho");
    ASSERT_TRUE(QFile::exists(filho)) << filho.toStdString();
    // The second station needs scale parameters under its own name, since the fixture prepares
    // only ESTACAO01.
    exec("INSERT INTO zepra_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) "
         "VALUES (2, 1, 'ESTACAO02')");
    exec("INSERT INTO zepra_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, "
         "comunicacao, porta) VALUES (2, 2, 1, 'S', 'COM98')");
    insereCarcaca({9000, 500, 1, 150, 140, QStringLiteral("OUTRA"), 0, 1, QVariant(), 1});
    // The carcasses of the two stations alternate: 3/4 and 5/6 for i = 0, 7/8 and 9/10 for i = 1,
    // up to 23/24 and 25/26. Each station thus always has rows of the other between its own, and
    // the weights, which grow with i, tell the carcasses apart afterwards.
    for (int i = 0; i < 6; ++i) {
        insereCarcaca({9001 + 2 * i, 500, 1, 120.0 + i, 118.0 + i, QStringLiteral("ESTACAO01"), 0, 1, QVariant(), 3 + 4 * i});
        insereCarcaca({9002 + 2 * i, 500, 1, 150.0 + i, 148.0 + i, QStringLiteral("ESTACAO02"), 0, 1, QVariant(), 5 + 4 * i});
    }

    struct Processo {
        QString estacao;
        // A QProcess cannot be copied, so it sits behind a pointer that is created with the entry.
        std::unique_ptr<QProcess> processo = std::make_unique<QProcess>();
    };
    Processo processos[] = {{QStringLiteral("ESTACAO01")}, {QStringLiteral("ESTACAO02")}};
    // Both processes are started before either is waited for; waiting inside this loop would run
    // them one after the other and they would never compete for the lot.
    for (Processo &p : processos) {
        p.processo->setProgram(filho);
        p.processo->setArguments({database->spec(), QStringLiteral("500"), p.estacao});
        p.processo->start();
        ASSERT_TRUE(p.processo->waitForStarted(10000));
    }
    for (Processo &p : processos) {
        SCOPED_TRACE(p.estacao.toStdString());
        // The limit is longer than the two minutes after which a child ends itself, so a child
        // stuck on a lock shows up as an abnormal exit and not as a timeout here.
        ASSERT_TRUE(p.processo->waitForFinished(150000));
        EXPECT_EQ(p.processo->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.processo->exitCode(), 0) << p.processo->readAllStandardError().toStdString();
    }

    // Each station keeps its first two carcasses whole and the third with
    // side 1; the other station's row is untouched.
    struct Resto {
        QString terminal;
        double peso1, peso2;
        bool conta1, conta2;
        bool operator==(const Resto &) const = default;
    };
    std::vector<Resto> restos;
    for (const Linha &l : linhas())
        restos.push_back({l.terminal, l.peso1, l.peso2, l.conta1, l.conta2});
    // linhas orders by number, which mixes the stations; sorting by terminal and first weight
    // gives the order of the expected list.
    std::sort(restos.begin(), restos.end(),
              [](const Resto &a, const Resto &b) { return std::tie(a.terminal, a.peso1) < std::tie(b.terminal, b.peso1); });
    // Each child undoes seven of its twelve sides: both sides of the carcasses with i = 5, 4 and
    // 3, then side 2 of i = 2. That leaves 120 and 121 whole and 122 with side 1 alone.
    const std::vector<Resto> esperados = {
        {"ESTACAO01", 120, 118, true, true}, {"ESTACAO01", 121, 119, true, true}, {"ESTACAO01", 122, 0, true, false},
        {"ESTACAO02", 150, 148, true, true}, {"ESTACAO02", 151, 149, true, true}, {"ESTACAO02", 152, 0, true, false},
        {"OUTRA", 150, 140, true, true},
    };
    EXPECT_TRUE(restos == esperados);
    // No stock entry is left without its carcass.
    for (const Entrada &e : entradas())
        EXPECT_NE(e.carcaca1, 0) << e;
}

// The traceability service hears of a reversed side after the reversal is
// committed, and never of a side that was not stored or not reversed.
TEST_P(EstornoPesagemTest, TheTraceabilityServiceCancelsTheReversedSideAfterTheCommit)
{
    // The server hands out a token on the authentication path and reports success for any other
    // request, so a missing cancellation cannot be due to a refusal by the service.
    LocalHttpPeer servico([](const LocalHttpPeer::Pedido &p) {
        if (p.caminho == "/Ecotrace/Autenticacao")
            return LocalHttpPeer::Resposta{200, R"({"token":"tok-7"})"};
        return LocalHttpPeer::Resposta{200, R"({"success":true})"};
    });
    exec("UPDATE zepra_fis.empresa SET cgc = '12.345.678/0001-90' WHERE codigo_empresa = 1");
    exec("INSERT INTO zepra_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) VALUES (1, 'ECOTRACE', ?, ?, ?)",
         {"balanca", "segredo", servico.url()});
    int recursoId = 20;
    for (const char *recurso : {"AtualizaPeso", "AtualizaPesoResgate", "CancelaPeso"})
        exec("INSERT INTO zepra_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
             "stored_procedure) VALUES (?, 1, ?, ?)",
             {recursoId++, recurso, QStringLiteral("%1/Ecotrace/%2").arg(servico.url(), QLatin1String(recurso))});

    struct Caso {
        const char *nome;
        bool completa;     // side 2 stored as well
        bool armazenada;   // side 1 stored (else only read)
        bool falha;        // the carcass row refuses the reversal
        QByteArray corpo;  // the cancellation sent; empty: none
    };
    // The band in the body is the side that was undone, 2 for the complete carcass and 1 for the
    // single side. The sequence 15 and the date are those of the register row inserted for each
    // case.
    const Caso casos[] = {
        {"complete carcass", true, true, false,
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":2,"in_nr_lote_abate":"100-1"})"},
        {"side 1 stored", false, true, false,
         R"({"in_dt_abate":"2026-03-02","in_nr_sequencial":15,"in_nr_banda":1,"in_nr_lote_abate":"100-1"})"},
        {"side 1 read, not stored", false, false, false, {}},
        {"reversal refused by the database", false, true, true, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec("DELETE FROM zepra_pec.registro_abate");
        exec("DELETE FROM zepra_ven.conta_corrente_produto");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        // Classified: the station weighs no animal of the register before its classification.
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
             "classificado, data_classificacao, id_especie) VALUES (915, 500, ?, 15, 1, ?, 1)",
             {QDateTime(dataAbate(), QTime(5, 40)), QDateTime(dataAbate(), QTime(5, 50))});
        abre();
        ASSERT_TRUE(estacao->rastreabilidade()->IntegracaoConfigurada());
        // The steps of pesaLado1 are written out so that a case can stop after the reading, before
        // leaving the field stores the side.
        estacao->entraCampo(C::Peso1);
        estacao->pesoLido(1, 150, 0);
        if (caso.armazenada) {
            estacao->saiCampo(C::Peso1);
            // The register row is linked by hand to the carcass just stored, which gives the last
            // check a link to find kept or released.
            exec("UPDATE zepra_pec.registro_abate SET id_carcaca_pesagem = ?", {idDaCarcaca(1)});
        }
        if (caso.completa)
            pesaLado2(140);
        if (caso.falha)
            injetaFalha(QStringLiteral("DELETE"), QStringLiteral("zepra_pec.carcaca_pesagem"));
        // Opening and weighing may already have sent requests, so only those that arrive from here
        // on are searched for a cancellation.
        const qsizetype antes = servico.pedidos().size();
        estorna();
        if (caso.falha)
            retiraFalha();
        QList<QByteArray> cancelamentos;
        for (qsizetype i = antes; i < servico.pedidos().size(); ++i)
            if (servico.pedidos()[i].caminho == "/Ecotrace/CancelaPeso")
                cancelamentos << servico.pedidos()[i].corpo;
        EXPECT_EQ(cancelamentos, caso.corpo.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{caso.corpo});
        // A deleted carcass frees its register row; otherwise it stays linked.
        const bool apagada = caso.armazenada && !caso.completa && !caso.falha;
        // The link is null after the deletion, and also where nothing was stored, because it was
        // never set. It stays for the complete carcass, whose row survives, and for the refused
        // reversal.
        EXPECT_EQ(scalar("SELECT id_carcaca_pesagem FROM zepra_pec.registro_abate").isNull(), !caso.armazenada || apagada);
    }
}

ZEPRA_ON_ALL_DATABASES(EstornoPesagemTest);
