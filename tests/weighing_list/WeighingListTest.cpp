/*
 * Checks the weighing list without its screen: lots and settings are written straight into the
 * database, a WeighingList is shown on the fixture's date, and its rows, colours, buttons and
 * refusals are compared with what was written. Settings are in place before showList; rows changed
 * afterwards come into view through search or a change of date. A recorder plays the operator,
 * collecting the messages and handing out queued replies. The second fixture adds two local HTTP
 * servers, so that closing and releasing can be followed through the requests sent, the commit or
 * rollback, and the log rows.
 */
#include "LocalHttpPeer.h"
#include "LotListFixture.h"
#include "ConsultasEstacao.h"
#include "ErpServerRoutines.h"
#include "ModuleError.h"
#include "RecordingOperatorUi.h"
#include "WeighingList.h"

#include <QCoreApplication>
#include <QSqlQuery>

using LotListRules::LotColour;

// The list shown on the fixture's date.
class WeighingListTest : public LotListFixture
{
protected:
    // Scans the loaded rows for the lot number and returns the first match, or -1 when the lot is
    // not listed. Tests look the row up again after each search or change of date, because a row
    // number holds only for the rows loaded at that moment.
    int rowOf(WeighingList &list, int lot)
    {
        CachedUpdateDataSet &lotes = list.Q_PesagemCarcaca();
        for (int row = 0; row < lotes.recordCount(); ++row)
            if (lotes.value(row, lotes.fieldIndex("Lote")).toInt() == lot)
                return row;
        return -1;
    }

    // Reads the stored lot directly, past the list's own data set, so a test sees what the
    // database holds. The column name is put into the SQL text because a name cannot be bound as a
    // parameter; the lot number is bound.
    QVariant loteValue(int lot, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM zepra_pec.lote_abate WHERE id_lote_abate = ?").arg(column), {lot});
    }

    // Shows the list first and then moves it to the wanted date, which loads that day's lots. A
    // failed show is reported but does not stop the test. The fixture's date can serve as the
    // default argument only because it is a static member.
    std::unique_ptr<WeighingList> showList(const QDate &dia = hoje)
    {
        auto list = std::make_unique<WeighingList>(*dataModule);
        EXPECT_TRUE(list->show());
        list->setDataAbate(dia);
        return list;
    }

    // Being a fixture member, it exists before a test builds its list. `entries` keeps the
    // messages in order, so `back()` is the latest one, and `answers` holds the replies to the
    // coming questions.
    RecordingOperatorUi operatorUi;
};

TEST_P(WeighingListTest, LotsOfTheDayInTheirStateColours)
{
    // After the date come the heads, the weighed carcasses and the ones counted as slaughtered
    // besides those, then the closed flag. Lot 1 reaches 12 + 8 = 20 of 20, lot 2 stands at 12 of
    // 20, and lot 4 is complete as well as closed, which shows that Closed outranks
    // AllSlaughtered.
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
    // Lot 5 is yesterday's, so it must be missing from the list, not merely coloured differently.
    EXPECT_EQ(rowOf(*list, 5), -1);

    CachedUpdateDataSet &lotes = list->Q_PesagemCarcaca();
    const int row = rowOf(*list, 1);
    EXPECT_EQ(lotes.value(row, lotes.fieldIndex("Cabeças")).toInt(), 20);
    // The weighed column stays at 12: the other 8 count for the colour but not here.
    EXPECT_EQ(lotes.value(row, lotes.fieldIndex("Pesadas")).toInt(), 12);
    EXPECT_EQ(lotes.value(row, lotes.fieldIndex("Pecuarista")).toString(), QStringLiteral("João Pecuarista"));
    EXPECT_EQ(lotes.value(row, lotes.fieldIndex("UF")).toString(), QStringLiteral("MT"));
    EXPECT_FALSE(lotes.value(row, lotes.fieldIndex("Curral")).toString().isEmpty());
    // Five characters, as in 06:30: hours and minutes without seconds.
    EXPECT_EQ(lotes.value(row, lotes.fieldIndex("HORA_INICIO")).toString().size(), 5);
    // Loading and colouring the rows must not leave them marked as edited.
    EXPECT_FALSE(lotes.updatesPending());
}

