#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QIODevice;

// The weight requests of a livestock indicator that reports only when
// asked: "{RW}" written to the scale port at a fixed interval while the
// port is open.  A timer on the thread that owns the port does the writing
// (a serial port belongs to one thread, and the station reads the same
// port), so stopping it is immediate and nothing is written once it has
// stopped.  An interval of 0 writes whenever the event loop is idle.  A
// request is not queued behind another the port has not sent yet.
class TTruTest : public QObject
{
    Q_OBJECT
public:
    explicit TTruTest(QObject *parent = nullptr);

    static QByteArray requisicao() { return QByteArrayLiteral("{RW}"); }

    // SolicitarPesagens: starts writing to the port every interval ms.
    void SolicitarPesagens(QIODevice *comPort, int tempoMilissegundos);
    // Stops; FprocessoTerminado is then true.
    void termina();

    bool ativo() const { return m_timer.isActive(); }
    bool processoTerminado() const { return m_processoTerminado; }
    int intervalo() const { return m_timer.interval(); }
    qint64 enviadas() const { return m_enviadas; }

private:
    void solicita();

    QTimer m_timer;
    QPointer<QIODevice> m_porta;
    bool m_processoTerminado = true;
    qint64 m_enviadas = 0;
};
