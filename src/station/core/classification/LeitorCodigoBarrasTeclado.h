#pragma once

#include <QChar>
#include <QString>

// A keyboard-wedge barcode scanner at the station: its codes begin with "x"
// or "X" and end with Enter.  Such a key starts a new code; while a code is
// being collected every further key but Enter joins it; neither reaches the
// focused field.  Enter ends the code, handed on in upper case.
class LeitorCodigoBarrasTeclado
{
public:
    struct Tecla {
        // The key must not reach the focused field.
        bool engolida = false;
        // The form's own Enter handling (focus to the next field) is skipped.
        bool semEnterDoFormulario = false;
        // A code that Enter completed (upper case), else empty.
        QString codigo;
    };

    // Enter arrives as '\r'.
    Tecla tecla(QChar caracter);


private:
    QString m_codigo;
};
