/*
 * Checks the PrincipalPesagem data set against real tables: which carcasses its query lists for a
 * lot and terminal, the fields and grid columns it offers, how its SQL is narrowed and restored,
 * and what it writes back. The tests store rows with insereCarcaca or plain SQL, open the set with
 * abre and compare what it holds with literals. The write-back test goes the other way: it edits
 * the set, applies the changes in a transaction and reads carcaca_pesagem directly. A later open()
 * reuses the lot and terminal that abre was given.
 */
#include "EstacaoTest.h"

#include "PrincipalPesagem.h"
#include "Transaction.h"

// Adds nothing to EstacaoTest; the separate class gives these tests their own suite name, which
// TEST_P and the instantiation at the end both refer to.
class PrincipalPesagemTest : public EstacaoTest
{
};

// Each row stands for one reason to be listed or left out. Finished carcasses (2, 3) and the
// condemned one without weights (4) appear at either terminal, wherever they were weighed. Carcass
// 1, with side 2 still to come, appears only at the terminal that weighed side 1. Rows 5 to 8 must
// appear at neither.
TEST_P(PrincipalPesagemTest, ListsByStationWeightsAndCondemnation)
{
    // 1: side 1 only at station A (terminal stored in lower case)
    insereCarcaca({.id = 1, .peso1 = 120, .terminal = QStringLiteral("estacao_a")});
    // 2: both sides weighed at A
    insereCarcaca({.id = 2, .peso1 = 120, .peso2 = 118, .terminal = QStringLiteral("ESTACAO_A")});
    // 3: single weighing
    insereCarcaca({.id = 3, .especie = 3, .peso1 = 80, .terminal = QStringLiteral("ESTACAO_C")});
    // 4: condemned, both 0
    insereCarcaca({.id = 4, .condenado = 1});
    // 5: not condemned, both 0, weighed elsewhere
    insereCarcaca({.id = 5, .terminal = QStringLiteral("ESTACAO_C")});
    // 6: condemned but weighed on side 1 at another station
    insereCarcaca({.id = 6, .peso1 = 100, .terminal = QStringLiteral("ESTACAO_C"), .condenado = 1});
    // 7: without quality (inner join) and 8: another lot
    insereCarcaca({.id = 7, .peso1 = 120, .peso2 = 110, .terminal = QStringLiteral("ESTACAO_A"), .qualidade = QVariant()});
    // Differs from a row that would be listed, such as 2, by its lot, so the lot condition alone
    // keeps it out.
    insereCarcaca({.id = 8, .lote = 501, .peso1 = 120, .peso2 = 110, .terminal = QStringLiteral("ESTACAO_A")});

    // The ids are compared as a list, so the order of the rows is checked along with their
    // presence.
    struct Case {
        QString terminal;
        QList<qlonglong> expected;
    };
    // Carcass 1 is the one difference between the two lists. Its terminal is stored as estacao_a
    // and must still match ESTACAO_A, so the comparison has to ignore case.
    for (const Case &c : {Case{QStringLiteral("ESTACAO_A"), {1, 2, 3, 4}}, Case{QStringLiteral("ESTACAO_B"), {2, 3, 4}}}) {
        PrincipalPesagem Q_Principal;
        Q_Principal.abre(500, c.terminal);
        EXPECT_EQ(ids(Q_Principal, QStringLiteral("ID_CARCACA_PESAGEM")), c.expected) << c.terminal.toStdString();
    }
}

