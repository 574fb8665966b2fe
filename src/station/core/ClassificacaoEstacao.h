#pragma once

#include <QString>

// The classification choices of the station beyond the lists it opens:
// the classification by barcode and "&Mesma Classificação para Carcaça #2".
// Until they are plugged in, a scanned code is ignored.
class ClassificacaoEstacao
{
public:
    virtual ~ClassificacaoEstacao() = default;

    // A code read by the keyboard-wedge scanner (upper case).
    virtual void ClassificaPorCodigoBarras(const QString &codigo) { (void)codigo; }
    // Applies the state of the side-2 check box to the side-2 selectors.
    virtual void aplicaMesmaClassificacao() {}
};
