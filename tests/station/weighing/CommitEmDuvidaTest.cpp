// The connection goes while a side's COMMIT is on its way, cut by a relay
// between the station and its PostgreSQL server: once after the server has
// stored the side (its answer never reaches the station), once before the
// server hears the COMMIT, and once with the server away until the weighing
// is opened again.  The station looks the side up when the server answers
// again: what it shows as stored is stored once and what follows a stored
// side (the tape slip's piece, the scale log, the traceability report, the
// final-classification labels) happens once; what it shows as failed is
// not stored and nothing follows it until it is weighed again; the journal
// stays whole.

#include "AquisicaoBalanca.h"
#include "ControlesEstacao.h"
#include "ErpConnection.h"
#include "EstacaoAberta.h"
#include "EstacaoTest.h"
#include "ExceptionGuard.h"
#include "FormatoQuadro.h"
#include "ImpressaoRomaneioEstacao.h"
#include "LadoEmDuvida.h"
#include "LinhaBruta.h"
#include "LocalHttpPeer.h"
#include "LogBalanca.h"
#include "RecordingOperatorUi.h"
#include "RegistroPesagem.h"
#include "ReleCommit.h"

#include "../devices/ConfiguracaoTemporaria.h"
#include "../devices/PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace C = ControlesEstacao;

namespace {

// The station's printing with its tape slips on files; the final-
// classification labels are only counted.
class ImpressaoFitas final : public ImpressaoRomaneioEstacao
{
public:
    using ImpressaoRomaneioEstacao::ImpressaoRomaneioEstacao;
    void configuraImpressoraEtiqueta() override {}
    void ConfiguraImpressaoSimultanea() override {}
    void imprimirEtiquetaClassificacaoFinal(const QVariant &idCarcacaPesagem) override
    {
        classificacaoFinal << idCarcacaPesagem.toLongLong();
    }
    QList<qlonglong> classificacaoFinal;
};

} // namespace

