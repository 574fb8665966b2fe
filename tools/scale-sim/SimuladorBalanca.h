#pragma once

#include "FormatoQuadro.h"
#include "RoteiroBalanca.h"
#include "SaidaSimulador.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>
#include <random>
#include <vector>

// The simulated scale: a load that moves as the script, the line or the
// person at the terminal says, written out every period in the chosen
// format to every output (the indicator format only answers "{RW}").
class SimuladorBalanca : public QObject
{
    Q_OBJECT
public:
    SimuladorBalanca(const ConfiguracaoQuadro &formato, int periodoMs, quint32 semente, QObject *parent = nullptr);

    void adicionaSaida(SaidaSimulador *saida); // owned
    void setRoteiro(const QList<Comando> &roteiro) { m_pendentes = roteiro; }
    void setLinha(const LinhaAutomatica &linha) { m_linha = linha; }
    // A command now (the terminal's), ahead of what the script still holds.
    void executa(const Comando &comando);

    // Starts the period timer on the monotonic clock.
    void inicia();
    // One period at a time on the caller's clock (ms).
    void passo(qint64 agora);
    // The frame the scale shows at that time.
    QByteArray quadro(qint64 agora);
    bool roteiroTerminado() const
    {
        return m_pendentes.isEmpty() && (!m_linha || linhaTerminada()) && agoraOuZero() >= m_fimEspera;
    }
    // The loads the line has placed so far, in order.
    const QList<double> &cargasDaLinha() const { return m_cargas; }
    const ConfiguracaoQuadro &formato() const { return m_formato; }
    qint64 quadrosEnviados() const { return m_enviados; }

Q_SIGNALS:
    void terminou();

private:
    void envia(const QByteArray &dados);
    void pedido(const QByteArray &dados);
    void aplica(const Comando &comando, qint64 agora);
    qint64 agoraOuZero() const { return m_agora; }
    bool linhaTerminada() const { return m_linha && m_linha->lados > 0 && m_cargas.size() >= m_linha->lados; }

    ConfiguracaoQuadro m_formato;
    CargaBalanca m_carga;
    std::mt19937 m_aleatorio;
    QList<Comando> m_pendentes;
    std::optional<LinhaAutomatica> m_linha;
    QList<double> m_cargas;
    qint64 m_fimEspera = 0;
    qint64 m_agora = 0;
    qint64 m_enviados = 0;
    bool m_terminou = false;
    QByteArray m_pedidos;
    std::vector<SaidaSimulador *> m_saidas;
    QTimer m_periodo;
    QElapsedTimer m_relogio;
};
