/*
 * Runs the lookup dialog TF_PesquisaGlobal5 over small tables and checks searching, sorting,
 * hidden columns, the returned value and the two display styles. An action is queued with
 * whenModal before Open, which blocks until the dialog is accepted or rejected and then returns a
 * field of the chosen row, or null after a cancel. The form lives as long as the test, so a second
 * Open shows what the first one left in it.
 */
#include "CachedUpdateDataSet.h"
#include "DatabaseTest.h"
#include "FormsTestSupport.h"
#include "LookupStatement.h"
#include "RecordingOperatorUi.h"
#include "TF_PesquisaGlobal5.h"

#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

class LookupDialogTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The names are chosen for their hit counts: "norte" finds one row, "filial" two, and the
        // letter r three (Matriz, Filial Norte, O'Brien).
        const QVariantList rows[] = {{1, "Matriz"}, {2, "Filial Norte"}, {3, "O'Brien"}, {4, "Filial Sul"}};
        for (const QVariantList &row : rows)
            exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)", row);
        form = std::make_unique<TF_PesquisaGlobal5>();
    }
    void TearDown() override
    {
        cancelPendingModals();
        form.reset();
        DatabaseTest::TearDown();
    }
    // Opens the dialog over the companies and lets act work it. resultField counts from 1, so 1
    // returns the code and 2 the name.
    QVariant openCompanies(std::function<void(TF_PesquisaGlobal5 &)> act, int resultField = 1)
    {
        whenModal([this, act](QWidget *) { act(*form); });
        return form->Open(QStringLiteral("SELECT codigo_empresa AS \"CODIGO\", nome AS \"NOME\" FROM zepra_fis.empresa"), resultField, 2,
                          LookupStatement::Contendo, TF_PesquisaGlobal5::pgWordSearch, QString());
    }
    // Replaces the search text and searches with Return. A single hit closes the dialog, so code
    // after this call may find it already accepted.
    static void type(TF_PesquisaGlobal5 &f, const QString &text)
    {
        f.Word_Search->setText(text);
        QTest::keyClick(f.Word_Search, Qt::Key_Return);
    }

    RecordingOperatorUi operatorUi;
    std::unique_ptr<TF_PesquisaGlobal5> form;
};

TEST_P(LookupDialogTest, SearchFindingOneRowAcceptsIt)
{
    // The blanks around the word and its lower case must not matter. The action does not close the
    // dialog itself: the single hit has to do it.
    const QVariant result = openCompanies([](TF_PesquisaGlobal5 &f) { type(f, QStringLiteral("  norte ")); });
    EXPECT_EQ(result.toInt(), 2);
    EXPECT_TRUE(operatorUi.entries.empty());
}

TEST_P(LookupDialogTest, QuoteInSearchTextIsMatchedLiterally)
{
    const QVariant result = openCompanies([](TF_PesquisaGlobal5 &f) { type(f, QStringLiteral("o'b")); });
    EXPECT_EQ(result.toInt(), 3);
    // A lone quote would end an SQL literal early, so the text must not stand in the statement as
    // it was typed, in upper or lower case.
    EXPECT_FALSE(form->statement().sql().contains(QLatin1String("o'b"), Qt::CaseInsensitive));
}

