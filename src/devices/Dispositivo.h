#pragma once

#include "GrupoSerial.h"
#include "TParametrizacaoPeriferico.h"

#include <QString>

class QObject;
class ClienteBalanca;

// Opening, checking and closing the station's devices: a serial port
// (PortaSerial) or the network scale's client socket (ClienteBalanca).
// Failures are reported to the operator as warnings with the caption
// ".:: Advertência ::." and never stop the caller.  Waits run a local event
// loop, so other events of the station (a socket read) go on meanwhile.

// Configures and opens the device.  A serial port takes the settings group
// (the scale's unless another is given) when the record is set, else the
// settings last stored in PORT.INI of the settings folder; true only when a
// serial port was opened.  The client socket connects to balancaIP:
// balancaIpPorta asynchronously; the result is then always false.
bool AbreDispositivo(QObject *dispositivo, const TParametrizacaoPeriferico &parametros);
bool AbreDispositivo(QObject *dispositivo, const TParametrizacaoPeriferico &parametros, const GrupoSerial &grupo);

// Closes the device; an open serial port first stores its settings into
// PORT.INI of the settings folder.
void FechaDispositivo(QObject *dispositivo);

// Stores a serial port's basic settings into that INI file of that folder
// (the settings folder when the folder is empty after trimming); nothing for
// other devices; errors are ignored.
void GravaConfiguracaoPorta(QObject *porta, const QString &pasta, const QString &arquivo);

// True when the port (a settings name such as "COM1") can be opened for
// reading and writing with exclusive access; it is closed again at once.
// A port another program holds open counts as not existing.
bool PortaSerialExiste(const QString &porta);

// Gives the socket 600 ms to connect while the event loop runs; true when
// it is connected, else a warning and false.
bool ConfirmaConexaoBalanca(ClienteBalanca *socket);

// Runs the event loop for the given time.
void AguardaProcessando(int milissegundos);
