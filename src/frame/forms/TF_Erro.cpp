/*
 * Turns an exception into a modal message for the operator while keeping its raw text for support.
 * Translate passes the exception to translate, which either runs the accounting inconsistency list
 * or asks the server routines for a readable text, then fills Memo1 and blocks in showModal until
 * the form is closed. The raw text goes to sMensagemTecnica, and technicalText later joins it with
 * Memo1 for the clipboard, so both must belong to the same error. A failure of the lookup or of
 * the listing falls back to a plainer display.
 */
#include "TF_Erro.h"

#include "ErpServerRoutines.h"
#include "ExceptionGuard.h"
#include "ModuleError.h"
#include "TDataModule_Library.h"
#include "TF_InconsistenciasContabeis.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TF_Erro *F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    // A frameless window has no border or title bar of its own, so paintEvent draws the edge and
    // the layout below supplies a title label.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(tr("Mensagem"));
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);

    Image1 = new QLabel(this); // the background is painted by the form
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setFixedSize(56, 56);
    Image2->setAlignment(Qt::AlignCenter);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QFont memoFont = Memo1->font();
    memoFont.setPointSize(11);
    Memo1->setFont(memoFont);
    // The custom policy replaces the edit's standard menu with a signal, which is connected below
    // to PopupMenu1.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(tr("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setMinimumSize(80, 28);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CopiarInformacoesTecnicas1 = PopupMenu1->addAction(tr("Copiar informações técnicas"));
    CopiarInformacoesTecnicas1->setObjectName(QStringLiteral("CopiarInformacoesTecnicas1"));
    Fechar1 = PopupMenu1->addAction(tr("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    // Adding the action to the form as well lets Return close it while the popup menu is not open.
    addAction(Fechar1);

    auto *title = new QLabel(tr("Mensagem"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #9b1c1c;"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 10, 14, 10);
    auto *top = new QHBoxLayout;
    top->addWidget(Image2, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    right->addWidget(title);
    right->addWidget(Memo1, 1);
    top->addLayout(right, 1);
    outer->addLayout(top, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(SpeedButton1);
    outer->addLayout(bottom);

    ExceptionGuard::connect(SpeedButton1, &QToolButton::clicked, this, [this] { accept(); });
    ExceptionGuard::connect(Fechar1, &QAction::triggered, this, [this] { accept(); });
    ExceptionGuard::connect(CopiarInformacoesTecnicas1, &QAction::triggered, this,
                            [this] { QGuiApplication::clipboard()->setText(technicalText()); });
    ExceptionGuard::connect(Memo1, &QWidget::customContextMenuRequested, this,
                            [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

void TF_Erro::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Background: white with a red band on the left and a thin border.
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 6, height()), QColor(0xb9, 0x1c, 0x1c));
    painter.setPen(QColor(0x9c, 0xa3, 0xaf));
    // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size. On
    // this 479 by 208 form the shrunken rectangle puts them at column 478 and row 207, the last
    // visible ones; without the adjustment they would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QString TF_Erro::rawMessage(const std::exception &error)
{
    // ModuleError carries its text as a QString and is read directly; any other exception offers
    // only the bytes of what(), which are taken as UTF-8.
    if (const auto *moduleError = dynamic_cast<const ModuleError *>(&error))
        return moduleError->message();
    return QString::fromUtf8(error.what());
}

QString TF_Erro::technicalText() const
{
    return QStringList{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                       QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica}
        .join(QLatin1Char('\n'));
}

void TF_Erro::Translate(QObject *, const std::exception &error)
{
    translate(error, true);
}

// The flag limits the recursion to one level: a failed listing calls back with false, so the
// second pass cannot enter the accounting branch. When the listing succeeds the method returns
// without touching Memo1 or sMensagemTecnica.
void TF_Erro::translate(const std::exception &error, bool listInconsistencies)
{
    const QString raw = rawMessage(error);
    if (listInconsistencies && raw.contains(QLatin1String("CTB_ONLINE"))) {
        try {
            showAccountingInconsistencies();
            return;
        } catch (const std::exception &failure) {
            // Listing failed (the records are cleared by then): show why,
            // as a plain error even when its text names the marker again.
            translate(failure, false);
            return;
        }
    }
    // Stored before the lookup, so the technical text is kept even when the lookup fails.
    sMensagemTecnica = raw;
    QString message;
    try {
        message = TDataModule_Library::current().routines().mensagemErro(raw);
    } catch (const std::exception &failure) {
        // Without the ERP's text the operator still sees the raw message.
        qWarning().noquote() << "mensagem_erro falhou:" << rawMessage(failure);
        message = raw;
    }
    // A blank answer from the lookup would leave the operator with an empty box, so the raw
    // message is used here too.
    if (message.trimmed().isEmpty())
        message = raw;
    Memo1->setPlainText(message);
    showModal();
}

void TF_Erro::showModal()
{
    // Centres the form in the usable area of the primary screen. With an area of 1920 by 1040 at
    // the origin, its centre (959, 519) minus the form's centre (239, 103) gives the position
    // (720, 416).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

void TF_Erro::showAccountingInconsistencies()
{
    ErpServerRoutines &routines = TDataModule_Library::current().routines();
    // Built before the first server call, so the records are cleared on every way out of the
    // method. The list is declared later and therefore destroyed first, which means clearing
    // starts only after the list has been closed and released.
    struct Clear {
        ErpServerRoutines &routines;
        // Destructors are noexcept by default, and a throw from one would end the program;
        // noexcept(false) lets a clearing error reach translate.
        ~Clear() noexcept(false)
        {
            // Runs also when listing failed; an error here must not hide that one.
            try {
                TF_InconsistenciasContabeis::clear(routines);
            } catch (const std::exception &failure) {
                // With no exception in flight the clearing error is the only one and is passed on.
                // During unwinding a second exception would terminate the program, so it is only
                // logged.
                if (std::uncaught_exceptions() == 0)
                    throw;
                qWarning().noquote() << "zera_inconsistencia falhou:" << rawMessage(failure);
            }
        }
    } clear{routines};
    routines.gravaInconsistencia();
    TF_InconsistenciasContabeis list(this);
    if (list.openList() > 0)
        list.exec();
}
