#pragma once

#include <QString>

// The result of a platform API operation.
struct TResultado
{
    // True when the call succeeded (or the client is offline).
    bool result = false;
    // The JSON body that was (or would have been) sent.
    QString jsonEnvio;
    // The service's answer, or the request error text.
    QString jsonRetorno;
    // The answer's "status", or the raw answer when it could not be read.
    QString mensagemRetorno;
    // "Executada", "Falha na Execução" or "Offline".
    QString situacaoIntegracao;
};
