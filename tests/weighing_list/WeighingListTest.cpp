#include "DatabaseTest.h"
#include "LocalHttpPeer.h"
#include "ModuleError.h"
#include "RecordingOperatorUi.h"
#include "WeighingList.h"

#include <QCoreApplication>
#include <QSqlQuery>

using LotListRules::LotColour;

namespace {
const QDate hoje(2026, 12, 15);
const QDate ontem(2026, 12, 14);
} // namespace

// A company with one line, a purchase order and lots of a day, each with a
// pen of heads; the list is shown on the fixture's date.
class WeighingListTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome, cgc) VALUES (1, 'Frigorífico Vale', '12.345.678/0001-90')");
        exec("INSERT INTO zepra_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, "
             "codigo_almoxarifado_producao) VALUES (3, 1, 'Bovinos', 1, 10)");
        exec("INSERT INTO zepra_fin.cidade (id_cidade, nome, uf) VALUES (1, 'Barra do Garças', 'MT')");
        exec("INSERT INTO zepra_ven.entidade (id_entidade, nome, nome_fantasia) VALUES (1, 'João Pecuarista', 'João')");
        exec("INSERT INTO zepra_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, id_cidade) "
             "VALUES (1, 1, 'Fazenda Boa Vista', 1)");
        exec("INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem) VALUES (1, 'Boi', 'D')");
        exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
             "id_propriedade_rural, id_entidade_proprietario, id_ordem_compra_integracao) VALUES (40, 1, 3, 1, 1, 'OC-40')");
        exec("INSERT INTO zepra_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural, "
             "id_entidade_proprietario) VALUES (1, 40, 1, 1)");
        exec("INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, "
             "quantidade) VALUES (1, 1, 1, 200)");
        exec("INSERT INTO zepra_rh.funcionario (id_funcionario, username, nome, permite_liberar_pes_carcaca) "
             "VALUES (1, 'ZEPRA', 'Operador', 1)");
        exec("INSERT INTO zepra.config_zepra (id_config_zepra, utiliza_rastreabilidade) VALUES (1, 0)");
        exec("INSERT INTO zepra_pec.parametros (codigo_empresa, utiliza_end_class_final) VALUES (1, 1)");
    }

    // A lot of `heads` heads with `weighed` weighing records.
    void lote(int id, const QDate &dia, int heads, int weighed, int rendering = 0, bool closed = false, int sequencia = 0)
    {
        exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, sequencia, numero_lote, "
             "qtde_graxa_boi, data_encerramento, rastreado) VALUES (?, 40, ?, ?, ?, ?, ?, 0)",
             {id, dia, sequencia ? sequencia : id, QString::number(id), rendering,
              closed ? QVariant(QDateTime(dia, QTime(17, 0))) : QVariant(QMetaType(QMetaType::QDateTime))});
        exec("INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
             "numero_curral, quantidade) VALUES (?, ?, 1, ?, ?)",
             {id, id, QStringLiteral("C%1").arg(id), heads});
        for (int i = 0; i < weighed; ++i)
            exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, "
                 "id_especie_gado) VALUES (?, ?, ?, ?, 120, 118, 1)",
                 {id * 1000 + i, id, 2 * i + 1, 2 * i + 2});
    }

    int rowOf(WeighingList &list, int lot)
    {
        CachedUpdateDataSet &lotes = list.Q_PesagemCarcaca();
        for (int row = 0; row < lotes.recordCount(); ++row)
            if (lotes.value(row, lotes.fieldIndex("Lote")).toInt() == lot)
                return row;
        return -1;
    }

    QVariant loteValue(int lot, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM zepra_pec.lote_abate WHERE id_lote_abate = ?").arg(column), {lot});
    }

    std::unique_ptr<WeighingList> showList(const QDate &dia = hoje)
    {
        auto list = std::make_unique<WeighingList>(*dataModule);
        EXPECT_TRUE(list->show());
        list->setDataAbate(dia);
        return list;
    }

    RecordingOperatorUi operatorUi;
};