TEST_P(PrincipalPesagemTest, FieldsInOrderWithRegisterTagsAndSideTwoClassification)
{
    // The register row exists before the carcasses and is tied to carcass 1 further down, once
    // that carcass has been stored. Its sequence, 77, is what Rastreabilidade must show.
    exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate) VALUES (?, 500, ?, 77)",
         {900, dataAbate().startOfDay()});
    insereCarcaca({.id = 1, .peso1 = 120.5, .peso2 = 118, .terminal = QStringLiteral("ESTACAO_A")});
    insereCarcaca({.id = 2, .peso1 = 100, .peso2 = 90, .terminal = QStringLiteral("ESTACAO_A")});
    exec("UPDATE zepra_pec.registro_abate SET id_carcaca_pesagem = 1 WHERE id_registro_abate = 900");
    // Side 2 gets a classification of its own, so the descriptions of the B fields cannot be
    // mistaken for those of side 1: Macho on side 1, Tipificação Padrão on side 2.
    exec("UPDATE zepra_pec.carcaca_pesagem SET id_tipificacao_gado_b = 2, id_qualidade_carcaca_b = 2 WHERE id_carcaca_pesagem = 1");
    // Side 1 gets three tag rows, TAG-A once and TAG-C twice, and side 2 gets one. The query has
    // to bring them down to one value per side, TAG-C and TAG-B; a plain join would repeat carcass
    // 1 and break the count of 2 below.
    const QString tag = QStringLiteral("INSERT INTO zepra_pcp.tag_rfid (id_tag_rfid, id_registro_abate, banda, identificacao) VALUES (?, 900, ?, ?)");
    exec(tag, {1, 1, QStringLiteral("TAG-A")});
    exec(tag, {2, 1, QStringLiteral("TAG-C")});
    exec(tag, {3, 2, QStringLiteral("TAG-B")});
    exec(tag, {4, 1, QStringLiteral("TAG-C")});

    PrincipalPesagem Q_Principal;
    Q_Principal.abre(500, QStringLiteral("ESTACAO_A"));
    // Position matters here, not just presence: the names are compared index by index with what
    // the query returns.
    const QStringList expected{
        "Espécie", "Número Carcaça1", "Peso", "Número Carcaça2", "Peso2", "Total", "SIGLA", "Tipificação", "Qualidade",
        "Classificação", "ID_CARCACA_PESAGEM", "ID_CLASSIFICACAO_PESAGEM", "ID_QUALIDADE_CARCACA", "ID_TIPIFICACAO_GADO",
        "ID_LOTE_ABATE", "ID_ESPECIE_GADO", "SEQUENCIA1", "SEQUENCIA2", "PESAGEM_UNICA", "IMPRESSO", "CODIGO_ALMOXARIFADO",
        "ID_ENDERECO_ALMOXARIFADO", "ID_TIPIFICACAO_CARCACA", "SEXO", "TARA", "NOME_TERMINAL", "PERCENTUAL_DESCONTO_PESO",
        "Rastreabilidade", "TAG_PESO1", "TAG_PESO2", "ID_RACA", "ID_IDADE", "ID_DESTINO_ABATE", "ID_OCORRENCIA_ABATE",
        "ID_ENDERECO_ALMOXARIFADO_B", "GERA_QUARTEIO_VIRTUAL", "DESCRICAO_DESTINO_B", "ID_TIPIFICACAO_GADO_B",
        "ID_QUALIDADE_CARCACA_B", "DESCRICAO_QUALIDADE_B"};
    const QStringList fields = Q_Principal.fieldNames();
    // Fatal on purpose, since the loop below indexes expected by the positions of fields. The
    // names are compared without regard to case because databases differ in the case they return
    // for column names.
    ASSERT_EQ(fields.size(), expected.size());
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields.at(i).compare(expected.at(i), Qt::CaseInsensitive), 0) << fields.at(i).toStdString();

    ASSERT_EQ(Q_Principal.recordCount(), 2);
    Q_Principal.setCurrentRow(0);
    EXPECT_EQ(Q_Principal.value("Espécie").toString(), QStringLiteral("BOI"));
    // 120.5 for side 1 plus 118 for side 2.
    EXPECT_DOUBLE_EQ(Q_Principal.value("Total").toDouble(), 238.5);
    EXPECT_EQ(Q_Principal.value("Tipificação").toString(), QStringLiteral("Macho"));
    EXPECT_EQ(Q_Principal.value("Classificação").toString(), QStringLiteral("Leve"));
    EXPECT_EQ(Q_Principal.value("Rastreabilidade").toInt(), 77);
    EXPECT_EQ(Q_Principal.value("TAG_PESO1").toString(), QStringLiteral("TAG-C"));
    EXPECT_EQ(Q_Principal.value("TAG_PESO2").toString(), QStringLiteral("TAG-B"));
    EXPECT_EQ(Q_Principal.value("GERA_QUARTEIO_VIRTUAL").toInt(), 1);
    EXPECT_EQ(Q_Principal.value("DESCRICAO_DESTINO_B").toString(), QStringLiteral("Tipificação Padrão"));
    EXPECT_EQ(Q_Principal.value("DESCRICAO_QUALIDADE_B").toString(), QStringLiteral("Regular"));
    // Carcass 2 has no register row, no tags and no side 2 classification. It must stay in the
    // list with nulls in those fields, unlike a carcass without quality, which the first test
    // expects to be dropped.
    Q_Principal.setCurrentRow(1);
    EXPECT_TRUE(Q_Principal.value("Rastreabilidade").isNull());
    EXPECT_TRUE(Q_Principal.value("TAG_PESO1").isNull());
    EXPECT_EQ(Q_Principal.value("GERA_QUARTEIO_VIRTUAL").toInt(), 0);
    EXPECT_TRUE(Q_Principal.value("DESCRICAO_QUALIDADE_B").isNull());
}

