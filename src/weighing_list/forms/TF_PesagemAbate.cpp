#include "TF_PesagemAbate.h"

#include "DatabaseRoutines.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QLabel *legend(const QString &text, const QString &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color));
    return label;
}
} // namespace

TF_PesagemAbate::TF_PesagemAbate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesagemAbate"));
    setWindowTitle(QStringLiteral("Pesagem da Carcaça"));
    resize(1000, 600);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Linha Produção"), this));
    m_linhaProducao = new QComboBox(this);
    m_linhaProducao->setObjectName(QStringLiteral("cbLinhaProducao"));
    m_linhaProducao->setMinimumWidth(300);
    top->addWidget(m_linhaProducao);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("Data Abate"), this));
    m_dataAbate = new QDateEdit(QDate::currentDate(), this);
    m_dataAbate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    top->addWidget(m_dataAbate);
    top->addStretch();

    m_lotes = new QTableView(this);
    m_lotes->setObjectName(QStringLiteral("DBGrid1"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Legenda"), this));
    bottom->addWidget(legend(QStringLiteral("Lotes Abatidos"), QStringLiteral("blue"), this));
    bottom->addWidget(legend(QStringLiteral("Lotes não Abatidos"), QStringLiteral("black"), this));
    bottom->addWidget(legend(QStringLiteral("Lotes Iniciados"), QStringLiteral("red"), this));
    bottom->addWidget(legend(QStringLiteral("Lotes Encerrados"), QStringLiteral("green"), this));
    bottom->addStretch();
    ComputerName = NomeTerminal();
    m_lblNomeEstacao = new QLabel(ComputerName, this);
    m_lblNomeEstacao->setObjectName(QStringLiteral("lblNomeEstacao"));
    bottom->addWidget(m_lblNomeEstacao);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_lotes, 1);
    layout->addLayout(bottom);
    m_linhaProducao->setFocus();
}
