#pragma once

#include "TParametrizacaoPeriferico.h"

#include <QString>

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
};
