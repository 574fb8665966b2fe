/*
 * Drives the real weighing screen and checks that its grid, buttons and captions follow the list
 * behind it. The first fixture fills a demo plant for the current date and recomputes each lot's
 * colour from its figures; the second uses two lots that differ in state, pen and species to test
 * sorting. Grid rows and data set rows are taken to share one numbering, so a cell is judged by
 * the same row of the data set. Events are processed after showing the form or moving in it, so
 * that pending updates arrive before anything is compared.
 */
#include "DatabaseTest.h"
#include "ErpDemoPlant.h"
#include "LotGridDelegate.h"
#include "LotListFixture.h"
#include "LotGridModel.h"
#include "RecordingOperatorUi.h"
#include "TF_PesagemAbate.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

// The weighing list screen over the demo plant: the lots of the day in
// their colours, the close button and the station's name.
class WeighingListFormTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Filled for the real current date, not the fixed date the other fixture works with,
        // because the form in this test is shown without setting a date.
        ErpDemoPlant(*dataModule).fill(QDate::currentDate());
    }

    RecordingOperatorUi operatorUi;
};

TEST_P(WeighingListFormTest, ShowsTheDaysLotsInTheirColours)
{
    TF_PesagemAbate form;
    form.show();
    QApplication::processEvents();

    // Each lot's colour follows from its own figures.
    QSet<QRgb> colours;
    QAbstractItemModel *grid = form.DBGrid1->model();
    ASSERT_GT(grid->rowCount(), 0);
    // Goes through every production line, since the grid shows the lots of one line at a time.
    for (int line = 0; line < form.cbLinhaProducao->count(); ++line) {
        form.list().selectLine(line);
        const CachedUpdateDataSet &lotes = form.list().Q_PesagemCarcaca();
        for (int row = 0; row < grid->rowCount(); ++row) {
            auto value = [&](const char *field) { return lotes.value(row, lotes.fieldIndex(QString::fromUtf8(field))); };
            const int pesadas = value("Pesadas").toInt();
            // Slaughtered is weighed plus the two further counts, which the weighed column leaves
            // out.
            const int abatidos = pesadas + value("QTDE_GRAXA_BOI").toInt() + value("QTDE_GRAXA_VACA").toInt();
            const bool encerrado = !value("DATA_ENCERRAMENTO").isNull();
            // The order of the checks matters: closed wins over the figures. With 20 heads, 12
            // weighed and none besides gives red, and 12 + 8 gives blue. With nothing weighed and
            // 5 besides, the lot stays black, as red needs at least one weighed carcass. A lot of
            // 0 heads is blue, because 0 >= 0.
            QColor expected(Qt::black);
            if (encerrado)
                expected = QColor(0, 128, 0);
            else if (pesadas != 0 && abatidos < value("Cabeças").toInt())
                expected = QColor(Qt::red);
            else if (abatidos >= value("Cabeças").toInt())
                expected = QColor(Qt::blue);
            // The model may return no colour at all, which counts as the default black.
            const QVariant colour = grid->index(row, 0).data(Qt::ForegroundRole);
            const QColor shown = colour.isValid() ? colour.value<QColor>() : QColor(Qt::black);
            EXPECT_EQ(shown.rgb(), expected.rgb()) << "lot " << value("Lote").toInt();
            colours.insert(shown.rgb());
        }
    }
    // Guards against demo data so uniform that the comparison above would prove little.
    EXPECT_GE(colours.size(), 3);
    EXPECT_EQ(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("O. Compra"));
    EXPECT_EQ(form.lblNomeEstacao->text(), form.ComputerName());
    EXPECT_FALSE(form.ComputerName().isEmpty());
    // The caption is the current lot's: closed lots offer the release.
    form.list().selectLine(0);
    const bool closed = !form.list().Q_PesagemCarcaca().value(QStringLiteral("DATA_ENCERRAMENTO")).isNull();
    EXPECT_EQ(form.SpeedButton1->text(), closed ? QStringLiteral("Li&berar") : QStringLiteral("&Encerrar"));
    // Moving the grid's current row to each lot of every line, the caption
    // follows that lot; both captions are met.
    QSet<QString> captions;
    for (int line = 0; line < form.cbLinhaProducao->count(); ++line) {
        form.list().selectLine(line);
        const CachedUpdateDataSet &lotes = form.list().Q_PesagemCarcaca();
        for (int row = grid->rowCount() - 1; row >= 0; --row) {
            form.DBGrid1->setCurrentIndex(grid->index(row, 1));
            QApplication::processEvents();
            // The data set must have followed the grid; otherwise the caption below would be
            // compared with another lot.
            ASSERT_EQ(lotes.currentRow(), row);
            const bool encerrado = !lotes.value(row, lotes.fieldIndex(QStringLiteral("DATA_ENCERRAMENTO"))).isNull();
            EXPECT_EQ(form.SpeedButton1->text(), encerrado ? QStringLiteral("Li&berar") : QStringLiteral("&Encerrar"))
                << "line " << line << " row " << row;
            captions.insert(form.SpeedButton1->text());
        }
    }
    EXPECT_EQ(captions.size(), 2);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pesagem da Carcaça"));

    // The picture has the same file name whatever the database, so only one of the runs writes it.
    if (GetParam() == "sqlite") {
        const QString dir = QStringLiteral(ZEPRA_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        form.grab().save(QDir(dir).filePath(QStringLiteral("F_PesagemAbate.png")));
    }
}

// Two lots listed in the order of their sequence: lot 2 (open, nothing
// weighed, pen C2, Vaca) before lot 1 (closed, pen C1, Boi).
class WeighingListSortTest : public LotListFixture
{
protected:
    // The second species and its receipt item must exist before lot 2, which refers to item 2. The
    // last arguments give the sequence, 2 for lot 1 and 1 for lot 2, and so the starting order 2,
    // 1. The date is set once the form is shown, and that loads these lots.
    void SetUp() override
    {
        LotListFixture::SetUp();
        exec("INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem) VALUES (2, 'Vaca', 'D')");
        exec("INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, "
             "quantidade) VALUES (2, 1, 2, 50)");
        lote(1, hoje, 10, 10, 0, true, 2);
        lote(2, hoje, 10, 0, 0, false, 1, 2);
        form = std::make_unique<TF_PesagemAbate>();
        form->show();
        QApplication::processEvents();
        form->edDataAbate->setDate(hoje);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The form works on the fixture's database, so it has to go before the base class takes
        // that down; left to the member's destructor, it would go afterwards.
        form.reset();
        LotListFixture::TearDown();
    }

    // Finds the column by its visible title and emits the header's signal itself, so no mouse
    // position or scrolling is involved. A title that matches no column does nothing.
    void clickTitle(const QString &title)
    {
        QHeaderView *header = form->DBGrid1->horizontalHeader();
        for (int column = 0; column < header->count(); ++column)
            if (form->DBGrid1->model()->headerData(column, Qt::Horizontal).toString() == title)
                Q_EMIT header->sectionClicked(column);
    }
    // Returns the lot numbers in the data set's current order, which is how the tests see the
    // effect of a sort.
    QList<int> lots()
    {
        const CachedUpdateDataSet &lotes = form->list().Q_PesagemCarcaca();
        QList<int> out;
        for (int row = 0; row < lotes.recordCount(); ++row)
            out << lotes.value(row, lotes.fieldIndex(QStringLiteral("Lote"))).toInt();
        return out;
    }

    RecordingOperatorUi operatorUi;
    std::unique_ptr<TF_PesagemAbate> form;
};

TEST_P(WeighingListSortTest, EveryTitleSortsByWhatItsColumnShowsWithOneOrderBy)
{
    ASSERT_EQ(lots(), (QList<int>{2, 1}));
    const struct {
        const char *title;
        QList<int> order; // null: either order (equal values)
    } cases[] = {
        {"Lote", {1, 2}},      {"Local", {1, 2}},    {"O. Compra", {}}, {"Assessor Pecuário", {}},
        {"Pecuarista", {}},    {"Espécie", {1, 2}},  {"Cabeças", {}},   {"Pesadas", {2, 1}},
        {"Sequência", {2, 1}}, {"Observação O.C", {}},
    };
    for (const auto &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        clickTitle(title);
        // The second click on the same title must neither reverse the order nor add another
        // clause: Lote still expects 1, 2 after both.
        clickTitle(title);
        EXPECT_TRUE(operatorUi.entries.empty()) << c.title << ": " << operatorUi.texts().join(" | ").toStdString();
        // Emptied so that one title's message is not reported again for the next ones.
        operatorUi.entries.clear();
        const QStringList lines = form->list().Q_PesagemCarcaca().sqlLines();
        // A sort has to replace the previous ORDER BY. The marker comment and the clause are
        // counted separately, and the pattern is anchored to the start of the line so that the
        // marker's own words do not count as a clause.
        EXPECT_EQ(lines.filter(QStringLiteral("/* Clausula ORDER BY */")).size(), 1) << c.title;
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\s*ORDER BY"))).size(), 1) << c.title;
        if (!c.order.isEmpty())
            EXPECT_EQ(lots(), c.order) << c.title;
        else
            EXPECT_EQ(lots().size(), 2) << c.title;
    }
}

TEST_P(WeighingListSortTest, AfterASortTheButtonsFollowTheLotNowCurrent)
{
    EXPECT_TRUE(form->b_detalhe->isEnabled());
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("&Encerrar"));

    clickTitle(QStringLiteral("Lote")); // lot 1, closed, comes first
    ASSERT_EQ(form->list().currentLot().toInt(), 1);
    EXPECT_FALSE(form->b_detalhe->isEnabled());
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("Li&berar"));
    // The grid's selection has to move to the first row together with the data set.
    EXPECT_EQ(form->DBGrid1->currentIndex().row(), 0);

    clickTitle(QStringLiteral("Sequência")); // lot 2, open, first again
    EXPECT_TRUE(form->b_detalhe->isEnabled());
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("&Encerrar"));
}

