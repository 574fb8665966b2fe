/*
 * Sets up a station with two label printers for the label tests and builds the requests those
 * tests send. SetUp points ZEPRA_PORTS at two temporary folders and counts the statements that
 * stamp a layout's use; TearDown puts the environment back. A test inserts its carcasses and
 * layouts, makes a request with pedido or pedidoQuartos, and reads the printed bytes back through
 * etiquetas. pedidoQuartos takes the layout's SQL from the database, so the layout has to be
 * inserted first.
 */
#include "EtiquetasTest.h"

#include "Query.h"

#include <QDir>
#include <QFile>

void EtiquetasTest::SetUp()
{
    EstacaoTest::SetUp();
    // The same name as the estacao column of the row inserted below, which ties the printer
    // resolution to this station.
    qputenv("ClientName", "ESTACAO01");
    m_portasAntes = qgetenv("ZEPRA_PORTS");
    qputenv("ZEPRA_PORTS", QStringLiteral("LPT1=%1;LPT2=%2").arg(pasta1.path(), pasta2.path()).toUtf8());
    exec("INSERT INTO zepra_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, "
         "resolucao_impressora_zebra) VALUES (1, 1, 'ESTACAO01', '1')");
    // Counts by the text of each prepared statement, so a reworded update that lacks this exact,
    // case-sensitive piece would no longer be counted.
    QObject::connect(dataModule.get(), &TDataModule_Library::statementPrepared, [this](const QString &sql) {
        if (sql.contains(QLatin1String("SET data_utilizacao")))
            ++m_marcas;
    });
}

void EtiquetasTest::TearDown()
{
    // Restores the value saved in SetUp, because the environment belongs to the whole process and
    // the folders go away with this test.
    qputenv("ZEPRA_PORTS", m_portasAntes);
    qunsetenv("ClientName");
    EstacaoTest::TearDown();
}

void EtiquetasTest::resolucao(const QString &codigo)
{
    exec("UPDATE zepra_pcp.parametro_balanca SET resolucao_impressora_zebra = ? WHERE id_parametro_balanca = 1", {codigo});
}

QList<QByteArray> EtiquetasTest::etiquetas(int impressora) const
{
    const QDir pasta((impressora == 1 ? pasta1 : pasta2).path());
    QList<QByteArray> lidas;
    // Sorted by name, which gives the order of arrival as long as later labels get names that sort
    // later.
    for (const QString &nome : pasta.entryList(QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        f.open(QIODevice::ReadOnly);
        lidas << f.readAll();
    }
    return lidas;
}

void EtiquetasTest::limpaEtiquetas()
{
    for (const QTemporaryDir *p : {&pasta1, &pasta2}) {
        QDir pasta(p->path());
        for (const QString &nome : pasta.entryList(QDir::Files))
            pasta.remove(nome);
    }
}

void EtiquetasTest::duasCarcacas()
{
    // The fourth value is stored as PESO1: the slaughter label of carcass 1 shows 1234.5 and that
    // of carcass 2 shows 98.25.
    insereCarcaca({1, 500, 1, 1234.5, 1200});
    insereCarcaca({2, 500, 1, 98.25, 0});
}

TEtiqueta EtiquetasTest::pedido(double layout, const QVariant &idCarcaca, const QString &porta)
{
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.idCarcacaPesagem = idCarcaca;
    e.idLayoutImpressao = layout;
    e.portaImpressora = porta;
    return e;
}

void EtiquetasTest::layoutQuartos()
{
    exec("INSERT INTO zepra_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout) VALUES (2, 'Quartos', ?, 1, 0)",
         {QStringLiteral("SELECT P.ORIGEM AS \"ORIGEM\", P.QUARTO AS \"QUARTO\", R.CRACHA AS \"CRACHA\"\n"
                         "  FROM zepra_pec.registro_abate R\n"
                         "  JOIN (SELECT 1 AS ORIGEM, 'TRASEIRO' AS QUARTO UNION ALL SELECT 2, 'PONTA DE AGULHA'\n"
                         "        UNION ALL SELECT 3, 'DIANTEIRO') P ON 1 = 1\n"
                         " WHERE R.CRACHA = :CRACHA\n"
                         " ORDER BY P.ORIGEM")});
    exec("INSERT INTO zepra_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES (1, 2, 1, 0)");
    const QString campo = QStringLiteral(
        "INSERT INTO zepra_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo, "
        "elimina_espaco_vazio) VALUES (?, 1, ?, ?, ?, 0)");
    // Type C holds fixed text and V a column name. In their order the five fields spell one line a
    // quarter, such as ^FDTRASEIRO|BR1^FS for badge BR1.
    exec(campo, {1, 1, QStringLiteral("C"), QStringLiteral("^FD")});
    exec(campo, {2, 2, QStringLiteral("V"), QStringLiteral("QUARTO")});
    exec(campo, {3, 3, QStringLiteral("C"), QStringLiteral("|")});
    exec(campo, {4, 4, QStringLiteral("V"), QStringLiteral("CRACHA")});
    exec(campo, {5, 5, QStringLiteral("C"), QStringLiteral("^FS")});
}

void EtiquetasTest::layoutQuartosUnicode()
{
    // The single row has ORIGEM 1, so it passes the default filter "1, 3" of pedidoQuartos.
    exec("INSERT INTO zepra_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout) VALUES (3, 'Quartos Unicode', ?, 1, 0)",
         {QStringLiteral("SELECT 1 AS \"ORIGEM\", '41004200' AS \"NOME\" FROM zepra_pec.registro_abate R WHERE R.CRACHA = :CRACHA")});
    exec("INSERT INTO zepra_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES (2, 3, 1, 0)");
    exec("INSERT INTO zepra_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo, "
         "elimina_espaco_vazio) VALUES (6, 2, 1, 'U', 'NOME', 0)");
}

TEtiqueta EtiquetasTest::pedidoQuartos(double layout, const QString &cracha, const QString &porta, const QString &origens)
{
    TEtiqueta e = pedido(layout, QVariant(), porta);
    Query q(QStringLiteral("SELECT sql FROM zepra_ven.layout_exp WHERE id_layout_exp = :id"));
    q.bind(QStringLiteral("id"), layout).exec();
    const QString sql = q.next() ? q.value(0).toString() : QString();
    // Both values go in with one arg call, so a percent mark and digit inside the layout's SQL is
    // not replaced in turn. With origens "1, 3" the outer query keeps TRASEIRO and DIANTEIRO and
    // drops ORIGEM 2; :CRACHA stays in the text as a parameter.
    e.sqlFixaImpressao = QStringLiteral("SELECT * FROM (%1) T WHERE T.\"ORIGEM\" IN (%2)").arg(sql, origens);
    e.cracha = cracha;
    e.dataAbate = dataAbate().startOfDay();
    e.codigoEmpresa = 1;
    e.setaImpressaoClassificacaoFinalRastreabilidade = true;
    return e;
}