TEST_P(WeighingListTest, ServerTextsForEveryRowAndHeadsOfTheOrdersPensOnly)
{
    // Lot 1 holds a second pen of the order (another species) and a pen of
    // another order's receipt.
    lote(1, hoje, 20, 0);
    lote(2, hoje, 7, 0);
    exec("INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem) VALUES (2, 'Vaca', 'D')");
    exec("INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem) VALUES (3, 'Novilha', 'D')");
    exec("INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, "
         "quantidade) VALUES (2, 1, 2, 50)");
    // Order 41 with its own receipt supplies the foreign pen: item 3 (Novilha) hangs on receipt 2,
    // while items 1 and 2 belong to the lot's own receipt.
    exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
         "id_propriedade_rural, id_entidade_proprietario) VALUES (41, 1, 3, 1, 1)");
    exec("INSERT INTO zepra_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural, "
         "id_entidade_proprietario) VALUES (2, 41, 1, 1)");
    exec("INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, "
         "quantidade) VALUES (3, 2, 3, 50)");
    // Pen A9 is entered twice, once with no animals, so that the text has a duplicate to merge.
    // Pen Z1 brings 15 animals of the other order.
    exec("INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
         "numero_curral, quantidade) VALUES (11, 1, 2, 'A9', 5), (12, 1, 3, 'Z1', 15), (13, 1, 2, 'A9', 0)");
    auto list = showList();
    CachedUpdateDataSet &lotes = list->Q_PesagemCarcaca();
    ErpServerRoutines &routines = dataModule->routines();

    const int row = rowOf(*list, 1);
    auto field = [&](int at, const char *name) { return lotes.value(at, lotes.fieldIndex(QString::fromUtf8(name))); };
    // 20 + 5 + 0 = 25: the 15 animals in pen Z1 belong to another order's receipt and are left
    // out.
    EXPECT_EQ(field(row, "Cabeças").toInt(), 25);
    // The pen text, unlike the head count, does include the other order's pen. A9 appears once
    // although two rows name it, and the names come in alphabetical order.
    EXPECT_EQ(field(row, "Curral").toString(), QStringLiteral("A9, C1, Z1"));
    // Novilha is missing because it came only with the other order's receipt.
    EXPECT_EQ(field(row, "Espécie").toString(), QStringLiteral("Boi, Vaca"));
    EXPECT_EQ(field(row, "Propriedade Rural").toString(), QStringLiteral("Fazenda Boa Vista / Barra do Garças"));
    EXPECT_EQ(field(row, "Cidade").toString(), QStringLiteral("Barra do Garças - MT"));
    // The same texts as the routines give for one lot.
    for (int lot : {1, 2}) {
        const int at = rowOf(*list, lot);
        // The list's pen text is the routine's text cut to 40 characters, hence the `left(40)` on
        // the expected side.
        EXPECT_EQ(field(at, "Curral").toString(), routines.currais(lot).left(40)) << lot;
        EXPECT_EQ(field(at, "Espécie").toString(), routines.especieGado(40, QVariant(), lot)) << lot;
        EXPECT_EQ(field(at, "Propriedade Rural").toString(), routines.propriedadeRuralLoteCidade(lot)) << lot;
        EXPECT_EQ(field(at, "Cidade").toString(), routines.propriedadeRuralLote(lot)) << lot;
    }
    EXPECT_EQ(field(rowOf(*list, 2), "Cabeças").toInt(), 7);
}

TEST_P(WeighingListTest, ALowerCaseUserNameMatchesInTheListAndAtTheStation)
{
    // The stored name is lowered while the session's user stays as it is, so both queries find the
    // employee only if they compare without regard to case. The second permission is set here
    // because the station's query is checked on it.
    exec("UPDATE zepra_rh.funcionario SET username = lower(username), permite_acompanhar_peso_abate = 1");
    lote(1, hoje, 10, 10, 0, true);
    auto list = showList();
    EXPECT_EQ(list->Q_Funcionario().value("PERMITE_LIBERAR_PES_CARCACA").toInt(), 1);

    ConsultasEstacao consultas(*dataModule);
    consultas.abreVeriPermissao();
    // Stops here if the employee was not found, since the value below would then have no row to
    // come from.
    ASSERT_EQ(consultas.Q_Veri_Permissao.recordCount(), 1);
    EXPECT_EQ(consultas.Q_Veri_Permissao.value("PERMITE_ACOMPANHAR_PESO_ABATE").toInt(), 1);
}

