/*
 * Sets up one slaughter day with known lots, opens the weighing station on it and compares the
 * summary datasets, the totals labels and the panels with figures worked out by hand. The fixture
 * lays down lots, pens and classes; a test then either inserts finished carcasses with
 * insereLote() or weighs them through the station. Data and parameters are written before abre(),
 * and a test that changes them later drops the station and opens it again. confere() does the
 * dataset comparisons, and the last test drives the rendering command against recorded screens.
 */
#include "ControlesEstacao.h"
#include "EstacaoAberta.h"
#include "EstacaoPesagem.h"
#include "EstacaoTest.h"
#include "ListaLotesFalsa.h"
#include "RecordingOperatorUi.h"
#include "TelaGravada.h"
#include "TelasGraxaria.h"

#include "DatabaseRoutines.h"

namespace C = ControlesEstacao;

namespace {

// A row of a summary as expected: its fields in the order given.
using Linha = QVariantList;

// The expected content of one dataset. Each entry of linhas holds its values in the order of
// campos, and the type of a value decides how confere() compares it.
struct Resumo {
    const char *nome;
    LookupDataSet *dados;
    QStringList campos;
    QList<Linha> linhas;
};

} // namespace

// Lot 500 (20 heads, 1 ox and 1 cow set aside for rendering) with:
//
//  id  species  class    side 1  side 2  dest. A   dest. B   register row
//   1  BOI      Leve     100     90      Macho     Padrão    Novilho
//   2  BOI      Pesado   130     120     Macho     Macho     Novilho
//   3  VACA     Vaca     110     100     Padrão    Padrão    Vaca Gorda
//   4  VACA     Vaca     105     0       Padrão    -         Novilho      (side 2 missing)
//   5  BEZERRO  Bezerro  46      -       Macho     -         no nomenclature
//   6  BOI      Leve     95      95      Padrão    Macho     none
//
// Lot 502 of the same day and line (5 heads, one side weighed), lot 501 of
// the day before (7 heads) and lot 503 of the same day on another line
// (9 heads) complete the day.
class ResumosEstacaoTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        exec("UPDATE zepra_pec.especie_gado SET peso_minimo = 100 WHERE id_especie_gado = 1");
        // A second production line with its own purchase order. Lot 503 hangs on order 101, so its
        // 9 heads must stay out of the day's totals although the date is the same.
        exec("INSERT INTO zepra_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, "
             "codigo_almoxarifado_producao) VALUES (2, 1, 'Desossa', 10)");
        exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
             "id_entidade_acessor) VALUES (101, 1, 2, 7)");
        // One hour past midnight, so the lots of the day do not share one exact timestamp.
        exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, numero_lote) "
             "VALUES (?, 100, ?, '502')", {502, dataAbate().startOfDay().addSecs(3600)});
        exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, numero_lote) "
             "VALUES (?, 101, ?, '503')", {503, dataAbate().startOfDay()});
        // One ox and one cow make the 2 rendering heads that are taken off the heads left.
        exec("UPDATE zepra_pec.lote_abate SET sequencia = 1, qtde_graxa_boi = 1, qtde_graxa_vaca = 1 "
             "WHERE id_lote_abate = 500");
        exec("UPDATE zepra_pec.lote_abate SET sequencia = 2 WHERE id_lote_abate = 502");
        exec("INSERT INTO zepra_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado) VALUES (900, 100)");
        // The 41 heads received cover the pens below: 12 + 8 + 5 + 7 + 9.
        exec("INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, "
             "id_especie_gado, quantidade) VALUES (1, 900, 1, 41)");
        const QString curral = QStringLiteral("INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, "
                                              "id_lote_abate, id_item_recebimento_gado, quantidade) VALUES (?, ?, 1, ?)");
        // Lot 500 is split over two pens, so its 20 heads only come out right when the pens are
        // summed. With the 5 of lot 502 the day has 25.
        exec(curral, {1, 500, 12});
        exec(curral, {2, 500, 8});
        exec(curral, {3, 502, 5});
        exec(curral, {4, 501, 7});
        exec(curral, {5, 503, 9});
        // The calf and the cow get a class of their own from 0 to 500 kg, which gives the
        // classification summary a row for each of them.
        exec("INSERT INTO zepra_pec.classificacao_pesagem (id_classificacao_pesagem, descricao, peso_inicial, "
             "peso_final, codigo_empresa, id_especie_gado, ativo) VALUES (20, 'Bezerro', 0, 500, 1, 3, 1)");
        exec("INSERT INTO zepra_pec.classificacao_pesagem (id_classificacao_pesagem, descricao, peso_inicial, "
             "peso_final, codigo_empresa, id_especie_gado, ativo) VALUES (30, 'Vaca', 0, 500, 1, 2, 1)");
        exec("INSERT INTO zepra_pec.nomenclatura_abate (id_nomenclatura_abate, nomenclatura) VALUES (1, 'Novilho')");
        exec("INSERT INTO zepra_pec.nomenclatura_abate (id_nomenclatura_abate, nomenclatura) VALUES (2, 'Vaca Gorda')");
        operador(0, 1);
        estacaoSemBalanca();
    }

    void TearDown() override
    {
        // The station works on the fixture's data module, so it goes before the base class takes
        // its things down.
        estacao.reset();
        EstacaoTest::TearDown();
    }

    // Inserts a weighed carcass directly, without the station. The side numbers derive from the id
    // and never collide: id 3 gets 5 and 6. A peso2 of 0 stands for a side not weighed, and a null
    // destinoB is stored as NULL.
    void carcaca(int id, int lote, int especie, int classe, double peso1, double peso2, int destino,
                 const QVariant &destinoB)
    {
        exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, "
             "peso2, id_especie_gado, id_classificacao_pesagem, id_qualidade_carcaca, id_tipificacao_gado, "
             "id_tipificacao_gado_b, nome_terminal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 'OUTRA')",
             {id, lote, id * 2 - 1, id * 2, peso1, peso2, especie, classe, destino, destinoB});
    }
    // Adds a register row of lot 500. The id doubles as the slaughter sequence, so ids must be
    // distinct and in slaughter order.
    void registro(int id, int idCarcaca, const QVariant &nomenclatura)
    {
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
             "id_carcaca_pesagem, id_nomenclatura_abate) VALUES (?, 500, ?, ?, ?, ?)",
             {id, dataAbate().startOfDay(), id, idCarcaca, nomenclatura});
    }

    void insereLote()
    {
        // A null QVariant is bound as NULL: no destination for side B, or no nomenclature in the
        // register.
        const QVariant nenhum;
        carcaca(1, 500, 1, 10, 100, 90, 1, 2);
        carcaca(2, 500, 1, 11, 130, 120, 1, 1);
        carcaca(3, 500, 2, 30, 110, 100, 2, 2);
        carcaca(4, 500, 2, 30, 105, 0, 2, nenhum);
        // The calf is weighed once: its 0 on side 2 still counts as a whole head, while the 0 of
        // cow 4 makes that one half a head.
        carcaca(5, 500, 3, 20, 46, 0, 1, nenhum);
        carcaca(6, 500, 1, 10, 95, 95, 2, 1);
        // Carcasses 7 to 9 belong to other lots. Only 7 may reach the day's figures, as half a
        // head; 8 is of the day before and 9 of the other line.
        carcaca(7, 502, 1, 10, 120, 0, 1, nenhum);
        carcaca(8, 501, 1, 10, 120, 120, 1, nenhum);
        carcaca(9, 503, 1, 10, 120, 120, 1, nenhum);
        registro(1, 1, 1);
        registro(2, 2, 1);
        registro(3, 3, 2);
        registro(4, 4, 1);
        registro(5, 5, nenhum);
    }

    // The station shown on lot 500 with the weighing opened.
    void abre()
    {
        ASSERT_TRUE(aberta.abre(*dataModule, dataAbate())) << operadorUi.texts().join('|').toStdString();
    }

    // Compares a dataset with its expected rows, in order. A failed ASSERT leaves only this
    // function, so the calling test goes on with its next check.
    static void confere(const Resumo &resumo)
    {
        SCOPED_TRACE(resumo.nome);
        ASSERT_TRUE(resumo.dados->isOpen());
        QList<Linha> lidas;
        for (int row = 0; row < resumo.dados->recordCount(); ++row) {
            Linha linha;
            for (const QString &campo : resumo.campos)
                linha << resumo.dados->value(row, campo);
            lidas << linha;
        }
        // Equal row counts are required before the loops index both lists. Each expected row must
        // also have as many values as there are fields.
        ASSERT_EQ(lidas.size(), resumo.linhas.size());
        for (int row = 0; row < lidas.size(); ++row)
            for (int col = 0; col < resumo.campos.size(); ++col) {
                SCOPED_TRACE(QStringLiteral("row %1, %2").arg(row).arg(resumo.campos[col]).toStdString());
                // The expected value picks the comparison: text must match exactly, QVariant()
                // demands NULL, and a number must agree within 1e-9. Averages are therefore
                // expected already rounded: 991 / 6 is 165.1666..., and only 165.17 passes. To
                // require NULL write QVariant(), since a NULL read converts to 0 as a number.
                const QVariant esperado = resumo.linhas[row][col];
                if (esperado.typeId() == QMetaType::QString)
                    EXPECT_EQ(lidas[row][col].toString(), esperado.toString());
                else if (esperado.isNull())
                    EXPECT_TRUE(lidas[row][col].isNull());
                else
                    EXPECT_NEAR(lidas[row][col].toDouble(), esperado.toDouble(), 1e-9);
            }
    }

    QString rotulo(const QString &nome) const { return tela.controles.value(nome).texto; }

    RecordingOperatorUi operadorUi;
    EstacaoAberta aberta;
    // These are references into aberta, not copies: resetting estacao closes the station that
    // aberta holds. Members are initialised in declaration order, so aberta has to stay above
    // them.
    TelaGravada &tela = aberta.tela;
    ListaLotesFalsa &lista = aberta.lista;
    std::unique_ptr<EstacaoPesagem> &estacao = aberta.estacao;
};

