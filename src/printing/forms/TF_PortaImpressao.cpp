/*
 * Shows the stored printer port for graphics and stores the one chosen. The value is read at each
 * showing and written only on OK, so closing in another way changes nothing.
 */
#include "TF_PortaImpressao.h"

#include "ExceptionGuard.h"
#include "PortaImpressaoGrf.h"

#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

TF_PortaImpressao::TF_PortaImpressao(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PortaImpressao"));
    setWindowTitle(QStringLiteral("Porta Impressão"));
    b_OK = addToolButton(QStringLiteral("b_OK"));
    b_OK->setText(QStringLiteral("&OK"));
    b_OK->setToolTip(QStringLiteral("Confirma a Porta de Impressão"));
    auto *grupo = new QGroupBox(QStringLiteral("Porta"), clientArea());
    cbPorta = new QComboBox(grupo);
    cbPorta->setObjectName(QStringLiteral("cbPorta"));
    // Being editable, the box also accepts a port that is not in the list.
    cbPorta->setEditable(true);
    cbPorta->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("GENERIC"), QStringLiteral("LPT1"),
                       QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("COM1"),
                       QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    // Adding items selects the first one; this clears it, so PRN does not appear as if it had been
    // chosen.
    cbPorta->setCurrentText(QString());
    (new QVBoxLayout(grupo))->addWidget(cbPorta);
    (new QVBoxLayout(clientArea()))->addWidget(grupo);
    ExceptionGuard::connect(b_OK, &QToolButton::clicked, this, [this] {
        // Written before accepting: if the writing throws, the dialog stays open.
        PortaImpressaoGrf::grava(cbPorta->currentText());
        accept();
    });
}

void TF_PortaImpressao::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // With no stored port the box keeps its present text, which is empty at the first showing.
    if (const auto porta = PortaImpressaoGrf::le())
        cbPorta->setCurrentText(*porta);
}
