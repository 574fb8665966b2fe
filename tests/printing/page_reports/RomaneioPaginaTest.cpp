#include "EstacaoTest.h"

#include "ConsultasRomaneioPagina.h"
#include "DatabaseRoutines.h"
#include "DestinoRomaneioPagina.h"
#include "EstacaoPesagem.h"
#include "ImpressoraTcp.h"
#include "ListaLotesFalsa.h"
#include "ModuleError.h"
#include "PesoDescontado.h"
#include "RecordingOperatorUi.h"
#include "RelatorioLayoutA.h"
#include "RelatorioLayoutJ.h"
#include "RelatoriosPaginaEstacao.h"
#include "TelaGravada.h"
#include "TextoPdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString semBrancosAoFim(QString texto)
{
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

QByteArray latin1(const QString &texto)
{
    QStringEncoder e(QStringConverter::Latin1);
    return e(texto);
}

// A weighed carcass of the fixture lot.
struct CarcacaFixa
{
    int i;            // carcass key; its side numbers are 2i - 1 and 2i
    int especie;
    double peso1;
    double peso2;
    QVariant desconto;
    int classe;
    QVariant tipificacao;
    int qualidade;
};

} // namespace

// The page forms of the lot weighing report of lot 500 (as the weighing
// list shows it: owner, farm, destination and remarks), weighed at ESTACAO01: 120 BOI (two
// with a weight discount), 4 VACA typified "Normal" (sigla "N") and one
// BEZERRO weighed once without a typification; the register gives them
// the slaughter sequence backwards, the BEZERRO has no register row.
class RomaneioPaginaTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        m_portas = qgetenv("ZEPRA_PORTS");
        m_impressora = qgetenv("PRINTER");
        loteParaPesar();
        operador(1, 1);
        estacaoSemBalanca();
        exec("INSERT INTO zepra_pec.tipificacao_gado (id_tipificacao_gado, descricao, sigla, ativo) VALUES (4, 'Normal', 'N', 1)");
        // One transaction for the lot's rows: one write to the disk, not 250.
        database->db().transaction();
        for (const CarcacaFixa &c : carcacas()) {
            exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, "
                 "id_especie_gado, id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, nome_terminal, "
                 "percentual_desconto_peso) VALUES (?, 500, ?, ?, ?, ?, ?, ?, ?, ?, 'ESTACAO01', ?)",
                 {c.i, 2 * c.i - 1, c.especie == 3 ? QVariant() : QVariant(2 * c.i), c.peso1, c.peso2, c.especie, c.classe,
                  c.tipificacao, c.qualidade, c.desconto});
        }
        for (int i = 1; i <= 124; ++i)
            exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
                 "id_carcaca_pesagem) VALUES (?, 500, ?, ?, ?)",
                 {i, dataAbate().startOfDay(), 125 - i, i});
        database->db().commit();
        // A carcass of another station is not on this station's "LAYOUT_A".
        exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, "
             "id_especie_gado, id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, nome_terminal) "
             "VALUES (900, 501, 1, 2, 10, 10, 1, 11, 1, 1, 'ESTACAO01')");
    }

    void TearDown() override
    {
        relatorios.reset();
        estacao.reset();
        qputenv("ZEPRA_PORTS", m_portas);
        if (m_impressora.isNull())
            qunsetenv("PRINTER");
        else
            qputenv("PRINTER", m_impressora);
        EstacaoTest::TearDown();
    }

    static QList<CarcacaFixa> carcacas()
    {
        QList<CarcacaFixa> c;
        for (int i = 1; i <= 120; ++i)
            c << CarcacaFixa{i, 1, 150.0, 148.5, QVariant(), 11, 1, 1};
        c[0].peso1 = 101.0;
        c[0].peso2 = 120.5;
        c[0].desconto = 0.5;
        c[1].peso1 = 102.0;
        c[1].peso2 = 101.5;
        c[1].desconto = 2.5;
        for (int i = 121; i <= 124; ++i)
            c << CarcacaFixa{i, 2, 95.5, 94.0, QVariant(), 10, 4, 2};
        c << CarcacaFixa{125, 3, 45.5, 0.0, QVariant(), 20, QVariant(), 1};
        return c;
    }

    // The station of lot 500 at 18:45 of the slaughter day, the lot's row
    // of the weighing list as the list shows it.
    void abre()
    {
        lista.carrega(1, dataAbate());
        lista.setLoteAtual(500);
        lista.lotes[lista.atual].campos = {
            {QStringLiteral("NUMERO_LOTE"), QStringLiteral("500")},
            {QStringLiteral("DATA_INICIO"), QStringLiteral("02/03/2026")},
            {QStringLiteral("HORA_INICIO"), QStringLiteral("07:30")},
            {QStringLiteral("DATA_ABATE"), dataAbate().startOfDay()},
            {QStringLiteral("RAZAO_SOCIAL_EMPRESA"), QStringLiteral("Frigorífico Central")},
            {QStringLiteral("Pecuarista"), QStringLiteral("João Pecuarista")},
            {QStringLiteral("Propriedade Rural"), QStringLiteral("Fazenda Boa Vista / Campo Grande")},
            {QStringLiteral("Cidade"), QStringLiteral("Campo Grande - MS")},
            {QStringLiteral("UF"), QStringLiteral("MS")},
            {QStringLiteral("Cabeças"), 40},
            {QStringLiteral("Espécie"), QStringLiteral("BEZERRO, BOI")},
            {QStringLiteral("DESCRICAO_DESTINO"), QStringLiteral("MI - Mercado Interno")},
            {QStringLiteral("OBSERVACOES"), QStringLiteral("Lote de teste")},
            {QStringLiteral("Assessor_Pecuario"), QStringLiteral("Assessor Sete")},
            {QStringLiteral("Ordem Compra"), 100}};
        estacao = std::make_unique<EstacaoPesagem>(*dataModule, tela, lista);
        estacao->FormCreate();
        estacao->FormShow();
        relatorios = std::make_unique<RelatoriosPaginaEstacao>(estacao->contexto());
        relatorios->setRelogio([] { return QDateTime(dataAbate(), QTime(18, 45)); });
    }

    // A raw queue of the private CUPS server, whose device is a printer
    // of the test, as this process's default printer.
    bool filaCups()
    {
        if (qEnvironmentVariableIsEmpty("ZEPRA_TEST_CUPS"))
            return false;
        fila = QStringLiteral("Romaneio_%1_%2").arg(QCoreApplication::applicationPid()).arg(QString::fromStdString(GetParam()));
        const QString dispositivo = impressora.porta().replace(QStringLiteral("tcp://"), QStringLiteral("socket://"));
        if (!rodaPrograma({QStringLiteral("lpadmin"), QStringLiteral("-p"), fila, QStringLiteral("-E"), QStringLiteral("-v"),
                   dispositivo, QStringLiteral("-m"), QStringLiteral("raw")}))
            return false;
        qputenv("PRINTER", fila.toUtf8());
        return true;
    }
    void removeFila()
    {
        if (!fila.isEmpty())
            rodaPrograma({QStringLiteral("lpadmin"), QStringLiteral("-x"), fila});
    }

    // The matrix document the fixture lot gives, written out.
    QByteArray layoutJEsperado() const;

    RecordingOperatorUi operadorUi;
    TelaGravada tela;
    ListaLotesFalsa lista;
    std::unique_ptr<EstacaoPesagem> estacao;
    std::unique_ptr<RelatoriosPaginaEstacao> relatorios;
    ImpressoraTcp impressora;
    QString fila;

