#pragma once

#include "TF_Consult_Form5.h"
#include "WeighingList.h"

class LotGridModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableView;

// The weighing list: production line, slaughter date and the day's lots in
// their state colours; opens a lot at the station, closes its weighing or
// reopens it.  Everything it decides is WeighingList's.
class TF_PesagemAbate : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_PesagemAbate(QWidget *parent = nullptr);
    ~TF_PesagemAbate() override;

    WeighingList &list() { return m_list; }
    QString ComputerName() const { return m_list.ComputerName; }

    QComboBox *cbLinhaProducao = nullptr;
    QDateEdit *edDataAbate = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *lblNomeEstacao = nullptr;
    QToolButton *SpeedButton1 = nullptr;

    // FormShow; false when the screen may not be used (it closes).
    bool FormShow();
    // "&Detalhes" or a double click: opens the lot at the station.
    void b_detalheClick();
    // "&Encerrar" / "Li&berar".
    void SpeedButton1Click();

protected:
    void Localizar() override;
    void retranslateUi() override;
    void showEvent(QShowEvent *event) override;

private:
    void updateControls();

    WeighingList m_list;
    LotGridModel *m_grid = nullptr;
    bool m_shown = false;
};
