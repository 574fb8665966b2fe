#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A repeating timer of the station (a window timer: it ticks on the
// user-interface thread).  Tests replace it by one they tick by hand, so a
// re-check that a timer decides never waits for real time.
class TemporizadorEstacao : public QObject
{
    Q_OBJECT
public:
    explicit TemporizadorEstacao(QObject *parent = nullptr);

    // Starts (or restarts) ticking every intervalo ms.
    virtual void inicia(int intervalo, std::function<void()> tique);
    virtual void para();
    virtual bool ativo() const;

private:
    QTimer m_timer;
    std::function<void()> m_tique;
};
