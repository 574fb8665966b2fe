/*
 * Builds the display frame: weight 250.5, tare 3 and lot 42 give STX, " 250.5", a space, "   3.0",
 * a space, "00000042", "2" and ETX.
 */
#include "QuadroDisplay.h"

#include <QString>

namespace {

QByteArray alinhado(double valor)
{
    return QByteArray::number(valor, 'f', 1).rightJustified(6, ' ');
}

} // namespace

QByteArray QuadroDisplay(double peso, double tara, qlonglong lote)
{
    QByteArray quadro;
    quadro += '\x02';
    quadro += alinhado(peso);
    quadro += ' ';
    quadro += alinhado(tara);
    quadro += ' ';
    quadro += QString::number(lote).rightJustified(8, QLatin1Char('0')).toLatin1();
    quadro += '2';
    quadro += '\x03';
    return quadro;
}
