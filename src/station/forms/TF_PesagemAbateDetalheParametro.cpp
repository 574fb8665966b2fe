/*
 * Asks for a number of heads and passes it to ReimpressaoCabecas::fecha, together with the station
 * state, when the dialog finishes. Enter closes the window, and closing runs through done(), where
 * the value is handed over.
 */
#include "TF_PesagemAbateDetalheParametro.h"

#include "ReimpressaoCabecas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

TF_PesagemAbateDetalheParametro::TF_PesagemAbateDetalheParametro(EstadoEstacao &estado, QWidget *parent)
    : TF_Single_Form5(parent), m_estado(estado)
{
    setObjectName(QStringLiteral("F_PesagemAbateDetalheParametro"));
    setWindowTitle(QStringLiteral("Informe a Quantidade de Cabeças"));
    NumEdit1 = new QSpinBox(clientArea());
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    // The spin box starts at 0 and clamps to this range, so no negative count can leave the
    // dialog.
    NumEdit1->setRange(0, 999999);
    NumEdit1->setGroupSeparatorShown(true);
    NumEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NumEdit1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto *linha = new QHBoxLayout(clientArea());
    linha->addWidget(new QLabel(QStringLiteral("Imprimir as"), clientArea()));
    linha->addWidget(NumEdit1);
    linha->addWidget(new QLabel(QStringLiteral("últimas cabeças"), clientArea()));
    resize(340, 110);
}

void TF_PesagemAbateDetalheParametro::done(int resultado)
{
    // The result code is not consulted: a rejected dialog hands over its number just like an
    // accepted one.
    ReimpressaoCabecas::fecha(m_estado, NumEdit1->value());
    TF_Single_Form5::done(resultado);
}

bool TF_PesagemAbateDetalheParametro::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        auto *widget = qobject_cast<QWidget *>(watched);
        // The cast gives null for objects that are not widgets, and the window test leaves Enter
        // in other windows to the base form.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && widget && widget->window() == this) {
            close();
            return true;
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}
