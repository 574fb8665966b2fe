#pragma once

#include "DetailGridController.h"
#include "TF_Global_Form5.h"

#include <QPointer>

#include <vector>

class QAction;
class QMenu;
#include <QMessageBox>

// A record-editing screen with grids: "&Novo", "&Grava", "&Sair", the
// record entry points and the save, delete and close rules.  The record
// logic is the controller's; this screen wires it and its controls.
class TF_DetailGrid5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr);

    QToolButton *B_Novo = nullptr;
    QToolButton *B_Grava = nullptr;
    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Grava1 = nullptr;
    QAction *Sair1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Adiciona1 = nullptr;
    QAction *Modifica1 = nullptr;
    QAction *Exclui1 = nullptr;
    // The control focused on every show (the first in tab order unless set).
    QPointer<QWidget> FirstTabField;

    DetailGridController &controller() { return m_controller; }
    CachedUpdateDataSet *MainTable() const { return m_controller.mainTable(); }
    bool NO_Insert() const { return m_controller.NO_Insert(); }
    bool NO_Update() const { return m_controller.NO_Update(); }
    bool NO_Delete() const { return m_controller.NO_Delete(); }

    // The entry points; each shows the screen modally (except the delete).
    int NovoRegistro(CachedUpdateDataSet *query);
    int AlteraRegistro(CachedUpdateDataSet *query);
    // ask: confirm with IDS_0 first; otherwise answer decides.
    void ExcluiRegistro(CachedUpdateDataSet *query, bool ask, QMessageBox::StandardButton answer);
    int ConsultaRegistro(CachedUpdateDataSet *query);

    // For descendants.
    void Novo() { m_controller.Novo(); }
    void Altera() { m_controller.Altera(); }
    void Grava();
    void Cancela() { m_controller.Cancela(); }
    // Runs the focused edit's exit handler exactly once and gives it the focus back.
    void ExecutaOnExit();

    // Whether the screen is locked (read-only mode).
    bool isReadOnlyMode() const { return !m_saved.empty(); }
    // The texts of the current language.
    static QString IDS_0();
    static QString IDS_1();

protected:
    // The screen's own show handler; not run again while the screen is locked.
    virtual void FormShow() {}
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void retranslateUi() override;

private:
    struct SavedObject {
        QPointer<QObject> object;
        bool enabled = true;
        bool readOnly = false;
    };

    void lockScreen();
    void unlockScreen();
    bool confirmClose();
    void showModal(int &result);

    DetailGridController m_controller;
    std::vector<SavedObject> m_saved;
    bool m_showHandlerSuspended = false;
    bool m_closeConfirmed = false;
};
