#pragma once

#include <QString>

// Weights are written and read with a point for decimals and a comma for
// thousands while the station is open, whatever the machine's locale.
class DecimaisGlobais
{
public:
    // Makes "." the process-wide decimal separator and "," the thousands
    // separator (the station runs it when it is created and activated).
    static void setarDecimaisGlobal();
    static bool ativo();

    // A weight as the station shows it ("1234.5" with one decimal).
    static QString formataPeso(double peso, int decimais = 1);
};
