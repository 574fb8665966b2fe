#include "GrupoSerial.h"

GrupoSerial GrupoSerial::balanca(const TParametrizacaoPeriferico &r)
{
    return {r.PortaComunicacao, r.BitsSegundos, r.BitsDados, r.BitsParada, r.Paridade, r.ControleFluxo};
}

GrupoSerial GrupoSerial::leitor(const TParametrizacaoPeriferico &r)
{
    return {r.PortaComunicacaoLeitor, r.BitsSegundosLeitor, r.BitsDadosLeitor, r.BitsParadaLeitor, r.ParidadeLeitor,
            r.ControleFluxoLeitor};
}

GrupoSerial GrupoSerial::leitor2(const TParametrizacaoPeriferico &r)
{
    return {r.PortaComunicacaoLeitor2, r.BitsSegundosLeitor2, r.BitsDadosLeitor2, r.BitsParadaLeitor2,
            r.ParidadeLeitor2, r.ControleFluxoLeitor2};
}

GrupoSerial GrupoSerial::leitorPH(const TParametrizacaoPeriferico &r)
{
    return {r.PortaComunicacaoLeitorPH, r.BitsSegundosLeitorPH, r.BitsDadosLeitorPH, r.BitsParadaLeitorPH,
            r.ParidadeLeitorPH, r.ControleFluxoLeitorPH};
}

GrupoSerial GrupoSerial::equipamentoClassificacao(const TParametrizacaoPeriferico &r)
{
    return {r.EquipClasPortaComunicacao, r.EquipClasBitsSegundos, r.EquipClasBitsDados, r.EquipClasBitsParada,
            r.EquipClasParidade, r.EquipClasControleFluxo};
}