TEST_P(WeighingListSortTest, TheSelectedRowKeepsItsColourWhileTheGridHasNoFocus)
{
    // Lot 1 (closed, green) is selected in a grid that does not hold the focus.
    clickTitle(QStringLiteral("Lote"));
    const QModelIndex closedLot = form->DBGrid1->model()->index(0, 0);
    // initStyleOption is protected in Qt's delegate, so a derived type is needed to call it.
    struct Probe : LotGridDelegate {
        void init(QStyleOptionViewItem *o, const QModelIndex &i) const { initStyleOption(o, i); }
    } delegate;
    QTableView unfocused;
    unfocused.setModel(form->DBGrid1->model());
    ASSERT_FALSE(unfocused.hasFocus());
    QStyleOptionViewItem option;
    option.initFrom(&unfocused);
    option.widget = &unfocused;
    // Set after initFrom, which fills the state from the widget and would overwrite the flag.
    option.state |= QStyle::State_Selected;
    delegate.init(&option, closedLot);
    // Styles draw the text of a selected row with HighlightedText, so the lot's colour has to be
    // placed there and not only in the normal text colour.
    EXPECT_EQ(option.palette.color(QPalette::HighlightedText).rgb(), QColor(0, 128, 0).rgb());

    // Selected in the focused grid: white; not selected: the lot's colour.
    EXPECT_EQ(LotGridDelegate::textColour(closedLot, true, true).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(LotGridDelegate::textColour(closedLot, false, true).rgb(), QColor(0, 128, 0).rgb());
    EXPECT_EQ(LotGridDelegate::textColour(closedLot, true, false).rgb(), QColor(0, 128, 0).rgb());
}

ZEPRA_ON_ALL_DATABASES(WeighingListFormTest);
ZEPRA_ON_ALL_DATABASES(WeighingListSortTest);
