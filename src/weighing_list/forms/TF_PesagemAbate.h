#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QTableView;

// The weighing list: production line, slaughter date and the day's lots.
class TF_PesagemAbate : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesagemAbate(QWidget *parent = nullptr);

    // This station's terminal name, read when the form is created.
    QString ComputerName;

private:
    QComboBox *m_linhaProducao = nullptr;
    QDateEdit *m_dataAbate = nullptr;
    QTableView *m_lotes = nullptr;
    QLabel *m_lblNomeEstacao = nullptr;
};
