/*
 * Keeps the installed default printer in one atomic pointer, which worker threads can read during
 * an installation.
 */
#include "ImpressoraPadrao.h"

#include <atomic>

namespace {
std::atomic<ImpressoraPadrao *> instalada{nullptr};
}

ImpressoraPadrao *ImpressoraPadrao::atual()
{
    return instalada.load();
}

void ImpressoraPadrao::instala(ImpressoraPadrao *impressora)
{
    instalada.store(impressora);
}
