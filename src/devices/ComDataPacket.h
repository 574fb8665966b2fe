#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;

// Cuts the byte stream of a serial device into packets.
//
// A packet begins with the start string and ends with the stop string; both
// are included in the delivered packet (IncludeStrings).  With a start
// string only, a packet ends where the next one begins; with a stop string
// only, it begins after the previous one; with neither, every received
// chunk is a packet.  Bytes before a start string are dropped.  At most
// MaxBufferSize characters wait for the end of a packet; a buffer that
// grows beyond that is discarded, and so is a longer packet that arrives
// whole.  One packet() signal per packet.  Bytes
// are taken as Latin-1 characters, so a character code is a byte value.
class ComDataPacket : public QObject
{
    Q_OBJECT
public:
    explicit ComDataPacket(QObject *parent = nullptr);

    // The device whose readyRead() feeds the packets (not owned).
    void setComPort(QIODevice *device);

    void setStartString(const QString &s) { m_start = s; reinicia(); }
    QString startString() const { return m_start; }
    void setStopString(const QString &s) { m_stop = s; reinicia(); }
    QString stopString() const { return m_stop; }
    void setIncludeStrings(bool incluir) { m_incluir = incluir; }
    bool includeStrings() const { return m_incluir; }
    void setMaxBufferSize(int tamanho) { m_maximo = tamanho; }
    int maxBufferSize() const { return m_maximo; }

    // A string of one character with this code, or none when it is 0.
    static QString caracter(int codigo);

    // Received text; packets are signalled before it returns.
    void recebe(QStringView dados);
    void reinicia();

Q_SIGNALS:
    void packet(const QString &dados);

private:
    void leDispositivo();
    void entrega(qsizetype tamanho);

    QPointer<QIODevice> m_device;
    QString m_start;
    QString m_stop;
    bool m_incluir = true;
    int m_maximo = 512;
    QString m_buffer;
    bool m_dentro = false;
};