TEST_P(PrincipalPesagemTest, TheGridShowsTheOperatorsColumnsFirstAndTheKeysStayInTheDataSet)
{
    insereCarcaca({.id = 1, .peso1 = 120.5, .peso2 = 118, .terminal = QStringLiteral("ESTACAO_A")});
    PrincipalPesagem Q_Principal;
    Q_Principal.abre(500, QStringLiteral("ESTACAO_A"));
    QStringList titulos;
    // colunaGrade gives null for a column that the grid does not show, so titulos collects the
    // visible captions in data set order.
    for (int coluna = 0; coluna < Q_Principal.columnCount(); ++coluna)
        if (Q_Principal.colunaGrade(coluna))
            titulos << Q_Principal.headerData(coluna, Qt::Horizontal).toString();
    // Ten captions in all. As the loop below finds columns 0 to 9 visible, no visible column can
    // come after them.
    EXPECT_EQ(titulos, (QStringList{"Espécie", "Carcaça 1", "Peso 1", "Carcaça 2", "Peso 2", "Total", "Sigla", "Destino",
                                    "Qualidade", "Classificação"}));
    // The header panels lie over the first nine columns: they come first.
    for (int coluna = 0; coluna < 10; ++coluna) {
        // Fatal, because the next line dereferences the pointer.
        ASSERT_NE(Q_Principal.colunaGrade(coluna), nullptr) << coluna;
        EXPECT_GT(Q_Principal.colunaGrade(coluna)->largura, 0);
    }
    // The keys have no grid column, and their header falls back to the field name. That name is
    // put in upper case first, as its case may vary with the database.
    for (const char *chave : {"ID_CARCACA_PESAGEM", "ID_CLASSIFICACAO_PESAGEM", "ID_QUALIDADE_CARCACA", "ID_TIPIFICACAO_GADO"}) {
        EXPECT_EQ(Q_Principal.colunaGrade(Q_Principal.fieldIndex(QString::fromLatin1(chave))), nullptr) << chave;
        EXPECT_EQ(Q_Principal.headerData(Q_Principal.fieldIndex(QString::fromLatin1(chave)), Qt::Horizontal)
                      .toString()
                      .toUpper(),
                  QString::fromLatin1(chave));
    }
    // Hidden from the grid, but still readable by name from the current row.
    EXPECT_EQ(Q_Principal.value("ID_CARCACA_PESAGEM").toInt(), 1);
}

