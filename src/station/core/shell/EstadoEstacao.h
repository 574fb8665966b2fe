#pragma once

#include <QString>
#include <QVariant>

// The state the parts of the weighing station share: one instance, owned by
// the station controller, handed by reference to each part.  The weighing
// factor, tare and the operator's right to follow the weight are kept by
// ParametrosPesagem; the storage-addressing flags by EnderecamentoEstacao.
struct EstadoEstacao
{
    // Start-up and lot handling.
    bool ativarBalanca = false;        // the scale is in use
    bool utiliza_rfid = false;
    bool Nova_Pesagem = false;         // the scale loop may deliver the next stable reading
    bool pausa_leitura = false;        // the scale loop must not deliver readings
    QString arquivo_balanca;           // the scale is read from this file (configuration)
    QString layout_pesagem;            // layout of slips and reports ("LAYOUT_A", "LAYOUT_F", ...)
    int reimpressao = 0;
    int qde_cabeca = 0;
    // The lot slips and the text lot report: the report port (set when the
    // weighing is opened), lines on the current page, the column of the
    // carcass just printed (1, 2) where two share a line, the running number
    // of single-weighing carcasses, whether the subtotal prints the lot's
    // total line, and whether the whole report or tape-2 slip was printed.
    QString portaImpressora;
    int qde_linha = 0;
    int coluna = 0;
    int sequencia_unica = 0;
    int imprime_total = 0;
    bool romaneio = false;
    bool totalizou_lote = false;       // the lot was totalled in this opening
    QVariant primeira_cabeca;          // first and last carcass key of the lot, for totals
    QVariant ultima_cabeca;
    QString UltimaTag = QStringLiteral("0");
    QString TagAtual = QStringLiteral("0");
    bool gravou_rfid = false;
    int integracaoRorerade = 0;        // a post whose after-post work the caller does itself
    int vIgnorarInteracoesBufferBalanca = 5; // serial packets discarded after a save
    bool terminalDIF = false;          // VerificaTerminalDIF
    int atualizar_parametros_pesagem = 0;

    // "&Pesagem Automática": the scale's stable weight registers a side when
    // its field is left; unchecked, the operator confirms with Enter.
    bool automatico = true;

    // The carcass being weighed.
    double ultimo_numero_carcaca = 0;  // highest side number handed out in the lot
    bool leu_peso1 = false;            // the scale delivered side 1 / side 2
    bool leu_peso2 = false;
    bool xleu_peso1 = false;           // file-based scale: the side took a reading
    bool xleu_peso2 = false;
    double PesoMinimo = 0;
    qint32 nSequencia1 = 0;            // factor captured with each side
    qint32 nSequencia2 = 0;
    int conta_cabeca = 0;              // carcasses completed since the weighing was opened
    int peso = 0;                      // last registered side
    bool gerando_Estorno = false;      // a reversal is running
    bool ImprimindoEtiquetaPrimeirabanda = false;
    bool gravou = false;
    bool vazio = false;

    // What the weight panel shows (kg).
    double pesoBruto = 0;
    double pesoLiquido = 0;
};
