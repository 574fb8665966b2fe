/*
 * Drives a weighing station opened on a test database and checks how a carcass gets its
 * classification and storage address, and when an address is refused. The fixture seeds choices
 * with ids 1 and 2; a test adds its own rows, opens the station with abre() and then acts through
 * weighings, scanned keys, shortcuts or direct calls to the classification service. Results are
 * read back from the current rows of the lookup lists, the recorded screen, the operator messages
 * and the stored carcass. The first test is the exception: it calls the address check on the data
 * module, with no station open.
 */
#include "ClassificacaoCarcaca.h"
#include "ControlesEstacao.h"
#include "EstacaoAberta.h"
#include "EstacaoTest.h"
#include "ModuleError.h"
#include "RecordingOperatorUi.h"
#include "ValidacaoEndereco.h"

#include <QSqlQuery>

namespace C = ControlesEstacao;

// The classification choices at the station of lot 500, and the storage
// addresses of warehouse 10.
class ClassificacaoCarcacaTest : public EstacaoTest
{
protected:
    // The base SetUp comes first because the helpers and inserts after it work on the database it
    // prepares.
    void SetUp() override
    {
        EstacaoTest::SetUp();
        loteParaPesar();
        operador(0, 1);
        estacaoSemBalanca();
        // With ids 1 and 2 in these lists a test can tell a selection that moved to 2 from one
        // that stayed on 1. One valores list serves the four inserts because each has exactly two
        // placeholders; their other columns are literals.
        for (int i = 1; i <= 2; ++i) {
            const QVariantList valores{i, QStringLiteral("Escolha %1").arg(i)};
            exec("INSERT INTO zepra_pec.raca (id_raca, descricao) VALUES (?, ?)", valores);
            exec("INSERT INTO zepra_pec.ocorrencia_abate (id_ocorrencia_abate, descricao) VALUES (?, ?)", valores);
            exec("INSERT INTO zepra_pec.destino_abate (id_destino_abate, descricao, tipo_destino, ativo) VALUES (?, ?, 'D', 1)",
                 valores);
            exec("INSERT INTO zepra_pec.tipificacao_carcaca (id_tipificacao_carcaca, descricao, ativo) VALUES (?, ?, 1)",
                 valores);
        }
    }

    void TearDown() override
    {
        // aberta is a member, so without this reset the station would live until the fixture is
        // destroyed, which happens after TearDown. The station was opened on *dataModule and is
        // therefore released before the base class tears down.
        aberta.estacao.reset();
        EstacaoTest::TearDown();
    }

    // estacao() and c() dereference aberta.estacao, so a test calls this before either of them.
    // Tests that loop over cases mostly call it once per case, after changing the tables.
    void abre() { aberta.abre(*dataModule, dataAbate()); }
    EstacaoPesagem &estacao() { return *aberta.estacao; }
    TelaGravada &tela() { return aberta.tela; }
    ConsultasEstacao &c() { return estacao().consultas(); }
    // Gives the id in the list's current row, or -1 when no row is selected. None of the ids
    // expected here is -1, so a lost selection fails the comparison instead of passing for a
    // choice.
    static int chave(const LookupDataSet &lista, const char *campo)
    {
        return lista.currentRow() < 0 ? -1 : lista.value(QString::fromLatin1(campo)).toInt();
    }
    QStringList mensagens() const { return operadorUi.texts(); }

    // Stock by address, and warehouse 10 with an address in each of two
    // chambers: "Trilho A" (30) in chamber 1 "Resfriamento" for 10
    // carcasses, "Trilho B" (40) in chamber 2 "Sequestro" for capacidade2.
    void duasCamaras(int capacidade2)
    {
        // With "E" the station uses addresses whether or not the line has a production warehouse;
        // the flags test of EnderecamentoEstacao shows the same rule.
        exec("INSERT INTO zepra.config_zepra (id_config_zepra, gerar_estoque_abate) VALUES (1, 'E')");
        exec("INSERT INTO zepra_ven.produto (sequencial_produto, descricao, codigo_produto) VALUES (1, 'Carcaça Bovina', 'P01')");
        // The address check refuses a species that has no product, so species 1 needs one before a
        // carcass of it can be stored at an address.
        exec("UPDATE zepra_pec.especie_gado SET sequencial_produto = 1 WHERE id_especie_gado = 1");
        // The one placeholder is the capacity of chamber 2; chamber 1 keeps a fixed 10. Both
        // types, "C" and "S", are accepted for carcasses.
        exec("INSERT INTO zepra_mat.camara (id_camara, numero_camara, descricao, capacidade, tipo_camara) "
             "VALUES (1, 1, 'Resfriamento', 10, 'C'), (2, 2, 'Sequestro', ?, 'S')",
             {capacidade2});
        // "Trilho A" precedes "Trilho B" by id, search key and description alike, so address 30 is
        // the row the selectors start on. Tests rely on that when they expect chamber 1 right
        // after opening.
        exec("INSERT INTO zepra_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, busca, "
             "id_camara, tipo_endereco, numero_posicoes, ativo) "
             "VALUES (30, 10, 'Trilho A', 'A', 1, 'C', 10, 1), (40, 10, 'Trilho B', 'B', 2, 'C', 10, 1)");
    }
    // Makes the address the selector's current one (0: none).
    static void escolheEndereco(LookupDataSet &lista, int endereco)
    {
        // Row -1 means no selection, the state chave() reports as -1. ASSERT_TRUE needs a void
        // function, and its failure returns from this helper only: the calling test goes on with
        // its next line.
        if (endereco == 0)
            lista.setCurrentRow(-1);
        else
            ASSERT_TRUE(lista.locate(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), endereco)) << endereco;
    }

    // Messages pile up here during a test. Where opening the station, an earlier case or an
    // earlier weighing may have left some, the tests clear entries just before the step whose
    // messages they compare.
    RecordingOperatorUi operadorUi;
    EstacaoAberta aberta;
};