TEST_P(WeighingListTest, TraceableLotWithoutRegisterRowsCannotBeOpened)
{
    // Traceability has to be on in the configuration as well as on the lot; lot 2, left unmarked,
    // is the counterpart that opens under the same configuration.
    exec("UPDATE zepra.config_zepra SET utiliza_rastreabilidade = 1");
    lote(1, hoje, 10, 0);
    lote(2, hoje, 10, 0);
    exec("UPDATE zepra_pec.lote_abate SET rastreado = 1 WHERE id_lote_abate = 1");
    auto list = showList();

    list->selectLot(rowOf(*list, 1));
    // The button state and prepareOpenLot are checked separately, so the refusal also holds for a
    // caller that does not go through the button.
    EXPECT_FALSE(list->detalhesEnabled());
    EXPECT_FALSE(list->prepareOpenLot());
    list->selectLot(rowOf(*list, 2));
    EXPECT_TRUE(list->detalhesEnabled());
    EXPECT_TRUE(list->prepareOpenLot());

    // Once its animals are registered, the traceable lot opens.
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate) "
         "VALUES (1, 1, ?, 1)", {hoje});
    // The new register row was inserted behind the list's back, so it counts only after a fresh
    // search; the lot is then selected again by its new row.
    list->search();
    list->selectLot(rowOf(*list, 1));
    EXPECT_TRUE(list->detalhesEnabled());
}

TEST_P(WeighingListTest, ClosedLotWithAClosedSettlementCannotBeReleased)
{
    lote(1, hoje, 10, 10, 0, true);
    // The settlement is closed and not cancelled, the combination that blocks the release.
    exec("INSERT INTO zepra_pec.acerto (id_acerto, encerrado, cancelado) VALUES (1, 1, 0)");
    exec("INSERT INTO zepra_pec.acerto_lote (id_acerto, id_lote_abate) VALUES (1, 1)");
    auto list = showList();
    // The caption follows from the lot being closed and the enabled state from the settlement, so
    // the button reads as a release even while it cannot be used.
    EXPECT_EQ(list->closeButton().caption, QStringLiteral("Li&berar"));
    EXPECT_FALSE(list->closeButton().enabled);
    EXPECT_FALSE(list->detalhesEnabled());

    // Cancelling lifts the block although the settlement is still marked as closed.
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

    // Lot 2 is not listed yesterday, so the selection cannot be kept and falls to lot 3, the only
    // lot of that day.
    list->setDataAbate(ontem);
    EXPECT_EQ(list->currentLot().toInt(), 3);

    // Lot 2 moved to yesterday: going back and forth keeps it.
    list->setDataAbate(hoje);
    list->selectLot(rowOf(*list, 2));
    // The lot is moved in the database while the list still shows today with lot 2 selected; the
    // change of date must then find it by its number among yesterday's lots.
    exec("UPDATE zepra_pec.lote_abate SET data = ? WHERE id_lote_abate = 2", {ontem});
    list->setDataAbate(ontem);
    EXPECT_EQ(list->currentLot().toInt(), 2);
    // Lot 3 and the moved lot 2.
    EXPECT_EQ(list->Q_PesagemCarcaca().recordCount(), 2);
}

TEST_P(WeighingListTest, BandDeclassificationWithoutTheWholeAnimalGuaranteeRefusesTheScreen)
{
    exec("UPDATE zepra_pec.parametros SET utiliza_desclassificacao_banda = 1, valida_classif_final_banda = 0");
    // Built directly instead of through showList, which expects show to succeed.
    WeighingList list(*dataModule);
    EXPECT_FALSE(list.show());
    // Must stop the test when nothing was recorded, because `back()` on an empty container is
    // undefined.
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

    // With a warehouse given, the first check passes and the next one, on the warehouse's
    // addresses, refuses; its message carries the code 10 set here.
    exec("UPDATE zepra_pcp.linha_producao SET codigo_almoxarifado_producao = 10");
    exec("UPDATE zepra_pec.parametros SET utiliza_end_class_final = 0");
    // The new list is built before the assignment destroys the old one, so for a moment both exist
    // over the same data module.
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
    // Each lot has one obstacle of its own: lot 2 is released for invoicing and lot 3 came from
    // the integration. Lot 1 has none and is refused only through the user's missing right.
    exec("UPDATE zepra_pec.lote_abate SET data_liberacao_fat = ? WHERE id_lote_abate = 2", {QDateTime(hoje, QTime(18, 0))});
    exec("UPDATE zepra_pec.lote_abate SET id_lote_abate_integra = 99 WHERE id_lote_abate = 3");

    exec("UPDATE zepra_rh.funcionario SET permite_liberar_pes_carcaca = 0");
    auto list = showList();
    list->selectLot(rowOf(*list, 1));
    list->liberar();
    EXPECT_EQ(operatorUi.entries.back().text, QStringLiteral("Usuário não tem permissão para liberação de pesagem!"));

    exec("UPDATE zepra_rh.funcionario SET permite_liberar_pes_carcaca = 1");
    // A new list is shown after the right is granted, so the employee is read again; otherwise lot
    // 2 could be refused for the right instead of for its invoicing.
    list = showList();
    list->selectLot(rowOf(*list, 2));
    list->liberar();
    EXPECT_EQ(operatorUi.entries.back().text,
              QStringLiteral("Atenção!\nEste Lote já foi liberado para o Faturamento, portanto não pode ser alterado.\n"
                             "Para alterá-lo, é preciso Desfazer a Liberação da Ordem de Compra para o Faturamento."));

    list->selectLot(rowOf(*list, 3));
    // The refusal of an integration lot comes as an exception rather than a message, and with a
    // confirming reply queued it cannot be mistaken for the operator saying no.
    operatorUi.answers = {true};
    try {
        list->liberar();
        FAIL() << "an integration lot was released";
    } catch (const ModuleError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Atenção! Não é possível reabrir o Lote pois o mesmo foi originado da API de Integração."));
    }
    // Whichever way the release was refused, the closing date must still be stored.
    for (int lot : {1, 2, 3})
        EXPECT_FALSE(loteValue(lot, "data_encerramento").isNull()) << lot;
}

