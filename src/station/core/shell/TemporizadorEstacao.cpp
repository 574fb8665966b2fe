/*
 * Wraps a QTimer and one replaceable callback, connected through ExceptionGuard. Stopping the
 * timer keeps the callback, while starting it again replaces the callback and restarts the
 * interval.
 */
#include "TemporizadorEstacao.h"

#include "ExceptionGuard.h"

TemporizadorEstacao::TemporizadorEstacao(QObject *parent) : QObject(parent)
{
    ExceptionGuard::connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_tique)
            m_tique();
    });
}

void TemporizadorEstacao::inicia(int intervalo, std::function<void()> tique)
{
    m_tique = std::move(tique);
    m_timer.start(intervalo);
}

void TemporizadorEstacao::para()
{
    m_timer.stop();
}

bool TemporizadorEstacao::ativo() const
{
    return m_timer.isActive();
}
