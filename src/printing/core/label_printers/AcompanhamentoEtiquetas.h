#pragma once

#include <QString>

// What a screen that asked for labels shows of their production: its
// progress bar, its status bar and its confirmation panel.  Called on the
// user-interface thread only.
class AcompanhamentoEtiquetas
{
public:
    virtual ~AcompanhamentoEtiquetas() = default;

    virtual void textoStatus(const QString &texto) { (void)texto; }
    virtual void maximoProgresso(int maximo) { (void)maximo; }
    virtual void posicaoProgresso(int posicao) { (void)posicao; }
    virtual void avancaProgresso() {}
    virtual void mostraConfirmacao(bool visivel) { (void)visivel; }
};