TEST_P(WeighingListTest, LotsOfTheDayInTheirStateColours)
{
    lote(1, hoje, 20, 12, 8);
    lote(2, hoje, 20, 12, 0);
    lote(3, hoje, 20, 0, 0);
    lote(4, hoje, 20, 20, 0, true);
    lote(5, ontem, 20, 0, 0);
    auto list = showList();

    ASSERT_EQ(list->Q_PesagemCarcaca().recordCount(), 4);
    EXPECT_EQ(list->colour(rowOf(*list, 1)), LotColour::AllSlaughtered);
    EXPECT_EQ(list->colour(rowOf(*list, 2)), LotColour::Started);
    EXPECT_EQ(list->colour(rowOf(*list, 3)), LotColour::Default);
    EXPECT_EQ(list->colour(rowOf(*list, 4)), LotColour::Closed);
    EXPECT_EQ(rowOf(*list, 5), -1);

    CachedUpdateDataSet &lotes = list->Q_PesagemCarcaca();
    const int row = rowOf(*list, 1);
    EXPECT_EQ(lotes.value(row, lotes.fieldIndex("Cabeças")).toInt(), 20);
    EXPECT_EQ(lotes.value(row, lotes.fieldIndex("Pesadas")).toInt(), 12);
    EXPECT_EQ(lotes.value(row, lotes.fieldIndex("Pecuarista")).toString(), QStringLiteral("João Pecuarista"));
    EXPECT_EQ(lotes.value(row, lotes.fieldIndex("UF")).toString(), QStringLiteral("MT"));
    EXPECT_FALSE(lotes.value(row, lotes.fieldIndex("Curral")).toString().isEmpty());
    EXPECT_EQ(lotes.value(row, lotes.fieldIndex("HORA_INICIO")).toString().size(), 5);
    EXPECT_FALSE(lotes.updatesPending());
}

TEST_P(WeighingListTest, TraceableLotWithoutRegisterRowsCannotBeOpened)
{
    exec("UPDATE zepra.config_zepra SET utiliza_rastreabilidade = 1");
    lote(1, hoje, 10, 0);
    lote(2, hoje, 10, 0);
    exec("UPDATE zepra_pec.lote_abate SET rastreado = 1 WHERE id_lote_abate = 1");
    auto list = showList();

    list->selectLot(rowOf(*list, 1));
    EXPECT_FALSE(list->detalhesEnabled());
    EXPECT_FALSE(list->prepareOpenLot());
    list->selectLot(rowOf(*list, 2));
    EXPECT_TRUE(list->detalhesEnabled());
    EXPECT_TRUE(list->prepareOpenLot());

    // Once its animals are registered, the traceable lot opens.
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate) "
         "VALUES (1, 1, ?, 1)", {hoje});
    list->search();
    list->selectLot(rowOf(*list, 1));
    EXPECT_TRUE(list->detalhesEnabled());
}

TEST_P(WeighingListTest, ClosedLotWithAClosedSettlementCannotBeReleased)
{
    lote(1, hoje, 10, 10, 0, true);
    exec("INSERT INTO zepra_pec.acerto (id_acerto, encerrado, cancelado) VALUES (1, 1, 0)");
    exec("INSERT INTO zepra_pec.acerto_lote (id_acerto, id_lote_abate) VALUES (1, 1)");
    auto list = showList();
    EXPECT_EQ(list->closeButton().caption, QStringLiteral("Li&berar"));
    EXPECT_FALSE(list->closeButton().enabled);
    EXPECT_FALSE(list->detalhesEnabled());

    exec("UPDATE zepra_pec.acerto SET cancelado = 1");
    list->search();
    EXPECT_EQ(list->closeButton().caption, QStringLiteral("Li&berar"));
    EXPECT_TRUE(list->closeButton().enabled);
}

TEST_P(WeighingListTest, ChangingTheDateKeepsTheLotWhenItIsListedThere)
{
    lote(1, hoje, 10, 0);
    lote(2, hoje, 10, 0);
    lote(3, ontem, 10, 0);
    auto list = showList();
    list->selectLot(rowOf(*list, 2));
    ASSERT_EQ(list->currentLot().toInt(), 2);

    list->setDataAbate(ontem);
    EXPECT_EQ(list->currentLot().toInt(), 3);

    // Lot 2 moved to yesterday: going back and forth keeps it.
    list->setDataAbate(hoje);
    list->selectLot(rowOf(*list, 2));
    exec("UPDATE zepra_pec.lote_abate SET data = ? WHERE id_lote_abate = 2", {ontem});
    list->setDataAbate(ontem);
    EXPECT_EQ(list->currentLot().toInt(), 2);
    EXPECT_EQ(list->Q_PesagemCarcaca().recordCount(), 2);
}