// Closing and releasing against the local traceability service and platform.
class WeighingListServicesTest : public WeighingListTest
{
protected:
    // The base SetUp has to run first, since it provides the database these rows go into. Lot 1
    // gets one weighed carcass out of two heads and one register row; its sequence 7 and carcass
    // 1000 are the values the barcode test looks for. The platform's address is the local
    // server's, so no request leaves the machine.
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

    // Kept out of SetUp so that a test can also close a lot with no traceability service
    // configured. It is called before showList. The barcode resource stores a complete address,
    // whereas the platform's resource holds only a path.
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
    // Replies are queued anew before every closing or release, one for each question.
    operatorUi.answers = {true};
    list->closeOrRelease();

    EXPECT_FALSE(loteValue(1, "data_encerramento").isNull());
    // Must hold before the first request is looked at by its index.
    ASSERT_EQ(platform.pedidos().size(), 1);
    // Closing sends the weighings with PUT; the release below uses POST with nothing but the lot's
    // number.
    EXPECT_EQ(platform.pedidos()[0].metodo, "PUT");
    EXPECT_TRUE(platform.pedidos()[0].corpo.contains("\"carcaca_pesagem\""));
    EXPECT_EQ(list->closeButton().caption, QStringLiteral("Li&berar"));
    EXPECT_EQ(scalar("SELECT situacao FROM zepra_mat.integracao_log").toString(), QStringLiteral("Executada"));
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_mat.integracao_log").toInt(), 1); // stored once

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
    // The HTTP status is 200 and the failure is told only by `result` 0 in the body, so a check of
    // the status alone would let the closing through. The `status` text becomes the error's
    // message.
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
    // The closing date was written inside the transaction, so both its end and the date's absence
    // are needed to show a rollback.
    EXPECT_FALSE(dataModule->inTransaction());
    EXPECT_TRUE(loteValue(1, "data_encerramento").isNull());
}

TEST_P(WeighingListServicesTest, APlatformFailureLeavesItsLogRowsStored)
{
    configureTraceability();
    traceability.setTratador([](const LocalHttpPeer::Pedido &pedido) {
        if (pedido.caminho == "/Ecotrace/Autenticacao")
            return LocalHttpPeer::Resposta{200, R"({"token":"tk-1"})"};
        // An accepted request whose `msg` holds an empty object, that is, no barcode. The closing
        // still goes on to the platform, where it fails.
        return LocalHttpPeer::Resposta{200, R"({"success":true,"msg":"{}"})"};
    });
    platform.setTratador(
        [](const LocalHttpPeer::Pedido &) { return LocalHttpPeer::Resposta{200, R"({"result":0,"status":"Lote desconhecido"})"}; });
    auto list = showList();
    operatorUi.answers = {true};
    EXPECT_THROW(list->closeOrRelease(), ModuleError);

    EXPECT_FALSE(dataModule->inTransaction());
    EXPECT_TRUE(loteValue(1, "data_encerramento").isNull());
    // The log rows of both services must outlast the rollback that removes the closing date;
    // otherwise a failed closing would leave no trace of what was sent.
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_mat.integracao_log WHERE situacao = 'Falha na Execução'").toInt(), 1);
    EXPECT_GT(scalar("SELECT count(*) FROM zepra_mat.integracao_log_ecotrace").toInt(), 0);
}

