/*
 * Turns device bytes into packet signals. readyRead() leads to leDispositivo(), which hands the
 * text to recebe(), and recebe() cuts the shared buffer through entrega(). m_dentro records that
 * the buffer begins at a start string, so a later chunk continues that packet.
 */
#include "ComDataPacket.h"

#include <QIODevice>

ComDataPacket::ComDataPacket(QObject *parent) : QObject(parent) {}

void ComDataPacket::setComPort(QIODevice *device)
{
    if (m_device)
        disconnect(m_device, nullptr, this, nullptr);
    m_device = device;
    reinicia();
    if (device)
        connect(device, &QIODevice::readyRead, this, &ComDataPacket::leDispositivo);
}

QString ComDataPacket::caracter(int codigo)
{
    return codigo > 0 && codigo <= 0xFFFF ? QString(QChar(char16_t(codigo))) : QString();
}

void ComDataPacket::reinicia()
{
    m_buffer.clear();
    m_dentro = false;
}

void ComDataPacket::leDispositivo()
{
    if (!m_device)
        return;
    const QByteArray bytes = m_device->readAll();
    recebe(QString::fromLatin1(bytes));
}

void ComDataPacket::entrega(qsizetype tamanho)
{
    QString dados = m_buffer.left(tamanho);
    m_buffer.remove(0, tamanho);
    m_dentro = false;
    // Measured before the start and stop strings are stripped, so they count towards the limit.
    if (dados.size() > m_maximo)
        return; // longer than the buffer may hold: dropped, as while waiting
    if (!m_incluir) {
        if (!m_start.isEmpty() && dados.startsWith(m_start))
            dados.remove(0, m_start.size());
        if (!m_stop.isEmpty() && dados.endsWith(m_stop))
            dados.chop(m_stop.size());
    }
    Q_EMIT packet(dados);
}

void ComDataPacket::recebe(QStringView dados)
{
    if (dados.isEmpty())
        return;
    if (m_start.isEmpty() && m_stop.isEmpty()) {
        m_buffer = dados.toString();
        entrega(m_buffer.size());
        return;
    }
    m_buffer.append(dados);
    for (;;) {
        if (!m_start.isEmpty() && !m_dentro) {
            const qsizetype inicio = m_buffer.indexOf(m_start);
            if (inicio < 0) {
                // Keep what may be the beginning of a start string.
                const qsizetype manter = qMin<qsizetype>(m_buffer.size(), m_start.size() - 1);
                // With start string "AB" and buffer "xyA", one character is kept, so a "B" in the
                // next chunk still completes the start.
                m_buffer.remove(0, m_buffer.size() - manter);
                return;
            }
            m_buffer.remove(0, inicio);
            m_dentro = true;
        }
        const qsizetype depoisInicio = m_start.size();
        if (!m_stop.isEmpty()) {
            // Searching behind the start string lets both strings be equal: with "|" for both,
            // "|5|" gives fim 2 and a packet of 3 characters.
            const qsizetype fim = m_buffer.indexOf(m_stop, depoisInicio);
            if (fim < 0)
                break;
            entrega(fim + m_stop.size());
        } else {
            const qsizetype proximo = m_buffer.indexOf(m_start, depoisInicio);
            if (proximo < 0)
                break;
            entrega(proximo);
        }
    }
    // Only the unfinished rest is measured, after complete packets have left the buffer.
    if (m_buffer.size() > m_maximo)
        reinicia();
}
