/*
 * Checks where a weighing station takes its factor and tare from, and how the operator's shortcuts
 * change the factor. ParametrosPesagem reads the current lot's agent from the list, prefers that
 * agent's row to the general one and finds the tare by species group, typed value or company
 * default. AtalhosFator works on such an object: it writes to the shared tables, updates the
 * object and keeps the dot indicator, and once the station is named it journals each change. Other
 * stations see a change when they next refresh their parameters. The last test covers the check
 * for an active production order.
 */
#include "EstacaoTest.h"
#include "ListaLotesFalsa.h"

#include "AtalhosFator.h"
#include "ConsultasEstacao.h"
#include "ExceptionGuard.h"
#include "ModuleError.h"
#include "ParametrosPesagem.h"
#include "RecordingOperatorUi.h"
#include "StandInServerRoutines.h"
#include "VerificacaoDiario.h"

#include <QSqlQuery>

class ParametrosPesagemTest : public EstacaoTest
{
protected:
    // General row: factor 5, "P"; agent 7's row: factor 2, "K".
    void parametros(int ativoGeral = 1, int ativoAssessor = 1)
    {
        // The two rows differ in every factor column, so each value read tells which row it came
        // from; the arguments let a test switch either row off.
        exec("INSERT INTO zepra_pec.parametro_pesagem (id_parametro_pesagem, ativo, habilita_processo, tipo_fator, fator, k, "
             "fator_macho, fator_femea) VALUES (1, ?, 1, 'P', 5, 1.5, 3, 4)", {ativoGeral});
        exec("INSERT INTO zepra_pec.parametro_pesagem_assessor (id_parametro_pesagem_assessor, id_entidade, ativo, "
             "habilita_processo, tipo_fator, fator, k, fator_macho, fator_femea) VALUES (1, 7, ?, 1, 'K', 2, 0.5, 1, 2)",
             {ativoAssessor});
        // Not enabled: ignored.
        exec("INSERT INTO zepra_pec.parametro_pesagem_assessor (id_parametro_pesagem_assessor, id_entidade, ativo, "
             "habilita_processo, tipo_fator, fator) VALUES (2, 8, 1, 0, 'A', 9)");
    }

    // A list whose lots are of agents 7 (lot 1), 8 (lot 2) and none (lot 3);
    // the first is current.
    static ListaLotesFalsa lotesDosAssessores()
    {
        ListaLotesFalsa lista;
        // The fourth value is the agent; the null one is a lot without an agent.
        lista.lotes = {{1, 0, 1, 7, {}}, {2, 0, 2, 8, {}}, {3, 0, 3, QVariant(), {}}};
        lista.atual = 0;
        return lista;
    }
    ListaLotesFalsa lista = lotesDosAssessores();
};

TEST_P(ParametrosPesagemTest, AgentRowWinsOverTheGeneralRow)
{
    parametros();
    ConsultasEstacao consultas;
    ParametrosPesagem p(consultas, lista);
    // The company is set before the first load, as the tare is looked up by company.
    p.setCodigoEmpresa(1);
    p.carregaFator();
    EXPECT_EQ(p.fator, 2);
    EXPECT_EQ(p.tipo_fator, QStringLiteral("K"));
    EXPECT_DOUBLE_EQ(p.k, 0.5);

    lista.setLoteAtual(2); // agent 8, a disabled row of its own: the general row
    p.AtualizaParametrosPesagem();
    // Both the factor and its type change together, and the male and female factors come from the
    // same general row.
    EXPECT_EQ(p.fator, 5);
    EXPECT_EQ(p.tipo_fator, QStringLiteral("P"));
    EXPECT_DOUBLE_EQ(p.fator_macho, 3);
    EXPECT_DOUBLE_EQ(p.fator_femea, 4);

    lista.setLoteAtual(1);
    p.AtualizaParametrosPesagem();
    EXPECT_EQ(p.fator, 2);
    // The column name is taken in any case of letters, and 0 as second argument reads rows whether
    // active or not.
    EXPECT_EQ(p.LeParametroPesagem(QStringLiteral("Fator"), 0).toInt(), 2);
    // Only a column name is accepted; longer SQL text raises a ModuleError instead of reaching the
    // statement.
    EXPECT_THROW(p.LeParametroPesagem(QStringLiteral("fator FROM zepra.config_zepra --"), 1), ModuleError);
}