TEST_P(ResumosEstacaoTest, EverySummaryOfTheLotMatchesTheFiguresWorkedByHand)
{
    // The carcasses go in before the station opens, because nothing here asks an open station to
    // read them again.
    insereLote();
    abre();
    ResumosEstacao &r = estacao->resumos();
    const auto t = [](const char *texto) { return QVariant(QString::fromUtf8(texto)); };
    // Apart from the totals, the weight summaries take complete carcasses only: without the 105 kg
    // of cow 4, 991 becomes 886 kg over 5 heads. The general average is 886 / 5 = 177.2, not the
    // mean of the species averages, and an arroba is 15 kg: 210 / 15 = 14. The day weighs 5.5 +
    // 0.5 = 6 heads, leaving 25 - 6 - 2 = 17. The nomenclature counts register rows, so carcass 6,
    // which has none, is absent, while the calf's row without nomenclature appears as "Sem Linha".
    const Resumo resumos[] = {
        // 5.5 heads weighed (id 4 half a head, the calf one head); 20 - 5.5 - 2 rendering.
        // 991 kg over 6 rows: 165.17 kg, 11.01 @.
        {"Q_Total", &estacao->totais().Q_Total,
         {"Pesadas", "Restantes", " Total Peso", "Graxaria", "Média Kg", "Média @"},
         {{5.5, 12.5, 991, 2, 165.17, 11.01}}},
        {"Q_TotalDia", &r.Q_TotalDia, {"CABECAS", "PESADAS", "GRAXARIA", "RESTANTES"}, {{25, 6, 2, 17}}},
        {"Q_Classificacao", &r.Q_Classificacao, {"Classificação", "Cabeças", "Total", "Média"},
         {{t("Bezerro"), 1, 46, 46}, {t("Leve"), 2, 380, 190}, {t("Pesado"), 1, 250, 250}, {t("Vaca"), 1, 210, 210}}},
        {"Q_Tipificacao", &r.Q_Tipificacao, {"Tipificação", "Cabeças", "Total", "Média"},
         {{t("Macho"), 3, 486, 162}, {t("Tipificação Padrão"), 2, 400, 200}}},
        {"Q_Media", &r.Q_Media, {"MEDIA", "KG", "ARROBA"},
         {{t("BEZERRO"), 46, 3.07}, {t("BOI"), 210, 14}, {t("VACA"), 210, 14}, {t("Média Geral"), 177.2, 11.81}}},
        {"Q_MediaSexo", &r.Q_MediaSexo, {"DESCRICAO", "SEXO", "CABECAS", "KG", "MEDIA_KG", "MEDIA_ARROBA"},
         {{t("BEZERRO"), t("M"), 1, 46, 46, 3.07},
          {t("BOI"), t("M"), 3, 630, 210, 14},
          {t("VACA"), t("F"), 1, 210, 210, 14},
          {t("Média Geral"), QVariant(), 5, 886, 177.2, 11.81}}},
        {"Q_Nomenclatura", &r.Q_Nomenclatura, {"NOMENCLATURA", "QUANTIDADE", "PERCENTUAL"},
         {{t("Novilho"), 2, 0.5}, {t("Sem Linha"), 1, 0.25}, {t("Vaca Gorda"), 1, 0.25}, {t("Total Lote"), 4, 100}}},
    };
    for (const Resumo &resumo : resumos)
        confere(resumo);

    // The labels repeat the figures of Q_Total and Q_TotalDia as text, and whole numbers carry no
    // decimals.
    const QList<QPair<QString, QString>> rotulos = {
        {"lblLoteTotais", "20"}, {"lblLotePesadas", "5.5"}, {"lblLoteRestantes", "12.5"}, {"lblLoteGraxaria", "2"},
        {"lblDiaTotais", "25"},  {"lblDiaPesadas", "6"},    {"lblDiaRestantes", "17"},    {"lblDiaGraxaria", "2"}};
    for (const auto &[nome, texto] : rotulos)
        EXPECT_EQ(rotulo(nome), texto) << nome.toStdString();
}

