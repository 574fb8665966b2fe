#pragma once

#include <QMutex>

// The lock that admits one production label generator at a time, for the
// whole module (made when first used, kept until the process ends).
class TFixCriticalSection
{
public:
    static TFixCriticalSection &modulo();

    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }
    bool TryEnter() { return m_mutex.tryLock(); }

private:
    TFixCriticalSection() = default;
    QMutex m_mutex;
};
