/*
 * Checks the dialog that warns of a carcass out of sequence. The first test drives a dialog object
 * directly and follows how the tick box enables btnProsseguir; the second goes through the static
 * confirma and compares its return value with the button clicked.
 */
#include "TF_ConfirmaCarcacaForaSequencia.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(ConfirmaCarcacaForaSequencia, ShowsBothCarcassesAndProceedsOnlyOnceTheOperatorTicksTheBox)
{
    TF_ConfirmaCarcacaForaSequencia dialogo(QStringLiteral("103"), QStringLiteral("105"));
    dialogo.show();
    EXPECT_TRUE(dialogo.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialogo.lblEsperada->text(), QStringLiteral("103"));
    EXPECT_EQ(dialogo.lblNaBalanca->text(), QStringLiteral("105"));
    EXPECT_FALSE(dialogo.pesarForaDeSequencia);
    EXPECT_FALSE(dialogo.btnProsseguir->isEnabled());
    dialogo.grab().save(QDir(QStringLiteral(ZEPRA_SCREENSHOT_DIR)).filePath(QStringLiteral("F_ConfirmaCarcacaForaSequencia.png")));

    dialogo.chkCiente->setChecked(true);
    EXPECT_TRUE(dialogo.btnProsseguir->isEnabled());
    dialogo.chkCiente->setChecked(false);
    EXPECT_FALSE(dialogo.btnProsseguir->isEnabled());
    // A click on a panel ticks the box.
    QTest::mouseClick(dialogo.lblNaBalanca, Qt::LeftButton);
    EXPECT_TRUE(dialogo.chkCiente->isChecked());
    EXPECT_TRUE(dialogo.btnProsseguir->isEnabled());
}

TEST(ConfirmaCarcacaForaSequencia, TheAnswerIsTheButtonChosen)
{
    // Correcting must answer false whether or not the box is ticked; only btnProsseguir with the
    // tick answers true.
    struct Caso {
        const char *botao;
        bool marca;
        bool resposta;
    } casos[] = {{"btnProsseguir", true, true}, {"btnCorrigir", true, false}, {"btnCorrigir", false, false}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.botao);
        // confirma blocks while its dialog is open, so the click is queued beforehand and runs
        // inside the dialog's event loop. Capturing caso by reference works because confirma
        // returns within the same iteration.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TF_ConfirmaCarcacaForaSequencia *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->chkCiente->setChecked(caso.marca);
            d->findChild<QPushButton *>(QString::fromLatin1(caso.botao))->click();
        });
        EXPECT_EQ(TF_ConfirmaCarcacaForaSequencia::confirma(QStringLiteral("102"), QStringLiteral("103"), nullptr),
                  caso.resposta);
    }
}