// --- Storage addresses ------------------------------------------------------------

struct EnderecoCaso {
    const char *nome;
    int endereco;
    int especie;
    // The full text of the ModuleError expected from valida(). Cases that should pass are compared
    // with a string that no exception has filled.
    QString recusa;
};

// Seeds one address per situation and calls the check directly for each. valida() reports by
// throwing, so a case sees a single refusal even if its address would fail more than one check.
TEST_P(ClassificacaoCarcacaTest, EachAddressRefusalComesWithItsMessageInTheOrderOfTheChecks)
{
    // A capacity of 100 stays above the 26 pieces seeded below, so no case here is decided by a
    // full chamber.
    exec("INSERT INTO zepra_mat.camara (id_camara, numero_camara, descricao, capacidade, tipo_camara) VALUES (1, 1, 'Resfriamento', 100, 'C')");
    exec("INSERT INTO zepra_mat.camara (id_camara, numero_camara, descricao, capacidade, tipo_camara) VALUES (2, 2, 'Congelados', 100, 'F')");
    exec("INSERT INTO zepra_ven.produto (sequencial_produto, descricao, codigo_produto) VALUES (1, 'Carcaça Bovina', 'P01')");
    exec("INSERT INTO zepra_ven.produto (sequencial_produto, descricao, codigo_produto) VALUES (2, 'Carcaça Vaca', 'P02')");
    // Species 1 gets product 1 and species 2 gets product 2. Species 3 is left without one for the
    // case that expects the product refusal.
    exec("UPDATE zepra_pec.especie_gado SET sequencial_produto = id_especie_gado WHERE id_especie_gado IN (1, 2)");
    // id, chamber, type, positions, allocated, storage mode, mixing, active
    const QList<QVariantList> enderecos = {
        {20, 1, "C", 10, 0, QVariant(), QVariant(), 1}, {21, 1, "C", 10, 0, QVariant(), QVariant(), 1},
        {22, 1, "U", 1, 0, QVariant(), QVariant(), 1},  {23, 1, "U", 1, 0, QVariant(), QVariant(), 1},
        {24, 2, "C", 10, 0, QVariant(), QVariant(), 1}, {25, 1, "C", 10, 0, QVariant(), QVariant(), 1},
        {26, 1, "C", 10, 0, QVariant(), QVariant(), 0}, {27, 1, "C", 10, 0, "P", QVariant(), 1},
        {28, 1, "U", 1, 1, QVariant(), QVariant(), 1},  {29, 1, "C", 10, 0, QVariant(), 0, 1},
    };
    // The id is used twice, as key and inside the description: address 20 is called "C20", the
    // name the refusal texts quote.
    for (const QVariantList &e : enderecos)
        exec("INSERT INTO zepra_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, "
             "id_camara, tipo_endereco, numero_posicoes, alocado, modo_armazenagem, permite_misturar_produtos, ativo) "
             "VALUES (?, 10, ?, ?, ?, ?, ?, ?, ?, ?)",
             {e[0], QStringLiteral("C%1").arg(e[0].toInt()), e[1], e[2], e[3], e[4], e[5], e[6], e[7]});
    // Address 25 is active and has free positions, so the block is what refuses it.
    exec("UPDATE zepra_mat.endereco_almoxarifado SET situacao = 'B' WHERE id_endereco_almoxarifado = 25");
    exec("INSERT INTO zepra_mat.motivo_bloqueio_endereco (id_motivo_bloqueio_endereco, descricao) VALUES (1, 'Limpeza')");
    exec("INSERT INTO zepra_mat.motivo_bloqueio_endereco (id_motivo_bloqueio_endereco, descricao) VALUES (2, 'Manutenção')");
    // Two reasons are on record for the same address, January with reason 1 and February with
    // reason 2. The refusal must quote "Manutenção", the later one.
    exec("INSERT INTO zepra_mat.historico_bloqueio_endereco (id_historico_bloqueio_endereco, id_endereco_almoxarifado, "
         "id_motivo_bloqueio_endereco, tipo, data) VALUES (1, 25, 1, 'B', ?), (2, 25, 2, 'B', ?)",
         {QDateTime(QDate(2026, 1, 1), QTime(8, 0)), QDateTime(QDate(2026, 2, 1), QTime(8, 0))});

    // Labelled side-1 pieces: address, carcasses, days ago, species.
    const QDate hoje = QDate::currentDate();
    // The counter is shared by the calls of pecas() through the capture by reference. Each piece
    // uses one number for both the carcass and its label, and after a call id is one past the last
    // piece, which the updates further down depend on.
    int id = 1;
    const auto pecas = [&](int endereco, int quantas, int dias, int especie) {
        for (int i = 0; i < quantas; ++i, ++id) {
            // The check's counts depend on the label's address and date as well as on the carcass,
            // so both rows are written with the same address.
            insereCarcaca({.id = id, .especie = especie, .peso1 = 120, .enderecoAlmoxarifado = endereco});
            exec("INSERT INTO zepra.posicao_etiqueta (id_posicao_etiqueta, id, tipo, banda_carcaca, id_endereco_almoxarifado, "
                 "data_abate) VALUES (?, ?, 'G', 1, ?, ?)",
                 {id, id, endereco, hoje.addDays(-dias).startOfDay()});
        }
    };
    // Ten pieces fill the ten positions of address 20. Address 21 gets nine, which leaves exactly
    // one position and must still be accepted.
    pecas(20, 10, 1, 1);
    pecas(21, 9, 1, 1);
    // Addresses 22 and 23 hold one piece each, 29 and 31 days old, on either side of the 30-day
    // window. The first is still taken, the second is free again.
    pecas(22, 1, 29, 1);
    pecas(23, 1, 31, 1);
    // Two pieces of species 2, hence product 2, go to the address that forbids mixing. Species 1
    // is refused there and species 2 accepted.
    pecas(29, 2, 2, 2);
    // Cancelled, released and side-2 pieces never count.
    pecas(21, 3, 1, 1);
    // The last call made pieces 24, 25 and 26 and left id at 27, so id - 3, id - 2 and id - 1 name
    // them in turn. If one of them counted, address 21 would reach ten pieces and its case would
    // be refused.
    exec("UPDATE zepra.posicao_etiqueta SET cancelado = 1 WHERE id_posicao_etiqueta = ?", {id - 3});
    exec("UPDATE zepra.posicao_etiqueta SET liberado_saida = 1 WHERE id_posicao_etiqueta = ?", {id - 2});
    exec("UPDATE zepra.posicao_etiqueta SET banda_carcaca = 2 WHERE id_posicao_etiqueta = ?", {id - 1});

    // Address 99 is not seeded and must give the same text as the inactive address 26, so the
    // operator cannot tell the two apart. Address 28 has its allocated flag set but no piece,
    // which sets it apart from address 22, refused because of a labelled carcass.
    const EnderecoCaso casos[] = {
        {"collective address full", 20, 1,
         "Operação não permitida! O Endereço (C20) é do tipo Coletivo com Capacidade para 10 Peças, e já existem 10 Peças endereçadas!"},
        {"collective address with one position left", 21, 1, ""},
        {"single address taken in the last 30 days", 22, 1,
         "Operação não permitida! O Endereço (C22) é do tipo Único e já existe uma Carcaça endereçada!"},
        {"single address taken 31 days ago", 23, 1, ""},
        {"chamber of another type", 24, 1,
         "O Endereçamento só pode ser Tipo de Câmara \"Carcaça\" ou \"Carcaça Sequestro\"! Por favor, verifique!"},
        {"blocked address, latest reason", 25, 1,
         "Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: \"Manutenção\" !"},
        {"inactive address", 26, 1, "Operação não permitida! Endereço não encontrado ou não disponível!"},
        {"missing address", 99, 1, "Operação não permitida! Endereço não encontrado ou não disponível!"},
        {"pallet address", 27, 1,
         "Não é permitido endereçar Peças em Endereços configurados para Armazenar Pallets! Por favor, verifique!"},
        {"single address allocated", 28, 1, "Operação não permitida! Endereço informado já alocado!"},
        {"species without product", 21, 3,
         "Produto não parametrizado na Espécie de Gado 3 - BEZERRO! Por favor, verifique!"},
        {"another product where products do not mix", 29, 1,
         "Já existem 2 Peças do Produto P02 - Carcaça Vaca  endereçadas neste endereço, e não é permitido misturar "
         "Produtos! Por favor, verifique!"},
        {"the same product where products do not mix", 29, 2, ""},
    };
    // One validator serves the whole table, so a refusal must not carry over into the next case.
    ValidacaoEndereco validacao(*dataModule);
    for (const EnderecoCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QString recusa;
        // Only ModuleError counts as a refusal. Another exception type would leave this handler
        // and fail the test.
        try {
            validacao.valida(caso.especie, caso.endereco);
        } catch (const ModuleError &e) {
            recusa = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(recusa, caso.recusa);
    }
}

// A carcass without an address is stored unchecked only where the line has
// no production warehouse, or its warehouse no active address in a chamber
// of type "C" or "S" at all; chambers that are full empty the list but
// still refuse the carcass as a missing address.
TEST_P(ClassificacaoCarcacaTest, ACarcassWithoutAnAddressIsRefusedWhereTheWarehouseHasCarcassAddresses)
{
    struct Caso {
        const char *nome;
        QVariant almoxarifado;  // of the production line
        int capacidade;         // of chamber 1, type "C"
        int ativo;              // address 30 of chamber 1
        QVariant endereco;      // stored with side 1; null: refused
    };
    // A carcass of the day already stands in chamber 1, so capacity 10 leaves room and capacity 1
    // leaves none. An expected address of 0 means stored without an address, while a null one
    // means that no carcass row may exist.
    const Caso casos[] = {
        {"a chamber with room", 10, 10, 1, 30},
        {"every chamber full", 10, 1, 1, QVariant()},
        {"the carcass addresses inactive", 10, 10, 0, 0},
        {"a warehouse without addresses", 11, 10, 1, 0},
        {"a line without production warehouse", QVariant(), 10, 1, 0},
    };
    exec("INSERT INTO zepra.config_zepra (id_config_zepra, gerar_estoque_abate) VALUES (1, 'E')");
    exec("INSERT INTO zepra_ven.produto (sequencial_produto, descricao, codigo_produto) VALUES (1, 'Carcaça Bovina', 'P01')");
    exec("UPDATE zepra_pec.especie_gado SET sequencial_produto = 1 WHERE id_especie_gado = 1");
    exec("INSERT INTO zepra_mat.camara (id_camara, numero_camara, descricao, capacidade, tipo_camara) VALUES (1, 1, 'Resfriamento', 1, 'C')");
    exec("INSERT INTO zepra_mat.camara (id_camara, numero_camara, descricao, capacidade, tipo_camara) VALUES (2, 2, 'Congelados', 100, 'F')");
    // Only address 30 is one for carcasses: 31 is in a chamber of another type.
    exec("INSERT INTO zepra_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, id_camara, "
         "tipo_endereco, numero_posicoes, ativo) VALUES (30, 10, 'C30', 1, 'C', 10, 1), (31, 10, 'F31', 2, 'C', 10, 1)");
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts with no carcasses, so the one inserted below takes number 1 and the one
        // weighed is carcaca1 = 3.
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        // The statement has no WHERE clause, so the station's line is changed whichever row it is.
        exec("UPDATE zepra_pcp.linha_producao SET codigo_almoxarifado_producao = ?", {caso.almoxarifado});
        exec("UPDATE zepra_mat.camara SET capacidade = ? WHERE id_camara = 1", {caso.capacidade});
        exec("UPDATE zepra_mat.endereco_almoxarifado SET ativo = ? WHERE id_endereco_almoxarifado = 30", {caso.ativo});
        // A carcass of the slaughter day already in chamber 1.
        insereCarcaca({.id = 900, .peso1 = 120, .peso2 = 118, .enderecoAlmoxarifado = 30, .carcaca1 = 1});
        abre();
        ASSERT_TRUE(tela().visivel(C::Enderecamento));
        // Drops what opening the station may have reported, such as a warehouse without addresses,
        // so that only the weighing's messages are compared.
        operadorUi.entries.clear();
        aberta.pesaLado1(150);
        // COALESCE turns a stored null address into 0. An invalid result can then only mean that
        // no row was found, which is how a refusal is told from a carcass saved without an
        // address.
        const QVariant guardado =
            scalar("SELECT COALESCE(id_endereco_almoxarifado, 0) FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 3");
        if (caso.endereco.isNull()) {
            EXPECT_FALSE(guardado.isValid());
            EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção! Problemas ao registrar o primeiro peso desta carcaça!\r"
                                                              "Operação não permitida! Endereço não encontrado ou não disponível!")});
        } else {
            EXPECT_EQ(guardado.toInt(), caso.endereco.toInt());
            EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
        }
    }
}