TEST_P(WeighingListServicesTest, APasswordThatOccursInTheBodyLeavesTheLogIntact)
{
    // The platform's password is also a text of every body it is sent.
    exec("UPDATE zepra_mat.integracao_api SET senha = 'id_lote_abate' WHERE nome = 'RIZUVEDIDUV'");
    platform.setTratador([](const LocalHttpPeer::Pedido &) { return LocalHttpPeer::Resposta{200, R"({"result":1,"status":"OK"})"}; });
    auto list = showList();
    operatorUi.answers = {true};
    list->closeOrRelease();
    operatorUi.answers = {true};
    list->closeOrRelease();

    ASSERT_EQ(platform.pedidos().size(), 2);
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_mat.integracao_log").toInt(), 2);
    // An asterisk is an ordinary character in LIKE, so the pattern looks for six literal
    // asterisks.
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_mat.integracao_log WHERE json_envio LIKE '%******%' "
                     "OR json_retorno LIKE '%******%'").toInt(), 0);
    // Looks the row up by the exact body of the second request, the release, so the result is
    // empty unless the log holds that body unaltered.
    EXPECT_EQ(scalar("SELECT json_envio FROM zepra_mat.integracao_log WHERE json_envio = ?",
                     {QString::fromUtf8(platform.pedidos()[1].corpo)}).toString(),
              QStringLiteral(R"({"id_lote_abate":1})"));
    // Neither the basic authentication header nor the password is logged.
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_mat.integracao_log WHERE json_envio LIKE '%Basic%'").toInt(), 0);
}

TEST_P(WeighingListServicesTest, ClosingAsksTheTraceabilityServiceForTheBarcodesFirst)
{
    configureTraceability();
    traceability.setTratador([](const LocalHttpPeer::Pedido &pedido) {
        if (pedido.caminho == "/Ecotrace/Autenticacao")
            return LocalHttpPeer::Resposta{200, R"({"token":"tk-1"})"};
        // Side 2 is recognised only when it is the last parameter of the query; anything else is
        // answered as side 1. The barcode ends in the side, giving 7891001 and 7891002, so the two
        // answers differ.
        const QByteArray lado = pedido.consulta.endsWith("in_nr_lado=2") ? "2" : "1";
        // `msg` is itself JSON packed into a string, which is why its inner quotes are escaped.
        return LocalHttpPeer::Resposta{
            200, R"({"success":true,"msg":"{\"dt_abate\":\"2026-12-15T00:00:00\",\"cod_barra\":\"789100)" + lado
                     + R"(\",\"nr_sequencial\":7,\"nr_lote_abate\":\"L-1\",\"tipo_selo\":\"A\",\"nr_lado\":)" + lado + R"(}"})"};
    });
    platform.setTratador([](const LocalHttpPeer::Pedido &) { return LocalHttpPeer::Resposta{200, R"({"result":1,"status":"OK"})"}; });
    auto list = showList();
    operatorUi.answers = {true};
    list->closeOrRelease();

    int barcodeRequests = 0;
    // Counts only the barcode requests, because the login goes to the same server.
    for (const auto &pedido : traceability.pedidos())
        if (pedido.caminho == "/Ecotrace/SolicitaCodigoBarras") {
            ++barcodeRequests;
            EXPECT_TRUE(pedido.consulta.contains("in_nr_sequencial=7")) << pedido.consulta.constData();
        }
    EXPECT_EQ(barcodeRequests, 2); // both sides of the one animal
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_pec.carcaca_pesagem_ecotrace WHERE id_carcaca_pesagem = 1000").toInt(), 2);
    EXPECT_FALSE(loteValue(1, "data_encerramento").isNull());
}

