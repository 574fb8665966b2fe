#include "DatabaseTest.h"
#include "DatabaseError.h"
#include "ErpServerRoutines.h"
#include "ModuleError.h"
#include "Query.h"

namespace {

class StandInServerRoutinesTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec(QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, nome, cgc) VALUES (?, ?, ?)"), {1, QStringLiteral("Frigorífico"), QStringLiteral("12.345.678/0001-90")});
        // The second company exists but has no order, so a refusal for it is about ownership of
        // the lot and not about an unknown company.
        exec(QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)"), {2, QStringLiteral("Filial")});
        exec(QStringLiteral("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa) VALUES (?, ?)"), {500, 1});
        // The lot has no company column filled here; it reaches company 1 only through order 500.
        exec(QStringLiteral("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, sequencia) VALUES (?, ?, ?, ?)"),
             {4711, 500, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 12});
    }

    ErpServerRoutines &routines() { return dataModule->routines(); }

    QVariant encerramento() { return scalar(QStringLiteral("SELECT data_encerramento FROM zepra_pec.lote_abate WHERE id_lote_abate = 4711")); }
};

TEST_P(StandInServerRoutinesTest, ClosingALotsWeighingStampsTheClosingDateAndReleasingClearsIt)
{
    routines().encerrarPesagem(4711, 1);
    EXPECT_TRUE(Dialect::toDateTime(encerramento()).isValid());
    EXPECT_FALSE(scalar(QStringLiteral("SELECT usuario_encerramento FROM zepra_pec.lote_abate WHERE id_lote_abate = 4711")).toString().isEmpty());

    routines().liberarPesagem(4711, 1);
    EXPECT_TRUE(encerramento().isNull());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT usuario_encerramento FROM zepra_pec.lote_abate WHERE id_lote_abate = 4711")).isNull());
}

TEST_P(StandInServerRoutinesTest, ClosingOrReleasingWithBadInputFailsClearlyAndChangesNothing)
{
    // The four cases cross two kinds of bad input with both routines: 4711 with company 2 is a
    // real lot of another company, 9999 is no lot at all.
    struct Case { double lote; int empresa; bool encerrar; };
    for (const Case &c : {Case{4711, 2, true}, Case{9999, 1, true}, Case{4711, 2, false}, Case{9999, 1, false}}) {
        try {
            if (c.encerrar)
                routines().encerrarPesagem(c.lote, c.empresa);
            else
                routines().liberarPesagem(c.lote, c.empresa);
            ADD_FAILURE() << "no error for lot " << c.lote << " company " << c.empresa;
        } catch (const ModuleError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            // The lot travels as a double, so it is cast before the comparison: 4711.0 must appear
            // in the message as "4711".
            EXPECT_TRUE(e.message().contains(QString::number(qlonglong(c.lote))));
        }
        // Checked after each case, so a refused call that still stamped the lot is caught at once.
        EXPECT_TRUE(encerramento().isNull());
    }
    // A closed lot stays closed when another company tries to release it.
    routines().encerrarPesagem(4711, 1);
    // The loop above tried this release on an open lot, where a wrongly cleared date could not be
    // seen. Here the date is set first, so clearing it would show.
    EXPECT_THROW(routines().liberarPesagem(4711, 2), ModuleError);
    EXPECT_FALSE(encerramento().isNull());
}

TEST_P(StandInServerRoutinesTest, KeyViolationsReachTheOperatorAsPortugueseText)
{
    QString text;
    try {
        // Company 1 is already there from SetUp, so this insert repeats its key.
        Query(*dataModule, QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa) VALUES (:c)")).bind(QStringLiteral("c"), 1).exec();
    } catch (const ModuleError &e) {
        text = e.message();
    }
    // If the insert had raised nothing, text would still be empty and the translation below would
    // prove nothing.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(routines().mensagemErro(text), QStringLiteral("Registro já existente! Verifique os dados informados."));
    // An application error keeps its own wording and loses only the "ORA-20001: " prefix.
    EXPECT_EQ(routines().mensagemErro(QStringLiteral("ORA-20001: Lote já encerrado!")), QStringLiteral("Lote já encerrado!"));
}

TEST_P(StandInServerRoutinesTest, DigitsRightsAndCompanies)
{
    EXPECT_EQ(routines().soNumero(QStringLiteral("12.345.678/0001-90")), QStringLiteral("12345678000190"));
    EXPECT_EQ(routines().soNumero(QString()), QString());

    // Without a rights row for the user the answer is 0, meaning no ban on inserting.
    EXPECT_EQ(routines().getNoInsert(), 0);
    // The name is asked of the database because the rights rows must carry the user the routines
    // see, which differs between databases.
    const QString user = scalar(QStringLiteral("SELECT {usuario} {dual}")).toString();
    exec(QStringLiteral("INSERT INTO zepra.direito_tela (username, no_insert, no_update, no_delete) VALUES (?, 1, 0, 1)"), {user});
    // The same routine answered 0 a moment ago, so the row must be read afresh on each call. The
    // pattern 1, 0, 1 also shows up a mix-up of neighbouring columns.
    EXPECT_EQ(routines().getNoInsert(), 1);
    EXPECT_EQ(routines().getNoUpdate(), 0);
    EXPECT_EQ(routines().getNoDelete(), 1);

    // While the user has no usuario_empresa row, an existing company is allowed; 77 is refused
    // because no such company is stored.
    EXPECT_EQ(routines().permissaoEmpresa(2), 1);
    EXPECT_EQ(routines().permissaoEmpresa(77), 0);
    exec(QStringLiteral("INSERT INTO zepra.usuario_empresa (username, codigo_empresa) VALUES (?, 1)"), {user});
    // One row turns the list into a restriction: company 1 stays allowed, while company 2 drops
    // from 1 to 0.
    EXPECT_EQ(routines().permissaoEmpresa(1), 1);
    EXPECT_EQ(routines().permissaoEmpresa(2), 0);
}