// The chamber line beside the address selectors: the chamber of the address
// in use (side 2's while the side-2 tab is shown, whichever tab is the
// current one), its capacity, the carcasses of the slaughter date stored at
// that address and the room left.  It follows an address selector closing
// its list with an address chosen.
TEST_P(ClassificacaoCarcacaTest, TheChamberLineShowsTheOccupationOfTheAddressInUse)
{
    duasCamaras(4);
    // Of the slaughter date: three carcasses at "Trilho A", one at "Trilho B";
    // of the day before, one more at "Trilho A".
    for (int id : {901, 902, 903})
        insereCarcaca({.id = id, .peso1 = 120, .peso2 = 118, .enderecoAlmoxarifado = 30, .carcaca1 = 2 * (id - 900) + 99});
    // The loop above gave its carcasses the numbers 101, 103 and 105. Number 111 keeps this one
    // clear of them and of the second-side numbers that go with them.
    insereCarcaca({.id = 904, .peso1 = 120, .peso2 = 118, .enderecoAlmoxarifado = 40, .carcaca1 = 111});
    // Lot 501 belongs to the day before. Counted by mistake, this carcass would turn the expected
    // 3 stored and 7 left of chamber 1 into 4 and 6.
    insereCarcaca({.id = 905, .lote = 501, .peso1 = 120, .peso2 = 118, .enderecoAlmoxarifado = 30, .carcaca1 = 1});
    // Chamber 1 has 10 places less 3 carcasses, which leaves 7. Chamber 2 below has 4 less 1,
    // which leaves 3. The two texts differ in each line, so a case shows clearly which address was
    // used.
    const QString camara1 = QStringLiteral("1 - Resfriamento\nCapacidade: 10\nEndereçado: 3\nRestante: 7");
    const QString camara2 = QStringLiteral("2 - Sequestro\nCapacidade: 4\nEndereçado: 1\nRestante: 3");

    abre();
    ASSERT_TRUE(tela().visivel(C::Enderecamento));
    // Both selectors start on the first address.
    EXPECT_EQ(tela().texto(C::Camara), camara1);

    struct Caso {
        const char *nome;
        bool aba2Visivel;
        QString abaAtual;
        int endereco1;
        int endereco2;
        QString fechado; // the selector whose list closed
        QString texto;
    };
    // Written to the line before each call. If it is still there afterwards, the call wrote
    // nothing, which is what a list closed without an address must do.
    const QString antes = QStringLiteral("(antes)");
    // In the first two cases the addresses are the same, 40 for side 1 and 30 for side 2, and side
    // 1's tab is current. Only the visibility of side 2's tab differs, and it moves the line from
    // chamber 2 to chamber 1.
    const Caso casos[] = {
        {"side 2's tab hidden: side 1's address", false, C::Aba1, 40, 30, C::Enderecamento, camara2},
        {"side 2's tab shown, side 1's the current one: side 2's address", true, C::Aba1, 40, 30, C::Enderecamento, camara1},
        {"side 2's tab shown and current", true, C::Aba2, 30, 40, C::EnderecamentoB, camara2},
        {"side 2's list closed while its tab is hidden: side 1's address", false, C::Aba1, 30, 40, C::EnderecamentoB, camara1},
        {"a list closed without an address", false, C::Aba1, 0, 40, C::Enderecamento, antes},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        tela().mostra(C::Aba2, caso.aba2Visivel);
        tela().mostraAba(caso.abaAtual);
        escolheEndereco(c().Q_Enderecamento, caso.endereco1);
        escolheEndereco(c().Q_EnderecamentoBD2, caso.endereco2);
        tela().escreve(C::Camara, antes);
        estacao().listaEnderecoFechada(caso.fechado);
        EXPECT_EQ(tela().texto(C::Camara), caso.texto);
    }
}

