/*
 * Writes a fixed request to a port on each timer tick, skipping the tick while the port is closed
 * or still has unsent bytes.
 */
#include "TTruTest.h"

#include <QIODevice>

TTruTest::TTruTest(QObject *parent) : QObject(parent)
{
    m_timer.setObjectName(QStringLiteral("oTruTest"));
    connect(&m_timer, &QTimer::timeout, this, &TTruTest::solicita);
}

void TTruTest::SolicitarPesagens(QIODevice *comPort, int tempoMilissegundos)
{
    m_porta = comPort;
    // The interval is a 16-bit value.
    m_timer.setInterval(qBound(0, int(qint16(tempoMilissegundos)), 32767));
    m_processoTerminado = false;
    m_timer.start();
}

void TTruTest::termina()
{
    m_timer.stop();
    m_processoTerminado = true;
}

void TTruTest::solicita()
{
    // The QPointer reads as null once the port object is destroyed.
    if (!m_porta || !m_porta->isOpen() || m_porta->bytesToWrite() > 0)
        return;
    if (m_porta->write(requisicao()) == requisicao().size())
        ++m_enviadas;
}