TEST_P(ResumosEstacaoTest, SideDestinationsCountEachCarcassHalfUnderEitherDestination)
{
    insereLote();
    exec("UPDATE zepra_pec.parametros SET utiliza_desclassificacao_banda = 1, valida_classif_final_banda = 0");
    abre();
    // Macho: 190, 250, 46 (side A) and 250, 190 (side B): 5 listings of 926 kg.
    // Padrão: 210, 190 (side A) and 190, 210 (side B): 4 listings of 800 kg.
    confere({"Q_Tipificacao", &estacao->resumos().Q_Tipificacao, {"Tipificação", "Cabeças", "Total", "Média"},
             {{QString("Macho"), 2.5, 463, 92.6}, {QString::fromUtf8("Tipificação Padrão"), 2, 400, 100}}});
}

TEST_P(ResumosEstacaoTest, AnEmptyLotStillHasItsTotalsRowAndAveragesOfNothing)
{
    // Without insereLote() the lot has pens and rendering heads but no carcass, so 20 - 0 - 2 = 18
    // heads are left and the averages must come out as 0.
    abre();
    ResumosEstacao &r = estacao->resumos();
    confere({"Q_Total", &estacao->totais().Q_Total,
             {"Pesadas", "Restantes", " Total Peso", "Graxaria", "Média Kg", "Média @"}, {{0, 18, 0, 2, 0, 0}}});
    // An empty list of rows checks that the dataset is open and has no row at all.
    confere({"Q_Classificacao", &r.Q_Classificacao, {"Cabeças"}, {}});
    confere({"Q_Media", &r.Q_Media, {"MEDIA", "KG", "ARROBA"}, {{QString::fromUtf8("Média Geral"), 0, 0}}});
    confere({"Q_Nomenclatura", &r.Q_Nomenclatura, {"NOMENCLATURA", "QUANTIDADE", "PERCENTUAL"},
             {{QString("Total Lote"), 0, 100}}});
}

