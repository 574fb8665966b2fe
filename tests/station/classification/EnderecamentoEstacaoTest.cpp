/*
 * Checks when the station uses storage addresses, shows their selectors and opens their lists. The
 * work has two stages: defineFlags() or carregaFlags() sets three flags, then decide() turns them
 * into a Decisao without opening anything, and ConfiguraEnderecamento() also opens the lists and
 * fills in the error, warning and chamber text. The first test covers the flags with plain values
 * and no database; the second runs both stages on seeded tables, reusing one object from step to
 * step.
 */
#include "EstacaoTest.h"

#include "ConsultasEstacao.h"
#include "EnderecamentoEstacao.h"

#include <optional>

namespace {
// The arguments of defineFlags() in their order. A null almoxarifado stands for a line without
// production warehouse.
struct Flags {
    QString gerar;
    QVariant almoxarifado;
    int classFinal;
    int planoArmazenagem;
    bool existeRegistro;
};
} // namespace

TEST(EnderecamentoEstacaoFlagsTest, FlagsAndSelectorsByStockGeneration)
{
    struct Case {
        Flags in;
        bool utiliza, rastr, existe;
        // An empty optional means that the selector is left as it is, which is not the same as
        // false, which hides it.
        std::optional<bool> mostra1, mostra2;
        bool abre;
    };
    // Under "P" with warehouse 10, either the final classification or the storage plan turns
    // traceability on. With a register as well, the selectors are hidden and nothing opens;
    // without one they are shown and the lists open.
    const std::vector<Case> cases{
        // "E", "A", "X": addresses always; hidden when they come from the register.
        {{"E", QVariant(), 0, 0, true}, true, false, true, true, true, true},
        {{"A", 10, 1, 0, true}, true, true, true, false, false, true},
        {{"X", 10, 0, 1, false}, true, true, false, true, true, true},
        // "P": with the production warehouse.
        {{"P", 10, 0, 0, false}, true, false, false, true, true, true},
        {{"P", 10, 1, 0, true}, true, true, true, false, false, false},
        {{"P", 10, 0, 1, false}, true, true, false, true, true, true},
        // "P" without it: lists open only for register-less traceability; hidden afterwards.
        {{"P", QVariant(), 0, 0, false}, false, false, false, false, false, false},
        {{"P", QVariant(), 1, 0, false}, false, true, false, false, false, true},
        // Anything else: side 1 hidden, the flags untouched.
        {{"N", 10, 1, 1, true}, false, false, false, false, std::nullopt, false},
        {{"", 10, 1, 1, true}, false, false, false, false, std::nullopt, false},
    };
    for (const Case &c : cases) {
        // A new object per case is needed because some stock generations leave the flags
        // untouched, and values from the case before would remain.
        EnderecamentoEstacao e;
        e.defineFlags(c.in.gerar, c.in.almoxarifado, c.in.classFinal, c.in.planoArmazenagem, c.in.existeRegistro);
        // Names the failing row by its inputs; the first one reads "E//001", with nothing between
        // the slashes for the null warehouse.
        const std::string label = c.in.gerar.toStdString() + "/" + c.in.almoxarifado.toString().toStdString() + "/"
                                  + std::to_string(c.in.classFinal) + std::to_string(c.in.planoArmazenagem)
                                  + std::to_string(c.in.existeRegistro);
        EXPECT_EQ(e.utiliza_endereco, c.utiliza) << label;
        EXPECT_EQ(e.utiliza_endereco_rastr, c.rastr) << label;
        EXPECT_EQ(e.existe_registro_abate, c.existe) << label;
        const EnderecamentoEstacao::Decisao d = e.decide(true);
        EXPECT_EQ(d.mostraEndereco1, c.mostra1) << label;
        EXPECT_EQ(d.mostraEndereco2, c.mostra2) << label;
        EXPECT_EQ(d.abreListas, c.abre) << label;
        EXPECT_FALSE(d.listasAbertas) << "decide() opens nothing: " << label;
        // Without the side-2 tab its selector is left alone; the rest is the same.
        const EnderecamentoEstacao::Decisao semAba2 = e.decide(false);
        EXPECT_EQ(semAba2.mostraEndereco2, std::nullopt) << label;
        EXPECT_EQ(semAba2.mostraEndereco1, c.mostra1) << label;
        EXPECT_EQ(semAba2.abreListas, c.abre) << label;
    }
}

