/*
 * Drives the weighing station's window through its own buttons, keys and fields on the demo plant,
 * and checks both what the operator sees and what reaches the database and the printers. Each test
 * hands a lambda to naEstacao, which opens the station from the lot list and calls the lambda from
 * a timer while the modal window runs. The lambda has to end by sending Esc, because control
 * returns to the test only when the station closes. Operator messages and printed files stay in
 * the fixture, so they can also be read after that. The last test adds a simulated scale on a TCP
 * port and follows weights from the load to the stored rows.
 */
#include "ControlesEstacao.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "StationFormTest.h"
#include "DatabaseTest.h"
#include "ErpDemoPlant.h"
#include "CachedUpdateDataSet.h"
#include "RecordingOperatorUi.h"
#include "SimuladorBalanca.h"
#include "TF_PesagemAbate.h"
#include "TF_PesagemAbateDetalhe.h"

#include <QAbstractButton>
#include <functional>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include "ListaLotesEstacao.h"
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace C = ControlesEstacao;

// Examines the station as it stands before the weighing is opened: window, captions, shortcuts and
// locked controls. The messages recorded during start-up are looked at after the station has
// closed.
TEST_P(StationFormTest, OpensFromTheListWithItsControlsAndReturnsOnEsc)
{
    // Becomes true when the lambda is started and stays false if no lot could be opened. Without
    // the check at the end, a test whose lambda never ran would pass with nothing examined.
    const bool visto = naEstacao([&](TF_PesagemAbateDetalhe *estacao) {
        // The expected title ends in a space and the comparison is exact, so trimming the form's
        // title fails here.
        EXPECT_EQ(estacao->windowTitle(), QStringLiteral("Detalhes da Pesagem da Carcaça "));
        EXPECT_TRUE(estacao->windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(estacao->isModal());

        // The commands and their captions.
        const QList<QPair<QString, QString>> botoes = {
            {C::AbrirPesagem, "&Abrir Pesagem"},       {C::Estornar, "&Estornar"},
            {C::Graxaria, "Gra&xaria"},                {C::TotalizarLote, "&Totalizar Lote"},
            {C::ImprimirRomaneio, "&Imprimir Romaneio"}, {C::SegundaVia, "<F11> Segunda &Via"},
            {C::ConfigurarBalanca, "&Configurar Balança"}, {C::ConfigurarLeitor, "&Configurar &Leitor"},
            {C::SelecionaLote, "<F9> S&eleciona Lote"}, {C::ProximoLote, "<F10> &Próximo Lote"},
            {C::DigitarLote, "<F12> &Digitar Lote"},   {C::PesagemAutomatica, "&Pesagem Automática"},
            {C::MesmaClassificacao, "&Mesma Classificação para Carcaça #2 (ALT+M)"}};
        // Searching by the common base class lets one table cover push buttons, tool buttons and
        // check boxes. A missing name stops the lambda, since the next check dereferences the
        // pointer.
        for (const auto &[nome, texto] : botoes) {
            auto *botao = estacao->findChild<QAbstractButton *>(nome);
            ASSERT_NE(botao, nullptr) << nome.toStdString();
            // text() returns the caption with its & mnemonic marks, so moving an Alt letter fails
            // this check even when the visible words stay the same.
            EXPECT_EQ(botao->text(), texto) << nome.toStdString();
        }
        // The menu items and their keys.
        const QList<std::tuple<QString, QString, QKeySequence>> itens = {
            {"Novo1", "&Novo", QKeySequence(Qt::Key_Insert)},
            {"Grava1", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"Sair1", "&Sair", QKeySequence(Qt::Key_Escape)},
            {"Genero1", "Gênero", QKeySequence(Qt::Key_F2)},
            {"GeneroAlt1", "&Gênero", QKeySequence(Qt::ALT | Qt::Key_G)},
            {"Destino1", "Destino", QKeySequence(Qt::Key_F3)},
            {"DestinoAlt1", "&Destino", QKeySequence(Qt::ALT | Qt::Key_D)},
            {"Tipificacao1", "Tipificação", QKeySequence(Qt::Key_F4)},
            {"TipificacaoAlt1", "&Tipificação", QKeySequence(Qt::ALT | Qt::Key_T)},
            {"Qualidade1", "Qualidade", QKeySequence(Qt::Key_F5)},
            {"QualidadeAlt1", "&Qualidade", QKeySequence(Qt::ALT | Qt::Key_Q)},
            {"Peso11", "Peso1", QKeySequence(Qt::Key_F6)},
            {"Peso21", "Peso2", QKeySequence(Qt::Key_F7)},
            {"Enderecamento1", "Endereçamento", QKeySequence(Qt::Key_F8)},
            {"EnderecamentoAlt1", "&Endereçamento", QKeySequence(Qt::ALT | Qt::Key_E)},
            {"Raca1", "Raça", QKeySequence(Qt::ALT | Qt::Key_F6)},
            {"Idade1", "Idade", QKeySequence(Qt::ALT | Qt::Key_F7)},
            {"Mercado1", "Mercado", QKeySequence(Qt::ALT | Qt::Key_F8)},
            {"Ocorrencia1", "Ocorrencia", QKeySequence(Qt::ALT | Qt::Key_F9)},
            {"SelecionaLote1", "S&eleciona Lote", QKeySequence(Qt::Key_F9)},
            {"PrximoLote1", "&Próximo Lote", QKeySequence(Qt::Key_F10)},
            {"SegundaVia1", "Segunda Via", QKeySequence(Qt::Key_F11)},
            {"DigitarLote1", "Digitar Lote", QKeySequence(Qt::Key_F12)},
            {"GeraPeso1", "Gera Peso", QKeySequence(Qt::SHIFT | Qt::Key_F12)},
            {"Atalho1", "Atalho1", QKeySequence(Qt::CTRL | Qt::Key_F1)},
            {"Atalho10", "Atalho10", QKeySequence(Qt::CTRL | Qt::Key_F10)},
            {"Atalho11", "Atalho11", QKeySequence(Qt::CTRL | Qt::Key_F11)},
            {"Atalho12", "Atalho12", QKeySequence(Qt::CTRL | Qt::Key_F12)},
            {"Atalho13", "Atalho13", QKeySequence(Qt::CTRL | Qt::Key_A)},
            {"Atalho14", "Atalho14", QKeySequence(Qt::CTRL | Qt::Key_Z)}};
        for (const auto &[nome, texto, tecla] : itens) {
            auto *acao = estacao->findChild<QAction *>(nome);
            ASSERT_NE(acao, nullptr) << nome.toStdString();
            EXPECT_EQ(acao->text(), texto) << nome.toStdString();
            EXPECT_EQ(acao->shortcut(), tecla) << nome.toStdString();
            // Qt fires an action's shortcut only if the action has been added to a widget. Being
            // found as a child is not enough, so membership in the window's own action list is
            // checked separately.
            EXPECT_TRUE(estacao->actions().contains(acao)) << nome.toStdString();
        }
        // The factor items are reachable by their keys only.
        EXPECT_FALSE(estacao->PopupMenu1->actions().contains(estacao->findChild<QAction *>("Atalho1")));

        // Start-up: the weighing closed, selectors locked, weights disabled.
        EXPECT_TRUE(estacao->SpeedButton1->isEnabled());
        for (const QString &nome : {C::SelecionaLote, C::DigitarLote, C::ProximoLote, C::Estornar, C::Graxaria,
                                    C::TotalizarLote, C::ImprimirRomaneio})
            EXPECT_FALSE(estacao->findChild<QWidget *>(nome)->isEnabled()) << nome.toStdString();
        for (const QString &nome : {C::Especie, C::Destino, C::Qualidade, C::TipificacaoCarcaca}) {
            auto *seletor = estacao->findChild<DBLookupComboBox *>(nome);
            EXPECT_FALSE(seletor->isEnabled()) << nome.toStdString();
            // Enabled and read-only are separate properties, and at start-up both locks must be
            // on.
            EXPECT_TRUE(seletor->isReadOnly()) << nome.toStdString();
        }
        EXPECT_FALSE(estacao->DBEdit2->isEnabled());
        EXPECT_FALSE(estacao->DBEdit4->isEnabled());
        EXPECT_EQ(estacao->Label8->text(), QStringLiteral("0.0"));
        EXPECT_EQ(estacao->Label22->text(), QStringLiteral("0.0"));
        EXPECT_TRUE(estacao->Label19->text().startsWith(QLatin1Char('-')));
        EXPECT_GT(estacao->DBLookupComboBox1->count(), 0);
        EXPECT_EQ(estacao->pgcClassificacao->currentWidget(), estacao->tabCarcaca1);
        EXPECT_FALSE(estacao->estacao().contexto().lista.lote().isNull());

        // The waiting panel, when shown, keeps its size, centred horizontally.
        QWidget *aguarda = estacao->pnlClassficacaoAntesAbate;
        // The panel is shown by hand, and the events are processed before measuring so that the
        // layout has given it its final geometry.
        aguarda->show();
        QApplication::processEvents();
        const int largura = aguarda->parentWidget()->width();
        EXPECT_LT(aguarda->width(), largura / 2);
        // Compares the left margin with the right one and allows one pixel for an odd remainder:
        // in a parent 801 wide, a panel of 300 leaves 501, split as 250 and 251.
        EXPECT_LE(std::abs(aguarda->x() - (largura - aguarda->x() - aguarda->width())), 1);
        // Hidden again so that the picture taken below shows the start-up screen without the
        // panel.
        aguarda->hide();
        const QString pasta = QStringLiteral(ZEPRA_SCREENSHOT_DIR);
        // Saving a picture does not create its folder, and the result of save() is not looked at,
        // so the folder is made first.
        QDir().mkpath(pasta);
        const QString nome = qEnvironmentVariable("ZEPRA_SCREENSHOT_NAME", QStringLiteral("F_PesagemAbateDetalhe.png"));
        // The file name is the same for every database, so a single one of the parameterised runs
        // writes the picture.
        if (GetParam() == "sqlite")
            estacao->grab().save(QDir(pasta).filePath(nome));

        // Esc closes the station.
        QTest::keyClick(estacao, Qt::Key_Escape);
    });
    EXPECT_TRUE(visto);
    // The demo plant's network scale is not running here: the station only
    // warns about it.
    for (const RecordingOperatorUi::Entry &entry : operatorUi.entries) {
        // No message at all also passes; what fails is an entry of another kind or with another
        // caption.
        EXPECT_EQ(entry.kind, QStringLiteral("warn")) << entry.text.toStdString();
        EXPECT_EQ(entry.caption, QStringLiteral(".:: Advertência ::."));
    }
}

// Side 2's own choices show whether they can be changed: the window colour
// while the operator may choose them, the button face while they follow
// side 1 ("Mesma Classificação" checked).
TEST_P(StationFormTest, TheSide2ChoicesHaveTheWindowColourOnlyWhileTheyCanBeChanged)
{
    // Switches the check box both ways and compares the colour of three side 2 selectors with the
    // application's palette.
    const bool visto = naEstacao([&](TF_PesagemAbateDetalhe *estacao) {
        QCheckBox *mesma = estacao->chkManterMesmaClassificacao;
        const QPalette padrao = QApplication::palette();
        // If the style drew both roles in the same colour, the comparisons below could not tell
        // the two states apart, so the test stops here.
        ASSERT_NE(padrao.color(QPalette::Active, QPalette::Base), padrao.color(QPalette::Active, QPalette::Button));
        // The colour the selector is drawn with in its present state.
        const auto fundo = [](const QWidget *seletor) {
            // A disabled widget is painted from another colour group of its palette, so the group
            // is picked by the present state; reading the active group would miss what the
            // operator sees.
            return seletor->palette().color(seletor->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                            seletor->backgroundRole());
        };
        // The third pass returns to unchecked, which shows that the window colour comes back after
        // the selectors have been locked once.
        for (const bool marcado : {false, true, false}) {
            SCOPED_TRACE(marcado ? "marcado" : "desmarcado");
            // click() toggles, so it is used only when the state differs, whatever state the box
            // starts in. Unlike setChecked(), it also emits clicked, as the operator's mouse
            // would.
            if (mesma->isChecked() != marcado)
                mesma->click();
            QApplication::processEvents();
            // The casts bring the selectors to one pointer type, which the braced list needs.
            for (QComboBox *seletor : {static_cast<QComboBox *>(estacao->cmbDestinoB),
                                       static_cast<QComboBox *>(estacao->cmbQualidadeB),
                                       static_cast<QComboBox *>(estacao->cmdEnderecoBD2)}) {
                SCOPED_TRACE(seletor->objectName().toStdString());
                EXPECT_EQ(seletor->isEnabled(), !marcado);
                const QPalette::ColorRole esperada = marcado ? QPalette::Button : QPalette::Base;
                // The expected colour comes from the active group even for a disabled selector: it
                // must show the normal button face, not a dimmed shade. Comparing names such as
                // "#ffffff" ignores how the QColor is stored and reads well in a failure.
                EXPECT_EQ(fundo(seletor).name(), padrao.color(QPalette::Active, esperada).name());
            }
        }
        QTest::keyClick(estacao, Qt::Key_Escape);
    });
    EXPECT_TRUE(visto);
}

// Opens the weighing with a real click and checks the new carcass, the focus, and the columns,
// widths and number format of the grids.
TEST_P(StationFormTest, OpeningTheWeighingShowsTheWeighingState)
{
    const bool visto = naEstacao([&](TF_PesagemAbateDetalhe *estacao) {
        // Gives the registration a wait callback that returns at once, whatever number it is
        // passed. It is set before the click so that it is in place when the weighing opens.
        estacao->estacao().registro().setEspera([](int) {});
        QTest::mouseClick(estacao->SpeedButton1, Qt::LeftButton);
        QApplication::processEvents();
        // Open: the weight fields, "&Estornar" and "Gra&xaria" enabled, the
        // button disabled, a new carcass with its side numbers, the grid
        // showing the lot's carcasses of this station.
        EXPECT_FALSE(estacao->SpeedButton1->isEnabled());
        EXPECT_TRUE(estacao->DBEdit2->isEnabled());
        EXPECT_TRUE(estacao->DBEdit4->isEnabled());
        EXPECT_TRUE(estacao->SpeedButton2->isEnabled());
        EXPECT_TRUE(estacao->btnGraxaria->isEnabled());
        EXPECT_GT(estacao->DBEdit1->text().toInt(), 0);
        EXPECT_EQ(estacao->grdCarcacas->model()->rowCount(), estacao->estacao().Q_Principal().recordCount());
        EXPECT_EQ(estacao->estacao().Q_Principal().state(), CachedUpdateDataSet::State::Insert);
        // The carcass grid shows the operator's columns only, the header
        // panels over the first nine.
        QStringList colunas;
        // Walks the columns in model order and skips the hidden ones, so the list below fixes the
        // titles and their model order, not an order made by dragging header sections.
        for (int coluna = 0; coluna < estacao->grdCarcacas->model()->columnCount(); ++coluna)
            if (!estacao->grdCarcacas->isColumnHidden(coluna))
                colunas << estacao->grdCarcacas->model()->headerData(coluna, Qt::Horizontal).toString();
        EXPECT_EQ(colunas, (QStringList{"Espécie", "Carcaça 1", "Peso 1", "Carcaça 2", "Peso 2", "Total", "Sigla", "Destino",
                                        "Qualidade", "Classificação"}));
        // With model columns 0 to 8 visible, a position in colunas is also the model column for
        // those nine. The width loop below relies on this when it uses one index for both.
        for (int coluna = 0; coluna < 9; ++coluna)
            EXPECT_FALSE(estacao->grdCarcacas->isColumnHidden(coluna)) << coluna;
        // Each at its width (the last one also takes the rest of the
        // grid), wide enough for its title.
        const QFontMetrics letras = estacao->grdCarcacas->horizontalHeader()->fontMetrics();
        for (int coluna = 0; coluna < colunas.size(); ++coluna) {
            SCOPED_TRACE(colunas.at(coluna).toStdString());
            const PrincipalPesagem::ColunaGrade *grade = estacao->estacao().Q_Principal().colunaGrade(coluna);
            ASSERT_NE(grade, nullptr);
            const int largura = estacao->grdCarcacas->columnWidth(coluna);
            // The last column stretches over the space left in the grid, so its set width is only
            // a minimum; the others must match exactly.
            if (coluna + 1 < colunas.size())
                EXPECT_EQ(largura, grade->largura);
            else
                EXPECT_GE(largura, grade->largura);
            // Leaves more than 8 pixels beyond the title's text: a title 40 pixels wide needs a
            // column of at least 49.
            EXPECT_GT(largura, letras.horizontalAdvance(colunas.at(coluna)) + 8);
        }
        // The first header panel is placed from the real width of column 0: with 80 pixels it
        // starts at 95. Changing that column's width must move the panel too.
        EXPECT_EQ(estacao->lblCabecalhoCarcaca1->x(), estacao->grdCarcacas->columnWidth(0) + 15);
        // F6 takes the side-1 field.
        estacao->Peso11->trigger();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), estacao->DBEdit2);
        // The summary grids show their chosen columns under their titles,
        // the weights with one decimal.
        const QList<QPair<const char *, QStringList>> grades = {
            {"grdClassificacao", {"Faixa Peso", "Cabeças"}},
            {"grdTipificacao", {"Destino", "Cabeças"}},
            {"grdEspecie", {"Espécie", "KG", "@"}},
            {"grdSexo", {"Sexo", "CB", "KG", "KG/CB", "@/CB"}},
            {"grdNomenclatura", {"Classificação", "Qtde.", "%"}},
        };
        // Each grid is found by its object name, and its visible titles must match in number, text
        // and order.
        for (const auto &[nome, titulos] : grades) {
            auto *grade = estacao->findChild<QTableView *>(QString::fromLatin1(nome));
            ASSERT_NE(grade, nullptr) << nome;
            QStringList vistos;
            for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna)
                if (!grade->isColumnHidden(coluna))
                    vistos << grade->model()->headerData(coluna, Qt::Horizontal).toString();
            EXPECT_EQ(vistos, titulos) << nome;
        }
        const QAbstractItemModel *sexo = estacao->findChild<QTableView *>(QStringLiteral("grdSexo"))->model();
        // Without a row the index below would be invalid and its text empty, so the format check
        // would fail for the wrong reason.
        ASSERT_GT(sexo->rowCount(), 0);
        // These are model indexes, which count hidden columns too: the five visible titles take
        // positions 0 to 4, yet 5 is read here. The pattern accepts "147.5" and "-0.3" but not
        // "147", "147,5" or "147.50".
        for (int coluna : {3, 4, 5})
            EXPECT_TRUE(sexo->index(0, coluna).data().toString().contains(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d$"))))
                << sexo->index(0, coluna).data().toString().toStdString();
        if (GetParam() == "sqlite")
            estacao->grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(QStringLiteral("F_PesagemAbateDetalhe_aberta.png")));
        QTest::keyClick(estacao, Qt::Key_Escape);
    });
    EXPECT_TRUE(visto);
}

