/*
 * Builds one number format, the C locale without thousands grouping, and uses it both as the
 * process default and to write weights, so 1234.5 gives "1234.5" and not "1,234.5".
 */
#include "DecimaisGlobais.h"

#include <QLocale>

namespace {
// The C locale: "." for decimals, "," for thousands.
QLocale pontoDecimal()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}
} // namespace

void DecimaisGlobais::setarDecimaisGlobal()
{
    QLocale::setDefault(pontoDecimal());
}

bool DecimaisGlobais::ativo()
{
    const QLocale locale;
    return locale.decimalPoint() == QLatin1String(".") && locale.groupSeparator() == QLatin1String(",");
}

QString DecimaisGlobais::formataPeso(double peso, int decimais)
{
    return pontoDecimal().toString(peso, 'f', decimais);
}