TEST_P(ParametrosPesagemTest, ActivityFilterAndNoRow)
{
    parametros(/*ativoGeral*/ 1, /*ativoAssessor*/ 0);
    ConsultasEstacao consultas;
    ParametrosPesagem p(consultas, lista);
    EXPECT_EQ(p.LeParametroPesagem(QStringLiteral("fator"), 1).toInt(), 5); // the agent's row is off
    EXPECT_EQ(p.LeParametroPesagem(QStringLiteral("fator"), 0).toInt(), 2); // any ativo

    // With the agent's row inactive and the general one gone, a read limited to active rows finds
    // nothing.
    exec("DELETE FROM zepra_pec.parametro_pesagem");
    const QVariant none = p.LeParametroPesagem(QStringLiteral("tipo_fator"), 1);
    // No row gives an integer 0, not a null, even for a text column such as tipo_fator. The
    // refresh below must turn that into an empty type and not the text "0".
    EXPECT_EQ(none.typeId(), QMetaType::Int);
    EXPECT_EQ(none.toInt(), 0);
    p.AtualizaParametrosPesagem();
    EXPECT_TRUE(p.tipo_fator.isEmpty());
    EXPECT_EQ(p.fator, 0);
}

TEST_P(ParametrosPesagemTest, FailingFactorStatementLeavesKilogramsWithFactorZero)
{
    parametros();
    ConsultasEstacao consultas;
    ParametrosPesagem p(consultas, lista);
    p.setCodigoEmpresa(1);
    p.carregaFator();
    // The agent's factor is loaded first, so the zeros below are the work of the failed refresh
    // and not initial values.
    ASSERT_EQ(p.fator, 2);
    // DDL cannot be prepared on every database: run it directly.
    QSqlQuery drop(database->db());
    // Without this table the factor statement fails. The refresh is expected to absorb the error
    // and not throw.
    ASSERT_TRUE(drop.exec(QStringLiteral("DROP TABLE zepra_pec.parametro_pesagem_assessor")));
    p.AtualizaParametrosPesagem();
    EXPECT_EQ(p.tipo_fator, QStringLiteral("K"));
    EXPECT_EQ(p.fator, 0);
    EXPECT_DOUBLE_EQ(p.k, 0);
    EXPECT_DOUBLE_EQ(p.fator_macho, 0);
    EXPECT_DOUBLE_EQ(p.fator_femea, 0);
    // The tare does not depend on the dropped table and is still set to the company default.
    EXPECT_DOUBLE_EQ(p.valorTara, 4.25);
}

TEST_P(ParametrosPesagemTest, TareByGroupTypedOrCompanyDefault)
{
    // Group 1 alone has a tare of its own; group 2 has to fall through to the typed or default
    // value.
    exec("INSERT INTO zepra_pec.tara_grupo_especie (id_grupo_especie, codigo_empresa, tara) VALUES (1, 1, 3.2)");
    struct Case {
        int grupo;
        double informada;
        double esperada;
    };
    ConsultasEstacao consultas;
    ParametrosPesagem p(consultas, lista);
    p.setCodigoEmpresa(1);
    // The group's 3.2 beats a typed 1.5, the typed 1.5 counts where the group has none, and a
    // typed 0 or -1 gives way to the default 4.25.
    for (const Case &c : {Case{1, 1.5, 3.2}, Case{2, 1.5, 1.5}, Case{2, 0, 4.25}, Case{2, -1, 4.25}}) {
        p.setGrupoEspecie(c.grupo);
        p.taraInformada = c.informada;
        p.AtualizaParametrosPesagem();
        EXPECT_DOUBLE_EQ(p.valorTara, c.esperada) << c.grupo << " " << c.informada;
    }

    // From the species list: its current row's group.
    consultas.Q_Especie.setSql(QStringLiteral("SELECT id_especie_gado, id_grupo_especie FROM zepra_pec.especie_gado ORDER BY id_especie_gado"));
    consultas.Q_Especie.open();
    // Clears the -1 left by the last case, so the results below follow from the group alone.
    p.taraInformada = 0;
    p.Evento_AtualizaParametrosPesagem(consultas.Q_Especie);
    EXPECT_DOUBLE_EQ(p.valorTara, 3.2);
    // The second species is of a group without a tare row, so the event must replace the 3.2 with
    // the default.
    consultas.Q_Especie.setCurrentRow(1);
    p.Evento_AtualizaParametrosPesagem(consultas.Q_Especie);
    EXPECT_DOUBLE_EQ(p.valorTara, 4.25);
}