// After a save the chamber of the address in use is checked again (side
// 2's while its tab is shown): another station fills the chamber of side
// 2's address while this carcass is weighed.
TEST_P(ClassificacaoCarcacaTest, TheCapacityCheckAfterASaveUsesSide2sAddressWhileItsTabIsShown)
{
    // A capacity of 1 lets a single carcass from the other station fill chamber 2.
    duasCamaras(1);
    struct Caso {
        const char *nome;
        bool aba2Visivel;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"side 2's tab shown: its full chamber refuses the next carcass", true,
         {QStringLiteral("A pesagem da carcaça 1/2 foi gravada, mas houve problemas depois da gravação:\r"
                         "Endereçamento: A Capacidade da Câmara Trilho B está Esgotada! ")}},
        {"side 2's tab hidden: side 1's chamber has room", false, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Restarts the numbering, so in both cases the weighed carcass is 1/2, as the message and
        // the weight query below expect.
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        abre();
        tela().mostra(C::Aba2, caso.aba2Visivel);
        // Side 2 keeps a classification of its own.
        tela().mostra(C::MesmaClassificacao, caso.aba2Visivel);
        // While the check box is shown, clearing it keeps side 1's choice from being copied over
        // address 40. With the box hidden side 2 follows side 1 regardless of the mark.
        tela().marca(C::MesmaClassificacao, false);
        escolheEndereco(c().Q_Enderecamento, 30);
        escolheEndereco(c().Q_EnderecamentoBD2, 40);
        aberta.pesaLado1(150);
        // The insert must come between the two weighings. Address 40 has room when it is chosen
        // and side 1 is weighed, and chamber 2 is full by the time the check after side 2's save
        // runs.
        insereCarcaca({.id = 900, .peso1 = 120, .peso2 = 118, .terminal = QStringLiteral("ESTACAO02"),
                       .enderecoAlmoxarifado = 40, .carcaca1 = 101});
        operadorUi.entries.clear();
        aberta.pesaLado2(148);

        EXPECT_EQ(mensagens(), caso.mensagens);
        // The check runs after the save and does not undo it: the weight of side 2 must be stored
        // in both cases, even with the message about the full chamber.
        EXPECT_EQ(scalar("SELECT peso2 FROM zepra_pec.carcaca_pesagem WHERE carcaca1 = 1").toDouble(), 148)
            << "the save stands";
        // The carcass just saved counts at address 30, so one of ten places is taken. The other
        // station's carcass is in chamber 2 and does not show here.
        const QString camara1 = QStringLiteral("1 - Resfriamento\nCapacidade: 10\nEndereçado: 1\nRestante: 9");
        if (caso.aba2Visivel) {
            // Both selectors back on the first address with room, the line showing it.
            EXPECT_EQ(tela().focado, C::Enderecamento);
            EXPECT_EQ(chave(c().Q_Enderecamento, "ID_ENDERECO_ALMOXARIFADO"), 30);
            EXPECT_EQ(chave(c().Q_EnderecamentoBD2, "ID_ENDERECO_ALMOXARIFADO"), 30);
        }
        EXPECT_EQ(tela().texto(C::Camara), camara1);
    }
}

