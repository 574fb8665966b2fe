#pragma once

#include <QDialog>

class PortaSerial;
class QComboBox;

// The set-up dialog of a serial port of the station: port name, speed, data
// bits, stop bits, parity and flow control.  OK applies them to the port
// (which is not opened here).
class DialogoPortaSerial : public QDialog
{
    Q_OBJECT
public:
    explicit DialogoPortaSerial(PortaSerial &porta, QWidget *parent = nullptr);

    // Shows the dialog; true when the operator confirmed.
    static bool configura(PortaSerial &porta, QWidget *parent);

    void aplica();

    QComboBox *cbPorta = nullptr;
    QComboBox *cbVelocidade = nullptr;
    QComboBox *cbBitsDados = nullptr;
    QComboBox *cbBitsParada = nullptr;
    QComboBox *cbParidade = nullptr;
    QComboBox *cbFluxo = nullptr;

private:
    PortaSerial &m_porta;
};
