/*
 * Builds the serial settings of one device, either from the prefixed fields of a station record or
 * from the reader columns of a database row. The record functions copy values unchanged, while
 * leitorDaLinha() trims the port name, filters the speed and translates the parity and flow
 * control texts.
 */
#include "GrupoSerial.h"

#include "TControleFluxo.h"
#include "TParidadePeriferico.h"

#include <QSqlRecord>

#include <algorithm>
#include <array>

namespace {

QVariant campo(const QSqlRecord &linha, const char *nome)
{
    // A column absent from the row gives an invalid QVariant, which reads as empty text or 0
    // instead of failing.
    const int indice = linha.indexOf(QString::fromLatin1(nome));
    return indice < 0 ? QVariant() : linha.value(indice);
}

} // namespace

GrupoSerial GrupoSerial::balanca(const TParametrizacaoPeriferico &r)
{
    // The values follow the member order of GrupoSerial. Speed and data bits are both qint32
    // members, so swapping them would go unnoticed by the compiler; the other record functions
    // rely on the same order.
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

bool GrupoSerial::velocidadeLeitor(qint32 baud)
{
    static constexpr std::array<qint32, 6> velocidades = {2400, 4800, 9600, 14400, 19200, 38400};
    return std::find(velocidades.begin(), velocidades.end(), baud) != velocidades.end();
}

GrupoSerial GrupoSerial::leitorDaLinha(const QSqlRecord &linha, TControleFluxo fluxoAtual)
{
    GrupoSerial grupo;
    grupo.Porta = campo(linha, "PORTA_LEITOR").toString().trimmed();
    const qint32 velocidade = campo(linha, "BITS_SEGUNDOS_LEITOR").toInt();
    // A stored 9600 is kept, while 57600 is not in the list and becomes 0, as does a null or
    // non-numeric value.
    grupo.BitsSegundos = velocidadeLeitor(velocidade) ? velocidade : 0;
    grupo.BitsDados = campo(linha, "BITS_DADOS_LEITOR").toInt();
    // Read as a double so that a fractional count such as 1.5 stop bits survives.
    grupo.BitsParada = campo(linha, "BITS_PARADA_LEITOR").toDouble();
    grupo.Paridade = ParidadePerifericoComoGravada(campo(linha, "PARIDADE_LEITOR").toString());
    grupo.ControleFluxo = ControleFluxoComoGravado(campo(linha, "CONTROLE_FLUXO_LEITOR").toString(), fluxoAtual);
    return grupo;
}
