/*
 * Checks how CarregaParametrizacaoPeriferico combines a station row, one of its items and the
 * item's scale model into one parameter record. The tests insert rows through estacao, item and
 * modelo, which build on insere, then load by company and station name and compare the fields.
 * Where an item is in use its values come first, with the model or the station filling the gaps.
 * The suite is parameterised by database, so each test runs once for each one the closing macro
 * supplies.
 */
#include "CarregaParametrizacaoPeriferico.h"
#include "DatabaseTest.h"

#include <QVariantMap>

namespace {

class CarregaParametrizacaoPerifericoTest : public DatabaseTest
{
protected:
    // The companies go in before the stations that carry their codes. The second one lets a test
    // ask for an existing station name under the wrong company.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)", {1, QStringLiteral("Frigorífico")});
        exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)", {2, QStringLiteral("Outra")});
    }

    // Test rows: column names are fixed texts of the test, values bound.
    void insere(const QString &tabela, const QVariantMap &colunas)
    {
        QStringList marcas;
        QVariantList valores;
        // The map iterates in key order and keys() returns the same order, so each bound value
        // lines up with its column name. For modelo(6, "Lider", "l") the columns are
        // id_balanca,nome_modelo_balanca,rotina with the marks ?,?,?.
        for (auto it = colunas.begin(); it != colunas.end(); ++it) {
            marcas << QStringLiteral("?");
            valores << it.value();
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.keys().join(u','), marcas.join(u',')),
             valores);
    }

    void estacao(int id, int empresa, const QString &nome, QVariantMap colunas = {})
    {
        // colunas is taken by value, so the caller's map stays unchanged. insert replaces an
        // existing key: the id, company and name arguments win over entries of the same name in
        // the map.
        colunas.insert("id_parametro_balanca", id);
        colunas.insert("codigo_empresa", empresa);
        colunas.insert("estacao", nome);
        insere("zepra_pcp.parametro_balanca", colunas);
    }

    void item(int id, int estacaoId, QVariantMap colunas = {})
    {
        colunas.insert("id_parametro_balanca_item", id);
        colunas.insert("id_parametro_balanca", estacaoId);
        insere("zepra_pcp.parametro_balanca_item", colunas);
    }

    void modelo(int id, const QVariant &nome, const QVariant &rotina, QVariantMap colunas = {})
    {
        // nome and rotina are variants so that a test can store null in them.
        colunas.insert("id_balanca", id);
        colunas.insert("nome_modelo_balanca", nome);
        colunas.insert("rotina", rotina);
        insere("zepra_pcp.balanca", colunas);
    }
};

// A null that still carries the string type, so it is bound as a missing text and not as an
// untyped value.
const QVariant nulo = QVariant(QMetaType(QMetaType::QString));

