/*
 * Plays a simulated load against a clock and turns it into frames for the attached outputs. On a
 * timer tick, passo applies the commands that have come due, drawing another side from the
 * automatic line when the queue is empty, then sends one frame. The indicator format is the
 * exception: there pedido sends frames in answer to requests. Once inicia has run, times are
 * milliseconds on one monotonic clock, and m_fimEspera holds the queue back until the current
 * command's time is over.
 */
#include "SimuladorBalanca.h"

SimuladorBalanca::SimuladorBalanca(const ConfiguracaoQuadro &formato, int periodoMs, quint32 semente, QObject *parent)
    : QObject(parent), m_formato(formato), m_carga(semente), m_aleatorio(semente)
{
    m_periodo.setInterval(periodoMs);
    connect(&m_periodo, &QTimer::timeout, this, [this] { passo(m_relogio.elapsed()); });
}

void SimuladorBalanca::adicionaSaida(SaidaSimulador *saida)
{
    saida->setParent(this);
    m_saidas.push_back(saida);
    connect(saida, &SaidaSimulador::recebido, this, &SimuladorBalanca::pedido);
}

void SimuladorBalanca::inicia()
{
    m_relogio.start();
    m_periodo.start();
}

void SimuladorBalanca::envia(const QByteArray &dados)
{
    for (SaidaSimulador *s : m_saidas)
        s->escreve(dados);
}

QByteArray SimuladorBalanca::quadro(qint64 agora)
{
    return FormataQuadro(m_carga.leitura(agora), m_formato);
}

void SimuladorBalanca::aplica(const Comando &c, qint64 agora)
{
    switch (c.tipo) {
    case Comando::Coloca:
    case Comando::Retira:
        m_carga.coloca(c.tipo == Comando::Coloca ? c.peso : 0, agora, c.milissegundos, c.ruido);
        m_fimEspera = agora + c.milissegundos;
        break;
    case Comando::Segura:
        m_fimEspera = agora + c.milissegundos;
        break;
    case Comando::Lixo: {
        std::uniform_int_distribution<int> byte(0, 255);
        QByteArray lixo;
        for (int i = 0; i < c.quantidade; ++i)
            lixo += char(byte(m_aleatorio));
        envia(lixo);
        break;
    }
    case Comando::Corta: {
        const QByteArray q = quadro(agora);
        envia(q.left(q.size() / 2));
        break;
    }
    case Comando::Rajada: {
        QByteArray rajada;
        for (int i = 0; i < c.quantidade; ++i)
            rajada += quadro(agora);
        envia(rajada);
        m_enviados += c.quantidade;
        break;
    }
    }
}

// A command given here also resets the wait: hold 5000 at time 2000 keeps the queue waiting until
// 7000, whatever was left of the earlier wait.
void SimuladorBalanca::executa(const Comando &c)
{
    aplica(c, m_relogio.isValid() ? m_relogio.elapsed() : m_agora);
}

void SimuladorBalanca::passo(qint64 agora)
{
    m_agora = agora;
    // Garbage, cut and burst leave m_fimEspera unchanged, so the command after them runs in this
    // same step instead of a period later.
    while (agora >= m_fimEspera) {
        if (m_pendentes.isEmpty() && m_linha && !linhaTerminada()) {
            m_pendentes = m_linha->proximoLado(m_aleatorio);
            m_cargas << m_pendentes.constFirst().peso;
        }
        if (m_pendentes.isEmpty())
            break;
        aplica(m_pendentes.takeFirst(), agora);
    }
    if (m_formato.formato != Formato::Indicador) {
        envia(quadro(agora));
        ++m_enviados;
    }
    if (!m_terminou && roteiroTerminado()) {
        m_terminou = true;
        Q_EMIT terminou();
    }
}

void SimuladorBalanca::pedido(const QByteArray &dados)
{
    if (m_formato.formato != Formato::Indicador)
        return;
    m_pedidos += dados;
    qsizetype i;
    while ((i = m_pedidos.indexOf("{RW}")) >= 0) {
        m_pedidos.remove(0, i + 4);
        envia(quadro(m_relogio.isValid() ? m_relogio.elapsed() : m_agora));
        ++m_enviados;
    }
    // No whole request is left at this point, so only the last 3 bytes, such as "{RW", can still
    // begin one.
    if (m_pedidos.size() > 64)
        m_pedidos = m_pedidos.right(3);
}
