/*
 * Runs the station's lookup queries against a database: a test inserts rows with exec, calls a
 * ConsultasEstacao method, then reads the return value or the public data set which that call
 * filled. A data set reflects the latest call, so a test calls the method again after changing a
 * parameter or a date. Weight classes, species and ages are not inserted here and must exist
 * before a test body starts. Lists are compared element by element, so the expectations fix the
 * row order as well as the content.
 */
#include "EstacaoTest.h"

#include "ConsultasEstacao.h"
#include "DatabaseRoutines.h"

class ConsultasEstacaoTest : public EstacaoTest
{
protected:
    // Reads by row number, so the data set's current row plays no part. A null field comes out as
    // an empty string and cannot be told from empty text.
    static QStringList textos(const LookupDataSet &set, const QString &field)
    {
        QStringList out;
        for (int row = 0; row < set.recordCount(); ++row)
            out << set.value(row, field).toString();
        return out;
    }
    // Keys are compared as 64-bit numbers, whatever type the database driver delivers. A null or
    // non-numeric field becomes 0, which shows up as a wrong key in the comparison.
    static QList<qlonglong> chaves(const LookupDataSet &set, const QString &field)
    {
        QList<qlonglong> out;
        for (int row = 0; row < set.recordCount(); ++row)
            out << set.value(row, field).toLongLong();
        return out;
    }

    // Chambers 1 (capacity 2, "C"), 2 (capacity 3, "S"), 3 (type "X"),
    // 4 (capacity 0); addresses 1..5 of warehouse 10 (4 inactive).
    void camarasEEnderecos()
    {
        const QString camara = QStringLiteral(
            "INSERT INTO zepra_mat.camara (id_camara, numero_camara, descricao, capacidade, tipo_camara) VALUES (?, ?, ?, ?, ?)");
        exec(camara, {1, 1, QStringLiteral("Câmara Um"), 2, QStringLiteral("C")});
        exec(camara, {2, 2, QStringLiteral("Câmara Dois"), 3, QStringLiteral("S")});
        // With capacity 50 and an active address in the same warehouse, the type is what keeps
        // address 3 out of the lists expected below.
        exec(camara, {3, 3, QStringLiteral("Túnel"), 50, QStringLiteral("X")});
        exec(camara, {4, 4, QStringLiteral("Sem capacidade"), 0, QStringLiteral("C")});
        const QString endereco = QStringLiteral(
            "INSERT INTO zepra_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, busca, "
            "ativo, id_camara) VALUES (?, 10, ?, ?, ?, ?)");
        exec(endereco, {1, QStringLiteral("Trilho A"), QStringLiteral("A"), 1, 1});
        exec(endereco, {2, QStringLiteral("Trilho B"), QStringLiteral("B"), 1, 2});
        exec(endereco, {3, QStringLiteral("Trilho C"), QStringLiteral("C"), 1, 3});
        // Shares chamber 1 with address 1. On the day before the slaughter date that chamber has
        // room, so only the inactive flag keeps address 4 out of the expected {1}.
        exec(endereco, {4, QStringLiteral("Trilho D"), QStringLiteral("D"), 0, 1});
        exec(endereco, {5, QStringLiteral("Trilho E"), QStringLiteral("E"), 1, 4});
    }
};

TEST_P(ConsultasEstacaoTest, WeightClassIncludesBothEndsAndTakesTheFirstOnASharedBoundary)
{
    ConsultasEstacao consultas;
    struct Case {
        int especie;
        double peso;
        // A null QVariant stands for "no class". It is tested with isNull because toInt would turn
        // it into 0 and hide the difference.
        QVariant classe;
    };
    // 200 closes class 10 and opens class 11, and the first one wins; 200.001 is already class 11.
    // 400 still belongs to class 11, while 400.5 lies past the last class and -5 before the first
    // active one. Species 2 has no classes, so even 150 finds nothing.
    for (const Case &c : {Case{1, 0, 10}, Case{1, 150, 10}, Case{1, 200, 10}, Case{1, 200.001, 11}, Case{1, 400, 11},
                          Case{1, 400.5, QVariant()}, Case{1, -5, QVariant()}, Case{2, 150, QVariant()}}) {
        const QVariant found = consultas.classificacaoDoPeso(1, c.especie, c.peso);
        if (c.classe.isNull())
            EXPECT_TRUE(found.isNull()) << c.peso;
        else
            EXPECT_EQ(found.toInt(), c.classe.toInt()) << c.peso;
    }
    // The loop ended on species 2, so the query is repeated to load the boundary weight. Both
    // classes touching 200 are returned, and the current row is the first of them, the one whose
    // key the method gives back.
    consultas.classificacaoDoPeso(1, 1, 200);
    EXPECT_EQ(consultas.Q_ClassifPeso.recordCount(), 2);
    EXPECT_EQ(consultas.Q_ClassifPeso.value("DESCRICAO").toString(), QStringLiteral("Leve"));

    // The inactive class starting at -10 is not the lowest.
    EXPECT_DOUBLE_EQ(consultas.menorPesoInicial(1, 1).toDouble(), 0);
    EXPECT_TRUE(consultas.menorPesoInicial(1, 2).isNull());
}

