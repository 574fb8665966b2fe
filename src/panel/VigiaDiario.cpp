#include "VigiaDiario.h"

#include "VerificacaoDiario.h"

#include <algorithm>

VigiaDiario::VigiaDiario(TDataModule_Library &dataModule, int segundosIntervalo)
    : m_dataModule(dataModule), m_intervalo(segundosIntervalo)
{
}

const QList<VigiaDiario::Estacao> &VigiaDiario::estacoes(const QDateTime &agora, const QDate &dia)
{
    const bool devida = !m_ultima.isValid() || dia != m_dia || m_ultima.secsTo(agora) >= m_intervalo || agora < m_ultima;
    if (!devida)
        return m_estacoes;
    VerificacaoDiario::Filtro filtro;
    filtro.desde = dia;
    const QList<AchadoDiario> achados = VerificacaoDiario(m_dataModule).verifica(filtro);
    m_estacoes.clear();
    for (const AchadoDiario &achado : achados) {
        auto it = std::find_if(m_estacoes.begin(), m_estacoes.end(),
                               [&](const Estacao &e) { return e.estacao == achado.estacao; });
        if (it == m_estacoes.end()) {
            m_estacoes.append({achado.estacao, 0, achado.texto()});
            it = m_estacoes.end() - 1;
        }
        ++it->achados;
    }
    std::sort(m_estacoes.begin(), m_estacoes.end(), [](const Estacao &a, const Estacao &b) { return a.estacao < b.estacao; });
    m_ultima = agora;
    m_dia = dia;
    ++m_verificacoes;
    return m_estacoes;
}