TEST_P(WeighingListTest, BandDeclassificationWithoutTheWholeAnimalGuaranteeRefusesTheScreen)
{
    exec("UPDATE zepra_pec.parametros SET utiliza_desclassificacao_banda = 1, valida_classif_final_banda = 0");
    WeighingList list(*dataModule);
    EXPECT_FALSE(list.show());
    ASSERT_FALSE(operatorUi.entries.empty());
    EXPECT_TRUE(operatorUi.entries.back().text.startsWith(QStringLiteral("Operação não permitida!")));
}

TEST_P(WeighingListTest, OpeningNeedsTheProductionWarehouseAndItsAddresses)
{
    lote(1, hoje, 10, 0);
    exec("UPDATE zepra_pcp.linha_producao SET codigo_almoxarifado_producao = NULL");
    auto list = showList();
    EXPECT_FALSE(list->prepareOpenLot());
    EXPECT_EQ(operatorUi.entries.back().text,
              QStringLiteral("É necessário informar o Almoxarifado de Produção no Cadastro de Linha de Produção! "));

    exec("UPDATE zepra_pcp.linha_producao SET codigo_almoxarifado_producao = 10");
    exec("UPDATE zepra_pec.parametros SET utiliza_end_class_final = 0");
    list = showList();
    EXPECT_FALSE(list->prepareOpenLot());
    EXPECT_EQ(operatorUi.entries.back().text,
              QStringLiteral("É necessário cadastrar o Endereçamento para o Almoxarifado 10 e informar a Capacidade para "
                             "cada Câmara pertencente ao Endereço!"));
}

TEST_P(WeighingListTest, ReleaseIsRefusedWithoutTheRightForInvoicedAndForIntegrationLots)
{
    lote(1, hoje, 10, 10, 0, true);
    lote(2, hoje, 10, 10, 0, true);
    lote(3, hoje, 10, 10, 0, true);
    exec("UPDATE zepra_pec.lote_abate SET data_liberacao_fat = ? WHERE id_lote_abate = 2", {QDateTime(hoje, QTime(18, 0))});
    exec("UPDATE zepra_pec.lote_abate SET id_lote_abate_integra = 99 WHERE id_lote_abate = 3");

    exec("UPDATE zepra_rh.funcionario SET permite_liberar_pes_carcaca = 0");
    auto list = showList();
    list->selectLot(rowOf(*list, 1));
    list->liberar();
    EXPECT_EQ(operatorUi.entries.back().text, QStringLiteral("Usuário não tem permissão para liberação de pesagem!"));

    exec("UPDATE zepra_rh.funcionario SET permite_liberar_pes_carcaca = 1");
    list = showList();
    list->selectLot(rowOf(*list, 2));
    list->liberar();
    EXPECT_EQ(operatorUi.entries.back().text,
              QStringLiteral("Atenção!\nEste Lote já foi liberado para o Faturamento, portanto não pode ser alterado.\n"
                             "Para alterá-lo, é preciso Desfazer a Liberação da Ordem de Compra para o Faturamento."));

    list->selectLot(rowOf(*list, 3));
    operatorUi.answers = {true};
    try {
        list->liberar();
        FAIL() << "an integration lot was released";
    } catch (const ModuleError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Atenção! Não é possível reabrir o Lote pois o mesmo foi originado da API de Integração."));
    }
    for (int lot : {1, 2, 3})
        EXPECT_FALSE(loteValue(lot, "data_encerramento").isNull()) << lot;
}

// Closing and releasing against the local traceability service and platform.
class WeighingListServicesTest : public WeighingListTest
{
protected:
    void SetUp() override
    {
        WeighingListTest::SetUp();
        lote(1, hoje, 2, 1);
        exec("UPDATE zepra_pec.lote_abate SET numero_lote = 'L-1' WHERE id_lote_abate = 1");
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
             "id_carcaca_pesagem) VALUES (1, 1, ?, 7, 1000)", {hoje});
        exec("UPDATE zepra_pcp.linha_producao SET utiliza_integ_api_dravinor = 1, modo_operacao_integracao = 0");
        exec("INSERT INTO zepra_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) VALUES (2, 'RIZUVEDIDUV', "
             "'erp-api', 'segredo', ?)", {platform.url()});
        exec("INSERT INTO zepra_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
             "stored_procedure) VALUES (21, 2, 'PesagemAbate', '/api/v1/pesagens-abate')");
    }

    void configureTraceability()
    {
        exec("INSERT INTO zepra_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) VALUES (5, 'ECOTRACE', "
             "'abate@frigorifico', 'segredo', ?)", {traceability.url()});
        exec("INSERT INTO zepra_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
             "stored_procedure) VALUES (51, 5, 'SolicitaCodigoBarras', ?)",
             {traceability.url() + QStringLiteral("/Ecotrace/SolicitaCodigoBarras")});
    }

    LocalHttpPeer platform;
    LocalHttpPeer traceability;
};