// Without a matching row both stabilisation flags are 1 while the other checked fields are empty,
// zero or "none". A caller must look at Parametrizado to tell this from a configured station.
TEST_P(CarregaParametrizacaoPerifericoTest, SemLinhaFicaComOsPadroes)
{
    estacao(1, 1, "BALANCA01");
    const TParametrizacaoPeriferico r = CarregaParametrizacaoPeriferico(1, "BALANCA02");
    EXPECT_FALSE(r.Parametrizado);
    EXPECT_EQ(r.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(r.UtilizaEstabilizacaoBalancao, 1);
    EXPECT_EQ(r.TipoRotinaBalanca, QString());
    EXPECT_EQ(r.Paridade, ppNenhum);
    EXPECT_EQ(r.ControleFluxo, cfNenhum);
    EXPECT_EQ(r.id_parametro_balanca.toInt(), 0);
    // The station name is matched exactly as passed, within the company.
    EXPECT_FALSE(CarregaParametrizacaoPeriferico(1, "balanca01").Parametrizado);
    EXPECT_FALSE(CarregaParametrizacaoPeriferico(2, "BALANCA01").Parametrizado);
    EXPECT_TRUE(CarregaParametrizacaoPeriferico(1, "BALANCA01").Parametrizado);
}

TEST_P(CarregaParametrizacaoPerifericoTest, ItemPadraoSobrepoeEstacao)
{
    // The model has no routine letter, and its start position 3 competes with the 7 of item 11.
    // Its size 4 and sending mode 1 have no rival in the item and must come through.
    modelo(5, "toledo", nulo, {{"forma_envio_peso", 1}, {"posicao_inicio_seq_pesagem", 3}, {"tamanho_seq_pesagem", 4}});
    estacao(1, 1, "BALANCA01",
            {{"porta", "com3"}, {"sleep", 10}, {"caracter_estab", "SX"}, {"caracter_zerada", "Z0"},
             {"utiliza_estabilizacao_balanca", 0}, {"utiliza_estabilizacao_balancao", 0}, {"tamanho_string", 6},
             {"numero_decimais", 1}, {"inicio_string", 2}, {"fim_string", 3}, {"bits_segundos", 9600},
             {"variacao_verificacao_peso", 2.6}, {"intervalo_peso", 5}, {"porta_leitor", "com4"},
             {"tipo_leitor", "S"}, {"terminal_dif", 1}, {"porta_impressora_1", "LPT1"},
             {"usa_spool_impressao_etiqueta", 1}, {"equip_clas_porta", "com9"}, {"equip_clas_inicio_lombo", 12}});
    item(10, 1, {{"padrao", 0}, {"porta", "COM1"}});
    // Item 11 leaves out porta, so the station's com3 must be used, but it has its own sleep of
    // 50, which must beat the station's 10.
    item(11, 1,
         {{"padrao", QVariant(QMetaType(QMetaType::Int))}, {"id_balanca", 5}, {"sleep", 50}, {"tamanho_buffer", 30},
          {"comunicacao", "S"}, {"ip", "10.0.0.7"}, {"ip_porta", 40001}, {"protocolo_captura_peso", 2},
          {"posicao_inicio_seq_pesagem", 7}});

    const TParametrizacaoPeriferico r = CarregaParametrizacaoPeriferico(1, "BALANCA01");
    ASSERT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.id_parametro_balanca_item.toInt(), 11) << "PADRAO null is the default, 0 is not";
    EXPECT_EQ(r.id_parametro_balanca.toInt(), 1);
    EXPECT_EQ(r.PortaComunicacao, "COM3") << "item without port falls back on the station, upper-cased";
    EXPECT_EQ(r.TempoEspera, 50);
    // The station stores "SX" and "Z0"; only the first character of each is kept.
    EXPECT_EQ(r.CaracterEstab, "S");
    EXPECT_EQ(r.CaracterOsc, "Z");
    EXPECT_EQ(r.UtilizaEstabilizacaoBalanca, 0);
    EXPECT_EQ(r.UtilizaEstabilizacaoBalancao, 0);
    EXPECT_EQ(r.TamanhoBuffer, 30);
    EXPECT_EQ(r.TamanhoString, 6);
    EXPECT_EQ(r.NumeroDecimais, 1);
    EXPECT_EQ(r.CaracterInicio, 2);
    EXPECT_EQ(r.CaracterFim, 3);
    EXPECT_EQ(r.BitsSegundos, 9600);
    // The stored 2.6 comes back as 3.0: the fraction is rounded, not cut off.
    EXPECT_DOUBLE_EQ(r.VariacaoVerificacaoPeso, 3.0);
    EXPECT_EQ(r.IntervaloPeso, 5);
    EXPECT_EQ(r.Balanca, "TOLEDO");
    EXPECT_EQ(r.TipoRotinaBalanca, "G") << "model without routine letter";
    EXPECT_EQ(r.FormaEnvioPeso, 1) << "model's value when the item has none";
    EXPECT_EQ(r.PosicaoInicioIndicadorPesagem, 7) << "item's value first";
    EXPECT_EQ(r.TamanhoIndicadorPesagem, 4);
    // One stored protocol number feeds both this field and protocoloBalancaPrix.
    EXPECT_EQ(r.protocoloCapturaPeso, 2);
    EXPECT_EQ(r.protocoloBalancaPrix, 2);
    EXPECT_EQ(r.balancaComunicacao, "S");
    EXPECT_EQ(r.balancaIP, "10.0.0.7");
    EXPECT_EQ(r.balancaIpPorta, 40001);
    EXPECT_EQ(r.PortaComunicacaoLeitor, "COM4");
    EXPECT_EQ(r.TipoLeitor, "S");
    EXPECT_EQ(r.terminalDIF, 1);
    EXPECT_EQ(r.portaImpressora1, "LPT1");
    EXPECT_TRUE(r.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(r.EquipClasPortaComunicacao, "COM9");
    EXPECT_EQ(r.PosicaoInicialLombo, 12);

    // An item id passed as third argument is used even though its PADRAO is 0. Item 10 has a port
    // of its own but no sleep and no model, so the wait falls back on the station's 10 and the
    // model name stays empty.
    const TParametrizacaoPeriferico escolhido = CarregaParametrizacaoPeriferico(1, "BALANCA01", 10);
    EXPECT_EQ(escolhido.id_parametro_balanca_item.toInt(), 10);
    EXPECT_EQ(escolhido.PortaComunicacao, "COM1");
    EXPECT_EQ(escolhido.TempoEspera, 10);
    EXPECT_EQ(escolhido.TipoRotinaBalanca, "G");
    EXPECT_EQ(escolhido.Balanca, QString()) << "station without a model name";
}

// With no item at all the station's own columns supply the port and the scale name, both
// upper-cased, and the routine falls back to "G".
TEST_P(CarregaParametrizacaoPerifericoTest, SemItemUsaAEstacao)
{
    estacao(1, 1, "BALANCA01", {{"balanca", "lider"}, {"porta", "com2"}, {"bits_parada", 1.5}});
    const TParametrizacaoPeriferico r = CarregaParametrizacaoPeriferico(1, "BALANCA01");
    ASSERT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.TipoRotinaBalanca, "G");
    EXPECT_EQ(r.Balanca, "LIDER");
    EXPECT_EQ(r.PortaComunicacao, "COM2");
    EXPECT_DOUBLE_EQ(r.BitsParada, 1.5);
    EXPECT_EQ(r.TamanhoBuffer, 0);
    EXPECT_EQ(r.balancaComunicacao, QString()) << "no item: the scale counts as networked";
    EXPECT_EQ(r.id_parametro_balanca_item.toInt(), 0);
}

