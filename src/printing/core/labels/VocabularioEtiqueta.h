#pragma once

#include "TEtiqueta.h"
#include "TParametrosEtiquetaList.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

// The fixed names a label's data query may use as parameters, and the
// value each takes from the label request.
class VocabularioEtiqueta
{
public:
    // A template layout's list: one record for each name of the vocabulary
    // that the statement names (exactly as written), in the vocabulary's
    // order, then the request's additional parameters.
    static void preenche(TParametrosEtiquetaList &lista, const QStringList &nomesSql, const TEtiqueta &etiqueta);

    // A register layout's values, bound straight on its data query: every
    // parameter of the statement in its order, null when it is outside the
    // vocabulary of register layouts.
    static QList<QPair<QString, QVariant>> valoresRegistro(const QStringList &nomesSql, const TEtiqueta &etiqueta);

    // The value of a parameter of a given type code, as bound (throws
    // ModuleError when the value cannot take the type).
    static QVariant valorTipado(const TParametrosEtiqueta &parametro);
};