class EnderecamentoEstacaoTest : public EstacaoTest
{
};

TEST_P(EnderecamentoEstacaoTest, OpensTheListsOrSaysWhatIsMissing)
{
    exec("INSERT INTO zepra_mat.camara (id_camara, numero_camara, descricao, capacidade, tipo_camara) VALUES (1, 1, 'Um', 5, 'C')");
    // "Trilho B" has the lower id but sorts after "Trilho A". Finding id 2 in the first row later
    // shows that the list is not ordered by id.
    exec("INSERT INTO zepra_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, busca, ativo, id_camara) "
         "VALUES (1, 10, 'Trilho B', 'B', 1, 1)");
    exec("INSERT INTO zepra_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, busca, ativo, id_camara) "
         "VALUES (2, 10, 'Trilho A', 'A', 1, 1)");
    ConsultasEstacao consultas;
    consultas.abreParametro(1);

    EnderecamentoEstacao e;
    e.carregaFlags(consultas, QStringLiteral("E"), 1, 500, dataAbate());
    EXPECT_TRUE(e.utiliza_endereco);
    EXPECT_FALSE(e.existe_registro_abate);
    // Side 2's tab is absent here, yet its list is opened too and stands on its first row.
    EnderecamentoEstacao::Decisao d = e.ConfiguraEnderecamento(consultas, dataAbate(), false);
    EXPECT_TRUE(d.abreListas);
    EXPECT_TRUE(d.listasAbertas);
    EXPECT_TRUE(d.erro.isEmpty());
    EXPECT_TRUE(d.aviso.isEmpty());
    EXPECT_EQ(d.mostraEndereco1, true);
    EXPECT_EQ(consultas.Q_Enderecamento.value("id_endereco_almoxarifado").toInt(), 2);
    EXPECT_EQ(consultas.Q_EnderecamentoBD2.currentRow(), 0);
    // No carcass is stored, so the whole capacity of 5 is left.
    EXPECT_EQ(consultas.Q_Camara.value("restante").toInt(), 5);
    EXPECT_EQ(d.camara, QStringLiteral("1 - Um\nCapacidade: 5\nEndereçado: 0\nRestante: 5"));

    // A line whose warehouse has no address.
    exec("UPDATE zepra_pcp.linha_producao SET codigo_almoxarifado_producao = 11");
    e.carregaFlags(consultas, QStringLiteral("A"), 1, 500, dataAbate());
    d = e.ConfiguraEnderecamento(consultas, dataAbate(), true);
    EXPECT_TRUE(d.listasAbertas);
    EXPECT_EQ(d.aviso, QStringLiteral("É necessário cadastrar o Endereçamento para o Almoxarifado 11 e informar a "
                                      "Capacidade para cada Câmara pertencente ao Endereço!"));

    // Addresses from a traceability plan, no register yet, and no production warehouse.
    exec("UPDATE zepra_pcp.linha_producao SET codigo_almoxarifado_producao = NULL, utiliza_plano_armazenagem = 1");
    e.carregaFlags(consultas, QStringLiteral("P"), 1, 500, dataAbate());
    d = e.ConfiguraEnderecamento(consultas, dataAbate(), true);
    EXPECT_TRUE(d.abreListas) << "they must open, but the line has no warehouse";
    EXPECT_FALSE(d.listasAbertas);
    EXPECT_EQ(d.erro, QStringLiteral("É necessário informar o Almoxarifado de Produção no Cadastro de Linha de Produção! "));
    EXPECT_EQ(d.mostraEndereco1, false);

    // With the addresses from the register already there: nothing opens.
    consultas.Q_Enderecamento.close();
    exec("UPDATE zepra_pcp.linha_producao SET codigo_almoxarifado_producao = 10");
    // Sets the flags directly, which states that a register exists without having to insert one.
    e.defineFlags(QStringLiteral("P"), 10, 0, 1, true);
    d = e.ConfiguraEnderecamento(consultas, dataAbate(), true);
    EXPECT_FALSE(d.abreListas);
    EXPECT_FALSE(d.listasAbertas);
    EXPECT_FALSE(consultas.Q_Enderecamento.isOpen());
    EXPECT_TRUE(d.erro.isEmpty());
}

ZEPRA_ON_ALL_DATABASES(EnderecamentoEstacaoTest);