TEST_P(ConsultasEstacaoTest, AgeClassesFollowTheGenus)
{
    ConsultasEstacao consultas;
    struct Case {
        int especie;
        QList<qlonglong> idades;
    };
    // 1: genus with ages 1 and 2; 2: no genus; 3: genus without ages listed.
    for (const Case &c : {Case{1, {1, 2}}, Case{2, {1, 2, 3}}, Case{3, {1, 2, 3}}}) {
        // The same object is reused on purpose: after species 1 narrowed the list to two ages,
        // species 2 must get all three back, so no filter may survive from the previous call.
        consultas.abreIdade(c.especie);
        EXPECT_EQ(chaves(consultas.Q_Idade, "ID_IDADE"), c.idades) << c.especie;
    }
}

TEST_P(ConsultasEstacaoTest, SpeciesOfTheLotByTheNonNegotiatedGenusParameter)
{
    exec("INSERT INTO zepra_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado) VALUES (1, 100)");
    const QString item = QStringLiteral(
        "INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade) "
        "VALUES (?, 1, ?, 10)");
    const QString curral = QStringLiteral(
        "INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, quantidade) "
        "VALUES (?, ?, ?, 10)");
    exec(item, {1, 1});
    // Two items of species 1 reach the lot through separate pens, yet BOI is expected once, so the
    // query has to remove duplicates.
    exec(item, {2, 1});
    exec(item, {3, 4}); // inactive species
    exec(item, {4, 3});
    exec(curral, {1, 500, 1});
    exec(curral, {2, 500, 2});
    exec(curral, {3, 500, 3});
    exec(curral, {4, 501, 4}); // another lot
    // Both register rows carry species 2, which none of the lot's pens hold. They must not
    // influence the list while the parameter is 0.
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, id_especie) "
         "VALUES (1, 500, ?, 1, 2)", {dataAbate().startOfDay()});
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, id_especie) "
         "VALUES (2, 500, ?, 2, 2)", {dataAbate().startOfDay()});

    ConsultasEstacao consultas;
    consultas.abreEspecie(500);
    EXPECT_EQ(textos(consultas.Q_Especie, "DESCRICAO"), QStringList({"BOI"}));
    EXPECT_EQ(consultas.Q_Especie.value("ORDEM").toInt(), 0);
    EXPECT_EQ(consultas.Q_Especie.value("abate_genero_nao_negociado").toInt(), 0);
    EXPECT_EQ(consultas.Q_Especie.value("id_grupo_especie").toInt(), 1);

    exec("UPDATE zepra_pec.parametros SET abate_genero_nao_negociado = 1 WHERE codigo_empresa = 1");
    consultas.abreEspecie(500);
    // The list now goes beyond the species in the lot's pens. VACA, the species of the two
    // register rows, leads with ORDEM 0; the others share 1 and follow by description. BOI
    // therefore moves from 0 to 1.
    EXPECT_EQ(textos(consultas.Q_Especie, "DESCRICAO"), QStringList({"VACA", "BEZERRO", "BOI"}));
    EXPECT_EQ(textos(consultas.Q_Especie, "ORDEM"), QStringList({"0", "1", "1"}));

    // A company without parameters counts as 0.
    exec("DELETE FROM zepra_pec.parametros");
    consultas.abreEspecie(500);
    EXPECT_EQ(textos(consultas.Q_Especie, "DESCRICAO"), QStringList({"BOI"}));
}

