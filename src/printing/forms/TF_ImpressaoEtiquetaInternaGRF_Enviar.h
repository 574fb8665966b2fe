#pragma once

#include "ArquivoGrf.h"
#include "TF_Global_Form5.h"

class QPlainTextEdit;
class QProgressBar;
class QTableWidget;

// "Selecionar Arquivos": the files of the checked packages with their
// checks and statuses, "&Enviar", the progress and the log of the send.
// EnvioArquivosGrf sends.
class TF_ImpressaoEtiquetaInternaGRF_Enviar : public TF_Global_Form5
{
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF_Enviar(const QString &sPorta, QList<ArquivoGrf> arquivos, QWidget *parent = nullptr);

    QToolButton *btnConfirmar = nullptr;
    QTableWidget *grdArquivos = nullptr;
    QPlainTextEdit *mmLog = nullptr;
    QProgressBar *pbEnvio = nullptr;

private:
    void mostra();
    void envia();

    QString m_porta;
    QList<ArquivoGrf> m_arquivos;
};
