#pragma once

#include <QMetaType>

// How the JSON writers of the integrations see a column's type.
namespace TiposCampo {

inline bool ehInteiro(int tipo)
{
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

inline bool ehReal(int tipo)
{
    return tipo == QMetaType::Double || tipo == QMetaType::Float;
}

} // namespace TiposCampo