TEST_P(PrincipalPesagemTest, FilterNarrowsByBoundKeysAndIsPutBack)
{
    for (qlonglong id : {1, 2, 3})
        insereCarcaca({.id = id, .peso1 = 100, .peso2 = 100, .terminal = QStringLiteral("ESTACAO_A")});
    PrincipalPesagem Q_Principal;
    // Kept to prove later that removing the filter restores the text exactly.
    const QString original = Q_Principal.sql();
    // The marker has to stand right before ORDER BY, where a further condition can still be added
    // to the query.
    ASSERT_TRUE(original.contains(QStringLiteral("/*FILTRO*/\nORDER BY")));

    // The keys are given as 3, 1 and the rows come back as 1, 3: the query's own order wins over
    // that of the list. The filter is set before abre and must survive it.
    Q_Principal.filtraCarcacas({3, 1});
    EXPECT_FALSE(Q_Principal.sql().contains(QStringLiteral("/*FILTRO*/")));
    Q_Principal.abre(500, QStringLiteral("ESTACAO_A"));
    EXPECT_EQ(ids(Q_Principal, QStringLiteral("ID_CARCACA_PESAGEM")), (QList<qlonglong>{1, 3}));

    // An empty list means no carcasses, not no filter. It also replaces the previous filter
    // directly, without retiraFiltro in between.
    Q_Principal.filtraCarcacas({});
    Q_Principal.open();
    EXPECT_EQ(Q_Principal.recordCount(), 0);

    Q_Principal.retiraFiltro();
    EXPECT_EQ(Q_Principal.sql(), original);
    // All three rows return without another abre, so putting the text back must not lose the lot
    // and terminal.
    Q_Principal.open();
    EXPECT_EQ(Q_Principal.recordCount(), 3);
}

