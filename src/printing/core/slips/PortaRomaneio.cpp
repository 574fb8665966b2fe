/*
 * Passes report text to EntregaImpressora in append mode, either at once or gathered between abre
 * and fecha.
 */
#include "PortaRomaneio.h"

#include "EntregaImpressora.h"
#include "Rotinas.h"

QString PortaRomaneio::portaRelatorio(const QString &portaParametro)
{
    const QString porta = portaParametro.trimmed();
    return porta.isEmpty() ? PortaImpressoraPadrao() : porta;
}

void PortaRomaneio::abre()
{
    m_aberta = true;
    m_guardado.clear();
}

void PortaRomaneio::fecha()
{
    if (!m_aberta)
        return;
    // The buffer is emptied and the flag dropped before the delivery, so a delivery that throws
    // leaves no old text to go out with the next print.
    const QByteArray dados = std::exchange(m_guardado, QByteArray());
    m_aberta = false;
    if (!dados.isEmpty())
        EntregaImpressora::envia(m_porta, dados, EntregaImpressora::Arquivo::Acrescenta);
}

void PortaRomaneio::descarta()
{
    m_aberta = false;
    m_guardado.clear();
}

void PortaRomaneio::escreve(const QByteArray &texto)
{
    if (m_aberta)
        m_guardado += texto;
    else
        EntregaImpressora::envia(m_porta, texto, EntregaImpressora::Arquivo::Acrescenta);
}