TEST_P(ResumosEstacaoTest, PanelsFollowTheCompanysParameters)
{
    struct Caso {
        const char *parametro;
        const char *painel;
    };
    const Caso casos[] = {{"exibir_resumo_abate_destino", "pnlTipificacao"},
                          {"exibir_resumo_abate_peso", "pnlClassificacao"},
                          {"exibir_resumo_abate_especie", "pnlEspecie"},
                          {"exibir_resumo_abate_sexo", "pnlSexo"},
                          {"exibir_resumo_abate_classif", "pnlNomenclatura"}};
    // Each round switches on one parameter and switches off the other four, so a panel tied to the
    // wrong parameter shows up. Comparing addresses works because both loops take references into
    // the same array.
    for (const Caso &ligado : casos) {
        SCOPED_TRACE(ligado.parametro);
        for (const Caso &c : casos)
            exec(QStringLiteral("UPDATE zepra_pec.parametros SET %1 = ?").arg(QString::fromLatin1(c.parametro)),
                 {&c == &ligado ? 1 : 0});
        // The station is opened afresh so that it starts with the parameters just written.
        estacao.reset();
        abre();
        for (const Caso &c : casos)
            EXPECT_EQ(tela.visivel(QString::fromLatin1(c.painel)), &c == &ligado) << c.painel;
        EXPECT_TRUE(tela.visivel(QStringLiteral("pnlResumoLote")));
    }
    // With every parameter off the lot's own panel must still show, as it depends on none of them.
    exec("UPDATE zepra_pec.parametros SET exibir_resumo_abate_destino = 0, exibir_resumo_abate_peso = 0, "
         "exibir_resumo_abate_especie = 0, exibir_resumo_abate_sexo = 0, exibir_resumo_abate_classif = 0");
    estacao.reset();
    abre();
    EXPECT_TRUE(tela.visivel(QStringLiteral("pnlResumoLote")));
    EXPECT_FALSE(tela.visivel(QStringLiteral("pnlSexo")));
    EXPECT_TRUE(operadorUi.texts().isEmpty()) << operadorUi.texts().join('|').toStdString();
}

