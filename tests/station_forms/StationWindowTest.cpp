#include "ControlesEstacao.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "ListaLotesEstacao.h"
#include "StationFormTest.h"
#include "TelaEstacaoWidgets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

namespace C = ControlesEstacao;

// The station's window among others: dialogs over it, its hidden panels.
class StationWindowTest : public StationFormTest
{
protected:
    // The lot's carcass rows, one text each.
    QStringList carcacas() const
    {
        QSqlQuery q(database->db());
        q.exec("SELECT id_carcaca_pesagem, carcaca1, carcaca2, peso1, peso2 FROM zepra_pec.carcaca_pesagem "
               "ORDER BY id_carcaca_pesagem");
        QStringList linhas;
        while (q.next())
            linhas << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               QString::number(q.value(3).toDouble()), QString::number(q.value(4).toDouble()));
        return linhas;
    }

    // Everything the printers received: the label files and the slip files.
    QStringList impresso() const
    {
        QStringList arquivos = etiquetas().entryList(QDir::Files);
        for (const QString &fita : {QStringLiteral("LPT2.prn"), QStringLiteral("LPT3.prn")})
            arquivos << fita + QLatin1Char(' ') + QString::number(QFileInfo(m_impressoras.filePath(fita)).size());
        return arquivos;
    }

    // A message box over the station as the window system shows it: the
    // box takes the activation, and gives it back when it closes.  While it
    // is up the station is inactive, and `enquanto` runs.
    static void caixaSobre(TF_PesagemAbateDetalhe *estacao, const std::function<void()> &enquanto = {})
    {
        QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Atenção"), QStringLiteral("Aviso"), QMessageBox::Ok, estacao);
        caixa.show();
        QApplication::setActiveWindow(&caixa);
        QApplication::processEvents();
        EXPECT_FALSE(estacao->isActiveWindow());
        if (enquanto)
            enquanto();
        caixa.hide();
        QApplication::setActiveWindow(estacao);
        QApplication::processEvents();
        EXPECT_TRUE(estacao->isActiveWindow());
    }
};

// The demo station's network scale, played by a server that only counts the
// station's connections: entering a weight field connects the scale again.
class ContaConexoes
{
public:
    ContaConexoes()
    {
        m_servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_servidor.nextPendingConnection()) {
                ++m_conexoes;
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    int porta() const { return m_servidor.serverPort(); }
    int conexoes() const { return m_conexoes; }

private:
    QTcpServer m_servidor;
    int m_conexoes = 0;
};

// A dialog that opens and closes while a weight field has the focus moves no
// field: it registers no side and connects no scale.  A field focused while
// the window was inactive is a real change when the window is active again.
TEST_P(StationWindowTest, ADialogOverAWeightFieldIsNoChangeOfField)
{
    ContaConexoes balanca;
    exec("UPDATE zepra_pcp.parametro_balanca_item SET ip = '127.0.0.1', ip_porta = ?", {balanca.porta()});

    const auto verifica = [&](TF_PesagemAbateDetalhe *estacao) {
        EstacaoPesagem &e = estacao->estacao();
        e.registro().setEspera([](int) {});
        QTest::mouseClick(estacao->SpeedButton1, Qt::LeftButton);
        ASSERT_FALSE(estacao->SpeedButton1->isEnabled());

        const QList<std::tuple<QAction *, DBEdit *, QString>> campos = {
            {estacao->Peso11, estacao->DBEdit2, QStringLiteral("Peso")},
            {estacao->Peso21, estacao->DBEdit4, QStringLiteral("Peso2")}};
        for (const auto &[acao, campo, peso] : campos) {
            const int antesDeEntrar = balanca.conexoes();
            acao->trigger();
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), campo) << peso.toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return balanca.conexoes() > antesDeEntrar; }, 5000)) << peso.toStdString();

            // A weight in the field: leaving it now would register the side.
            e.Q_Principal().setValue(peso, 150);
            e.estado().leu_peso1 = true;
            e.estado().leu_peso2 = true;
            const QStringList linhas = carcacas();
            const QStringList papel = impresso();
            const int conexoes = balanca.conexoes();
            const size_t mensagens = operatorUi.entries.size();

            caixaSobre(estacao);
            QTest::qWait(50);

            EXPECT_EQ(QApplication::focusWidget(), campo) << peso.toStdString();
            EXPECT_EQ(carcacas(), linhas) << peso.toStdString();
            EXPECT_EQ(impresso(), papel) << peso.toStdString();
            EXPECT_EQ(balanca.conexoes(), conexoes) << peso.toStdString();
            EXPECT_EQ(operatorUi.entries.size(), mensagens) << operatorUi.texts().join('|').toStdString();
            EXPECT_FALSE(estacao->SpeedButton1->isEnabled());
            e.Q_Principal().setValue(peso, 0);
        }

        // Side 1 focused with a weight; while a dialog is up the focus moves
        // to side 2: when the window is active again, side 1 was left (it is
        // registered) and side 2 entered (the scale connects again).
        estacao->Peso11->trigger();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), estacao->DBEdit2);
        e.Q_Principal().setValue(QStringLiteral("Peso"), 150);
        e.Q_Principal().setValue(QStringLiteral("Peso2"), 0);
        e.estado().leu_peso1 = true;
        const int linhas = int(carcacas().size());
        const int conexoes = balanca.conexoes();
        caixaSobre(estacao, [&] { estacao->DBEdit4->setFocus(Qt::OtherFocusReason); });
        EXPECT_EQ(QApplication::focusWidget(), estacao->DBEdit4);
        ASSERT_EQ(carcacas().size(), linhas + 1) << operatorUi.texts().join('|').toStdString();
        EXPECT_TRUE(carcacas().last().endsWith(QStringLiteral(" 150 0"))) << carcacas().last().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return balanca.conexoes() > conexoes; }, 5000));
    };
    EXPECT_TRUE(naEstacao(
        [&](TF_PesagemAbateDetalhe *estacao) {
            verifica(estacao);
            QTest::keyClick(estacao, Qt::Key_Escape);
        },
        true));
}

