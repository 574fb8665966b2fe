/*
 * Puts lot 500 into the state the slip tests start from and drives a weighing station over it,
 * with the printer ports mapped to text files in a temporary folder. SetUp fills the database and
 * the weighing list, abre builds the station on them, pesa feeds weights through its fields, and
 * recebido reads back what reached a port. fecha takes the station down, and TearDown calls it
 * before the base fixture goes.
 */
#include "RomaneioTest.h"

#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "EstacaoPesagem.h"
#include "FitasRomaneio.h"
#include "ImpressaoRomaneioEstacao.h"
#include "RomaneioEsperado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace C = ControlesEstacao;

void RomaneioTest::SetUp()
{
    EstacaoTest::SetUp();
    qputenv("ClientName", "ESTACAO01");
    // Kept so TearDown can put the ports back: the variable belongs to the whole process and would
    // otherwise carry over to later tests.
    m_portasAntes = qgetenv("ZEPRA_PORTS");
    qputenv("ZEPRA_PORTS", QStringLiteral("LPT1=%1;LPT2=%2;LPT3=%3")
                               .arg(arquivo(QStringLiteral("LPT1")), arquivo(QStringLiteral("LPT2")), arquivo(QStringLiteral("LPT3")))
                               .toUtf8());
    loteParaPesar();
    exec("UPDATE zepra_pec.lote_abate_curral SET quantidade = 100 WHERE id_lote_abate_curral = 1");
    exec("UPDATE zepra_pec.item_recebimento_gado SET quantidade = 100 WHERE id_item_recebimento_gado = 1");
    operador(1, 1);
    estacaoSemBalanca();
    exec("INSERT INTO zepra_pec.tipificacao_gado (id_tipificacao_gado, descricao, sigla, ativo) VALUES (4, 'Normal', 'N', 1)");
    exec("INSERT INTO zepra.config_zepra (id_config_zepra, layout_pesagem_carcaca) VALUES (1, 'LAYOUT_C')");
    exec("UPDATE zepra_pec.parametros SET porta_impressao_romaneio_abate = 'LPT3', imprime_romaneio_final = 1");
    // Fixed formulas give the same weights on each run. i = 1 weighs 100 + 37 + 0.5 = 137.5 and
    // 137.5 - 1.5 - 1 = 135, together 272.5 and so class 11; i = 7 is a calf of 40 + 2 + 0.5 =
    // 42.5 with no second weight, class 20.
    for (int i = 1; i <= 56; ++i) {
        const bool bezerro = i % 10 == 7;
        const double peso1 = bezerro ? 40 + i % 5 + 0.5 : 100 + (i * 37) % 90 + (i % 2) * 0.5;
        const double peso2 = bezerro ? 0 : peso1 - 1.5 - i % 3;
        const int classe = bezerro ? 20 : (peso1 + peso2 <= 200 ? 10 : 11);
        exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, "
             "id_especie_gado, id_classificacao_pesagem, id_qualidade_carcaca, id_tipificacao_gado, nome_terminal, impresso) "
             "VALUES (?, 500, ?, ?, ?, ?, ?, ?, ?, ?, 'ESTACAO01', 1)",
             {i, 2 * i - 1, 2 * i, peso1, peso2, bezerro ? 3 : 1, classe, i % 4 == 0 ? 2 : 1, i % 3 == 0 ? 4 : 1});
    }
    // New carcasses take ids after the lot's.
    for (int i = 1; i <= 56; ++i)
        ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM"));
    lista.carrega(1, dataAbate());
    // The lot is chosen first because lista.atual picks the row whose columns are replaced below.
    lista.setLoteAtual(500);
    QVariantMap &campos = lista.lotes[lista.atual].campos;
    campos = {{QStringLiteral("NUMERO_LOTE"), QStringLiteral("500")},
              {QStringLiteral("Sequência"), 1},
              {QStringLiteral("DATA_INICIO"), QStringLiteral("02/03/2026")},
              {QStringLiteral("HORA_INICIO"), QStringLiteral("06:30")},
              {QStringLiteral("RAZAO_SOCIAL_EMPRESA"), QStringLiteral("Frigorífico Central")},
              {QStringLiteral("Pecuarista"), QStringLiteral("João da Silva Pereira")},
              {QStringLiteral("Propriedade Rural"), QStringLiteral("Fazenda Boa Esperança")},
              {QStringLiteral("Cidade"), QStringLiteral("Campo Grande")},
              {QStringLiteral("UF"), QStringLiteral("MS")},
              {QStringLiteral("Cabeças"), 100},
              {QStringLiteral("Espécie"), QStringLiteral("BOI, BEZERRO")},
              {QStringLiteral("DESCRICAO_DESTINO"), QStringLiteral("MI - Mercado Interno")},
              {QStringLiteral("OBSERVACOES"), QStringLiteral("Lote de teste")}};
}

