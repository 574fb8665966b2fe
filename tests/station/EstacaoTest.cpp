/*
 * Fills the test database with a small slaughter plant and offers helpers that extend it or make
 * it fail. SetUp lays the common rows; a test then adds what it needs, such as carcasses, a scale,
 * an operator, a traceability service or a lot ready to weigh. The helpers update or refer to rows
 * SetUp made, so they work only after it. Injected failures are database triggers, written
 * differently for PostgreSQL and SQLite, and one is held at a time.
 */
#include "DatabaseRoutines.h"
#include "EstacaoTest.h"

#include <QSqlError>
#include <QSqlQuery>

void EstacaoTest::SetUp()
{
    DatabaseTest::SetUp();
    exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (1, 'Frigorífico Central')");
    exec("INSERT INTO zepra_ven.entidade (id_entidade, nome) VALUES (7, 'Assessor Sete')");
    exec("INSERT INTO zepra_ven.entidade (id_entidade, nome) VALUES (8, 'Assessor Oito')");
    exec("INSERT INTO zepra_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (10, 1, 'Câmaras')");
    exec("INSERT INTO zepra_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (11, 1, 'Vazio')");
    exec("INSERT INTO zepra_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, codigo_almoxarifado_producao) "
         "VALUES (1, 1, 'Abate', 10)");
    exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, id_entidade_acessor) "
         "VALUES (100, 1, 1, 7)");
    exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, numero_lote) VALUES (?, 100, ?, '500')",
         {500, dataAbate().startOfDay()});
    // Lot 501 has the same order but the day before, so a query that forgets the date picks up one
    // lot too many.
    exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, numero_lote) VALUES (?, 100, ?, '501')",
         {501, dataAbate().addDays(-1).startOfDay()});

    exec("INSERT INTO zepra_pec.genero (id_genero, descricao) VALUES (1, 'Bovino')");
    exec("INSERT INTO zepra_pec.genero (id_genero, descricao) VALUES (2, 'Sem idades')");
    for (int i = 1; i <= 3; ++i)
        exec("INSERT INTO zepra_pec.idade (id_idade, descricao) VALUES (?, ?)", {i, QStringLiteral("Idade %1").arg(i)});
    // Genus 1 gets ages 1 and 2. Age 3 belongs to no genus and genus 2 has no ages, which gives
    // both empty cases.
    exec("INSERT INTO zepra_pec.genero_idade (id_genero, id_idade) VALUES (1, 1)");
    exec("INSERT INTO zepra_pec.genero_idade (id_genero, id_idade) VALUES (1, 2)");

    // The species differ on purpose: 2 has no genus, 3 has the genus without ages and the other
    // weighing mode (U), and 4 is inactive.
    const QString especie = QStringLiteral(
        "INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem, sexo, ativo, id_genero, id_grupo_especie) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    exec(especie, {1, QStringLiteral("BOI"), QStringLiteral("D"), QStringLiteral("M"), 1, 1, 1});
    exec(especie, {2, QStringLiteral("VACA"), QStringLiteral("D"), QStringLiteral("F"), 1, QVariant(), 2});
    exec(especie, {3, QStringLiteral("BEZERRO"), QStringLiteral("U"), QStringLiteral("M"), 1, 2, 3});
    exec(especie, {4, QStringLiteral("BÚFALO"), QStringLiteral("D"), QStringLiteral("M"), 0, 1, 1});

    // Typification 2 is the only default one and the only one with gera_quarteio_virtual set; 3 is
    // inactive.
    const QString tipificacao = QStringLiteral(
        "INSERT INTO zepra_pec.tipificacao_gado (id_tipificacao_gado, descricao, sigla, ativo, padrao, gera_quarteio_virtual) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    exec(tipificacao, {1, QStringLiteral("Macho"), QStringLiteral("M"), 1, 0, 0});
    exec(tipificacao, {2, QStringLiteral("Tipificação Padrão"), QStringLiteral("P"), 1, 1, 1});
    exec(tipificacao, {3, QStringLiteral("Antiga"), QStringLiteral("A"), 0, 0, 0});
    exec("INSERT INTO zepra_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES (1, 'Boa')");
    exec("INSERT INTO zepra_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES (2, 'Regular')");

    // Leve and Pesado meet at 200, so that weight lies on the edge of both. The inactive class 12
    // spans -10 to 1000 and overlaps them, so a search that ignores ativo can return it.
    const QString classe = QStringLiteral(
        "INSERT INTO zepra_pec.classificacao_pesagem (id_classificacao_pesagem, descricao, peso_inicial, peso_final, "
        "codigo_empresa, id_especie_gado, ativo) VALUES (?, ?, ?, ?, 1, 1, ?)");
    exec(classe, {10, QStringLiteral("Leve"), 0, 200, 1});
    exec(classe, {11, QStringLiteral("Pesado"), 200, 400, 1});
    exec(classe, {12, QStringLiteral("Antiga"), -10, 1000, 0});

    exec("INSERT INTO zepra_pec.parametros (codigo_empresa, tara_pesagem_carcaca) VALUES (1, 4.25)");
}

void EstacaoTest::insereCarcaca(const Carcaca &c)
{
    // Without carcaca1 the two side numbers come from the id: id 5 gives 9 and 10, so different
    // ids never share a number. With carcaca1 = 7 they are 7 and 8. Class 10 and typification 1
    // are fixed in the statement.
    exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, "
         "id_especie_gado, id_classificacao_pesagem, id_qualidade_carcaca, id_tipificacao_gado, nome_terminal, condenado, "
         "id_endereco_almoxarifado) VALUES (?, ?, ?, ?, ?, ?, ?, 10, ?, 1, ?, ?, ?)",
         {c.id, c.lote, c.carcaca1 ? c.carcaca1 : int(c.id * 2 - 1), c.carcaca1 ? c.carcaca1 + 1 : int(c.id * 2), c.peso1,
          c.peso2, c.especie, c.qualidade, c.terminal, c.condenado, c.enderecoAlmoxarifado});
}