class CommitEmDuvidaTest : public EstacaoTest
{
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        if (database->isSqlite())
            GTEST_SKIP() << "the embedded database has no connection to lose";
        ASSERT_TRUE(m_pasta.isValid() && m_configuracao.valida() && m_balanca.valido());
        m_anterior = QDir::currentPath();
        QDir::setCurrent(m_pasta.path());
        m_portasAntes = qgetenv("ZEPRA_PORTS");
        qputenv("ZEPRA_PORTS", QStringLiteral("COM7=%1;LPT1=%2;LPT2=%3;LPT3=%4")
                                   .arg(m_balanca.caminho(), fita(QStringLiteral("lpt1")), fita(QStringLiteral("lpt2")),
                                        fita(QStringLiteral("lpt3")))
                                   .toUtf8());
        loteParaPesar();
        operador(1, 0);
        // Tape slips; the final-classification labels with each carcass.
        exec("INSERT INTO zepra.config_zepra (id_config_zepra, layout_pesagem_carcaca) VALUES (1, 'LAYOUT_F')");
        exec("UPDATE zepra_pec.parametros SET local_imp_etq_rastreabilidade = 1, modo_classificacao_final = 0, "
             "utiliza_etiquetas_simultaneas = 1");
        balancaNoTerminal();
        servicoRastreabilidade();
        m_estacao.prepara = [this](EstacaoPesagem &e) {
            m_impressao = std::make_unique<ImpressaoFitas>(e.contexto(), e.etapa());
            e.setImpressao(m_impressao.get());
        };
        // The station reaches the server through the relay, in clear.
        const QRegularExpression porta(QStringLiteral("port=(\\d+)"));
        const QRegularExpressionMatch achado = porta.match(database->spec());
        ASSERT_TRUE(achado.hasMatch()) << database->spec().toStdString();
        m_rele = std::make_unique<ReleCommit>("127.0.0.1", achado.captured(1).toInt());
        ASSERT_GT(m_rele->porta(), 0);
        QString spec = database->spec();
        spec.replace(porta, QStringLiteral("port=%1").arg(m_rele->porta()));
        dataModule->adopt(ErpConnection::open(spec + QStringLiteral(" sslmode=disable"), m_nome));
    }

    void TearDown() override
    {
        if (m_estacao.estacao)
            m_estacao.estacao->setImpressao(nullptr);
        m_estacao.estacao.reset();
        m_impressao.reset();
        if (m_rele) {
            dataModule->adopt(database->db());
            ErpConnection::close(m_nome);
            m_rele.reset();
        }
        if (!m_anterior.isEmpty()) {
            QDir::setCurrent(m_anterior);
            qputenv("ZEPRA_PORTS", m_portasAntes);
        }
        EstacaoTest::TearDown();
    }

    QString fitaImpressa() const
    {
        QFile f(fita(QStringLiteral("lpt1")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QString fita(const QString &nome) const { return QDir(m_pasta.path()).filePath(nome + QStringLiteral(".txt")); }

    // A generic scale on the station's serial port COM7, a pseudo-terminal.
    void balancaNoTerminal()
    {
        exec("INSERT INTO zepra_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) VALUES (1, 'GENERICA', 'G')");
        exec("INSERT INTO zepra_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, id_balanca, balanca, "
             "porta, sleep, caracter_estab, utiliza_estabilizacao_balanca, tamanho_string, numero_decimais, inicio_string, "
             "fim_string, posicoes_peso, posicoes_estab, quantidade_verificacao_peso, intervalo_peso, bits_segundos, "
             "bits_dados, bits_parada, paridade, controle_fluxo) "
             "VALUES (1, 1, 'ESTACAO01', 1, 'GENERICA', 'COM7', 0, 'E', 1, 6, 1, 2, 13, 4, 2, 0, 1, 9600, 8, 1, 'Nenhum', "
             "'Nenhum')");
        exec("INSERT INTO zepra_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, "
             "padrao, comunicacao, porta) VALUES (1, 1, 1, 1, 'S', 'COM7')");
        m_estacao.lista.bruto = linhaBruta({{"PORTA", "COM7"}, {"BITS_SEGUNDOS", 9600}, {"BITS_DADOS", 8}, {"BITS_PARADA", 1},
                                            {"PARIDADE", "Nenhum"}, {"CONTROLE_FLUXO", "Nenhum"}, {"BALANCA", "GENERICA"},
                                            {"SLEEP", 0}, {"INICIO_STRING", 2}, {"FIM_STRING", 13}, {"CARACTER_ESTAB", "E"},
                                            {"NUMERO_DECIMAIS", 1}, {"INTERVALO_PESO", 1}});
    }

    // The traceability service (ECOTRACE) on a local HTTP server.
    void servicoRastreabilidade()
    {
        m_servico = std::make_unique<LocalHttpPeer>([](const LocalHttpPeer::Pedido &p) {
            if (p.caminho == "/Ecotrace/Autenticacao")
                return LocalHttpPeer::Resposta{200, R"({"token":"tok-7"})"};
            return LocalHttpPeer::Resposta{200, R"({"success":true})"};
        });
        exec("UPDATE zepra_fis.empresa SET cgc = '12.345.678/0001-90' WHERE codigo_empresa = 1");
        exec("INSERT INTO zepra_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) VALUES (1, 'ECOTRACE', ?, ?, ?)",
             {"balanca", "segredo", m_servico->url()});
        int id = 20;
        for (const char *recurso : {"AtualizaPeso", "AtualizaPesoResgate", "CancelaPeso"})
            exec("INSERT INTO zepra_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
                 "stored_procedure) VALUES (?, 1, ?, ?)",
                 {id++, recurso, QStringLiteral("%1/Ecotrace/%2").arg(m_servico->url(), QLatin1String(recurso))});
    }

    // The scale's frames while a load settles (in motion: nothing is handed
    // over), until the station has logged some.
    void quadros(double peso)
    {
        ConfiguracaoQuadro formato;
        QByteArray dados;
        for (int i = 0; i < 10; ++i)
            dados += FormataQuadro({peso - 10 + i, false}, formato);
        m_balanca.escreve(dados);
        AquisicaoBalanca &aquisicao = m_estacao.estacao->aquisicao();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aquisicao.log().stringbalancaLog().isEmpty(); }, 5000));
    }

    // A side weighed as the scale hands it over; the relay armed once the
    // weight is in the field, when a cut is asked for.
    void pesa(int lado, double peso, std::optional<ReleCommit::Corte> corte = std::nullopt)
    {
        EstacaoPesagem &e = *m_estacao.estacao;
        const QString campo = lado == 1 ? C::Peso1 : C::Peso2;
        ExceptionGuard::run([&] {
            e.entraCampo(campo);
            quadros(peso);
            e.pesoLido(lado, peso, 0);
        });
        m_id = e.Q_Principal().value(QStringLiteral("ID_CARCACA_PESAGEM"));
        m_numero = e.Q_Principal().value(lado == 1 ? QStringLiteral("Número Carcaça1") : QStringLiteral("Número Carcaça2")).toDouble();
        if (corte)
            m_rele->arma(*corte);
        ExceptionGuard::run([&] { e.saiCampo(campo); });
    }

    // What followed a side of a carcass, each as many times as it happened.
    struct Seguimento {
        int pecasFita = 0;       // the side's piece on the tape slip
        int logsBalanca = 0;     // scale log rows of the side
        int rastreabilidade = 0; // weight reports of the side since the mark
        int classificacaoFinal = 0;
    };
    // The tape's piece of a side: its number and weight ("0003  131.0"),
    // or a single weighing's total (" | =  045.5").
    static QString peca(double numero, double peso)
    {
        return QStringLiteral("%1 %2").arg(qlonglong(numero), 4, 10, QLatin1Char('0')).arg(pesoFita(peso));
    }
    static QString pecaTotal(double peso) { return QStringLiteral(" | = ") + pesoFita(peso); }
    static QString pesoFita(double peso)
    {
        return QString::number(peso, 'f', 1).rightJustified(5, QLatin1Char('0')).rightJustified(6, QLatin1Char(' '));
    }
    Seguimento seguimento(const QVariant &id, int lado, const QString &pecaFita, qsizetype pedidosAntes, int classificacaoAntes)
    {
        Seguimento s;
        s.pecasFita = int(fitaImpressa().count(pecaFita));
        s.logsBalanca = scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem_log_balanca WHERE id_carcaca_pesagem = ? "
                               "AND banda = ?",
                               {id, lado})
                            .toInt();
        const QRegularExpression banda(QStringLiteral("\"in_nr_banda\"\\s*:\\s*%1\\b").arg(lado));
        for (qsizetype i = pedidosAntes; i < m_servico->pedidos().size(); ++i) {
            const LocalHttpPeer::Pedido &p = m_servico->pedidos()[i];
            if (p.caminho == "/Ecotrace/AtualizaPeso" && banda.match(QString::fromUtf8(p.corpo)).hasMatch())
                ++s.rastreabilidade;
        }
        s.classificacaoFinal = int(m_impressao->classificacaoFinal.mid(classificacaoAntes).count(id.toLongLong()));
        return s;
    }

    QStringList textos(const char *parte) const { return operatorUi.texts().filter(QString::fromUtf8(parte)); }

    RecordingOperatorUi operatorUi;
    // The carcass and the side's number of the side weighed last.
    QVariant m_id;
    double m_numero = 0;
    QTemporaryDir m_pasta;
    ConfiguracaoTemporaria m_configuracao;
    PseudoTerminal m_balanca;
    QString m_anterior;
    QByteArray m_portasAntes;
    std::unique_ptr<LocalHttpPeer> m_servico;
    std::unique_ptr<ImpressaoFitas> m_impressao;
    EstacaoAberta m_estacao;
    std::unique_ptr<ReleCommit> m_rele;
    const QString m_nome = QStringLiteral("pela_rele");
};

