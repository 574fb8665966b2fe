#pragma once

#include <QByteArray>
#include <QString>

// Opens a pseudo-terminal pair in raw mode, so bytes pass unchanged: the
// master end is the device's side, the slave's path is what the station
// opens as its serial port.  False (both descriptors -1) when the system
// has none to give.
bool AbrePseudoTerminalBruto(int &master, int &escravo, QString &caminho);

// Writes all of it to the master end; stops when the terminal takes no more
// (nobody reads and its buffer is full: the rest is lost, as on a line).
void EscreveTudo(int master, const QByteArray &dados);
