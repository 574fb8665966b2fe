#include "FilaExtratoFita2.h"

#include "ExceptionGuard.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMetaObject>

namespace FilaExtratoFita2 {

namespace {

struct Porta
{
    bool executando = false;
    QList<std::function<void()>> esperando;
};

QHash<QString, Porta> &portas()
{
    static QHash<QString, Porta> p;
    return p;
}

QString chave(const QString &porta)
{
    return porta.trimmed().toUpper();
}

} // namespace

namespace {

// Runs the slip with the port held; the port stays held while slips wait,
// the next one taking it over from the event loop.
void executaComPorta(const QString &porta, std::function<void()> trabalho)
{
    ExceptionGuard::run(trabalho);
    Porta &p = portas()[chave(porta)];
    if (p.esperando.isEmpty()) {
        p.executando = false;
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [porta, proximo = p.esperando.takeFirst()]() mutable { executaComPorta(porta, std::move(proximo)); },
        Qt::QueuedConnection);
}

} // namespace

void executa(const QString &porta, std::function<void()> trabalho)
{
    Porta &p = portas()[chave(porta)];
    if (p.executando) {
        p.esperando.append(std::move(trabalho));
        return;
    }
    p.executando = true;
    executaComPorta(porta, std::move(trabalho));
}

bool ocupada(const QString &porta)
{
    const Porta p = portas().value(chave(porta));
    return p.executando || !p.esperando.isEmpty();
}

} // namespace FilaExtratoFita2