// --- The scanned classification ------------------------------------------------------

struct CodigoCaso {
    const char *codigo;
    bool aba2;
    QString focado;
    // A pointer to member names the list without needing a station. It is applied to c() after
    // abre(), so each case reads the list of the station it has just opened.
    LookupDataSet ConsultasEstacao::*lista;
    const char *chave;
    int valor;
};

// Types each code key by key and checks both the focused control and the selected row. In "XF23"
// the part F2 picks the species and 3 is its id; in "XALTF62" the part ALTF6 picks the breed and 2
// is its id. The carriage return ends the code and has it applied.
TEST_P(ClassificacaoCarcacaTest, AScannedCodeSelectsItsChoiceOnTheSideShown)
{
    using CE = ConsultasEstacao;
    // With side 2 shown, destination and quality move to that side's own control and list. Age
    // also moves the focus to side 2's control, but both sides share Q_Idade.
    const CodigoCaso casos[] = {
        {"XF23", false, C::Especie, &CE::Q_Especie, "ID_ESPECIE_GADO", 3},
        {"XF31", false, C::Destino, &CE::Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO", 1},
        {"XF42", false, C::TipificacaoCarcaca, &CE::Q_TipificacaoCarcaca, "ID_TIPIFICACAO_CARCACA", 2},
        {"XF52", false, C::Qualidade, &CE::Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA", 2},
        {"XALTF62", false, C::Raca, &CE::Q_Raca, "ID_RACA", 2},
        {"XALTF72", false, C::Idade, &CE::Q_Idade, "ID_IDADE", 2},
        {"XALTF82", false, C::Mercado, &CE::Q_Mercado, "ID_DESTINO_ABATE", 2},
        {"XALTF91", false, C::Ocorrencia, &CE::Q_Ocorrencia, "ID_OCORRENCIA_ABATE", 1},
        {"XF31", true, C::DestinoB, &CE::Q_SiglaTipificacaoBD2, "ID_TIPIFICACAO_GADO", 1},
        {"XF52", true, C::QualidadeB, &CE::Q_QualidadeCarcacaBD2, "ID_QUALIDADE_CARCACA", 2},
        {"XALTF72", true, QStringLiteral("cmbIdadeB"), &CE::Q_Idade, "ID_IDADE", 2},
        // A value not in the list leaves it where it was.
        {"XF59", false, C::Qualidade, &CE::Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA", 1},
    };
    for (const CodigoCaso &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        abre();
        tela().mostra(C::Aba2, caso.aba2);
        tela().mostraAba(caso.aba2 ? C::Aba2 : C::Aba1);
        // A code is applied only to a selector that can take the focus, so those needed by the
        // cases are enabled first.
        for (const QString &seletor : {C::Especie, C::Destino, C::Qualidade, C::TipificacaoCarcaca})
            tela().habilita(seletor, true);
        // Starting quality on 1 makes both outcomes visible: "XF52" must move it to 2, and "XF59"
        // must leave it on 1 although the focus still goes to the selector.
        c().Q_QualidadeCarcaca.locate(QStringLiteral("ID_QUALIDADE_CARCACA"), 1);
        // Typed by the scanner: no key reaches the focused field.
        for (const QChar tecla : QString::fromLatin1(caso.codigo) + QLatin1Char('\r'))
            EXPECT_TRUE(estacao().FormKeyPress(tecla).engolida);
        EXPECT_EQ(tela().focado, caso.focado);
        EXPECT_EQ(chave(c().*caso.lista, caso.chave), caso.valor);
    }
}

// Codes scanned while a step runs (the wait after a save, a reader's
// message) are applied after it, in the order they came; none is lost.
TEST_P(ClassificacaoCarcacaTest, CodesScannedWhileAStepRunsAreAppliedAfterItInOrder)
{
    abre();
    for (const QString &seletor : {C::Especie, C::Qualidade})
        tela().habilita(seletor, true);
    // Both lists start on row 1, which neither code asks for, so a code applied too early would
    // show inside the step.
    c().Q_QualidadeCarcaca.locate(QStringLiteral("ID_QUALIDADE_CARCACA"), 1);
    c().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), 1);
    const auto escaneia = [this](const char *codigo) {
        for (const QChar tecla : QString::fromLatin1(codigo) + QLatin1Char('\r'))
            EXPECT_TRUE(estacao().FormKeyPress(tecla).engolida);
    };
    // The keys are swallowed at once but the rows must not move while the step runs. By the time
    // executa() returns, both codes have been applied.
    estacao().etapa().executa(QStringLiteral("passo"), [&] {
        // Quality is scanned before species. The focus found on species at the end is what proves
        // the order, since the two rows would look the same either way.
        escaneia("XF52");
        escaneia("XF23");
        EXPECT_EQ(chave(c().Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA"), 1);
        EXPECT_EQ(chave(c().Q_Especie, "ID_ESPECIE_GADO"), 1);
    });
    EXPECT_EQ(chave(c().Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA"), 2);
    EXPECT_EQ(chave(c().Q_Especie, "ID_ESPECIE_GADO"), 3);
    // The last code applied took the focus last.
    EXPECT_EQ(tela().focado, C::Especie);
}

// Passes whole codes straight to the service, each with a value that exists in the quality or
// species list. A code cut wrongly would therefore select a row and be noticed.
TEST_P(ClassificacaoCarcacaTest, AnUnknownCodeActsOnTheFocusedSelectorOnly)
{
    abre();
    // A value holding the letter X loses it (a scanner that sends the
    // code whole: typed, a second X starts a new code).
    tela().habilita(C::Especie, true);
    // F2 picks the species and leaves "X3" as the value; without its X that is id 3.
    estacao().servicos().classificacao->ClassificaPorCodigoBarras(QStringLiteral("XF2X3"));
    EXPECT_EQ(tela().focado, C::Especie);
    EXPECT_EQ(chave(c().Q_Especie, "ID_ESPECIE_GADO"), 3);

    tela().foca(C::Qualidade);
    c().Q_QualidadeCarcaca.locate(QStringLiteral("ID_QUALIDADE_CARCACA"), 1);
    // An unknown selector: the whole code is looked up in the focused
    // selector's list, where it is not found.
    estacao().servicos().classificacao->ClassificaPorCodigoBarras(QStringLiteral("XZ2"));
    EXPECT_EQ(tela().focado, C::Qualidade);
    EXPECT_EQ(chave(c().Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA"), 1);
    // A code without a selector is a value for the focused selector.
    estacao().servicos().classificacao->ClassificaPorCodigoBarras(QStringLiteral("X2"));
    EXPECT_EQ(chave(c().Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA"), 2);

    // The row is 2 at this point. The next codes end in 1, a valid quality, so selecting it by
    // mistake would change the row.
    const int qualidade = chave(c().Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA");
    // The weight field is not a selector and has no list, so an unknown code must change neither
    // the focus nor a row.
    tela().foca(C::Peso1);
    estacao().servicos().classificacao->ClassificaPorCodigoBarras(QStringLiteral("XZ1"));
    EXPECT_EQ(tela().focado, C::Peso1);
    EXPECT_EQ(chave(c().Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA"), qualidade);
    // A selector that cannot take the focus: the code is not cut.
    tela().habilita(C::Qualidade, false);
    estacao().servicos().classificacao->ClassificaPorCodigoBarras(QStringLiteral("XF51"));
    EXPECT_EQ(tela().focado, C::Peso1);
    EXPECT_EQ(chave(c().Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA"), qualidade);
}

// Asks for a control by its side-1 name and expects the focus on the matching control of the side
// shown. The weight field has no such counterpart here and is focused as named, even with side 2
// shown.
TEST_P(ClassificacaoCarcacaTest, AShortcutFocusesTheSelectorOfTheSideShown)
{
    abre();
    struct Caso {
        bool aba2;
        QString atalho;
        QString focado;
    } casos[] = {
        {false, C::Qualidade, C::Qualidade}, {true, C::Qualidade, C::QualidadeB}, {true, C::Destino, C::DestinoB},
        {true, C::Idade, QStringLiteral("cmbIdadeB")}, {false, C::Idade, C::Idade}, {true, C::Peso1, C::Peso1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.atalho.toStdString());
        tela().mostra(C::Aba2, caso.aba2);
        tela().mostraAba(caso.aba2 ? C::Aba2 : C::Aba1);
        tela().habilita(caso.atalho, true);
        // No case expects the second weight field, so focus left there would show that vaiPara()
        // did nothing.
        tela().foca(C::Peso2);
        estacao().vaiPara(caso.atalho);
        EXPECT_EQ(tela().focado, caso.focado);
    }
}

// --- Side 2 -------------------------------------------------------------------------------

TEST_P(ClassificacaoCarcacaTest, Side2FollowsSide1OnlyWhileTheSameClassificationApplies)
{
    abre();
    ClassificacaoEstacao &classificacao = *estacao().servicos().classificacao;
    tela().mostra(C::MesmaClassificacao, true);
    for (const bool mesma : {true, false}) {
        SCOPED_TRACE(mesma ? "checked" : "unchecked");
        tela().marca(C::MesmaClassificacao, mesma);
        // While the mark is set, side 2's own selectors are disabled, because their values come
        // from side 1. Clearing it enables them again.
        classificacao.aplicaMesmaClassificacao();
        for (const QString &controle : {C::DestinoB, C::QualidadeB, C::EnderecamentoB})
            EXPECT_EQ(tela().habilitado(controle), !mesma) << controle.toStdString();
        // The two sides are set to opposite rows, quality 1 against 2 and destination 2 against 1,
        // so a copy or its absence shows in both lists.
        c().Q_QualidadeCarcacaBD2.locate(QStringLiteral("ID_QUALIDADE_CARCACA"), 1);
        c().Q_SiglaTipificacaoBD2.locate(QStringLiteral("ID_TIPIFICACAO_GADO"), 2);
        c().Q_QualidadeCarcaca.locate(QStringLiteral("ID_QUALIDADE_CARCACA"), 2);
        c().Q_SiglaTipificacao.locate(QStringLiteral("ID_TIPIFICACAO_GADO"), 1);
        // Leaving one selector copies the whole classification: quality is the one left here, yet
        // the destination must follow too.
        classificacao.saiSeletor(C::Qualidade);
        EXPECT_EQ(chave(c().Q_QualidadeCarcacaBD2, "ID_QUALIDADE_CARCACA"), mesma ? 2 : 1);
        EXPECT_EQ(chave(c().Q_SiglaTipificacaoBD2, "ID_TIPIFICACAO_GADO"), mesma ? 1 : 2);
    }
    // Without the check box shown, side 2 always follows.
    tela().mostra(C::MesmaClassificacao, false);
    // The loop ended with the box unmarked and side 2 on quality 1. Once the box is hidden that
    // mark no longer counts, and side 2 must take quality 2 from side 1.
    classificacao.CopiaClassificacaoBanda2();
    classificacao.saiSeletor(C::Destino);
    EXPECT_EQ(chave(c().Q_QualidadeCarcacaBD2, "ID_QUALIDADE_CARCACA"), 2);
}

// --- The species' weight classes ---------------------------------------------------------

TEST_P(ClassificacaoCarcacaTest, LeavingTheSpeciesWarnsOfASpeciesWithoutWeightClassesAndReopensTheAges)
{
    // Species 3 loses its weight classes while species 1 keeps them. The warning needs both a
    // species without classes and an enabled selector, so the second case stays silent. The ages
    // are reopened for the species in each case, three for species 3 and two for species 1.
    exec("DELETE FROM zepra_pec.classificacao_pesagem WHERE id_especie_gado = 3");
    struct Caso {
        int especie;
        bool habilitado;
        bool aviso;
        int idades;
    } casos[] = {{3, true, true, 3}, {3, false, false, 3}, {1, true, false, 2}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.especie);
        abre();
        operadorUi.entries.clear();
        tela().habilita(C::Especie, caso.habilitado);
        // The focus starts away from the species, so finding it there later means that the warning
        // sent it back.
        tela().foca(C::Peso1);
        c().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), caso.especie);
        estacao().servicos().classificacao->saiSeletor(C::Especie);
        EXPECT_EQ(mensagens(), caso.aviso ? QStringList{ClassificacaoCarcaca::mensagemSemFaixa()} : QStringList{});
        EXPECT_EQ(tela().focado, caso.aviso ? C::Especie : C::Peso1);
        EXPECT_EQ(c().Q_Idade.recordCount(), caso.idades);
    }
}

// --- The final classification of the register ---------------------------------------------

TEST_P(ClassificacaoCarcacaTest, TheRegistersFinalClassificationWinsInModeZero)
{
    for (const int modo : {0, 1}) {
        SCOPED_TRACE(modo);
        // The register row uses the fixed id 1 and the query at the end reads the first carcass
        // without a filter, so both tables are emptied for each mode.
        exec("DELETE FROM zepra_pec.registro_abate");
        exec("DELETE FROM zepra_pec.carcaca_pesagem");
        exec("UPDATE zepra_pec.parametros SET modo_classificacao_final = ?", {modo});
        // The register differs from what the operator picks below: destination 1 against 2 and
        // quality 2 against 1 on side 1. It holds a separate destination for side 2 but a single
        // quality for both sides.
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
             "classificado, data_classificacao, id_especie, id_tipificacao, id_tipificacao_b, id_qualidade) "
             "VALUES (1, 500, ?, 101, 1, ?, 1, 1, 2, 2)",
             {dataAbate().startOfDay(), dataAbate().startOfDay().addSecs(36000)});
        abre();
        c().Q_QualidadeCarcaca.locate(QStringLiteral("ID_QUALIDADE_CARCACA"), 1);
        c().Q_SiglaTipificacao.locate(QStringLiteral("ID_TIPIFICACAO_GADO"), 2);
        aberta.pesaLado1(150);
        aberta.pesaLado2(148);
        QSqlQuery q(database->db());
        q.exec("SELECT id_tipificacao_gado, id_tipificacao_gado_b, id_qualidade_carcaca, id_qualidade_carcaca_b "
               "FROM zepra_pec.carcaca_pesagem");
        ASSERT_TRUE(q.next()) << mensagens().join('|').toStdString();
        // Mode 0 stores the register's destinations 1 and 2 and its quality 2 on both sides. Mode
        // 1 stores the operator's destination 2 and quality 1, with side 2 following side 1.
        const QList<int> esperado = modo == 0 ? QList<int>{1, 2, 2, 2} : QList<int>{2, 2, 1, 1};
        EXPECT_EQ((QList<int>{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()}), esperado);
    }
}

ZEPRA_ON_ALL_DATABASES(ClassificacaoCarcacaTest);
