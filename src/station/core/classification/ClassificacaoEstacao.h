#pragma once

#include <QString>
#include <QVariant>

class CachedUpdateDataSet;

// The classification choices of the station beyond the lists it opens: the
// classification by barcode, the side-2 copy, the capacity check of a
// storage address and the final classification from the register.  Until
// they are plugged in, a scanned code is ignored and every check passes.
class ClassificacaoEstacao
{
public:
    virtual ~ClassificacaoEstacao() = default;

    // A code read by the keyboard-wedge scanner (upper case).
    virtual void ClassificaPorCodigoBarras(const QString &codigo) { (void)codigo; }
    // Applies the state of the side-2 check box to the side-2 selectors.
    virtual void aplicaMesmaClassificacao() {}
    // Copies the side-1 choices to side 2.
    virtual void CopiaClassificacaoBanda2() {}
    // Before a new record is stored: the chosen address has room for the
    // species (throws with the operator's message when it has not).
    virtual void verificaCapacidade(const QVariant &idEspecieGado, const QVariant &idEndereco)
    {
        (void)idEspecieGado;
        (void)idEndereco;
    }
    // Before every post: the final classification from the register.
    virtual void classificacaoFinal(CachedUpdateDataSet &registro) { (void)registro; }
    // The focus leaves a classification selector (its control name).
    virtual void saiSeletor(const QString &controle) { (void)controle; }
    // The side tab shown changed.
    virtual void mudaAba() {}
    // The control a selector's shortcut key focuses (the side shown).
    virtual QString controleDoAtalho(const QString &controle) { return controle; }
};