TEST_P(LookupDialogTest, EmptySearchContainingKeepsEveryRowAndEscCancels)
{
    int rows = -1;
    const QVariant result = openCompanies([&rows](TF_PesquisaGlobal5 &f) {
        f.Word_Search->clear();
        QTest::keyClick(f.DBGrid1, Qt::Key_F3);
        // Four rows are no single hit, so the dialog stays open and needs the Escape below, which
        // yields the null result.
        rows = f.Query->recordCount();
        QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(result.isNull());
}

TEST_P(LookupDialogTest, SearchSortSearchKeepsOneConditionAndTheSort)
{
    QStringList lines;
    int rows = -1;
    const QVariant result = openCompanies([&](TF_PesquisaGlobal5 &f) {
        type(f, QStringLiteral("filial"));
        EXPECT_EQ(f.Query->recordCount(), 2);
        // Columns count from 0 here, unlike the result field: 1 is NOME, as the ORDER BY line
        // checked below shows.
        f.Ordenar(1);
        EXPECT_EQ(f.Query->recordCount(), 2); // the condition stays
        // The new text must replace the old condition. If both were kept, "filial" and "r"
        // together would leave only Filial Norte, one row instead of three.
        f.Word_Search->setText(QStringLiteral("r"));
        f.Localizar(false);
        rows = f.Query->recordCount();
        lines = f.statement().lines();
        // Enter in the grid accepts the current (first) row.
        f.DBGrid1->setFocus();
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    }, 2);
    const auto starting = [&lines](const QString &start) {
        return std::count_if(lines.cbegin(), lines.cend(), [&start](const QString &l) { return l.startsWith(start); });
    };
    EXPECT_EQ(starting(QStringLiteral("WHERE ")), 1);
    EXPECT_EQ(starting(QStringLiteral("ORDER BY ")), 1);
    EXPECT_EQ(lines.last(), QStringLiteral("ORDER BY \"NOME\""));
    EXPECT_EQ(rows, 3); // Filial Norte, Matriz, O'Brien
    EXPECT_EQ(result.toString(), QStringLiteral("Filial Norte"));
}

TEST_P(LookupDialogTest, RowidIsHiddenButCountsForTheResult)
{
    bool hidden = false;
    QStringList offered;
    whenModal([&](QWidget *) {
        // The rowid is column 0: hidden in the grid and not offered in the combo box. It still
        // counts for the result, so field 3 below is NOME and not CODIGO.
        hidden = form->DBGrid1->isColumnHidden(0);
        for (int i = 0; i < form->ComboBox1->count(); ++i)
            offered << form->ComboBox1->itemText(i);
        form->RadioIdentico->setChecked(true);
        type(*form, QStringLiteral("Matriz"));
    });
    const QVariant result = form->Open(QStringLiteral("SELECT {rowid}, codigo_empresa AS \"CODIGO\", nome AS \"NOME\" FROM zepra_fis.empresa"), 3, 3,
                                       LookupStatement::Igual, TF_PesquisaGlobal5::pgWordSearch, QStringLiteral(" CODIGO "));
    form->RadioMaiuscula->setChecked(true);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME")}));
    EXPECT_EQ(result.toString(), QStringLiteral("Matriz"));
}

TEST_P(LookupDialogTest, SearchTextStaysSelectedForTheNextOpening)
{
    openCompanies([](TF_PesquisaGlobal5 &f) { type(f, QStringLiteral("sul")); });
    QString kept;
    bool selected = false;
    openCompanies([&](TF_PesquisaGlobal5 &f) {
        kept = f.Word_Search->text();
        // The text must be selected and focused, so that typing replaces it. An empty box would
        // pass this comparison too, hence the separate check of kept.
        selected = f.Word_Search->selectedText() == kept && f.Word_Search->hasFocus();
        if (GetParam() == "sqlite")
            f.grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(QStringLiteral("F_PesquisaGlobal5.png")));
        f.reject();
    });
    EXPECT_EQ(kept, QStringLiteral("sul"));
    EXPECT_TRUE(selected);
}

TEST_P(LookupDialogTest, PlainStyleShowsNoSearchAndDatesAsTheModuleShowsThem)
{
    exec("INSERT INTO zepra.clausula_in (chave, data) VALUES (1, ?), (2, ?)",
         {QDateTime(QDate(2026, 12, 15), QTime(0, 0)), QDateTime(QDate(2026, 12, 15), QTime(17, 5, 9))});
    const QString sql = QStringLiteral("SELECT chave AS \"CHAVE\", data AS \"DATA\" FROM zepra.clausula_in ORDER BY chave");
    struct Seen {
        bool localiza = true;
        bool panel = true;
        QStringList dates;
        QString shot;
    };
    // Builds the action for one opening. It holds seen by reference, so the object passed in must
    // live until Open returns.
    auto look = [this](Seen &seen) {
        return [this, &seen](QWidget *) {
            seen.localiza = form->B_Localiza->isVisible();
            seen.panel = form->Panel1->isVisible();
            for (int row = 0; row < form->DBGrid1->model()->rowCount(); ++row)
                seen.dates << form->DBGrid1->model()->index(row, 1).data().toString();
            if (GetParam() == "sqlite")
                form->grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR))
                                      .filePath(QStringLiteral("F_PesquisaGlobal5_%1.png").arg(seen.shot)));
            form->reject();
        };
    };
    // Starts with both parts visible, because pgSingle must hide them; the second run starts with
    // false for the opposite reason.
    Seen plain{true, true, {}, QStringLiteral("pgSingle")};
    whenModal(look(plain));
    form->Open(sql, 1, 1, LookupStatement::Contendo, TF_PesquisaGlobal5::pgSingle, QString());
    EXPECT_FALSE(plain.localiza);
    EXPECT_FALSE(plain.panel);
    // A time of midnight is left out, while 17:05:09 is shown after the date.
    EXPECT_EQ(plain.dates, (QStringList{"15/12/2026", "15/12/2026 17:05:09"}));

    Seen search{false, false, {}, QStringLiteral("pgWordSearch")};
    whenModal(look(search));
    form->Open(sql, 1, 1, LookupStatement::Contendo, TF_PesquisaGlobal5::pgWordSearch, QString());
    EXPECT_TRUE(search.localiza);
    EXPECT_TRUE(search.panel);
}

ZEPRA_ON_ALL_DATABASES(LookupDialogTest);