TEST_P(WeighingListServicesTest, ClosingReportsTheLotAndCommits)
{
    platform.setTratador([](const LocalHttpPeer::Pedido &) { return LocalHttpPeer::Resposta{200, R"({"result":1,"status":"OK"})"}; });
    auto list = showList();
    operatorUi.answers = {true};
    list->closeOrRelease();

    EXPECT_FALSE(loteValue(1, "data_encerramento").isNull());
    ASSERT_EQ(platform.pedidos().size(), 1);
    EXPECT_EQ(platform.pedidos()[0].metodo, "PUT");
    EXPECT_TRUE(platform.pedidos()[0].corpo.contains("\"carcaca_pesagem\""));
    EXPECT_EQ(list->closeButton().caption, QStringLiteral("Li&berar"));
    EXPECT_EQ(scalar("SELECT situacao FROM zepra_mat.integracao_log").toString(), QStringLiteral("Executada"));

    // Released again: the platform is told to withdraw the weighings.
    operatorUi.answers = {true};
    list->closeOrRelease();
    EXPECT_TRUE(loteValue(1, "data_encerramento").isNull());
    ASSERT_EQ(platform.pedidos().size(), 2);
    EXPECT_EQ(platform.pedidos()[1].metodo, "POST");
    EXPECT_EQ(platform.pedidos()[1].corpo, R"({"id_lote_abate":1})");
}

TEST_P(WeighingListServicesTest, APlatformFailureRollsTheClosingBack)
{
    platform.setTratador(
        [](const LocalHttpPeer::Pedido &) { return LocalHttpPeer::Resposta{200, R"({"result":0,"status":"Lote desconhecido"})"}; });
    auto list = showList();
    operatorUi.answers = {true};
    try {
        list->closeOrRelease();
        FAIL() << "the platform's failure was not raised";
    } catch (const ModuleError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Lote desconhecido"));
    }
    EXPECT_FALSE(dataModule->inTransaction());
    EXPECT_TRUE(loteValue(1, "data_encerramento").isNull());
}

TEST_P(WeighingListServicesTest, ClosingAsksTheTraceabilityServiceForTheBarcodesFirst)
{
    configureTraceability();
    traceability.setTratador([](const LocalHttpPeer::Pedido &pedido) {
        if (pedido.caminho == "/Ecotrace/Autenticacao")
            return LocalHttpPeer::Resposta{200, R"({"token":"tk-1"})"};
        const QByteArray lado = pedido.consulta.endsWith("in_nr_lado=2") ? "2" : "1";
        return LocalHttpPeer::Resposta{
            200, R"({"success":true,"msg":"{\"dt_abate\":\"2026-12-15T00:00:00\",\"cod_barra\":\"789100)" + lado
                     + R"(\",\"nr_sequencial\":7,\"nr_lote_abate\":\"L-1\",\"tipo_selo\":\"A\",\"nr_lado\":)" + lado + R"(}"})"};
    });
    platform.setTratador([](const LocalHttpPeer::Pedido &) { return LocalHttpPeer::Resposta{200, R"({"result":1,"status":"OK"})"}; });
    auto list = showList();
    operatorUi.answers = {true};
    list->closeOrRelease();

    int barcodeRequests = 0;
    for (const auto &pedido : traceability.pedidos())
        if (pedido.caminho == "/Ecotrace/SolicitaCodigoBarras") {
            ++barcodeRequests;
            EXPECT_TRUE(pedido.consulta.contains("in_nr_sequencial=7")) << pedido.consulta.constData();
        }
    EXPECT_EQ(barcodeRequests, 2); // both sides of the one animal
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_pec.carcaca_pesagem_ecotrace WHERE id_carcaca_pesagem = 1000").toInt(), 2);
    EXPECT_FALSE(loteValue(1, "data_encerramento").isNull());
}

ZEPRA_ON_ALL_DATABASES(WeighingListTest);
ZEPRA_ON_ALL_DATABASES(WeighingListServicesTest);
