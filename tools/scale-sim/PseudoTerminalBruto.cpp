/*
 * Opens a pseudo-terminal pair, whose descriptors the caller must close, and writes blocks of
 * bytes to it.
 */
#include "PseudoTerminalBruto.h"

#include <pty.h>
#include <termios.h>
#include <unistd.h>

bool AbrePseudoTerminalBruto(int &master, int &escravo, QString &caminho)
{
    char nome[256] = {};
    if (openpty(&master, &escravo, nome, nullptr, nullptr) != 0) {
        master = escravo = -1;
        return false;
    }
    termios t{};
    tcgetattr(escravo, &t);
    // Otherwise the terminal would echo input and translate line ends, altering frames.
    cfmakeraw(&t);
    tcsetattr(escravo, TCSANOW, &t);
    caminho = QString::fromLocal8Bit(nome);
    return true;
}

void EscreveTudo(int master, const QByteArray &dados)
{
    qsizetype feito = 0;
    while (feito < dados.size()) {
        // One write may take only part, so the loop continues from there.
        const ssize_t n = ::write(master, dados.constData() + feito, size_t(dados.size() - feito));
        if (n <= 0)
            return;
        feito += n;
    }
}