TEST_P(ParametrosPesagemTest, FactorShortcutIsCommittedAndSeenByAnotherStation)
{
    parametros();
    ConsultasEstacao consultas;
    ParametrosPesagem p(consultas, lista);
    p.setCodigoEmpresa(1);
    p.carregaFator();
    // Shortcuts do nothing without this permission, as the end of the test shows.
    p.permite_peso = 1;
    AtalhosFator atalhos(p);
    EXPECT_EQ(AtalhosFator::nomeAtalho(3), QStringLiteral("Atalho3"));
    EXPECT_EQ(AtalhosFator::teclaAtalho(3), QKeyCombination(Qt::ControlModifier, Qt::Key_F3));
    EXPECT_EQ(AtalhosFator::teclaAtalho(14), QKeyCombination(Qt::ControlModifier, Qt::Key_Z));

    // The other station, on its own connection.
    TDataModule_Library outro;
    // A separate connection sees committed data only, so what q reads proves that the shortcut
    // committed.
    outro.adopt(database->openAnother());
    outro.setRoutines(std::make_unique<StandInServerRoutines>(outro));
    ConsultasEstacao consultasOutro(outro);
    ListaLotesFalsa listaOutro = lotesDosAssessores();
    // Lot 2 makes this station read the general row, as agent 8's is disabled, while p reads agent
    // 7's. One shortcut must therefore reach both rows.
    listaOutro.setLoteAtual(2);
    ParametrosPesagem q(consultasOutro, listaOutro);
    q.setCodigoEmpresa(1);

    ASSERT_TRUE(atalhos.executa(3));
    EXPECT_EQ(atalhos.textoIndicador(), QStringLiteral("..."));
    // The dots are kept up to date while hidden; shortcut 13 shows them and 14 hides them, neither
    // touching the factor.
    EXPECT_FALSE(atalhos.indicadorVisivel());
    EXPECT_EQ(p.fator, 3);
    q.AtualizaParametrosPesagem();
    EXPECT_EQ(q.fator, 3);

    ASSERT_TRUE(atalhos.executa(13));
    EXPECT_TRUE(atalhos.indicadorVisivel());
    ASSERT_TRUE(atalhos.executa(11)); // off
    EXPECT_EQ(atalhos.textoIndicador(), QString());
    EXPECT_EQ(p.fator, 0);
    q.AtualizaParametrosPesagem();
    EXPECT_EQ(q.fator, 0);
    // Switching off makes the rows inactive, so the other station finds none and has no factor
    // type.
    EXPECT_TRUE(q.tipo_fator.isEmpty());
    EXPECT_FALSE(atalhos.executa(10)); // the factor is off: nothing to set

    ASSERT_TRUE(atalhos.executa(12)); // on
    q.AtualizaParametrosPesagem();
    EXPECT_EQ(q.tipo_fator, QStringLiteral("P"));
    // Switching on makes the rows active again but does not bring the old factor back; it stays 0
    // until a factor shortcut sets it.
    EXPECT_EQ(q.fator, 0);
    ASSERT_TRUE(atalhos.executa(10));
    EXPECT_EQ(atalhos.textoIndicador(), QStringLiteral(".........."));
    q.AtualizaParametrosPesagem();
    EXPECT_EQ(q.fator, 10);
    ASSERT_TRUE(atalhos.executa(14));
    EXPECT_FALSE(atalhos.indicadorVisivel());

    // An operator who may not follow the weight: no shortcut does anything.
    p.permite_peso = 0;
    for (int atalho = 1; atalho <= AtalhosFator::quantidade; ++atalho)
        EXPECT_FALSE(atalhos.executa(atalho)) << atalho;
    EXPECT_EQ(scalar("SELECT fator FROM zepra_pec.parametro_pesagem").toInt(), 10);
    // Both agent rows hold the factor, including agent 8's disabled one: a shortcut writes to all
    // agents' rows, not just the current lot's.
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_pec.parametro_pesagem_assessor WHERE fator = 10 AND ativo = 1").toInt(), 2);
    EXPECT_FALSE(atalhos.indicadorVisivel());
    EXPECT_EQ(atalhos.textoIndicador(), QStringLiteral(".........."));
}

