#pragma once

#include "TParametrizacaoPeriferico.h"

#include <QString>

class QSqlRecord;

// The serial settings of one device of a station: port, speed, data bits,
// stop bits, parity and flow control.  The settings record holds one group
// for the scale, the first and second reader, the pH reader and the
// classification equipment.
struct GrupoSerial
{
    QString Porta;
    qint32 BitsSegundos = 0;
    qint32 BitsDados = 0;
    double BitsParada = 0;
    TParidadePeriferico Paridade = ppNenhum;
    TControleFluxo ControleFluxo = cfNenhum;

    static GrupoSerial balanca(const TParametrizacaoPeriferico &r);
    static GrupoSerial leitor(const TParametrizacaoPeriferico &r);
    static GrupoSerial leitor2(const TParametrizacaoPeriferico &r);
    static GrupoSerial leitorPH(const TParametrizacaoPeriferico &r);
    static GrupoSerial equipamentoClassificacao(const TParametrizacaoPeriferico &r);

    // The reader of a parameter row of zepra_pcp.parametro_balanca, its
    // columns as stored: PORTA_LEITOR; BITS_SEGUNDOS_LEITOR only when it is
    // one of the speeds a reader takes (2400, 4800, 9600, 14400, 19200,
    // 38400; otherwise 0, which leaves the port's speed); BITS_DADOS_LEITOR,
    // BITS_PARADA_LEITOR; PARIDADE_LEITOR and CONTROLE_FLUXO_LEITOR compared
    // case-sensitive ("Nenhum", "Par", "Ímpar", "Marca", else space parity;
    // "Nenhum", "Hardware", "Software", else the flow control in force).
    static GrupoSerial leitorDaLinha(const QSqlRecord &linha, TControleFluxo fluxoAtual);
    static bool velocidadeLeitor(qint32 baud);
};
