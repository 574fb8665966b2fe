#pragma once

#include "ComDataPacket.h"
#include "PortaSerial.h"

#include <QObject>
#include <QString>

class QSqlRecord;

// The badge reader of the rendering weighing: a serial reader that sends the
// code of the badge an animal wore, one code per line ending with carriage
// return + line feed.  Its port (ComPortLeitor, design defaults "COM1",
// 9600 baud, 8N1, no flow control) is set up from the station's reader
// columns when the reader is serial ("S"), otherwise from the reader's
// section of a port file; it is opened with both buffers emptied.  Every
// failure leaves the reader closed: the badge is then typed.
//
// Each line is trimmed; an empty one is dropped, and so is one with control
// characters left in it (line noise: no badge holds them).  Bytes that never end a
// line wait in the packet buffer until it overflows (ComDataPacket's
// maximum), and are then dropped.
class LeitorCracha : public QObject
{
    Q_OBJECT
public:
    explicit LeitorCracha(QObject *parent = nullptr);

    // The reader row (null record: none) or, without a serial reader in it,
    // the port file; then opens.  True when the port is open.
    bool abre(const QSqlRecord &linha, const QString &arquivoPorta);
    void fecha();
    bool aberto() const { return m_porta.isOpen(); }

    // Received text, as the port would hand it over.
    void recebe(QStringView dados) { m_pacotes.recebe(dados); }

    PortaSerial &porta() { return m_porta; }
    ComDataPacket &pacotes() { return m_pacotes; }

    // The end of a badge line.
    static QString fimLinha() { return QStringLiteral("\r\n"); }

Q_SIGNALS:
    // A line that is not empty once trimmed.
    void lido(const QString &cracha);

private:
    void configura(const QSqlRecord &linha, const QString &arquivoPorta);

    PortaSerial m_porta;
    ComDataPacket m_pacotes;
};
