#pragma once

#include <QByteArray>
#include <QString>

// The outcome of one HTTP exchange.
struct TRespostaHttp
{
    // The exchange reached the server and an answer came back (any status).
    bool respondeu = false;
    // HTTP status of the answer (0 when none came).
    int status = 0;
    // Reason phrase of the status line.
    QString razao;
    // The answer's body (also the error body of an HTTP error status).
    QByteArray corpo;
    // Text of a failure below HTTP (connection, timeout, TLS); empty otherwise.
    QString erro;

    bool erroProtocolo() const { return respondeu && (status < 200 || status >= 300); }
    bool sucesso() const { return respondeu && !erroProtocolo(); }
};
