#include "DatabaseTest.h"
#include "ErpDemoPlant.h"
#include "LotGridModel.h"
#include "RecordingOperatorUi.h"
#include "TF_PesagemAbate.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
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
        ErpDemoPlant(*dataModule).fill(QDate::currentDate());
    }

    RecordingOperatorUi operatorUi;
};

TEST_P(WeighingListFormTest, ShowsTheDaysLotsInTheirColours)
{
    TF_PesagemAbate form;
    form.show();
    QApplication::processEvents();

    QSet<QRgb> colours;
    QAbstractItemModel *grid = form.DBGrid1->model();
    ASSERT_GT(grid->rowCount(), 0);
    for (int line = 0; line < form.cbLinhaProducao->count(); ++line) {
        form.list().selectLine(line);
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QVariant colour = grid->index(row, 0).data(Qt::ForegroundRole);
            colours.insert(colour.isValid() ? colour.value<QColor>().rgb() : QColor(Qt::black).rgb());
        }
    }
    EXPECT_GE(colours.size(), 3);
    EXPECT_EQ(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("O. Compra"));
    EXPECT_EQ(form.lblNomeEstacao->text(), form.ComputerName());
    EXPECT_FALSE(form.ComputerName().isEmpty());
    EXPECT_TRUE(form.SpeedButton1->text() == QStringLiteral("&Encerrar") || form.SpeedButton1->text() == QStringLiteral("Li&berar"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pesagem da Carcaça"));

    if (GetParam() == "sqlite") {
        const QString dir = QStringLiteral(ZEPRA_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        form.grab().save(QDir(dir).filePath(QStringLiteral("F_PesagemAbate.png")));
    }
}

ZEPRA_ON_ALL_DATABASES(WeighingListFormTest);

int main(int argc, char **argv)
{
    // The test lists its cases without a display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
