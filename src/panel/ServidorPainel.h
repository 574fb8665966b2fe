#pragma once

#include "ChavePainel.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

class FotoPlanta;
class QHttpServerResponder;

// The panel's HTTP service: the page, its scripts and chart library, the
// snapshot (/api/foto) and one lot's carcasses (/api/lote?id=N).  GET only.
//
// All viewers share one snapshot: it is computed when asked for and the
// last one is older than the interval, so a hundred viewers polling cost
// what one does.  With a token every request must carry it (header
// "Authorization: Bearer ...", the cookie the page is given, or ?token=).
// Anything else gets a 4xx with a short text: unknown paths, other
// methods, unknown, repeated or malformed parameters, over-long requests.
// A parameter reaches the database only as a bound value.
class ServidorPainel : public QAbstractHttpServer
{
    Q_OBJECT
public:
    ServidorPainel(FotoPlanta &foto, const QString &pastaWeb, ChavePainel chave, int intervaloMs = 1000,
                   QObject *parent = nullptr);

    // How many snapshots were computed.
    int fotos() const { return m_fotos; }

    static constexpr int tamanhoMaximoUrl = 2048;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void atende(const QHttpServerRequest &request, QHttpServerResponder &responder);
    QByteArray fotoAtual();
    void arquivo(QHttpServerResponder &responder, const QString &relativo, const QByteArray &tipo, const QByteArray &cookie = {});

    FotoPlanta &m_foto;
    QString m_pastaWeb;
    ChavePainel m_chave;
    int m_intervaloMs;
    QByteArray m_ultima;
    QElapsedTimer m_idade;
    int m_fotos = 0;
};
