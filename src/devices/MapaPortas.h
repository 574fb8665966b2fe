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
};