void RomaneioTest::TearDown()
{
    // Queued work has to run while the station and its printing object still exist, so this comes
    // before fecha.
    processaEventos();
    fecha();
    qputenv("ZEPRA_PORTS", m_portasAntes);
    qunsetenv("ClientName");
    EstacaoTest::TearDown();
}

QString RomaneioTest::arquivo(const QString &porta) const
{
    return QDir(pasta.path()).filePath(porta.toLower() + QStringLiteral(".txt"));
}

QByteArray RomaneioTest::recebido(const QString &porta) const
{
    QFile f(arquivo(porta));
    // A port that received nothing has no file and reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void RomaneioTest::limpa()
{
    for (const char *porta : {"LPT1", "LPT2", "LPT3"})
        QFile::remove(arquivo(QString::fromLatin1(porta)));
}

QByteArray RomaneioTest::esperado(const QString &nome, const QByteArray &bytes) const
{
    return RomaneioEsperado::esperado(nome, bytes, UsuarioAtual().left(12));
}

void RomaneioTest::layout(const QString &nome, int final)
{
    exec("UPDATE zepra.config_zepra SET layout_pesagem_carcaca = ?", {nome});
    exec("UPDATE zepra_pec.parametros SET imprime_romaneio_final = ?", {final});
}

void RomaneioTest::naoImpressas()
{
    // The last two of the 56 seeded rows, carcass numbers 109 to 112; the others keep impresso =
    // 1.
    exec("UPDATE zepra_pec.carcaca_pesagem SET impresso = 0 WHERE id_carcaca_pesagem IN (55, 56)");
}

void RomaneioTest::abre()
{
    tela = TelaGravada();
    estacao = std::make_unique<EstacaoPesagem>(*dataModule, tela, lista);
    // Built on the station's context and stage, so the station has to exist first.
    impressao = std::make_unique<ImpressaoRomaneioEstacao>(estacao->contexto(), estacao->etapa());
    // A fixed clock keeps printed times comparable with stored bytes.
    impressao->fitas().setRelogio([] { return QDateTime(QDate(2026, 3, 2), QTime(7, 45)); });
    estacao->setImpressao(impressao.get());
    estacao->registro().setEspera([](int) {});
    tela.marca(C::PesagemAutomatica, true);
    estacao->FormCreate();
    estacao->FormShow();
    ASSERT_TRUE(estacao->consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), 1));
    ASSERT_TRUE(estacao->comando(EstacaoPesagem::Comando::AbrirPesagem));
}

void RomaneioTest::pesa(int especie, double peso1, double peso2)
{
    ASSERT_TRUE(estacao->consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), especie));
    estacao->entraCampo(C::Peso1);
    estacao->pesoLido(1, peso1, 0);
    estacao->saiCampo(C::Peso1);
    estacao->entraCampo(C::Peso2);
    // With peso2 at 0 the second field is entered and left without a reading.
    if (peso2 > 0)
        estacao->pesoLido(2, peso2, 0);
    estacao->saiCampo(C::Peso2);
}

void RomaneioTest::fecha()
{
    // The station holds a plain pointer to the printing object, so it is cleared before the object
    // goes; the object goes before the station it was built on.
    if (estacao)
        estacao->setImpressao(nullptr);
    impressao.reset();
    estacao.reset();
}

void RomaneioTest::processaEventos()
{
    QCoreApplication::processEvents();
    // The second pass takes events that handlers of the first one posted.
    QCoreApplication::processEvents();
}