// The traceability panel (breed, age, market, occurrence) shows only when
// the final classification is made at the station, and the simultaneous
// printers' panel only with simultaneous labels; the demo plant has neither.
// Their controls cannot take the focus, and a scanned code for one of them
// moves the focus nowhere and selects nothing.
TEST_P(StationWindowTest, ControlsOfAHiddenPanelCannotTakeTheFocus)
{
    const auto verifica = [&](TF_PesagemAbateDetalhe *estacao) {
        EstacaoPesagem &e = estacao->estacao();
        e.registro().setEspera([](int) {});
        QTest::mouseClick(estacao->SpeedButton1, Qt::LeftButton);
        ASSERT_TRUE(estacao->pnlControleRastreabilidade->isHidden());
        ASSERT_TRUE(estacao->pnlImpressaoSimultanea->isHidden());

        TelaEstacaoWidgets tela(estacao);
        const QList<QPair<QString, bool>> casos = {{C::Raca, false},   {C::Idade, false},       {C::Mercado, false},
                                                   {C::Ocorrencia, false}, {C::Impressora1, false}, {C::Peso1, true}};
        for (const auto &[controle, pode] : casos)
            EXPECT_EQ(tela.podeFocar(controle), pode) << controle.toStdString();

        estacao->Peso11->trigger();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), estacao->DBEdit2);
        LookupDataSet &racas = e.consultas().Q_Raca;
        ASSERT_GT(racas.recordCount(), 1);
        racas.setCurrentRow(0);
        const QString outra = racas.value(racas.recordCount() - 1, QStringLiteral("ID_RACA")).toString();
        QTest::keyClicks(estacao->DBEdit2, QStringLiteral("XALTF6") + outra);
        QTest::keyClick(estacao->DBEdit2, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), estacao->DBEdit2);
        EXPECT_EQ(racas.currentRow(), 0);
    };
    EXPECT_TRUE(naEstacao([&](TF_PesagemAbateDetalhe *estacao) {
        verifica(estacao);
        QTest::keyClick(estacao, Qt::Key_Escape);
    }));
}

