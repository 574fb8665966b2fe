#pragma once

#include <QString>

// The station's OK and error sound players.  Their files are deployment
// settings (ZEPRA_SOM_OK, ZEPRA_SOM_ERRO), as the standard message dialog's
// sound is; a player is enabled at start-up only when its file exists and
// can be read.
class SonsEstacao
{
public:
    static QString arquivoOK();
    static QString arquivoErro();

    // Start-up: enables the players whose files exist.
    void abre();

    bool PlayerOK = false;
    bool PlayerErro = false;
};
