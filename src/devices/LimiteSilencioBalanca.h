#pragma once

#include <QString>

// How long a network scale may send nothing before its connection counts
// as lost (milliseconds; 0: never, for an indicator that sends only when
// asked).  Kept with the scale's port settings, key "LimiteSilencio" of the
// section [ComPort] of PORT.INI in the settings folder, in seconds
// (decimals allowed); 3 s when the file does not say.
int LimiteSilencioBalancaMs();
// The same, from a given INI file.
int LimiteSilencioBalancaMs(const QString &arquivoIni);

inline constexpr int limiteSilencioPadraoMs = 3000;