TEST_P(CommitEmDuvidaTest, ASideCutAtItsCommitIsLookedUpAndNeverStoredTwice)
{
    struct Caso {
        const char *nome;
        int lado;
        ReleCommit::Corte corte;
        bool gravado;
        int especie = 1;             // 3: weighed once
        bool servidorVolta = false; // the server is back only at "&Abrir Pesagem"
    } casos[] = {
        {"side 1 stored, answer lost", 1, ReleCommit::Corte::DepoisDaResposta, true},
        {"side 1 cut before the server", 1, ReleCommit::Corte::AntesDoServidor, false},
        {"side 2 stored, answer lost", 2, ReleCommit::Corte::DepoisDaResposta, true},
        {"side 2 cut before the server", 2, ReleCommit::Corte::AntesDoServidor, false},
        {"single weighing stored, answer lost", 1, ReleCommit::Corte::DepoisDaResposta, true, 3},
        {"single weighing stored, server back at the opening", 1, ReleCommit::Corte::DepoisDaResposta, true, 3, true},
        {"side 2 stored, server back at the opening", 2, ReleCommit::Corte::DepoisDaResposta, true, 1, true},
        {"side 1 stored, server back at the opening", 1, ReleCommit::Corte::DepoisDaResposta, true, 1, true},
    };
    // The slaughter register of the carcasses the cases store, in their
    // order (the traceability report reads the carcass's register row).
    int sequencia = 0;
    for (const int especie : {1, 1, 1, 1, 3, 3, 1, 1}) {
        ++sequencia;
        exec("INSERT INTO zepra_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sequencia_abate, "
             "classificado, data_classificacao, id_especie) VALUES (?, 500, ?, ?, 1, ?, ?)",
             {900 + sequencia, QDateTime(dataAbate(), QTime(5, 0)), sequencia,
              QDateTime(dataAbate(), QTime(5, 0)).addSecs(60 * sequencia), especie});
    }
    m_estacao.abre(*dataModule, dataAbate());
    ASSERT_FALSE(m_estacao.tela.habilitado(C::AbrirPesagem)) << operatorUi.texts().join('|').toStdString();
    EstacaoPesagem &e = *m_estacao.estacao;
    double peso = 130;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        peso += 1;
        const bool unica = caso.especie == 3;
        const double pesoLado = unica ? peso - 90 : caso.lado == 1 ? peso : peso - 3;
        ASSERT_TRUE(e.consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), caso.especie));
        if (caso.lado == 2)
            pesa(1, peso);
        const int carcacas = scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem").toInt();
        operatorUi.entries.clear();
        const qsizetype pedidosAntes = m_servico->pedidos().size();
        const int classificacaoAntes = int(m_impressao->classificacaoFinal.size());
        if (caso.servidorVolta)
            m_rele->recusa(true);
        pesa(caso.lado, pesoLado, caso.corte);
        ASSERT_TRUE(m_rele->cortou());
        const QVariant id = m_id;
        if (caso.servidorVolta) {
            // Still away: the side is in doubt and nothing follows it yet.
            EXPECT_EQ(textos("está em dúvida").size(), 1) << operatorUi.texts().join('|').toStdString();
            EXPECT_TRUE(m_estacao.tela.habilitado(C::AbrirPesagem));
            m_rele->recusa(false);
            operatorUi.entries.clear();
            ExceptionGuard::run([&] { e.comando(EstacaoPesagem::Comando::AbrirPesagem); });
        }
        const QString coluna = caso.lado == 1 ? QStringLiteral("peso1") : QStringLiteral("peso2");
        const int guardados = scalar(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE %1 = ?").arg(coluna),
                                     {pesoLado})
                                  .toInt();
        const QString falha = caso.lado == 1 ? RegistroPesagem::mensagemFalhaPrimeiro() : RegistroPesagem::mensagemFalhaSegundo();
        // A single weighing's piece is numbered in the tape's own sequence.
        const QString pecaFita = unica ? pesoFita(pesoLado) + QStringLiteral(" | ") : peca(m_numero, pesoLado);
        if (caso.gravado) {
            EXPECT_EQ(guardados, 1);
            EXPECT_EQ(textos("foi gravado").size(), 1) << operatorUi.texts().join('|').toStdString();
            EXPECT_TRUE(operatorUi.texts().filter(falha).isEmpty()) << operatorUi.texts().join('|').toStdString();
            EXPECT_FALSE(m_estacao.tela.habilitado(C::AbrirPesagem)) << operatorUi.texts().join('|').toStdString();
            // What follows a stored side, once; the final-classification
            // labels follow a complete carcass.
            const Seguimento s = seguimento(id, caso.lado, pecaFita, pedidosAntes, classificacaoAntes);
            EXPECT_EQ(s.pecasFita, 1) << pecaFita.toStdString() << " in " << fitaImpressa().toStdString();
            EXPECT_EQ(s.logsBalanca, 1);
            EXPECT_EQ(s.rastreabilidade, 1);
            // (A single weighing the opening completed is complete here.)
            EXPECT_EQ(s.classificacaoFinal, caso.lado == 2 || (unica && caso.servidorVolta) ? 1 : 0);
        } else {
            EXPECT_EQ(guardados, 0);
            EXPECT_EQ(operatorUi.texts().filter(falha).size(), 1) << operatorUi.texts().join('|').toStdString();
            EXPECT_EQ(textos("não chegou a ser gravado").size(), 1) << operatorUi.texts().join('|').toStdString();
            // Nothing follows a side that is not stored.
            const Seguimento s = seguimento(id, caso.lado, pecaFita, pedidosAntes, classificacaoAntes);
            EXPECT_EQ(s.pecasFita, 0) << pecaFita.toStdString();
            EXPECT_EQ(s.logsBalanca, 0);
            EXPECT_EQ(s.rastreabilidade, 0);
            EXPECT_EQ(s.classificacaoFinal, 0);
            // The operator opens the weighing again and weighs the side again;
            // then it is stored, and followed, once.
            ExceptionGuard::run([&] { e.comando(EstacaoPesagem::Comando::AbrirPesagem); });
            pesa(caso.lado, pesoLado);
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE %1 = ?").arg(coluna),
                             {pesoLado})
                          .toInt(),
                      1);
            const Seguimento depois = seguimento(m_id, caso.lado, peca(m_numero, pesoLado), pedidosAntes, classificacaoAntes);
            EXPECT_EQ(depois.pecasFita, 1) << pecaFita.toStdString();
            EXPECT_EQ(depois.logsBalanca, 1);
            EXPECT_EQ(depois.rastreabilidade, 1);
        }
        // The carcass goes on to its end; nothing is stored twice.  A single
        // weighing is completed as the focus comes back from side 2 (by the
        // opening itself when the server came back only then).
        if (unica) {
            if (caso.servidorVolta)
                EXPECT_EQ(m_estacao.tela.focado, C::Peso1);
            else
                ExceptionGuard::run([&] {
                    e.entraCampo(C::Peso2);
                    e.saiCampo(C::Peso2);
                });
            const Seguimento fim = seguimento(id, 2, pecaTotal(pesoLado), pedidosAntes, classificacaoAntes);
            EXPECT_EQ(fim.pecasFita, 1) << operatorUi.texts().join('|').toStdString();
            EXPECT_EQ(fim.rastreabilidade, 1);
            EXPECT_EQ(fim.classificacaoFinal, 1);
        } else if (caso.lado == 1) {
            pesa(2, peso - 3);
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem").toInt(), carcacas + (caso.lado == 1 ? 1 : 0));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem WHERE peso2 = 0 AND id_especie_gado <> 3").toInt(), 0);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) - COUNT(DISTINCT carcaca1) FROM zepra_pec.carcaca_pesagem").toInt(), 0);

    QProcess verificacao;
    verificacao.setProcessChannelMode(QProcess::MergedChannels);
    verificacao.start(QStringLiteral(ZEPRA_JOURNAL), {QStringLiteral("verify"), database->spec()});
    ASSERT_TRUE(verificacao.waitForFinished(60000));
    EXPECT_EQ(verificacao.exitCode(), 0) << verificacao.readAll().toStdString();
}

ZEPRA_ON_ALL_DATABASES(CommitEmDuvidaTest);