TEST_P(ResumosEstacaoTest, TheSummariesFollowEachSideRegisteredAtTheStation)
{
    abre();
    // Taken once and used after both weighings: the same datasets must show the new figures
    // without the test refreshing them.
    ResumosEstacao &r = estacao->resumos();
    // The order matters: the weight is read into the field that was entered, and leaving the field
    // is what registers the side.
    estacao->entraCampo(C::Peso1);
    estacao->pesoLido(1, 120.5, 0);
    estacao->saiCampo(C::Peso1);
    ASSERT_TRUE(operadorUi.texts().isEmpty()) << operadorUi.texts().join('|').toStdString();
    // Side 1 alone: half a head, no complete carcass in the grids.
    EXPECT_DOUBLE_EQ(estacao->totais().pesadas(), 0.5);
    confere({"Q_Classificacao", &r.Q_Classificacao, {"Cabeças"}, {}});
    // The panel shows the half head of the lot and of the day at once.
    EXPECT_EQ(rotulo(QStringLiteral("lblLotePesadas")), QStringLiteral("0.5"));
    // Half a head comes off both counts: 20 - 0.5 - 2 = 17.5 for the lot and 25 - 0.5 - 2 = 22.5
    // for the day.
    EXPECT_EQ(rotulo(QStringLiteral("lblLoteRestantes")), QStringLiteral("17.5"));
    EXPECT_EQ(rotulo(QStringLiteral("lblDiaPesadas")), QStringLiteral("0.5"));
    EXPECT_EQ(rotulo(QStringLiteral("lblDiaRestantes")), QStringLiteral("22.5"));

    // The second side completes the carcass: 120.5 + 118 = 238.5 kg, or 15.9 arrobas, and only now
    // do the grids list it.
    estacao->entraCampo(C::Peso2);
    estacao->pesoLido(2, 118, 0);
    estacao->saiCampo(C::Peso2);
    ASSERT_TRUE(operadorUi.texts().isEmpty()) << operadorUi.texts().join('|').toStdString();
    // 238.5 kg: one head of the heavy class; 20 - 1 - 2 left.
    confere({"Q_Total", &estacao->totais().Q_Total, {"Pesadas", "Restantes", " Total Peso", "Média Kg", "Média @"},
             {{1, 17, 238.5, 238.5, 15.9}}});
    confere({"Q_Classificacao", &r.Q_Classificacao, {"Classificação", "Cabeças", "Total", "Média"},
             {{QString("Pesado"), 1, 238.5, 238.5}}});
    confere({"Q_MediaSexo", &r.Q_MediaSexo, {"DESCRICAO", "SEXO", "CABECAS", "KG", "MEDIA_KG", "MEDIA_ARROBA"},
             {{QString("BOI"), QString("M"), 1, 238.5, 238.5, 15.9},
              {QString::fromUtf8("Média Geral"), QVariant(), 1, 238.5, 238.5, 15.9}}});
    confere({"Q_TotalDia", &r.Q_TotalDia, {"CABECAS", "PESADAS", "GRAXARIA", "RESTANTES"}, {{25, 1, 2, 22}}});
    EXPECT_EQ(rotulo(QStringLiteral("lblLotePesadas")), QStringLiteral("1"));
    EXPECT_EQ(rotulo(QStringLiteral("lblLoteRestantes")), QStringLiteral("17"));
    EXPECT_EQ(rotulo(QStringLiteral("lblDiaPesadas")), QStringLiteral("1"));
}

ZEPRA_ON_ALL_DATABASES(ResumosEstacaoTest);