// The factor indicator's keys reach the station from its fields, also from
// editors that would take Ctrl+A and Ctrl+Z as select-all and undo.
TEST_P(StationFormTest, TheFactorIndicatorKeysWorkFromEveryField)
{
    const bool visto = naEstacao([&](TF_PesagemAbateDetalhe *estacao) {
        // The key checks below are made for a station with this parameter at 1, so the test stops
        // if the demo data differ.
        ASSERT_EQ(estacao->estacao().parametros().permite_peso, 1);
        QLabel *indicador = estacao->Label28;
        // Sends the key to the field itself. Qt first offers it to the focused editor as a
        // shortcut override, and a plain QLineEdit claims Ctrl+A and Ctrl+Z there, which would
        // keep the station's actions from firing.
        const auto tecla = [](QWidget *campo, Qt::Key k) { QTest::keyClick(campo, k, Qt::ControlModifier); };

        // The tare editor, editable, with a typed tare to undo.
        QLineEdit *tara = estacao->NumEdit1;
        // A hidden or disabled widget cannot take the focus, so the editor is shown and enabled
        // before setFocus().
        tara->show();
        tara->setEnabled(true);
        tara->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), tara);
        QTest::keyClicks(tara, QStringLiteral("1.5"));
        // The text is read back instead of assumed to be "1.5", so the later comparison holds
        // whatever form the editor gives the typed number.
        const QString digitada = tara->text();
        tecla(tara, Qt::Key_A);
        EXPECT_TRUE(indicador->isVisible());
        // The indicator alone would not prove enough: the editor must also not have selected its
        // text.
        EXPECT_FALSE(tara->hasSelectedText());
        tecla(tara, Qt::Key_Z);
        EXPECT_FALSE(indicador->isVisible());
        // The typed characters gave the editor something to undo, so unchanged text shows that
        // Ctrl+Z went to the station alone.
        EXPECT_EQ(tara->text(), digitada);

        // The weight field of side 1, the weighing open.
        estacao->estacao().registro().setEspera([](int) {});
        // The side 1 field is disabled until the weighing is open, so this has to come before the
        // focus is moved to it.
        QTest::mouseClick(estacao->SpeedButton1, Qt::LeftButton);
        estacao->Peso11->trigger();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), estacao->DBEdit2);
        tecla(estacao->DBEdit2, Qt::Key_A);
        EXPECT_TRUE(indicador->isVisible());
        tecla(estacao->DBEdit2, Qt::Key_Z);
        EXPECT_FALSE(indicador->isVisible());
        QTest::keyClick(estacao, Qt::Key_Escape);
    });
    EXPECT_TRUE(visto);
}