// Here the model does have a letter: "l" must come out as "L" instead of the fallback "G".
TEST_P(CarregaParametrizacaoPerifericoTest, RotinaDoModeloEmMaiusculas)
{
    modelo(6, "Lider", "l");
    estacao(1, 1, "B1");
    item(20, 1, {{"padrao", 1}, {"id_balanca", 6}});
    const TParametrizacaoPeriferico r = CarregaParametrizacaoPeriferico(1, "B1");
    EXPECT_EQ(r.TipoRotinaBalanca, "L");
    EXPECT_EQ(r.Balanca, "LIDER");
}

// One case: the stored texts and stop bits, and the values they must be read as. The stored side
// is made of variants so that it can be null.
struct TextoParidade
{
    QVariant paridade;
    QVariant controle;
    QVariant bitsParada;
    TParidadePeriferico esperadaParidade;
    TControleFluxo esperadoControle;
    double esperadosBits;
};

TEST_P(CarregaParametrizacaoPerifericoTest, TextosDeParidadeEFluxo)
{
    // Letter case does not matter here: "ímpar" gives ppImpar. The accent does: "impar" matches
    // nothing and ends at ppEspaco, as null does. An unknown or null flow control gives cfNenhum,
    // and null stop bits give 0.
    const TextoParidade casos[] = {
        {QStringLiteral("ímpar"), QStringLiteral("hardware"), 1.5, ppImpar, cfHardware, 1.5},
        {QStringLiteral("Par"), QStringLiteral("Software"), 0, ppPar, cfSoftware, 0},
        {QStringLiteral("NENHUM"), QStringLiteral("NENHUM"), 2, ppNenhum, cfNenhum, 2},
        {QStringLiteral("marca"), QStringLiteral("xon"), 1, ppMarca, cfNenhum, 1},
        {QStringLiteral("impar"), nulo, nulo, ppEspaco, cfNenhum, 0},
        {nulo, nulo, nulo, ppEspaco, cfNenhum, 0},
    };
    int id = 0;
    for (const TextoParidade &c : casos) {
        ++id;
        const QString nome = QStringLiteral("E%1").arg(id);
        // Each case has its own station, E1 to E6, so rows of earlier cases can stay in the table.
        // The same texts also go into the reader's columns, which must be read by the same rules.
        estacao(id, 1, nome, {{"paridade", c.paridade}, {"controle_fluxo", c.controle}, {"bits_parada", c.bitsParada},
                              {"paridade_leitor", c.paridade}, {"controle_fluxo_leitor", c.controle}});
        const TParametrizacaoPeriferico r = CarregaParametrizacaoPeriferico(1, nome);
        SCOPED_TRACE(c.paridade.toString().toStdString());
        EXPECT_EQ(r.Paridade, c.esperadaParidade);
        EXPECT_EQ(r.ParidadeLeitor, c.esperadaParidade);
        EXPECT_EQ(r.ControleFluxo, c.esperadoControle);
        EXPECT_EQ(r.ControleFluxoLeitor, c.esperadoControle);
        EXPECT_DOUBLE_EQ(r.BitsParada, c.esperadosBits);
    }
    // The raw row compares as stored.
    EXPECT_EQ(ParidadePerifericoComoGravada(QStringLiteral("ímpar")), ppEspaco);
    EXPECT_EQ(ParidadePerifericoComoGravada(QStringLiteral("Ímpar")), ppImpar);
    // The upper-case text is not recognised, so the second argument comes back as the result.
    EXPECT_EQ(ControleFluxoComoGravado(QStringLiteral("HARDWARE"), cfSoftware), cfSoftware);
}

TEST_P(CarregaParametrizacaoPerifericoTest, ValoresComAspasNaoMudamAConsulta)
{
    estacao(1, 1, "B1");
    // The quotes must be treated as part of the name, which no station has. Were the text spliced
    // into the SQL, the OR condition would hold and station B1 would be found.
    EXPECT_FALSE(CarregaParametrizacaoPeriferico(1, "B1' OR '1'='1").Parametrizado);
}

ZEPRA_ON_ALL_DATABASES(CarregaParametrizacaoPerifericoTest);

} // namespace
