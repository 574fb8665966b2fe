/*
 * Checks the record that QuantidadeGraxaria holds for lot 500: how a species code becomes a
 * description, how an edit reaches the table and which species its lookup query returns. The
 * database tests compare the record in memory with the stored row, which coluna reads through a
 * query of its own. A save runs in a fixed order: edit, set the values, post and applyUpdates
 * inside a Transaction, commit, and then commitUpdates. The last test needs no database and calls
 * ReimpressaoCabecas::fecha on a plain EstadoEstacao.
 */
#include "EstacaoTest.h"

#include "EstadoEstacao.h"
#include "Query.h"
#include "QuantidadeGraxaria.h"
#include "ReimpressaoCabecas.h"
#include "Transaction.h"

using Sexo = QuantidadeGraxaria::Sexo;

class QuantidadeGraxariaTest : public EstacaoTest
{
protected:
    // The column name goes into the SQL text because an identifier cannot be bound. A missing row
    // and a NULL column both come back as a null value.
    static QVariant coluna(const QString &nome)
    {
        Query q(QStringLiteral("SELECT %1 FROM zepra_pec.lote_abate WHERE id_lote_abate = 500").arg(nome));
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }
};

TEST_P(QuantidadeGraxariaTest, ASpeciesFieldShowsTheDescriptionOnlyForASpeciesOfItsSex)
{
    struct Case {
        Sexo sexo;
        QVariant especie;
        QVariant descricao;
    };
    for (const Case &c : {Case{Sexo::Macho, 1, QStringLiteral("BOI")}, Case{Sexo::Macho, 2, QVariant()},
                          Case{Sexo::Femea, 2, QStringLiteral("VACA")}, Case{Sexo::Femea, 1, QVariant()},
                          Case{Sexo::Macho, 99, QVariant()}, Case{Sexo::Femea, QVariant(), QVariant()}}) {
        QuantidadeGraxaria quantidades(500);
        quantidades.lote().edit();
        // An old text is planted first, so a null afterwards proves that saiEspecie cleared it; on
        // a field already empty a call that did nothing would pass too.
        quantidades.lote().setValue(QuantidadeGraxaria::colunaDescricao(c.sexo), QStringLiteral("antiga"));
        quantidades.lote().setValue(QuantidadeGraxaria::colunaEspecie(c.sexo), c.especie);
        quantidades.saiEspecie(c.sexo);
        const QVariant descricao = quantidades.lote().value(QuantidadeGraxaria::colunaDescricao(c.sexo));
        // Null is tested apart, since the string of a null value is empty and would equal an empty
        // description.
        if (c.descricao.isNull())
            EXPECT_TRUE(descricao.isNull()) << c.especie.toString().toStdString();
        else
            EXPECT_EQ(descricao.toString(), c.descricao.toString());
    }
}

TEST_P(QuantidadeGraxariaTest, SavingWritesTheCountsAndSpeciesEvenOfTheOtherSex)
{
    QuantidadeGraxaria quantidades(500);
    CachedUpdateDataSet &lote = quantidades.lote();
    lote.edit();
    // Species 2 does not belong to Macho: its key is still stored, but its description stays null,
    // while the same key gives Femea "VACA".
    quantidades.escolheEspecie(Sexo::Macho, 2);
    quantidades.escolheEspecie(Sexo::Femea, 2);
    lote.setValue(QStringLiteral("QTDE_GRAXA_BOI"), 2);
    lote.setValue(QStringLiteral("QTDE_GRAXA_VACA"), 1);
    {
        Transaction unit;
        lote.post();
        lote.applyUpdates();
        unit.commit();
    }
    lote.commitUpdates();

    EXPECT_EQ(coluna(QStringLiteral("qtde_graxa_boi")).toInt(), 2);
    EXPECT_EQ(coluna(QStringLiteral("qtde_graxa_vaca")).toInt(), 1);
    EXPECT_EQ(coluna(QStringLiteral("id_especie_graxa_macho")).toInt(), 2);
    EXPECT_EQ(coluna(QStringLiteral("id_especie_graxa_femea")).toInt(), 2);
    EXPECT_TRUE(lote.value(QStringLiteral("DESC_ESPECIE_GRAXA_MACHO")).isNull());
    EXPECT_EQ(lote.value(QStringLiteral("DESC_ESPECIE_GRAXA_FEMEA")).toString(), QStringLiteral("VACA"));

    // A second object loads the lot again, so these values come from the table and not from the
    // first object's cache.
    QuantidadeGraxaria reaberta(500);
    EXPECT_EQ(reaberta.lote().value(QStringLiteral("QTDE_GRAXA_BOI")).toInt(), 2);
    EXPECT_EQ(reaberta.lote().value(QStringLiteral("DESC_ESPECIE_GRAXA_FEMEA")).toString(), QStringLiteral("VACA"));
}

TEST_P(QuantidadeGraxariaTest, AFailedSaveLeavesTheLotAsItWas)
{
    const QVariant antes = coluna(QStringLiteral("qtde_graxa_boi"));
    QuantidadeGraxaria quantidades(500);
    CachedUpdateDataSet &lote = quantidades.lote();
    lote.edit();
    lote.setValue(QStringLiteral("QTDE_GRAXA_BOI"), 3);
    EXPECT_ANY_THROW({
        Transaction unit;
        lote.post();
        lote.applyUpdates();
        exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate) VALUES (NULL)");
        unit.commit();
    });
    EXPECT_EQ(coluna(QStringLiteral("qtde_graxa_boi")), antes);
    // If the count had been 3 from the start, the comparison above would pass even after a save.
    EXPECT_NE(antes.toInt(), 3);
}

TEST_P(QuantidadeGraxariaTest, TheLookupOffersTheReceivedSpeciesOfEachSex)
{
    loteParaPesar();
    struct Case {
        Sexo sexo;
        QList<int> especies;
    };
    for (const Case &c : {Case{Sexo::Macho, {1, 3}}, Case{Sexo::Femea, {}}}) {
        // The lists are compared in order, so the query needs a fixed one.
        Query q(QuantidadeGraxaria::consultaEspecies(c.sexo) + QStringLiteral("\n ORDER BY 1"));
        q.bind(QStringLiteral("ID_LOTE_ABATE"), 500).exec();
        QList<int> achadas;
        while (q.next())
            achadas << q.value(0).toInt();
        EXPECT_EQ(achadas, c.especies);
    }
}

TEST(ReimpressaoCabecasTest, TheCountGoesToBothFields)
{
    for (int numero : {0, 5}) {
        EstadoEstacao estado;
        estado.conta_cabeca = 17;
        ReimpressaoCabecas::fecha(estado, numero);
        EXPECT_EQ(estado.qde_cabeca, numero);
        EXPECT_EQ(estado.conta_cabeca, numero);
    }
}

ZEPRA_ON_ALL_DATABASES(QuantidadeGraxariaTest);