TEST_P(ConsultasEstacaoTest, AddressesWithRoomOnTheSlaughterDate)
{
    camarasEEnderecos();
    // Address 1 (capacity 2) is exactly full today; address 2 holds one
    // carcass today and five of yesterday's lot.
    insereCarcaca({.id = 1, .enderecoAlmoxarifado = 1});
    insereCarcaca({.id = 2, .enderecoAlmoxarifado = 1});
    insereCarcaca({.id = 3, .enderecoAlmoxarifado = 2});
    // Five carcasses exceed chamber 2's capacity of 3 by themselves. Counted on the slaughter date
    // they would give 3 - 6 and hide address 2; on the day before they do count, and 3 - 5 removes
    // it.
    for (qlonglong id = 10; id < 15; ++id)
        insereCarcaca({.id = id, .lote = 501, .enderecoAlmoxarifado = 2});

    ConsultasEstacao consultas;
    consultas.abreEnderecamentos(10, dataAbate(), 0);
    EXPECT_EQ(chaves(consultas.Q_Enderecamento, "id_endereco_almoxarifado"), QList<qlonglong>({2}));
    // One call fills both data sets, and they must hold the same addresses.
    EXPECT_EQ(chaves(consultas.Q_EnderecamentoBD2, "id_endereco_almoxarifado"), QList<qlonglong>({2}));
    EXPECT_EQ(consultas.Q_Enderecamento.fieldNames().size(), 4);

    // The day before, address 2 was full and address 1 empty.
    consultas.abreEnderecamentos(10, dataAbate().addDays(-1), 0);
    EXPECT_EQ(chaves(consultas.Q_Enderecamento, "id_endereco_almoxarifado"), QList<qlonglong>({1}));

    consultas.abreCamara(1, dataAbate());
    EXPECT_EQ(consultas.Q_Camara.value("camara").toString(), QStringLiteral("1 - Câmara Um"));
    EXPECT_EQ(consultas.Q_Camara.value("capacidade").toInt(), 2);
    EXPECT_EQ(consultas.Q_Camara.value("enderecado").toInt(), 2);
    // Derived as capacity minus addressed carcasses: 2 - 2 = 0. An address needs at least one free
    // place to be offered, which is why address 1 was missing above.
    EXPECT_EQ(consultas.Q_Camara.value("restante").toInt(), 0);

    // With the final classification's addresses: no room test, a capacity
    // above 0 and the user's warehouses.
    exec("INSERT INTO zepra_mat.almoxarifado_usuario (codigo_almoxarifado, username) VALUES (10, ?)", {UsuarioAtual()});
    // Same date as the first call, but the last argument switches the rule: full address 1 is now
    // listed. Address 5 stays out for its capacity of 0.
    consultas.abreEnderecamentos(10, dataAbate(), 1);
    EXPECT_EQ(chaves(consultas.Q_Enderecamento, "id_endereco_almoxarifado"), QList<qlonglong>({1, 2}));
}

TEST_P(ConsultasEstacaoTest, ChoiceListsFiltersAndOrder)
{
    const QString destino = QStringLiteral(
        "INSERT INTO zepra_pec.destino_abate (id_destino_abate, descricao, tipo_destino, ativo) VALUES (?, ?, ?, ?)");
    // The null in ativo is deliberate: it counts as active, and only an explicit 0 removes a
    // destination.
    exec(destino, {1, QStringLiteral("União Europeia"), QStringLiteral("D"), QVariant()});
    exec(destino, {2, QStringLiteral("China"), QStringLiteral("D"), 1});
    exec(destino, {3, QStringLiteral("Antigo"), QStringLiteral("D"), 0});
    exec(destino, {4, QStringLiteral("Abate"), QStringLiteral("L"), 1});
    ConsultasEstacao consultas;
    consultas.abreListas();
    EXPECT_EQ(textos(consultas.Q_SiglaTipificacao, "DESCRICAO"), QStringList({"Tipificação Padrão", "Macho"}));
    EXPECT_EQ(textos(consultas.Q_SiglaTipificacaoBD2, "SIGLA"), QStringList({"P", "M"}));
    EXPECT_EQ(consultas.Q_SiglaTipificacao.fieldNames().size(), 5);
    EXPECT_EQ(textos(consultas.Q_QualidadeCarcaca, "DESCRICAO"), QStringList({"Boa", "Regular"}));
    // Ordered by description, not by key: China has key 2 and comes before key 1. "Antigo" is
    // dropped as inactive and "Abate" for its type "L".
    EXPECT_EQ(textos(consultas.Q_Mercado, "DESCRICAO"), QStringList({"China", "União Europeia"}));
    EXPECT_EQ(consultas.Q_Mercado.rowCount(), 2);
    // The data set also serves as a Qt item model. Row and column are zero-based, so (1, 1) is the
    // second row's description.
    EXPECT_EQ(consultas.Q_Mercado.data(consultas.Q_Mercado.index(1, 1)).toString(), QStringLiteral("União Europeia"));
}