namespace {

// The rendering screens, as far as the station sees them: which opened,
// and what the heads form changes in the lot row.
class TelasGraxariaGravadas : public TelasGraxaria
{
public:
    // aoEditar plays the operator's edit and runs while the heads form is open, before control
    // returns to the station.
    explicit TelasGraxariaGravadas(std::function<void()> aoEditar) : m_aoEditar(std::move(aoEditar)) {}
    void pesagemGraxaria() override { abertas << QStringLiteral("pesagem"); }
    void quantidadesGraxaria() override
    {
        abertas << QStringLiteral("quantidades");
        m_aoEditar();
    }
    // Names in the order of opening. The test joins them, so a screen opened twice would not match
    // the single name expected.
    QStringList abertas;

private:
    std::function<void()> m_aoEditar;
};

} // namespace

TEST_P(ResumosEstacaoTest, TheRenderingEntryChecksTheHeadsLeftAndTheDestination)
{
    // One situation and its outcome: the message shown, the screen opened (empty for none) and
    // whether the focus lands on the destination. The cases also fix the order of the checks: with
    // no heads left the message comes even for a rendering destination, and without traceability
    // the destination is not checked.
    struct Caso {
        const char *nome;
        int rastreabilidade;
        int destinoDoRegistro; // destination 2 is a rendering destination
        bool todasPesadas;
        const char *mensagem;
        const char *abre;
        bool focaDestino;
    };
    const Caso casos[] = {
        {"every head weighed", 1, 2, true, "Atenção! Todas as carcaças ja foram pesadas. Por favor, verifique.", "", false},
        {"every head weighed, no traceability", 0, 2, true,
         "Atenção! Todas as carcaças ja foram pesadas. Por favor, verifique.", "", false},
        {"not a rendering destination", 1, 1, false,
         "ATENÇÃO: O destino informado não é do tipo graxaria, por favor verifique !", "", true},
        {"rendering destination", 1, 2, false, "", "pesagem", true},
        {"no traceability: the heads are edited", 0, 1, false, "", "quantidades", false},
    };
    exec("UPDATE zepra_pec.tipificacao_gado SET graxaria = CASE WHEN id_tipificacao_gado = 2 THEN 1 ELSE 0 END");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM zepra.config_zepra");
        exec("INSERT INTO zepra.config_zepra (id_config_zepra, utiliza_rastreabilidade) VALUES (1, ?)", {c.rastreabilidade});
        // The quantity goes to both pens of the lot. With 1 each, 2 heads less 2 for rendering
        // leave none, though nothing was weighed; with 10 each, 18 are left.
        exec("UPDATE zepra_pec.lote_abate_curral SET quantidade = ? WHERE id_lote_abate = 500",
             {c.todasPesadas ? 1 : 10});
        // Undoes the edit that the heads form makes, so each round starts with 2 rendering heads.
        exec("UPDATE zepra_pec.lote_abate SET qtde_graxa_boi = 1 WHERE id_lote_abate = 500");
        estacao.reset();
        abre();
        TelasGraxariaGravadas telas([this] { exec("UPDATE zepra_pec.lote_abate SET qtde_graxa_boi = 4 WHERE id_lote_abate = 500"); });
        estacao->setGraxaria(&telas);
        // The destination chosen in the list decides, not the working record's.
        estacao->Q_Principal().setValue(QStringLiteral("ID_TIPIFICACAO_GADO"), 3 - c.destinoDoRegistro);
        estacao->consultas().Q_SiglaTipificacao.locate(QStringLiteral("ID_TIPIFICACAO_GADO"), c.destinoDoRegistro);
        // The destination is made enabled and visible so that it can take the focus; the old focus
        // and messages are cleared so that only the command's own effects are judged.
        tela.habilita(C::Destino, true);
        tela.mostra(C::Destino, true);
        tela.focado.clear();
        operadorUi.entries.clear();

        estacao->comando(EstacaoPesagem::Comando::Graxaria);

        EXPECT_EQ(operadorUi.texts().join('|'), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(telas.abertas.join('|'), QString::fromLatin1(c.abre));
        EXPECT_EQ(tela.focado == C::Destino, c.focaDestino);
        // The heads form's changes reach the panel at once.
        EXPECT_EQ(rotulo(QStringLiteral("lblLoteGraxaria")), QString::fromLatin1(*c.abre == 'q' ? "5" : "2"));
        // telas ends with this round while the station lives until the next reset, so the pointer
        // is taken back first.
        estacao->setGraxaria(nullptr);
    }
}
