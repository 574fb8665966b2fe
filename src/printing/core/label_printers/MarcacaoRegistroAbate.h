#pragma once

#include <QString>
#include <QVariant>

// What the slaughter register records of a printed traced label: the
// animals whose badge begins with the same four characters, on the
// slaughter date, of the company (through their lot's purchase order).
class MarcacaoRegistroAbate
{
public:
    // An ordinary print sets IMPRIMIU; a second copy sets SEGUNDA_VIA and
    // its user on the rows already printed, or IMPRIMIU when there is none.
    static void marca(const QString &cracha, const QVariant &dataAbate, const QVariant &codigoEmpresa, bool segundaVia);
};