// The demo line: scale-sim plays the demo station's network scale; two
// carcasses are weighed in automatic mode and one in manual mode, and a load
// that never settles between them is never stored.
TEST_P(StationFormTest, TheDemoLineWeighsCarcassesFromTheSimulatedScale)
{
    ConfiguracaoQuadro formato; // the demo's generic frame, on the network
    formato.rede = true;
    SimuladorBalanca simulador(formato, 100, 11);
    // Port 0 lets the system pick a free port, so that runs do not collide; the port chosen is
    // read back below.
    auto *tcp = new SaidaTcp(QStringLiteral("127.0.0.1"), 0);
    ASSERT_TRUE(tcp->valida());
    simulador.adicionaSaida(tcp);
    // Has to run before the station is opened, so that the station finds the simulator's port when
    // it connects. The statement has no WHERE and so points every scale row at the simulator; the
    // address stays as the demo plant set it.
    exec("UPDATE zepra_pcp.parametro_balanca_item SET ip_porta = ?", {int(tcp->porta())});
    simulador.inicia();

    // Reads the table itself, not the station's dataset, so it sees only what was really stored.
    // Ordering by id makes last() the newest carcass, and a NULL weight reads as 0, which stands
    // for a side not yet stored.
    const auto carcacas = [this] {
        QSqlQuery q(database->db());
        q.exec("SELECT peso1, peso2 FROM zepra_pec.carcaca_pesagem ORDER BY id_carcaca_pesagem");
        QList<QPair<double, double>> out;
        while (q.next())
            out << qMakePair(q.value(0).toDouble(), q.value(1).toDouble());
        return out;
    };
    // The table may already hold demo carcasses, so later counts are taken relative to this one.
    const int antes = int(carcacas().size());
    // A positive weight puts a load on the scale and 0 takes it off. The second argument is the
    // settling time in milliseconds, 300 unless given.
    const auto carga = [&](double peso, int assenta = 300) {
        simulador.executa({peso > 0 ? Comando::Coloca : Comando::Retira, peso, assenta, 6, 0});
    };
    // Counts new rows, and a row is a whole carcass with two sides: after the four loads of the
    // automatic part it gives 2, not 4.
    const auto lados = [&] { return carcacas().size() - antes; };

    const bool visto = naEstacao([&](TF_PesagemAbateDetalhe *estacao) {
        EstacaoPesagem &e = estacao->estacao();
        e.registro().setEspera([](int) {});
        // Waits for the scale connection before any load is placed; qWaitFor keeps processing
        // events, which the socket needs to connect.
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.conexoes().ssClientBalanca.ativo(); }, 5000));
        QTest::mouseClick(estacao->SpeedButton1, Qt::LeftButton);
        estacao->Peso11->trigger();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), estacao->DBEdit2);

        // Automatic mode: two carcasses, two sides each, each side settling
        // and then taken off the scale.
        const double pesos[] = {150, 142, 161, 139.5};
        for (int i = 0; i < 4; ++i) {
            carga(pesos[i]);
            // An even step is side 1 and adds a row: step 0 expects antes + 1 and step 2 expects
            // antes + 2. An odd step is side 2 and fills the second weight of the row already
            // there.
            if (i % 2 == 0)
                ASSERT_TRUE(QTest::qWaitFor([&] { return carcacas().size() == antes + i / 2 + 1; }, 20000)) << i << operatorUi.texts().join(QLatin1Char('|')).toStdString();
            else
                ASSERT_TRUE(QTest::qWaitFor([&] { return carcacas().last().second > 0; }, 20000)) << i;
            if (i == 3) {
                // The second carcass stored, its side 2 still on the scale:
                // green, the lamp lit.
                QTest::qWait(300);
                QApplication::processEvents();
                EXPECT_TRUE(estacao->LedConfirma->property("aceso").toBool());
                if (GetParam() == "sqlite")
                    estacao->grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR))
                                             .filePath(qEnvironmentVariable("ZEPRA_SCREENSHOT_NAME",
                                                                            QStringLiteral("F_PesagemAbateDetalhe_linha.png"))));
            }
            carga(0, 100);
            // The next load may come only when the station is ready for a new weighing; placed
            // sooner, it could run into the one before.
            ASSERT_TRUE(QTest::qWaitFor([&] { return e.estado().Nova_Pesagem; }, 20000)) << i;
        }

        // The demo line's label printer got the labels of the carcasses.
        EXPECT_FALSE(etiquetas().entryList(QDir::Files).isEmpty());

        // A load that swings for seconds and is taken off: never stored.  It
        // would settle only after a minute, so however late the test gets to
        // take it off, it is still swinging then.
        carga(175, 60000);
        QTest::qWait(3000);
        carga(0, 100);
        // Waits until the station itself has seen the empty scale, so the count below is taken
        // after the whole swing and removal have reached it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.estado().pesoBruto < 1; }, 20000));
        EXPECT_EQ(lados(), 2);

        // Manual mode: the current weight follows the scale; Enter confirms.
        estacao->CheckBox2->setChecked(false);
        // Triggers side 1 again after the mode change, so the manual weighing starts in the field
        // that Enter will confirm.
        estacao->Peso11->trigger();
        QApplication::processEvents();
        carga(133.5);
        // The field shows the load less the tare: 133.5 - 2.5 = 131. Whole and half kilograms are
        // exact in binary, so comparing doubles with == is sound here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.Q_Principal().value(QStringLiteral("Peso")).toDouble() == 131; }, 20000));
        QTest::keyClick(estacao->DBEdit2, Qt::Key_Return);
        // Confirming side 1 adds the third row; side 2 is later written into that same row, so the
        // count stays at 3.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lados() == 3; }, 20000));
        carga(0, 100);
        estacao->Peso21->trigger();
        QApplication::processEvents();
        carga(128);
        // Side 2 follows the same sum, 128 - 2.5 = 125.5, and Enter is sent only once the field
        // shows it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.Q_Principal().value(QStringLiteral("Peso2")).toDouble() == 125.5; }, 20000));
        QTest::keyClick(estacao->DBEdit4, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return carcacas().last().second > 0; }, 20000));

        // The demo plant's lot report ("LAYOUT_A", printed whole) goes to
        // its report port's folder as a PDF file.
        ASSERT_TRUE(estacao->SpeedButton11->isEnabled());
        QTest::mouseClick(estacao->SpeedButton11, Qt::LeftButton);
        // The folder is read straight after the click without waiting, so the report has to be
        // written before the click handler returns.
        const QStringList pdfs = romaneios().entryList({QStringLiteral("romaneio_*.pdf")}, QDir::Files);
        // The printers' folder is a new temporary one for each test, so the single file must come
        // from this click.
        ASSERT_EQ(pdfs.size(), 1) << operatorUi.texts().join(QLatin1Char('|')).toStdString();
        QFile pdf(romaneios().filePath(pdfs.first()));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
        QTest::keyClick(estacao, Qt::Key_Escape);
    }, true);
    // The extra argument above asks for a lot with heads still to weigh, because this test stores
    // new carcasses in it.
    EXPECT_TRUE(visto);
    // Skips the rows that were there before, leaving the three carcasses of this test in the order
    // they were weighed. The load that never settled would show up as a fourth.
    const QList<QPair<double, double>> linhas = carcacas().mid(antes);
    ASSERT_EQ(linhas.size(), 3) << operatorUi.texts().join('|').toStdString();
    // Net of the tare (2.5), on the demo scale's 0.5 kg step.
    EXPECT_EQ(linhas[0], qMakePair(147.5, 139.5));
    // The second carcass: 161 - 2.5 = 158.5 and 139.5 - 2.5 = 137.
    EXPECT_EQ(linhas[1], qMakePair(158.5, 137.0));
    EXPECT_EQ(linhas[2], qMakePair(131.0, 125.5));
}

// A TEST_P suite runs only once it is instantiated with parameters; the value it receives is what
// GetParam() compares with "sqlite". A class derived from this fixture needs its own
// instantiation.
ZEPRA_ON_ALL_DATABASES(StationFormTest);
