/*
 * Turns a frame of a directly read scale model into a weight and a stability verdict for the base
 * class. The two factories choose the reader function and how many readings are compared;
 * interpreta then checks the frame, reads it, updates the cycle of readings and calls aplica.
 * Settings are looked up by name in the stored parameter row at each use.
 */
#include "LeituraBalancaModelo.h"

#include "ConsultasEstacao.h"
#include "EstacaoPesagem.h"

LeituraBalancaModelo::LeituraBalancaModelo(EstacaoPesagem &estacao, DestinoLeitura &destino, const QSqlRecord &parametroBalanca,
                                           LeitorQuadro leitor, int leiturasComparadas)
    : LeituraBalanca(estacao, destino), m_bruto(parametroBalanca), m_leitor(leitor), m_leituras(leiturasComparadas)
{
    // The slots hold zeros when created, which would count as equal readings; this gives them
    // distinct values before the first frame.
    reiniciaLeituras();
}

std::unique_ptr<LeituraBalancaModelo> LeituraBalancaModelo::Lider(EstacaoPesagem &estacao, DestinoLeitura &destino, const QSqlRecord &bruto)
{
    return std::make_unique<LeituraBalancaModelo>(estacao, destino, bruto, &LeQuadroLider, 2);
}

std::unique_ptr<LeituraBalancaModelo> LeituraBalancaModelo::Toledo(EstacaoPesagem &estacao, DestinoLeitura &destino, const QSqlRecord &bruto)
{
    return std::make_unique<LeituraBalancaModelo>(estacao, destino, bruto, &LeQuadroToledo, 3);
}

QVariant LeituraBalancaModelo::bruto(const QString &campo) const
{
    const int i = m_bruto.indexOf(campo);
    // A column absent from the row gives an invalid QVariant, which the callers' toInt turns into
    // 0 and toString into empty text.
    return i < 0 ? QVariant() : m_bruto.value(i);
}

int LeituraBalancaModelo::espera() const { return bruto(QStringLiteral("SLEEP")).toInt(); }
int LeituraBalancaModelo::decimais() const { return bruto(QStringLiteral("NUMERO_DECIMAIS")).toInt(); }
int LeituraBalancaModelo::intervalo() const { return bruto(QStringLiteral("INTERVALO_PESO")).toInt(); }

bool LeituraBalancaModelo::aguardaEstabilizacao() const
{
    return m_estacao.consultas().Q_Parametro.value(QStringLiteral("AGUARDA_ESTABILIZACAO")).toInt() == 1;
}

void LeituraBalancaModelo::reiniciaLeituras()
{
    m_contador = 0;
    for (int i = 0; i < m_leituras.size(); ++i)
        m_leituras[i] = i + 1;
}

void LeituraBalancaModelo::interpreta(const QString &quadro)
{
    const int inicio = bruto(QStringLiteral("INICIO_STRING")).toInt();
    const int fim = bruto(QStringLiteral("FIM_STRING")).toInt();
    if (!QuadroAceito(quadro, inicio, fim))
        return;
    const std::optional<LeituraQuadro> leitura = m_leitor(quadro, inicio, fim, decimais());
    if (!leitura || !leitura->peso)
        return;
    const double peso = *leitura->peso;
    // A light weight restarts the cycle. From 1, 2, 3, a load of 152.5 gives 152.5, 2, 3, then
    // 152.5, 152.5, 3, so three readings agree only at the third frame. The light weight itself
    // still goes on to the checks below.
    if (peso < m_estacao.estado().PesoMinimo) {
        reiniciaLeituras();
    } else {
        m_leituras[m_contador] = peso;
        m_contador = (m_contador + 1) % int(m_leituras.size());
    }
    const QString caracter = bruto(QStringLiteral("CARACTER_ESTAB")).toString();
    const bool aguarda = aguardaEstabilizacao();
    const bool estavel = EstavelPorLeituras(leitura->estabilidade, caracter.isEmpty() ? QChar() : caracter.at(0),
                                            aguarda, m_leituras, indicacao().lampada);
    if (aguarda && !estavel)
        return;
    aplica(peso, estavel);
}