TEST_P(PrincipalPesagemTest, WriteBackRoundTripsEveryWrittenColumnAndLeavesTheOthers)
{
    // Rows for the keys used in inserted below: the addresses 31 and 32 with their chamber, and
    // one row each for the carcass type, breed, destination and occurrence.
    exec("INSERT INTO zepra_mat.camara (id_camara, numero_camara, descricao, capacidade, tipo_camara) VALUES (1, 1, 'Um', 10, 'C')");
    for (int id : {31, 32})
        exec("INSERT INTO zepra_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, id_camara) "
             "VALUES (?, 10, 'E', 1)", {id});
    exec("INSERT INTO zepra_pec.tipificacao_carcaca (id_tipificacao_carcaca, descricao) VALUES (5, 'TC')");
    exec("INSERT INTO zepra_pec.raca (id_raca, descricao) VALUES (6, 'Nelore')");
    exec("INSERT INTO zepra_pec.destino_abate (id_destino_abate, descricao, tipo_destino) VALUES (8, 'Europa', 'D')");
    exec("INSERT INTO zepra_pec.ocorrencia_abate (id_ocorrencia_abate, descricao) VALUES (9, 'Hematoma')");

    // Keyed by table column, not by data set field; campoDaColuna translates where the two differ.
    const QHash<QString, QVariant> inserted{
        {"CARCACA1", 41}, {"PESO1", 120.5}, {"CARCACA2", 42}, {"PESO2", 0}, {"ID_CARCACA_PESAGEM", 77},
        {"ID_CLASSIFICACAO_PESAGEM", 10}, {"ID_QUALIDADE_CARCACA", 1}, {"ID_TIPIFICACAO_GADO", 1},
        {"ID_TIPIFICACAO_CARCACA", 5}, {"ID_LOTE_ABATE", 500}, {"ID_ESPECIE_GADO", 1}, {"SEQUENCIA1", 2},
        {"SEQUENCIA2", 3}, {"IMPRESSO", 1}, {"CODIGO_ALMOXARIFADO", 10}, {"ID_ENDERECO_ALMOXARIFADO", 31},
        {"TARA", 1.5}, {"NOME_TERMINAL", "ESTACAO_A"}, {"PERCENTUAL_DESCONTO_PESO", 2.25}, {"ID_RACA", 6},
        {"ID_IDADE", 2}, {"ID_DESTINO_ABATE", 8}, {"ID_OCORRENCIA_ABATE", 9}, {"ID_QUALIDADE_CARCACA_B", 2},
        {"ID_ENDERECO_ALMOXARIFADO_B", 32}, {"ID_TIPIFICACAO_GADO_B", 2}};
    // Makes the table above complete: a column added to colunasGravadas fails here until it is
    // given a value to check.
    ASSERT_EQ(inserted.size(), PrincipalPesagem::colunasGravadas().size());

    // Reads the table itself, so a value that merely stayed in the data set does not pass as
    // written.
    auto stored = [&](const QString &column) {
        return scalar(QStringLiteral("SELECT %1 FROM zepra_pec.carcaca_pesagem WHERE id_carcaca_pesagem = 77").arg(column));
    };
    // Numbers are compared as doubles, since databases may return the same column as different
    // types. A null expected value demands a null column.
    auto expectStored = [&](const QHash<QString, QVariant> &values) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const QVariant v = stored(it.key());
            if (it.value().isNull())
                EXPECT_TRUE(v.isNull()) << it.key().toStdString();
            else if (it.key() == QLatin1String("NOME_TERMINAL"))
                EXPECT_EQ(v.toString(), it.value().toString());
            else
                EXPECT_DOUBLE_EQ(v.toDouble(), it.value().toDouble()) << it.key().toStdString();
        }
    };
    // commitUpdates comes last: if applying or committing throws, it is not reached, and the set
    // does not treat its pending changes as stored.
    auto apply = [&](PrincipalPesagem &set) {
        Transaction unit(*dataModule);
        set.applyUpdates();
        unit.commit();
        set.commitUpdates();
    };

    PrincipalPesagem Q_Principal;
    Q_Principal.abre(500, QStringLiteral("ESTACAO_A"));
    Q_Principal.append();
    for (auto it = inserted.cbegin(); it != inserted.cend(); ++it)
        Q_Principal.setValue(PrincipalPesagem::campoDaColuna(it.key()), it.value());
    Q_Principal.post();
    apply(Q_Principal);
    expectStored(inserted);

    // Columns the station never writes keep what the database put there.
    exec("UPDATE zepra_pec.carcaca_pesagem SET condenado = 1, sequencial_conta_corrente1 = 555, "
         "sequencial_conta_corrente2 = 556 WHERE id_carcaca_pesagem = 77");
    // Starts as a copy, so the columns not changed below are expected to keep their inserted
    // values through the modification.
    QHash<QString, QVariant> modified = inserted;
    modified["PESO2"] = 118.25;
    modified["CARCACA1"] = 51;
    modified["CARCACA2"] = 52;
    modified["ID_CLASSIFICACAO_PESAGEM"] = 11;
    modified["TARA"] = 2.5;
    modified["NOME_TERMINAL"] = "ESTACAO_B";
    modified["ID_ENDERECO_ALMOXARIFADO_B"] = 0; // none: stored as null
    Q_Principal.edit();
    for (auto it = modified.cbegin(); it != modified.cend(); ++it)
        Q_Principal.setValue(PrincipalPesagem::campoDaColuna(it.key()), it.value());
    Q_Principal.setValue("CODIGO_ALMOXARIFADO", 11); // not written by the modification
    Q_Principal.post();
    apply(Q_Principal);
    // The 0 was sent to the set, but null is what the table must hold, so the expectation changes
    // only after the update. CODIGO_ALMOXARIFADO still stands at 10 in modified, which proves that
    // the 11 set above was not written.
    modified["ID_ENDERECO_ALMOXARIFADO_B"] = QVariant();
    expectStored(modified);
    EXPECT_EQ(stored("CONDENADO").toInt(), 1);
    EXPECT_EQ(stored("SEQUENCIAL_CONTA_CORRENTE1").toInt(), 555);
    EXPECT_EQ(stored("SEQUENCIAL_CONTA_CORRENTE2").toInt(), 556);

    // Checks the statements as well as the values, because writing back an equal value would leave
    // the row looking untouched.
    for (const QString &statement : {PrincipalPesagem::insertStatement(), PrincipalPesagem::modifyStatement()}) {
        EXPECT_FALSE(statement.contains(QStringLiteral("CONDENADO"), Qt::CaseInsensitive));
        EXPECT_FALSE(statement.contains(QStringLiteral("CONTA_CORRENTE"), Qt::CaseInsensitive));
    }

    // Still on the row edited above; the table has to end up empty.
    Q_Principal.deleteRecord();
    apply(Q_Principal);
    EXPECT_EQ(scalar("SELECT count(*) FROM zepra_pec.carcaca_pesagem").toInt(), 0);
}

// TEST_P only defines the tests; they need an instantiation of the fixture to run.
ZEPRA_ON_ALL_DATABASES(PrincipalPesagemTest);
