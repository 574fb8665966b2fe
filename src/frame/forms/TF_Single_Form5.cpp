/*
 * Builds a screen whose tool button and context menu action both end in close(), so one close path
 * serves mouse and keyboard. The constructor creates the widgets first and fills in their texts
 * last, through retranslateUi, which uses the pointers without checking them.
 */
#include "TF_Single_Form5.h"

#include "ExceptionGuard.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setKeyPreview(KeyPreview::Form);

    B_Sair = addToolButton(QStringLiteral("B_Sair"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Sair1 = PopupMenu1->addAction(QString());
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    // The form holds the action as well as the menu, because the shortcut of an action found only
    // in a closed popup menu does not fire.
    addAction(Sair1);
    // Qt emits customContextMenuRequested only under this policy.
    setContextMenuPolicy(Qt::CustomContextMenu);
    ExceptionGuard::connect(this, &QWidget::customContextMenuRequested, this,
                            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });
    ExceptionGuard::connect(B_Sair, &QToolButton::clicked, this, [this] { close(); });
    ExceptionGuard::connect(Sair1, &QAction::triggered, this, [this] { close(); });
    retranslateUi();
    // Pending window messages run before the screen goes on.
    QCoreApplication::processEvents();
}

void TF_Single_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}
