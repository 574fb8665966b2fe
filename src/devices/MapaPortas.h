#pragma once

#include <QString>

// Maps the port names of the station's settings ("COM1", "LPT2") to the
// devices of this platform.
//
// The deployment setting ZEPRA_PORTS lists explicit entries,
//   ZEPRA_PORTS="COM1=/dev/pts/5;COM2=/dev/ttyUSB0;LPT1=/dev/usb/lp0"
// (names compared without regard to case; read on every call, so a port can
// be pointed at a pseudo-terminal while the program runs).  Without an entry
// COMn is /dev/ttyS(n-1) and LPTn is /dev/lp(n-1); a name that already is a
// path ("/dev/ttyUSB0") is used as it is; anything else is taken as a device
// name under /dev.
class MapaPortas
{
public:
    static QString dispositivo(const QString &porta);

    // Whether a port name read from a settings file (an INI file another
    // program or user could have written) may be used.  A name the map has
    // an entry for, and a plain device name ("COM1", "ttyUSB0") are; a path
    // ("/dev/pts/5", "../x") is only when the map names it, as the name of
    // an entry or as an entry's device (compared after cleaning the path).
    static bool aceitaNomeDeArquivo(const QString &porta);

    // Whether ZEPRA_PORTS has an entry for the port name.
    static bool mapeado(const QString &porta);
};
