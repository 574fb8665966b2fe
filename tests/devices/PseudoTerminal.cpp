/*
 * Keeps both ends of a pseudo-terminal open: data is written and read on the master, while the
 * line settings are taken from the slave, where the tested port applies them.
 */
#include "PseudoTerminal.h"

#include "PseudoTerminalBruto.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    AbrePseudoTerminalBruto(m_master, m_escravo, m_caminho);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_escravo >= 0)
        ::close(m_escravo);
    if (m_master >= 0)
        ::close(m_master);
}

void PseudoTerminal::escreve(const QByteArray &dados)
{
    EscreveTudo(m_master, dados);
}

// The 200 ms limit starts anew after each read, so the call returns once the line has been silent
// that long, or when reading fails.
QByteArray PseudoTerminal::le()
{
    QByteArray lido;
    for (;;) {
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0)
            return lido;
        char buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            return lido;
        lido.append(buffer, n);
    }
}

unsigned PseudoTerminal::termios_cflag() const
{
    termios t{};
    tcgetattr(m_escravo, &t);
    return unsigned(t.c_cflag);
}

// The B constants are codes that need not equal the speed, hence the translation; a speed outside
// this list gives -1.
int PseudoTerminal::velocidade() const
{
    termios t{};
    tcgetattr(m_escravo, &t);
    switch (cfgetospeed(&t)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return -1;
    }
}

int PseudoTerminal::bitsDados() const
{
    switch (termios_cflag() & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

bool PseudoTerminal::doisBitsParada() const { return termios_cflag() & CSTOPB; }
bool PseudoTerminal::paridadeLigada() const { return termios_cflag() & PARENB; }
// The odd flag has a meaning only while parity is on, so check paridadeLigada as well.
bool PseudoTerminal::paridadeImpar() const { return termios_cflag() & PARODD; }
bool PseudoTerminal::fluxoHardware() const { return termios_cflag() & CRTSCTS; }
