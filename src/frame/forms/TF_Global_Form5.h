#pragma once

#include <QDialog>

class CachedUpdateDataSet;
class QAction;
class QFrame;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The root of the module's screens: caption "<Inserir um Título>", single
// border, centred, and the white tool-bar panel at the top.
//
// Every event of a screen of the family passes through event(), which runs
// it under ExceptionGuard: an exception escaping a handler reaches the error
// form, never Qt's event loop.  Keyboard preview (the Enter rules) is
// switched on by the descendants that have it.
class TF_Global_Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);
    ~TF_Global_Form5() override;

    QWidget *Panel_ToolBar = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;

    // The area under the tool bar that the descendants fill.
    QWidget *clientArea() const { return m_client; }

    // A grid's title was clicked: sorts its data set by that column, the
    // statement keeping exactly one ORDER BY.
    void CliqueTitulo(CachedUpdateDataSet &dataSet, const QString &fieldName);

protected:
    enum class KeyPreview { Off, Form, Filter };

    // A flat tool button of the tool bar, glyph above the text.
    QToolButton *addToolButton(const QString &name, const QSize &size = QSize(70, 26));
    void addToolSeparator();
    // Shows or hides a button of the tool bar.  A widget inside a tool bar
    // is shown by its action: hiding the widget itself does not hide it.
    void setToolButtonVisible(QToolButton *button, bool visible);
    // The tool bar's action that holds a button (null when not on the bar).
    QAction *toolButtonAction(QToolButton *button) const;
    void setKeyPreview(KeyPreview mode);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Sets the texts of the current language; descendants add theirs.
    virtual void retranslateUi();

private:
    bool handleEnter(QWidget *focused);

    QWidget *m_client = nullptr;
    KeyPreview m_keyPreview = KeyPreview::Off;
};