TEST_P(StandInServerRoutinesTest, InconsistenciesAreWrittenThenCleared)
{
    exec(QStringLiteral("INSERT INTO zepra_fis.inconsistencia_pendente (id_inconsistencia_pendente, codigo_empresa, descricao) VALUES (1, 1, ?)"),
         {QStringLiteral("Conta não parametrizada")});
    routines().gravaInconsistencia();
    // The one pending row must arrive in the written table; the clearing below is then seen as 1
    // going to 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM zepra_fis.inconsistencia_contabilizacao")).toInt(), 1);
    routines().zeraInconsistencia();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM zepra_fis.inconsistencia_contabilizacao")).toInt(), 0);
}

TEST_P(StandInServerRoutinesTest, RenderingAnimalGetsItsCarcassAndItsBadgeRowIsUsed)
{
    // The species is male, which decides the counter checked below. That sum is ten times the ox
    // count plus the cow count, so 10 means one ox and no cow, while a head booked as a cow would
    // give 1.
    exec(QStringLiteral("INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem, sexo) VALUES (3, 'Boi', 'D', 'M')"));
    for (int seq : {1, 2})
        exec(QStringLiteral("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, cracha) VALUES (?, 4711, ?, ?, ?)"),
             {100 + seq, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), seq, QStringLiteral("B%1").arg(seq)});
    // Row 102 is named on purpose although 101 comes earlier in the slaughter order and is free
    // too.
    routines().geraCarcacaGraxaria(3, 1, 41, 42, QVariant(), QVariant(), 4711, QVariant(), QVariant(), 102, QStringLiteral("balanca1"));
    const QVariant id = scalar(QStringLiteral("SELECT id_carcaca_pesagem FROM zepra_pec.carcaca_pesagem WHERE id_lote_abate = 4711 AND carcaca1 = 41 AND carcaca2 = 42"));
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT id_carcaca_pesagem FROM zepra_pec.registro_abate WHERE id_registro_abate = 102")).toLongLong(), id.toLongLong());
    // Row 101 must stay free: the id passed in chooses the animal, not the slaughter sequence.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT id_carcaca_pesagem FROM zepra_pec.registro_abate WHERE id_registro_abate = 101")).isNull());
    // The head is one more of the lot's male heads sent to the rendering plant.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(qtde_graxa_boi, 0) * 10 + COALESCE(qtde_graxa_vaca, 0) FROM zepra_pec.lote_abate "
                                    "WHERE id_lote_abate = 4711")).toInt(), 10);
    // The row is no longer free: a second call is refused and stores nothing.
    EXPECT_THROW(routines().geraCarcacaGraxaria(3, 1, 43, 44, QVariant(), QVariant(), 4711, QVariant(), QVariant(), 102, QStringLiteral("B1")), ModuleError);
    // The refused call brought sides 43 and 44; a count of 1 shows that its carcass was not left
    // behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem")).toInt(), 1);
}

TEST_P(StandInServerRoutinesTest, ANewWeighingRecordIsLinkedToTheNextClassifiedAnimalOfItsLot)
{
    const QDateTime dia(QDate(2024, 3, 5), QTime(0, 0));
    // Animal 1 unclassified; animal 3 classified before animal 2.
    exec(QStringLiteral("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate) VALUES (201, 4711, ?, 1)"), {dia});
    exec(QStringLiteral("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, classificado, data_classificacao) VALUES (202, 4711, ?, 2, 1, ?)"),
         {dia, dia.addSecs(600)});
    exec(QStringLiteral("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, classificado, data_classificacao) VALUES (203, 4711, ?, 3, 1, ?)"),
         {dia, dia.addSecs(300)});
    // Both weights are 0, so the link has to come from the insert itself and not from a stored
    // weight.
    const char *insert = "INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2) VALUES (?, 4711, ?, ?, 0, 0)";
    struct Step { int carcaca; int registro; };
    // Classification time decides before slaughter sequence: 203 was classified at 00:05 and goes
    // first, 202 at 00:10 follows, and the unclassified 201 is taken only when no classified
    // animal is free.
    for (const Step &s : {Step{1, 203}, Step{2, 202}, Step{3, 201}}) {
        // Record n carries sides 2n - 1 and 2n, so record 3 gets 5 and 6 and no side number
        // repeats.
        exec(QString::fromLatin1(insert), {s.carcaca, 2 * s.carcaca - 1, 2 * s.carcaca});
        EXPECT_EQ(scalar(QStringLiteral("SELECT id_registro_abate FROM zepra_pec.registro_abate WHERE id_carcaca_pesagem = ?"), {s.carcaca}).toInt(), s.registro);
    }
    // No free animal left: the record stays unlinked.
    exec(QString::fromLatin1(insert), {4, 7, 8});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.registro_abate WHERE id_carcaca_pesagem = 4")).toInt(), 0);
}

ZEPRA_ON_ALL_DATABASES(StandInServerRoutinesTest);

} // namespace