TEST_P(ParametrosPesagemTest, EveryFactorChangeOfAStationIsJournalledWithTheFactorBeforeIt)
{
    parametros();
    ConsultasEstacao consultas;
    ParametrosPesagem p(consultas, lista);
    p.setCodigoEmpresa(1);
    p.carregaFator();
    p.permite_peso = 1;
    AtalhosFator atalhos(p);
    ASSERT_TRUE(atalhos.executa(3)); // before the station is named: not journalled
    atalhos.setEstacao(QStringLiteral("ESTACAO01"));
    ASSERT_TRUE(atalhos.executa(4));
    ASSERT_TRUE(atalhos.executa(11));
    ASSERT_TRUE(atalhos.executa(12));
    ASSERT_TRUE(atalhos.executa(13)); // the indicator only: no change

    QStringList alteracoes;
    for (const auto &gravada : VerificacaoDiario(*dataModule).entradas(QStringLiteral("ESTACAO01"))) {
        EXPECT_EQ(gravada.entrada.texto(EntradaDiario::Evento), EntradaDiario::fator);
        // Joins what was changed with the factor held before it, so one comparison covers both and
        // the order of the entries.
        alteracoes << gravada.entrada.texto(EntradaDiario::Dados) + QStringLiteral(" / antes ")
                + gravada.entrada.texto(EntradaDiario::Fator1);
    }
    // The first entry has 3 as its earlier factor, set by the shortcut that was not journalled.
    // Switching off then follows 4, and switching on follows 0.
    EXPECT_EQ(alteracoes, (QStringList{QStringLiteral("fator = 4 / antes 3.000"), QStringLiteral("ativo = 0, fator = 0 / antes 4.000"),
                                       QStringLiteral("ativo = 1 / antes 0.000")}));
    EXPECT_TRUE(VerificacaoDiario(*dataModule).verifica().isEmpty());
}

TEST_P(ParametrosPesagemTest, IndicatorShowsOneDotPerFactorUnit)
{
    EXPECT_EQ(AtalhosFator::pontos(0), QString());
    EXPECT_EQ(AtalhosFator::pontos(1), QStringLiteral("."));
    EXPECT_EQ(AtalhosFator::pontos(10), QStringLiteral(".........."));
    // Ten dots are the most there are; a larger factor shows none, not a cut-off row.
    EXPECT_EQ(AtalhosFator::pontos(11), QString());
}

TEST_P(ParametrosPesagemTest, TendalOrderCheckOnlyWhenStockComesFromProductionOrders)
{
    exec("INSERT INTO zepra.config_zepra (id_config_zepra, gerar_estoque_abate) VALUES (1, 'P')");
    exec("INSERT INTO zepra_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, origem) VALUES (1, 1, 1, 'T')");
    // The end time makes this history a finished one, although its situation is still 'A'.
    exec("INSERT INTO zepra_pcp.historico_horas_tabela_pcp (id_historico_horas_tabela_pcp, id_tabela_pcp, situacao, data_fim) "
         "VALUES (1, 1, 'A', ?)", {QDateTime(dataAbate(), QTime(8, 0))});
    ConsultasEstacao consultas;
    ParametrosPesagem p(consultas, lista);
    p.setCodigoEmpresa(1);
    p.leConfiguracaoEstoque();
    ASSERT_EQ(p.v_gerar_abate_estoque, QStringLiteral("P"));

    // Only a finished hour history: no active order.  The error reaches the operator.
    RecordingOperatorUi ui;
    // The guard turns the exception into an entry for the operator and returns false.
    EXPECT_FALSE(ExceptionGuard::run([&] { p.VerificaOrdemProducaoTendal(); }));
    // Asserted, since front() on an empty list would be undefined.
    ASSERT_EQ(ui.entries.size(), 1u);
    EXPECT_EQ(ui.entries.front().kind, QStringLiteral("error"));
    EXPECT_EQ(ui.entries.front().text,
              QStringLiteral("Atenção! Está configurado para gerar o Estoque de Quartos no Abate e não existe Ordem de "
                             "Produção \"Tendal\" Ativa. Por favor, verifique!"));

    // Any other value makes no check.
    for (const char *valor : {"E", "A", "X", ""}) {
        // There is still no active order, so a true result shows that the check was not made.
        p.v_gerar_abate_estoque = QString::fromLatin1(valor);
        EXPECT_TRUE(p.VerificaOrdemProducaoTendal()) << valor;
    }

    p.v_gerar_abate_estoque = QStringLiteral("P");
    p.setCodigoEmpresa(2); // the order belongs to company 1
    // No end time here: the order is active from now on, yet company 2 must still be refused, and
    // only company 1 passes.
    exec("INSERT INTO zepra_pcp.historico_horas_tabela_pcp (id_historico_horas_tabela_pcp, id_tabela_pcp, situacao) "
         "VALUES (2, 1, 'A')");
    EXPECT_THROW(p.VerificaOrdemProducaoTendal(), ModuleError);
    p.setCodigoEmpresa(1);
    EXPECT_TRUE(p.VerificaOrdemProducaoTendal());
}

ZEPRA_ON_ALL_DATABASES(ParametrosPesagemTest);
