#pragma once

#include "TEtiqueta.h"

#include <QThread>
#include <QVariant>

#include <atomic>
#include <functional>

// The production label generator: prints the labels of one request in the
// background, one generator at a time (TFixCriticalSection), so the screen
// that asked stays usable.  It frees itself when it ends.
//
// Threads: Qt's database connections belong to the thread that opened
// them, and the module adopts the host's one connection and opens none of
// its own.  So the generator's database work (reading the layout, filling
// it, stamping its use, marking the slaughter register) runs on the
// user-interface thread, in short blocking calls made from the worker,
// like every update of the calling screen and every message; only the
// waiting for the printer (sending the bytes, which may take up to the
// printer's time limit) happens on the worker.  A label is filled in a few
// milliseconds, so the screen stays responsive while the printer is slow.
class TGeraEtiquetaTesteira : public QThread
{
    Q_OBJECT
public:
    // Starts a generator with a copy of the request; the caller may keep
    // the pointer until the generator ends, and never frees it.
    static TGeraEtiquetaTesteira *CriarEtq(const TEtiqueta &etq, bool etqInterna = false);

    bool processoTerminado() const { return FprocessoTerminado.load(); }

    // Asks every running generator to stop after its current label and
    // waits for them, processing events (closing the module; tests).
    static void aguardaTodos();
    // How many generators are alive.
    static int ativos();

    // The pause after each printed label, in milliseconds (800).
    static int pausaMs();

protected:
    void run() override;

private:
    explicit TGeraEtiquetaTesteira(const TEtiqueta &etq);
    ~TGeraEtiquetaTesteira() override;

    struct Preparo;
    bool ImprimeLayout(bool primario);
    // Marks the slaughter register when the request asks for it.
    void marcaRegistro();
    void mensagem(const QString &texto, int tamanhoFonte, bool somErro);
    // Runs on the user-interface thread and waits for it; exceptions pass.
    void naTela(const std::function<void()> &trabalho);

    bool validouEtq = true;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    QString mensagemSincronizada;
    int tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    int quantidadeEtiquetasInternas = 0;
    TEtiqueta etiqueta;
    QString dataBaseNameThread;
    std::atomic<bool> FprocessoTerminado{false};
};
