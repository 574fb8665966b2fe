#pragma once

#include "LookupStatement.h"
#include "TF_Global_Form5.h"

class CachedUpdateDataSet;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;

// The lookup dialog: a modal pick list over any SELECT, sortable by a
// column title and, in word-search style, narrowed by one condition.
// One instance is reused; the search text and case choice stay.
class TF_PesquisaGlobal5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    enum pgStyle { pgSingle, pgWordSearch };

    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    // Returns the ResultField-th column (from 1, a ROWID column counted) of
    // the chosen row, or null when cancelled.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField);

    // The search (B_Localiza, Pesquisar1, Localizar1); fromSearchBox: started by Enter there.
    void Localizar(bool fromSearchBox);
    // A column title was clicked.
    void Ordenar(int column);

    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Localiza = nullptr;
    QWidget *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Localizar1 = nullptr;
    CachedUpdateDataSet *Query = nullptr;

    const LookupStatement &statement() const { return m_statement; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void retranslateUi() override;

private:
    void openQuery();
    void acceptCurrent();

    LookupStatement m_statement;
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
