#pragma once

#include <QString>
#include <QVariant>

// The weight acquisition of the station beyond its ports: the file-mode
// switch, the indicator request thread, the display frame, the scale log
// and the sounds.  Until it is plugged in there is nothing to start, stop,
// send or play.
class AquisicaoEstacao
{
public:
    virtual ~AquisicaoEstacao() = default;

    // Start-up, after the ports: starts what the capture protocol asks for.
    virtual void inicia() {}
    // The file-mode switch b_Liga.
    virtual void desligaArquivo() {}
    virtual void ligaArquivo() {}
    virtual bool arquivoLigado() const { return false; }
    // Before the station closes: stops the indicator thread and waits for it.
    virtual void finaliza() {}
    // The weight display frame of the registered side.
    virtual void EnviaDados() {}
    // The raw scale text of a side of a carcass, into its log.
    virtual void GravaLogBalanca(const QVariant &idCarcacaPesagem, int banda) { (void)idCarcacaPesagem; (void)banda; }
    // The raw scale text of the side being registered (what GravaLogBalanca
    // keeps), for the weighing journal's digest of it.
    virtual QString textoBalanca() const { return {}; }
    // Empties the scale text of the side just registered.
    virtual void limpaTextoBalanca() {}
    virtual void SomOK() {}
    virtual void SomErro() {}
};