private:
    QByteArray m_portas;
    QByteArray m_impressora;
};

QByteArray RomaneioPaginaTest::layoutJEsperado() const
{
    const QString usuario = UsuarioAtual();
    const QString regua = QString(90, QLatin1Char('-'));
    auto cabecalho = [&](int pagina) {
        return QStringList{
            QStringLiteral("ROMANEIO DE ABATE") + QString(61, QLatin1Char(' ')) + QStringLiteral("PAGINA: %1").arg(pagina, 3, 10, QLatin1Char('0')),
            QStringLiteral("LOTE......: 00500             DATA: 02/03/2026          IMPRESSO EM: 02/03/2026 18:45"),
            semBrancosAoFim(QStringLiteral("PECUARISTA: João Pecuarista") + QString(42 - 15 + 2, QLatin1Char(' '))
                            + QStringLiteral("USUARIO....: ") + usuario.left(20)),
            QStringLiteral("FAZENDA...: Fazenda Boa Vista / Campo Grande") + QString(57 - 45, QLatin1Char(' '))
                + QStringLiteral("CIDADE.....: Campo Grande - MS"),
            QStringLiteral("COMPRADOR.: Assessor Sete") + QString(57 - 26, QLatin1Char(' ')) + QStringLiteral("CONTRATO...: 100"),
            regua,
            QStringLiteral("SEQ DESCRICAO BANDA1 BANDA2 PESO   \x1b" "EBANDA1 BANDA2 PESO\x1b" "F   @/CAB DESTINO   CLASSIFICACAO"),
            regua};
    };
    auto detalhe = [](const QString &seq, const char *especie, const char *b1, const char *b2, const char *t,
                      const char *l1, const char *l2, const char *lt, const char *arroba, const char *destino,
                      const char *classe) {
        return semBrancosAoFim(QStringLiteral("%1 ").arg(seq, 3)
                               + QString::asprintf("%-9s %6s %6s %6s \x1b" "E%6s %6s %6s\x1b" "F %5s %-9s %s", especie, b1,
                                                   b2, t, l1, l2, lt, arroba, destino, classe));
    };
    QStringList linhas;
    QByteArray documento = QByteArray("\x1b@\x1b" "C") + char(66) + char(15);
    auto pagina = [&](bool ultima) {
        for (const QString &l : linhas)
            documento += latin1(l) + "\r\n";
        documento += '\f';
        if (ultima)
            documento += char(18);
        linhas.clear();
    };
    // Sequence 1 is carcass 124, 124 is carcass 1, the BEZERRO comes last.
    linhas << cabecalho(1);
    for (int seq = 1; seq <= 125; ++seq) {
        if (seq == 55 || seq == 109) {
            pagina(false);
            linhas << cabecalho(seq == 55 ? 2 : 3);
        }
        const int i = 125 - seq;
        const QString s = QStringLiteral("%1").arg(seq, 3, 10, QLatin1Char('0'));
        if (seq == 125)
            linhas << detalhe(QString(), "BEZERRO", "045.50", "000.00", "045.50", "045.50", "000.00", "045.50", "03.03", "",
                              "Bezerro");
        else if (i > 120)
            linhas << detalhe(s, "VACA", "095.50", "094.00", "189.50", "095.50", "094.00", "189.50", "12.63", "Normal", "Leve");
        else if (i == 1) // 0.5% off: 100.495 is printed 100.50, 119.8975 119.90, 220.3925 220.39
            linhas << detalhe(s, "BOI", "101.00", "120.50", "221.50", "100.50", "119.90", "220.39", "14.69", "Macho", "Pesado");
        else if (i == 2) // 2.5% off: 99.45, 98.9625 and 198.4125
            linhas << detalhe(s, "BOI", "102.00", "101.50", "203.50", "099.45", "098.96", "198.41", "13.23", "Macho", "Pesado");
        else
            linhas << detalhe(s, "BOI", "150.00", "148.50", "298.50", "150.00", "148.50", "298.50", "19.90", "Macho", "Pesado");
    }
    linhas << QString() << QStringLiteral("RESUMO DO ROMANEIO") << regua
           << QStringLiteral("ESPECIE    DESTINO    CLASSIFICACAO  CBCS PESO BRUTO   QUEBRA PESO LIQUIDO MED. KG  MED. @")
           << regua
           << QStringLiteral("BEZERRO               Bezerro        0001      45.50     0.00        45.50   45.50    3.03")
           << QStringLiteral("BOI        Macho      Pesado         0120  35,648.00     6.20    35,641.80  297.02   19.80")
           << QStringLiteral("VACA       Normal     Leve           0004     758.00     0.00       758.00  189.50   12.63")
           << regua
           << QStringLiteral("TOTAL:                               0125  36,451.50     6.20    36,445.30  291.56   19.44");
    pagina(true);
    return documento;
}

