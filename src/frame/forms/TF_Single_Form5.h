#pragma once

#include "TF_Global_Form5.h"

class QAction;
class QMenu;

// A plain screen: sizeable, the exit button and the context menu with
// "&Sair" (Esc), keyboard preview on.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Sair1 = nullptr;

protected:
    void retranslateUi() override;
};