// A traceability service whose client cannot be made (no address): the
// operator sees why once, as an error, when the station shows; the station
// opens all the same.
TEST_P(StationWindowTest, ATraceabilityClientThatCannotBeMadeIsShownOnceAsAnError)
{
    exec("DELETE FROM zepra_mat.integracao_api");
    exec("INSERT INTO zepra_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) "
         "VALUES (1, 'ECOTRACE', 'u@x', 's', ' ')");
    EXPECT_TRUE(naEstacao([&](TF_PesagemAbateDetalhe *estacao) {
        EXPECT_EQ(estacao->estacao().rastreabilidade()->cliente(), nullptr);
        QTest::mouseClick(estacao->SpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(estacao->SpeedButton1->isEnabled());
        QTest::keyClick(estacao, Qt::Key_Escape);
    }));
    QStringList erros;
    for (const RecordingOperatorUi::Entry &entry : operatorUi.entries)
        if (entry.kind == QLatin1String("error"))
            erros << entry.text;
    EXPECT_EQ(erros, QStringList{QStringLiteral("Atenção! URL não informada na API ECOTRACE")});
}

// The chamber line beside the address selector: the chamber of the chosen
// address, its capacity, the carcasses of the slaughter date stored at the
// address and the room left.  It follows the address chosen in the
// selector's list once the list has closed.
TEST_P(StationWindowTest, TheChamberLineFollowsTheAddressChosenInTheSelectorsList)
{
    // The classification is made at the station: its selectors can be
    // changed once the weighing is open.
    exec("UPDATE zepra_pec.parametros SET modo_classificacao_final = 1");
    const auto verifica = [&](TF_PesagemAbateDetalhe *estacao) {
        estacao->estacao().registro().setEspera([](int) {});
        // The carcasses of the slaughter date the demo plant stored at an address.
        const QDate data = estacao->estacao().contexto().lista.dataAbate();
        const auto enderecadas = [&](int endereco) {
            return scalar("SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem C INNER JOIN zepra_pec.lote_abate L "
                          "ON L.id_lote_abate = C.id_lote_abate WHERE C.id_endereco_almoxarifado = ? "
                          "AND L.data >= ? AND L.data < ?",
                          {endereco, data.startOfDay(), data.addDays(1).startOfDay()})
                .toInt();
        };
        const auto linha = [](const QString &camara, int capacidade, int enderecado) {
            return QStringLiteral("%1\nCapacidade: %2\nEndereçado: %3\nRestante: %4")
                .arg(camara)
                .arg(capacidade)
                .arg(enderecado)
                .arg(capacidade - enderecado);
        };
        // The demo plant's first address (by description) is track 1 of
        // chamber 1 (160 carcasses); "Sequestro - Trilho 01" the one track
        // of chamber 3 (30).
        EXPECT_TRUE(estacao->lblCamara->isVisible());
        EXPECT_EQ(estacao->lblCamara->text(), linha(QStringLiteral("1 - Resfriamento 01"), 160, enderecadas(1)));
        QTest::mouseClick(estacao->SpeedButton1, Qt::LeftButton);
        ASSERT_FALSE(estacao->SpeedButton1->isEnabled());

        DBLookupComboBox *enderecos = estacao->DBLookupComboBox4;
        ASSERT_TRUE(enderecos->isVisible());
        ASSERT_TRUE(enderecos->isEnabled());
        const int sequestro9 = enderecos->findText(QStringLiteral("Sequestro - Trilho 01"));
        ASSERT_GE(sequestro9, 0);
        static_cast<QComboBox *>(enderecos)->showPopup();
        QApplication::processEvents();
        ASSERT_TRUE(enderecos->view()->isVisible());
        enderecos->view()->setCurrentIndex(enderecos->model()->index(sequestro9, enderecos->modelColumn()));
        QTest::keyClick(enderecos->view(), Qt::Key_Return);
        const QString sequestro = linha(QStringLiteral("3 - Sequestro"), 30, enderecadas(9));
        EXPECT_TRUE(QTest::qWaitFor([&] { return estacao->lblCamara->text() == sequestro; }, 2000))
            << estacao->lblCamara->text().toStdString();
        EXPECT_FALSE(enderecos->view()->isVisible());
        EXPECT_EQ(enderecos->currentText(), QStringLiteral("Sequestro - Trilho 01"));
        if (GetParam() == "sqlite") {
            // At a station's screen size, not the small one of the offscreen platform.
            estacao->setWindowState(Qt::WindowNoState);
            estacao->resize(1600, 1000);
            QApplication::processEvents();
            estacao->grab().save(
                QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(QStringLiteral("F_PesagemAbateDetalhe_camara.png")));
        }
    };
    EXPECT_TRUE(naEstacao([&](TF_PesagemAbateDetalhe *estacao) {
        verifica(estacao);
        QTest::keyClick(estacao, Qt::Key_Escape);
    }));
}

ZEPRA_ON_ALL_DATABASES(StationWindowTest);