// The lot's "LAYOUT_A" PDF holds its bands and figures, on two pages:
// header, the detail in two columns (a carcass weighed once without side
// 2, no sigla for "N" or none), the sums, "Totalização de Lote" and each
// species' totals and tables, and the footer.
TEST_P(RomaneioPaginaTest, OLayoutATemAsBandasEOsNumerosDoLote)
{
    // The company's logo: a green badge.
    QImage logo(240, 100, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter p(&logo);
        p.setBrush(QColor(30, 120, 60));
        p.drawEllipse(QRect(10, 10, 220, 80));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    exec("UPDATE zepra_fis.empresa SET logotipo = ?", {png});
    abre();
    const RomaneioLayoutA dados = relatorios->romaneioLayoutA();
    ASSERT_EQ(dados.carcacas.size(), 125);
    EXPECT_EQ(dados.logotipo, png);
    const QByteArray pdf = RelatorioLayoutA::pdf(dados);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // Compatibility forms: the ligatures of the font ("ﬁ") read as letters.
    const QString texto = textoDoPdf(pdf, true).normalized(QString::NormalizationForm_KC);
    if (texto.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";

    const QString usuario = UsuarioAtual();
    const QStringList esperados = {
        QStringLiteral("Romaneio de Abate"), QStringLiteral("Pecuarista: João Pecuarista"), QStringLiteral("Lote: 500"),
        QStringLiteral("Data: 02/03/2026"), QStringLiteral("Propriedade: Fazenda Boa Vista / Campo Grande"),
        QStringLiteral("Campo Grande - MS"), QStringLiteral("UF: MS"), QStringLiteral("Hora: 07:30"),
        QStringLiteral("Quantidade: 40"), QStringLiteral("Genero: BEZERRO"), QStringLiteral("Destino: MI - Mercado Interno"),
        QStringLiteral("Observacóes: Lote de teste"),
        // The sums of both sides, the totals and the count.
        QStringLiteral("18,330.50"), QStringLiteral("18,121.00"), QStringLiteral("36,451.50"),
        QStringLiteral("Totalização de Lote"), QStringLiteral("Quantidade de Animais 125"),
        QStringLiteral("Classificação"), QStringLiteral("Tipificação"), QStringLiteral("Qualidade"),
        QStringLiteral("Emissão: 02/03/2026 18:45:00"), QStringLiteral("Página 1 de 2"), QStringLiteral("Página 2 de 2"),
        usuario};
    QString corrido = texto;
    corrido.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    for (const QString &e : esperados)
        EXPECT_TRUE(corrido.contains(e)) << e.toStdString();

    const QList<QRegularExpression> linhas = {
        // Column heads, twice.
        QRegularExpression(QStringLiteral("Banda 1 +Peso +Banda 2 +Peso +Total +Espécie +Banda 1 +Peso +Banda 2 +Peso +Total +Espécie")),
        // Carcass 1, typification "M".
        QRegularExpression(QStringLiteral("0001 +101.00 +0002 +120.50 += +221.50 +BOI +M\\b")),
        // A VACA typified "N": no sigla.
        QRegularExpression(QStringLiteral("0241 +95.50 +0242 +94.00 += +189.50 +VACA( 0\\d{3}|\\n)")),
        // The BEZERRO: side 1 only, no typification.
        QRegularExpression(QStringLiteral("0249 +45.50 += +45.50 +BEZERRO\\s")),
        // Sums under their heads.
        QRegularExpression(QStringLiteral("Banda 1 +Banda 2 +P.Total +Quantidade\\s+18,330.50 +18,121.00 +36,451.50 +125")),
        // The species, their totals and tables.
        QRegularExpression(QStringLiteral("BOI\\s+Quantidade de Animais 120 +Total +35,648.00 Kg +Média +297.07 Kg")),
        QRegularExpression(QStringLiteral("Classificação +Quantidade +Peso +Média\\s+Pesado +0120 +35,648.00 +297.07")),
        QRegularExpression(QStringLiteral("Tipificação +Quantidade +Peso +Média\\s+Macho +0120 +35,648.00 +297.07")),
        QRegularExpression(QStringLiteral("Tipificação +Quantidade +Peso +Média\\s+Normal +0004 +758.00 +189.50")),
        QRegularExpression(QStringLiteral("Qualidade +Quantidade +Peso +Média\\s+Regular +0004 +758.00 +189.50")),
        QRegularExpression(QStringLiteral("BEZERRO\\s+Quantidade de Animais 1 +Total +45.50 Kg")),
    };
    for (const QRegularExpression &l : linhas)
        EXPECT_TRUE(corrido.contains(l)) << l.pattern().toStdString();
    EXPECT_FALSE(corrido.contains(QRegularExpression(QStringLiteral("VACA +N\\b"))));
    // Only this station's carcasses of this lot.
    EXPECT_FALSE(corrido.contains(QStringLiteral("10.00")));

    // The logo is on every page.
    QByteArray imagens;
    QTemporaryDir temporario;
    QFile copia(temporario.filePath(QStringLiteral("romaneio.pdf")));
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(pdf);
    copia.close();
    if (rodaPrograma({QStringLiteral("pdfimages"), QStringLiteral("-list"), copia.fileName()}, &imagens)) {
        EXPECT_EQ(QString::fromUtf8(imagens).count(QRegularExpression(QStringLiteral("\\n +[12] +\\d+ +image +240 +100"))), 2)
            << imagens.toStdString();
    }

    // The first page, for a look.
    const QString pasta = QStringLiteral(ZEPRA_SCREENSHOT_DIR);
    QDir().mkpath(pasta);
    QFile arquivo(QDir(pasta).filePath(QStringLiteral("romaneio_layout_a_%1.pdf").arg(QString::fromStdString(GetParam()))));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(pdf);
    arquivo.close();
    rodaPrograma({QStringLiteral("pdftoppm"), QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"),
          arquivo.fileName(), arquivo.fileName().chopped(4)});
}

// A port that ZEPRA_PORTS maps to a folder takes each report as a new PDF file.
TEST_P(RomaneioPaginaTest, OLayoutAVaiComoArquivoNovoParaAPastaDaPorta)
{
    QTemporaryDir pasta;
    qputenv("ZEPRA_PORTS", QStringLiteral("LPT7=%1").arg(pasta.path()).toUtf8());
    exec("UPDATE zepra_pec.parametros SET porta_impressao_romaneio_abate = 'LPT7'");
    abre();
    relatorios->imprimeLayoutA();
    const QString primeiro = relatorios->ultimoDestino();
    relatorios->imprimeLayoutA();
    const QStringList arquivos = QDir(pasta.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 2) << arquivos.join(QLatin1Char(' ')).toStdString();
    EXPECT_NE(primeiro, relatorios->ultimoDestino());
    EXPECT_TRUE(arquivos[0].startsWith(QStringLiteral("romaneio_500_")));
    for (const QString &a : arquivos) {
        QFile f(QDir(pasta.path()).filePath(a));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        const QString texto = textoDoPdf(pdf);
        if (!texto.isEmpty()) {
            EXPECT_TRUE(texto.contains(QStringLiteral("Página 2 de 2")));
        }
    }
    // A port read from the database is never a path of its own.
    EXPECT_TRUE(DestinoRomaneioPagina::pasta(pasta.path()).isEmpty());
    EXPECT_TRUE(DestinoRomaneioPagina::pasta(QStringLiteral("LPT8")).isEmpty());
    EXPECT_EQ(DestinoRomaneioPagina::pasta(QStringLiteral("lpt7")), QDir(pasta.path()).absolutePath());
}

// Through the private CUPS server: the "LAYOUT_A" PDF reaches the default
// printer as one job; the "LAYOUT_J" job arrives byte for byte; an
// operator without the right to print gets no "LAYOUT_J" job.
TEST_P(RomaneioPaginaTest, OsRelatoriosChegamAImpressoraPadraoPeloCups)
{
    abre();
    EXPECT_EQ(RelatorioLayoutJ::documento(relatorios->romaneioLayoutJ()), layoutJEsperado());
    if (!filaCups())
        GTEST_SKIP() << "no private CUPS server (ZEPRA_TEST_CUPS): ./test starts one";
    const std::shared_ptr<void> remove(nullptr, [this](void *) { removeFila(); });

    relatorios->imprimeLayoutJ();
    EXPECT_EQ(relatorios->ultimoDestino(), fila);
    ASSERT_TRUE(QTest::qWaitFor([&] { return impressora.trabalhos.size() == 1; }, 30000));
    EXPECT_EQ(impressora.trabalhos[0], layoutJEsperado());

    relatorios->imprimeLayoutA();
    ASSERT_TRUE(QTest::qWaitFor([&] { return impressora.trabalhos.size() == 2; }, 30000));
    const QByteArray pdf = impressora.trabalhos[1];
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
    const QString texto = textoDoPdf(pdf);
    if (!texto.isEmpty()) {
        EXPECT_TRUE(texto.contains(QStringLiteral("Romaneio de Abate")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Página 2 de 2")));
    }

    // Without the right, "LAYOUT_J" sends nothing: the next job is the PDF.
    exec("UPDATE zepra_rh.funcionario SET imprimir_pesagem_carcaca = 0");
    relatorios.reset();
    estacao.reset();
    abre();
    relatorios->imprimeLayoutJ();
    relatorios->imprimeLayoutA();
    ASSERT_TRUE(QTest::qWaitFor([&] { return impressora.trabalhos.size() == 3; }, 30000));
    EXPECT_TRUE(impressora.trabalhos[2].startsWith("%PDF"));
}

// Without the right to print, "LAYOUT_J" asks nothing of any printer and
// says nothing.
TEST_P(RomaneioPaginaTest, SemODireitoDeImprimirOLayoutJNaoSai)
{
    exec("UPDATE zepra_rh.funcionario SET imprimir_pesagem_carcaca = 0");
    qputenv("PRINTER", "NaoExiste");
    abre();
    EXPECT_NO_THROW(relatorios->imprimeLayoutJ());
    EXPECT_TRUE(relatorios->ultimoDestino().isEmpty());
    EXPECT_TRUE(operadorUi.entries.empty()) << operadorUi.texts().join(QLatin1Char('|')).toStdString();
}

ZEPRA_ON_ALL_DATABASES(RomaneioPaginaTest);

// The discounted weights: rounded to 2 decimals on the exact decimal value,
// halves away from zero (101 kg less 0.5% is 100.495 kg, which a double
// product would give as 100.49499...).
struct CasoDesconto
{
    double peso;
    double percentual;
    qint64 gramas;
};

class PesoDescontadoTest : public ::testing::TestWithParam<CasoDesconto>
{
};

TEST_P(PesoDescontadoTest, ArredondaOValorDecimalExato)
{
    const CasoDesconto c = GetParam();
    EXPECT_EQ(PesoDescontado(GramasDePeso(c.peso), c.percentual), c.gramas) << c.peso << " less " << c.percentual << "%";
}

INSTANTIATE_TEST_SUITE_P(Casos, PesoDescontadoTest,
                         ::testing::Values(CasoDesconto{101.0, 0.5, 100500}, CasoDesconto{120.5, 0.5, 119900},
                                           CasoDesconto{221.5, 0.5, 220390}, CasoDesconto{120.5, 2.5, 117490},
                                           CasoDesconto{203.5, 2.5, 198410}, CasoDesconto{150.0, 0.0, 150000},
                                           CasoDesconto{150.123, 0.0, 150120}, CasoDesconto{150.125, 0.0, 150130},
                                           CasoDesconto{0.015, 50.0, 10}, CasoDesconto{100.0, 100.0, 0},
                                           CasoDesconto{200.0, 0.1234, 199750}, CasoDesconto{-10.0, 0.05, -10000}));