TEST_P(WeighingListServicesTest, EveryStatementOfTheListCarriesItsHint)
{
    configureTraceability();
    traceability.setTratador([](const LocalHttpPeer::Pedido &pedido) {
        if (pedido.caminho == "/Ecotrace/Autenticacao")
            return LocalHttpPeer::Resposta{200, R"({"token":"tk-1"})"};
        return LocalHttpPeer::Resposta{200, R"({"success":true,"msg":"{}"})"};
    });
    platform.setTratador([](const LocalHttpPeer::Pedido &) { return LocalHttpPeer::Resposta{200, R"({"result":1,"status":"OK"})"}; });
    QStringList statements;
    // Connected before the list is built, so the statements of opening it are captured together
    // with those of closing and releasing.
    QObject::connect(dataModule.get(), &TDataModule_Library::statementPrepared,
                     [&statements](const QString &sql) { statements << sql; });
    auto list = showList();
    operatorUi.answers = {true};
    list->closeOrRelease(); // closing
    operatorUi.answers = {true};
    list->closeOrRelease(); // releasing

    // Each fragment picks out one statement and is compared case-sensitively, so its spelling must
    // match the SQL exactly. The hints also differ in spacing: 3281 has no blank after the `#`,
    // 7183 has one.
    const struct {
        const char *statement;
        const char *hint;
    } cases[] = {
        {"JOIN ZEPRA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = LP.CODIGO_EMPRESA", "/*PRG#3281*/"},
        {"AS \"Lote\"", "/*PRG# 7183*/"},
        {"FROM ZEPRA_PEC.PARAMETROS WHERE", "/*PRG# 7183*/"},
        {"FROM ZEPRA_PCP.PARAMETRO_BALANCA P", "/*PRG# 7183*/"},
        {"FROM ZEPRA_RH.FUNCIONARIO", "/*PRG# 7183*/"},
        {"from zepra_mat.integracao_api where nome = 'ECOTRACE'", "/*PRG# 7183*/"},
        {"AS NR_LADO", "/*PRG# 7183*/"},
        {"DATA_LIBERACAO_FAT, ID_LOTE_ABATE_INTEGRA", "/*PRG# 7183*/"},
    };
    for (const auto &c : cases) {
        int seen = 0;
        for (const QString &sql : statements) {
            if (!sql.contains(QString::fromUtf8(c.statement)))
                continue;
            ++seen;
            EXPECT_TRUE(sql.contains(QString::fromUtf8(c.hint))) << sql.toStdString();
        }
        // Without this a fragment that matches no statement would pass unnoticed, as its hint
        // would never be checked.
        EXPECT_GT(seen, 0) << c.statement;
    }
}

// A lot's start and end as the list shows them: the lot's own, or the
// current date and time while it has none (the date as well as the time).
TEST_P(WeighingListTest, ALotWithoutItsStartOrEndShowsTheCurrentDateAndTime)
{
    lote(1, hoje, 20, 0, 0);
    lote(2, hoje, 20, 0, 0);
    // Both times lie on the day before the lot's own date, so the expected date cannot come from
    // the lot's slaughter date. 06:30 and 17:05 also show that hours and minutes keep their
    // leading zeros.
    exec("UPDATE zepra_pec.lote_abate SET data_inicio = ?, data_fim = ? WHERE id_lote_abate = 2",
         {QDateTime(hoje.addDays(-1), QTime(6, 30)), QDateTime(hoje.addDays(-1), QTime(17, 5))});
    // The clock is read before and after loading, and either reading is accepted: if loading
    // starts at 10:59 and ends at 11:00, both are right. The dates are compared the same way for a
    // run across midnight.
    const QDateTime antes = QDateTime::currentDateTime();
    auto list = showList();
    const QDateTime depois = QDateTime::currentDateTime();
    CachedUpdateDataSet &lotes = list->Q_PesagemCarcaca();
    const auto campo = [&](int lote, const char *nome) {
        return lotes.value(rowOf(*list, lote), lotes.fieldIndex(QString::fromLatin1(nome))).toString();
    };
    for (const char *data : {"DATA_INICIO", "DATA_FIM"})
        EXPECT_TRUE(QStringList({antes.toString("dd/MM/yyyy"), depois.toString("dd/MM/yyyy")}).contains(campo(1, data))) << data;
    for (const char *hora : {"HORA_INICIO", "HORA_FIM"})
        EXPECT_TRUE(QStringList({antes.toString("HH:mm"), depois.toString("HH:mm")}).contains(campo(1, hora))) << hora;
    EXPECT_EQ(campo(2, "DATA_INICIO"), hoje.addDays(-1).toString("dd/MM/yyyy"));
    EXPECT_EQ(campo(2, "HORA_INICIO"), QStringLiteral("06:30"));
    EXPECT_EQ(campo(2, "DATA_FIM"), hoje.addDays(-1).toString("dd/MM/yyyy"));
    EXPECT_EQ(campo(2, "HORA_FIM"), QStringLiteral("17:05"));
}

ZEPRA_ON_ALL_DATABASES(WeighingListTest);
ZEPRA_ON_ALL_DATABASES(WeighingListServicesTest);
