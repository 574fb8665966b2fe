#include "EtiquetasTest.h"

#include <QDir>
#include <QFile>

void EtiquetasTest::SetUp()
{
    EstacaoTest::SetUp();
    qputenv("ClientName", "ESTACAO01");
    m_portasAntes = qgetenv("ZEPRA_PORTS");
    qputenv("ZEPRA_PORTS", QStringLiteral("LPT1=%1;LPT2=%2").arg(pasta1.path(), pasta2.path()).toUtf8());
    exec("INSERT INTO zepra_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, "
         "resolucao_impressora_zebra) VALUES (1, 1, 'ESTACAO01', '1')");
    QObject::connect(dataModule.get(), &TDataModule_Library::statementPrepared, [this](const QString &sql) {
        if (sql.contains(QLatin1String("SET data_utilizacao")))
            ++m_marcas;
    });
}

void EtiquetasTest::TearDown()
{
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