void EstacaoTest::estacaoSemBalanca()
{
    // The name must match the station name that ListaLotesFalsa reports, ESTACAO01, for the two to
    // belong together.
    exec("INSERT INTO zepra_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) "
         "VALUES (1, 1, 'ESTACAO01')");
    exec("INSERT INTO zepra_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, "
         "comunicacao, porta) VALUES (1, 1, 1, 'S', 'COM99')");
}

void EstacaoTest::servicoRastreabilidade(const QString &url)
{
    exec("UPDATE zepra_fis.empresa SET cgc = '12.345.678/0001-90' WHERE codigo_empresa = 1");
    exec("INSERT INTO zepra_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) VALUES (1, 'ECOTRACE', ?, ?, ?)",
         {"balanca", "segredo", url});
    // The operations take ids 20, 21 and 22 in list order, and each address is built as
    // url/Ecotrace/name and kept in the stored_procedure column.
    int id = 20;
    for (const char *recurso : {"AtualizaPeso", "AtualizaPesoResgate", "CancelaPeso"})
        exec("INSERT INTO zepra_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
             "stored_procedure) VALUES (?, 1, ?, ?)",
             {id++, recurso, QStringLiteral("%1/Ecotrace/%2").arg(url, QLatin1String(recurso))});
}

void EstacaoTest::operador(int imprimePesagem, int acompanhaPeso)
{
    // The row is tied to the session through UsuarioAtual(), so the two permissions apply to
    // whoever runs the test.
    exec("INSERT INTO zepra_rh.funcionario (id_funcionario, username, imprimir_pesagem_carcaca, "
         "permite_acompanhar_peso_abate) VALUES (1, ?, ?, ?)",
         {UsuarioAtual(), imprimePesagem, acompanhaPeso});
}

void EstacaoTest::loteParaPesar()
{
    // SetUp leaves the minimum weights empty; they are set here for the two species the pens hold.
    exec("UPDATE zepra_pec.especie_gado SET peso_minimo = 100 WHERE id_especie_gado = 1");
    exec("UPDATE zepra_pec.especie_gado SET peso_minimo = 30 WHERE id_especie_gado = 3");
    exec("INSERT INTO zepra_pec.classificacao_pesagem (id_classificacao_pesagem, descricao, peso_inicial, peso_final, "
         "codigo_empresa, id_especie_gado, ativo) VALUES (20, 'Bezerro', 0, 500, 1, 3, 1)");
    exec("INSERT INTO zepra_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado) VALUES (900, 100)");
    const QString item = QStringLiteral(
        "INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, "
        "quantidade) VALUES (?, 900, ?, ?)");
    const QString curral = QStringLiteral(
        "INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
        "quantidade) VALUES (?, 500, ?, ?)");
    // Item 1 is 40 head of species 1 and item 2 is none of species 3. The pens below refer to
    // these items, so the lot counts 40 + 0 = 40 head.
    exec(item, {1, 1, 40});
    exec(item, {2, 3, 0});
    exec(curral, {1, 1, 40});
    exec(curral, {2, 2, 0});
    // Until this update the lot has no sequence.
    exec("UPDATE zepra_pec.lote_abate SET sequencia = 1 WHERE id_lote_abate = 500");
}

void EstacaoTest::executaDireto(const QString &sql)
{
    QSqlQuery q(database->db());
    // A fatal assertion leaves only this function; the caller goes on to its next statement.
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
}

void EstacaoTest::injetaFalha(const QString &evento, const QString &tabela, const QString &condicao)
{
    // Kept because PostgreSQL needs the table name to drop a trigger. Only the last table is
    // remembered, so retiraFalha() must come before the next injection.
    m_tabelaFalha = tabela;
    if (postgresql()) {
        // The function body is itself a quoted string, hence the doubled quotes around the message
        // and the ban on quotes in the condition. A delete must return OLD: NEW is null there, and
        // a null from a BEFORE row trigger would silently skip the row instead of deleting it.
        executaDireto(QStringLiteral("CREATE OR REPLACE FUNCTION zepra_pec.fn_falha_injetada() RETURNS trigger LANGUAGE plpgsql AS "
                                     "'BEGIN IF %1 THEN RAISE EXCEPTION ''falha injetada''; END IF; "
                                     "IF TG_OP = ''DELETE'' THEN RETURN OLD; END IF; RETURN NEW; END'")
                          .arg(condicao));
        executaDireto(QStringLiteral("CREATE TRIGGER trg_falha_injetada BEFORE %1 ON %2 FOR EACH ROW "
                                     "EXECUTE FUNCTION zepra_pec.fn_falha_injetada()")
                          .arg(evento, tabela));
    } else {
        // A temporary trigger belongs to this connection and disappears with it. ABORT undoes the
        // failing statement but leaves the transaction open, whereas in PostgreSQL the exception
        // makes the transaction unusable until it is rolled back.
        executaDireto(QStringLiteral("CREATE TEMP TRIGGER trg_falha_injetada BEFORE %1 ON %2 WHEN %3 "
                                     "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END")
                          .arg(evento, tabela, condicao));
    }
}

void EstacaoTest::retiraFalha()
{
    // In PostgreSQL the function stays behind, and the next injection replaces it.
    if (postgresql())
        executaDireto(QStringLiteral("DROP TRIGGER trg_falha_injetada ON %1").arg(m_tabelaFalha));
    else
        executaDireto(QStringLiteral("DROP TRIGGER temp.trg_falha_injetada"));
}
