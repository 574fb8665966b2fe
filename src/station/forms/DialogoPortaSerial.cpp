/*
 * Shows a serial port's settings in six combo boxes and writes them back when the operator presses
 * OK. The constructor fills the boxes from the port, aplica() turns their texts and indexes into
 * settings again, and configura() wraps both in a modal call. Cancel closes the dialog without
 * touching the port.
 */
#include "DialogoPortaSerial.h"

#include "ExceptionGuard.h"
#include "PortaSerial.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace {

QComboBox *combo(QWidget *parent, const QString &name, const QStringList &items, const QString &current)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentText(current);
    return box;
}

// The order must match the items of cbParidade: the box's index is the position in this list, both
// when shown and when applied. Even, for example, is index 2 in both.
const QList<QSerialPort::Parity> paridades = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                              QSerialPort::MarkParity, QSerialPort::SpaceParity};
// Same rule as paridades, for the items of cbFluxo.
const QList<QSerialPort::FlowControl> fluxos = {QSerialPort::HardwareControl, QSerialPort::SoftwareControl,
                                                QSerialPort::NoFlowControl};

} // namespace

DialogoPortaSerial::DialogoPortaSerial(PortaSerial &porta, QWidget *parent) : QDialog(parent), m_porta(porta)
{
    setObjectName(QStringLiteral("DialogoPortaSerial"));
    setWindowTitle(QStringLiteral("Configuração da Porta"));
    QStringList portas;
    for (int i = 1; i <= 16; ++i)
        portas << QStringLiteral("COM%1").arg(i);
    cbPorta = combo(this, QStringLiteral("cbPorta"), portas, porta.porta());
    // A box that is not editable can select only a listed item, so combo() could not show a port
    // name outside COM1 to COM16. The text is set again once the box accepts free text.
    cbPorta->setEditable(true);
    cbPorta->setCurrentText(porta.porta());
    cbVelocidade = combo(this, QStringLiteral("cbVelocidade"),
                         {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
                          "57600", "115200", "128000", "256000"},
                         QString::number(porta.velocidade()));
    cbBitsDados = combo(this, QStringLiteral("cbBitsDados"), {"5", "6", "7", "8"}, QString::number(porta.bitsDados()));
    // The port's enum value serves as the index, so 0, 1 and 2 must mean 1, 1.5 and 2 stop bits;
    // aplica() casts the index back.
    cbBitsParada = combo(this, QStringLiteral("cbBitsParada"), {"1", "1.5", "2"},
                         QStringList{"1", "1.5", "2"}.at(int(porta.bitsParada())));
    cbParidade = combo(this, QStringLiteral("cbParidade"), {"None", "Odd", "Even", "Mark", "Space"}, QString());
    // A parity missing from the list gives -1, raised to 0, the None item.
    cbParidade->setCurrentIndex(qMax(0, int(paridades.indexOf(porta.paridade()))));
    cbFluxo = combo(this, QStringLiteral("cbFluxo"), {"Hardware", "Software", "None"}, QString());
    cbFluxo->setCurrentIndex(qMax(0, int(fluxos.indexOf(porta.fluxo()))));

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Porta"), cbPorta);
    form->addRow(QStringLiteral("Velocidade"), cbVelocidade);
    form->addRow(QStringLiteral("Bits de Dados"), cbBitsDados);
    form->addRow(QStringLiteral("Bits de Parada"), cbBitsParada);
    form->addRow(QStringLiteral("Paridade"), cbParidade);
    form->addRow(QStringLiteral("Controle de Fluxo"), cbFluxo);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(botoes);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The settings are applied before accept(), so an exception from a setter leaves the dialog
    // open.
    ExceptionGuard::connect(botoes, &QDialogButtonBox::accepted, this, [this] {
        aplica();
        accept();
    });
}

void DialogoPortaSerial::aplica()
{
    // A typed " com3 " becomes "COM3".
    m_porta.setPorta(cbPorta->currentText().trimmed().toUpper());
    m_porta.setVelocidade(cbVelocidade->currentText().toInt());
    m_porta.setBitsDados(cbBitsDados->currentText().toInt());
    m_porta.setBitsParada(PortaSerial::BitsParada(cbBitsParada->currentIndex()));
    m_porta.setParidade(paridades.value(cbParidade->currentIndex(), QSerialPort::NoParity));
    m_porta.setFluxo(fluxos.value(cbFluxo->currentIndex(), QSerialPort::NoFlowControl));
}

bool DialogoPortaSerial::configura(PortaSerial &porta, QWidget *parent)
{
    DialogoPortaSerial dialogo(porta, parent);
    return dialogo.exec() == QDialog::Accepted;
}
