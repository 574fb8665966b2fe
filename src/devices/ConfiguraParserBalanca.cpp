/*
 * Hands the scale settings of a station record to the parser, one setter per value, without
 * checking them. The casts narrow to qint16, so a number must lie between -32768 and 32767 to
 * arrive unchanged. A setting added to the record reaches the parser only when it is copied here
 * too.
 */
#include "ConfiguraParserBalanca.h"

#include "TBalanca.h"
#include "TParametrizacaoPeriferico.h"

void ConfiguraParserBalanca(TBalanca &balanca, const TParametrizacaoPeriferico &p)
{
    balanca.setPosicaoCaracterEstabilizacao(qint16(p.PosicoesInicioEstab));
    balanca.setCaracterPesoEstavel(p.CaracterEstab);
    balanca.setPosicaoInicioPeso(qint16(p.PosicoesInicioPeso));
    balanca.setTamanhoPeso(qint16(p.TamanhoString));
    balanca.setCasasDecimaisPeso(qint16(p.NumeroDecimais));
    balanca.setUtilizaEstabilizacaoBalanca(qint16(p.UtilizaEstabilizacaoBalanca));
    balanca.setQuantidadeVerificacoesPeso(qint16(p.QuantidadeVerificacaoPeso));
    balanca.setProtocoloCapturaPeso(p.protocoloCapturaPeso);
    balanca.setCaracterInicioString(p.CaracterInicio);
    balanca.setFormaEnvioPeso(qint16(p.FormaEnvioPeso));
    balanca.setPosicaoInicioIndicadorPesagem(qint16(p.PosicaoInicioIndicadorPesagem));
    balanca.setTamanhoIndicadorPesagem(qint16(p.TamanhoIndicadorPesagem));
}
