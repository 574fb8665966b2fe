#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair standing in for a serial device: the test writes
// the device's output on the master side, the code under test opens the
// slave path as its serial port.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool valido() const { return m_master >= 0; }
    // The device's own end, for a test that reads what the code wrote.
    int descritorMestre() const { return m_master; }
    QString caminho() const { return m_caminho; }
    void escreve(const QByteArray &dados);
    // What the code under test wrote to the slave side: the bytes that
    // arrive until none comes for a short while.
    QByteArray le();
    // The line settings of the slave side as the terminal driver holds them.
    int velocidade() const;
    int bitsDados() const;
    bool doisBitsParada() const;
    bool paridadeLigada() const;
    bool paridadeImpar() const;
    bool fluxoHardware() const;

private:
    unsigned termios_cflag() const;

    int m_master = -1;
    int m_escravo = -1;
    QString m_caminho;
};
