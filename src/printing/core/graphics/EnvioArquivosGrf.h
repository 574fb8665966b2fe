#pragma once

#include "ArquivoGrf.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Sends the checked graphics files, one after another, to the label printer
// port through EntregaImpressora ("TSPRN" and "PRN" to the default
// printer), each file's text unchanged.  Every file sent is unchecked,
// marked "Enviado com sucesso!" and recorded in
// zepra_pcp.arquivos_grf_impressao in a unit of its own; a file that fails
// is marked "Falhou" and the others are still sent.  "GENERIC" is refused
// for every file.
class EnvioArquivosGrf
{
public:
    EnvioArquivosGrf(QString porta, QList<ArquivoGrf> &arquivos);

    // Told before each file is sent (its row, the files to send, the
    // position among them from 1).
    void setProgresso(std::function<void(int linha, int enviados, int total)> progresso) { m_progresso = std::move(progresso); }

    // "&Enviar": the number of failed files, or -1 when no file was checked
    // (after the warning "É Necessário selecionar ao menos um arquivo!").
    // Ends with the warning of failures or the information of success.
    int envia();

    const QStringList &log() const { return m_log; }

private:
    void enviaArquivo(ArquivoGrf &arquivo, const QString &estacao);
    void registraEnvio(const ArquivoGrf &arquivo, const QString &estacao);

    QString m_porta;
    QList<ArquivoGrf> &m_arquivos;
    QStringList m_log;
    std::function<void(int, int, int)> m_progresso;
};
