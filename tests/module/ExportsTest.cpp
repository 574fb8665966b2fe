// The exports called in-process, as the ERP host calls them.

#include "ErpConnection.h"

#include <QApplication>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// Runs the module's exports against a connection closed on purpose and checks how the failure
// surfaces: one modal error form, no exception out of the call, and no list form left among the
// top-level widgets.
TEST(Exports, AServerClockThatCannotBeReadIsShownAndNothingReachesTheHost)
{
    QTemporaryDir dir;
    const QString spec = QStringLiteral("sqlite:%1/plant.db").arg(dir.path());
    ASSERT_EQ(QProcess::execute(QStringLiteral(ZEPRA_BIN_DIR "/zepra-db"), {"create", spec}), 0);
    QSqlDatabase db = ErpConnection::open(spec, QStringLiteral("exports"));

    QLibrary library(QStringLiteral(ZEPRA_BIN_DIR "/libpesagemabate.so"));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    auto dbSync = reinterpret_cast<void (*)(void *, void *, void *)>(library.resolve("DBSync"));
    auto show = reinterpret_cast<void (*)(void *, bool)>(library.resolve("Ex_F_PesagemAbate"));
    auto libExit = reinterpret_cast<void (*)()>(library.resolve("LibExit"));
    ASSERT_TRUE(dbSync && show && libExit);
    // The module gets the address of the local handle, so db has to stay in scope and unmoved
    // until libExit() has run.
    dbSync(nullptr, &db, nullptr);

    // The connection is gone: the server clock cannot be read.
    db.close();
    QStringList modals;
    QTimer closer;
    // show() blocks in the event loop of whatever modal it opens, so a timer has to close it from
    // inside that loop. Each dialog is noted as "objectName:memo text", which lets the checks
    // below tell the error form from others.
    QObject::connect(&closer, &QTimer::timeout, [&modals] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            const auto *memo = modal->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
            modals << modal->objectName() + QLatin1Char(':') + (memo ? memo->toPlainText() : QString());
            modal->close();
        }
    });
    closer.start(20);
    bool escaped = false;
    try {
        show(nullptr, true);
    } catch (...) {
        escaped = true;
    }
    closer.stop();
    // Outside a running event loop, deleteLater() requests stay pending; flushing them here keeps
    // forms already released out of the topLevelWidgets() check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(escaped);
    ASSERT_EQ(modals.size(), 1) << modals.join(" | ").toStdString();
    EXPECT_TRUE(modals.first().startsWith(QStringLiteral("F_Erro:"))) << modals.first().toStdString();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("F_PesagemAbate")) << "the list form was left behind";

    libExit();
    // Drop this handle first: Qt expects no QSqlDatabase object to refer to a connection when it
    // is removed by name.
    db = QSqlDatabase();
    ErpConnection::close(QStringLiteral("exports"));
}