TEST_P(ConsultasEstacaoTest, ChecksOfTheStation)
{
    // The register of the lot on its date.
    const QString registro = QStringLiteral(
        "INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate) VALUES (?, ?, ?, ?)");
    exec(registro, {1, 500, QDateTime(dataAbate(), QTime(6, 30)), 1});
    // The date test must cover the whole day whatever the time: 06:30 and 23:59:59 count, midnight
    // of the next day does not, which gives 2.
    exec(registro, {2, 500, QDateTime(dataAbate(), QTime(23, 59, 59)), 2});
    exec(registro, {3, 500, dataAbate().addDays(1).startOfDay(), 3});
    ConsultasEstacao consultas;
    EXPECT_EQ(consultas.quantidadeRegistroAbate(500, dataAbate()), 2);
    EXPECT_EQ(consultas.quantidadeRegistroAbate(501, dataAbate()), 0);

    // The last weighing of each station: the highest side number of either side.
    insereCarcaca({.id = 1, .terminal = QStringLiteral("ESTACAO_A"), .carcaca1 = 1});
    // The lower-case terminal name must still match ESTACAO_A; otherwise carcass 1 would be
    // returned instead of 2.
    insereCarcaca({.id = 2, .terminal = QStringLiteral("estacao_a"), .carcaca1 = 7});
    insereCarcaca({.id = 3, .terminal = QStringLiteral("ESTACAO_B"), .carcaca1 = 9});
    // Number 99 is the highest at this terminal but belongs to lot 501, so it would win if the lot
    // were not part of the filter.
    insereCarcaca({.id = 4, .lote = 501, .terminal = QStringLiteral("ESTACAO_A"), .carcaca1 = 99});
    // The result tells whether a weighing was found. It is asserted because the reads below need a
    // row.
    ASSERT_TRUE(consultas.abreUltimoPeso(500, QStringLiteral("ESTACAO_A")));
    EXPECT_EQ(consultas.Q_UltimoPeso.recordCount(), 1);
    EXPECT_EQ(consultas.Q_UltimoPeso.value("ID_CARCACA_PESAGEM").toInt(), 2);
    ASSERT_TRUE(consultas.abreUltimoPeso(500, QStringLiteral("ESTACAO_B")));
    EXPECT_EQ(consultas.Q_UltimoPeso.value("ID_CARCACA_PESAGEM").toInt(), 3);
    EXPECT_FALSE(consultas.abreUltimoPeso(500, QStringLiteral("ESTACAO_C")));

    // The operator's rights, the species by description, the group tare.
    exec("INSERT INTO zepra_rh.funcionario (id_funcionario, username, imprimir_pesagem_carcaca, permite_acompanhar_peso_abate) "
         "VALUES (1, ?, 1, 1)", {UsuarioAtual()});
    exec("INSERT INTO zepra_rh.funcionario (id_funcionario, username, imprimir_pesagem_carcaca, permite_acompanhar_peso_abate) "
         "VALUES (2, 'OUTRO', 0, 0)");
    consultas.abreVeriPermissao();
    ASSERT_EQ(consultas.Q_Veri_Permissao.recordCount(), 1);
    EXPECT_EQ(consultas.Q_Veri_Permissao.value("PERMITE_ACOMPANHAR_PESO_ABATE").toInt(), 1);
    // The argument works as an SQL LIKE pattern, so "VAC%" finds VACA.
    EXPECT_EQ(consultas.idEspecie(QStringLiteral("VAC%")).toInt(), 2);
    exec("INSERT INTO zepra_pec.tara_grupo_especie (id_grupo_especie, codigo_empresa, tara) VALUES (1, 1, 3.5)");
    // The fallback -1 can never equal 3.5, so a missing tare fails the comparison instead of
    // reading an empty optional.
    EXPECT_DOUBLE_EQ(consultas.taraGrupoEspecie(1, 1).value_or(-1), 3.5);
    // A group without a row gives an empty optional rather than 0, which keeps "no tare
    // registered" distinct from a tare of zero.
    EXPECT_FALSE(consultas.taraGrupoEspecie(2, 1).has_value());
}

// TEST_P only defines test patterns; without an instantiation of the suite none of the bodies
// above would run.
ZEPRA_ON_ALL_DATABASES(ConsultasEstacaoTest);
