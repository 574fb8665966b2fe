/*
 * Takes scale frames from the serial port or the network socket to the weighing routine. Both
 * inputs end in recebe, which queues the frame; agenda then asks the station for a step, processa
 * holds the batch for the routine's wait, and aplicaLote feeds the frames one by one through the
 * log and the routine. The flags m_aguardando, m_esperou and m_registrando carry the state between
 * those steps. inicia must run before frames can be interpreted, since it chooses the routine and
 * the framing characters; finaliza stops the timers and empties the queue.
 */
#include "AquisicaoBalanca.h"

#include "ArquivoBalanca.h"
#include "ConexoesEstacao.h"
#include "ControlesEstacao.h"
#include "DecimaisGlobais.h"
#include "DestinoLeitura.h"
#include "EstacaoPesagem.h"
#include "EstacaoTela.h"
#include "LeituraBalancaGenerica.h"
#include "LeituraBalancaModelo.h"
#include "LimiteSilencioBalanca.h"
#include "ListaLotesEstacao.h"
#include "QuadroDisplay.h"
#include "TBalanca.h"
#include "TDataModule_Library.h"

#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

const QString tipoLeitura = QStringLiteral("leitura da balança");
const QString tipoQuadro = QStringLiteral("quadro da balança");
const QString tipoSinal = QStringLiteral("sinal da balança");

} // namespace

// The default wait uses this object as the timer's context, so a continuation still pending when
// the object is destroyed does not run.
AquisicaoBalanca::AquisicaoBalanca(EstacaoPesagem &estacao, DestinoLeitura &destino, QObject *parent)
    : QObject(parent), m_estacao(estacao), m_destino(destino), m_arquivo(std::make_unique<ArquivoBalanca>(estacao, destino)),
      m_espera([this](int ms, std::function<void()> continua) { QTimer::singleShot(ms, this, std::move(continua)); }),
      m_tocador([](const QString &arquivo) { QProcess::startDetached(QStringLiteral("aplay"), {QStringLiteral("-q"), arquivo}); }),
      m_bipe([](bool) { std::fputc('\a', stderr); })
{
    ConexoesEstacao &c = estacao.conexoes();
    connect(&c.ComDataPacketBalanca, &ComDataPacket::packet, this, &AquisicaoBalanca::pacoteSerial);
    connect(&c.ssClientBalanca, &QIODevice::readyRead, this, &AquisicaoBalanca::leituraRede);
    // The limit also runs from the moment of connecting, so a scale that accepts the connection
    // but never sends is noticed too.
    connect(&c.ssClientBalanca, &QAbstractSocket::connected, this, &AquisicaoBalanca::vigiaSilencio);
    // Socket errors end silently.
    connect(&c.ssClientBalanca, &QAbstractSocket::errorOccurred, this, [] {});
    m_quadrosRede.setIncludeStrings(true);
    m_quadrosRede.setMaxBufferSize(512);
    // Queues without asking for a step; leituraRede calls agenda once after feeding all the bytes
    // it read.
    connect(&m_quadrosRede, &ComDataPacket::packet, this, [this](const QString &quadro) { recebe(quadro, false); });
    m_silencio.setSingleShot(true);
    connect(&m_silencio, &QTimer::timeout, this, [this] {
        m_estacao.trabalhoTemporizado(tipoSinal, [this] { reconectaSemSinal(); });
    });
}

AquisicaoBalanca::~AquisicaoBalanca() = default;

void AquisicaoBalanca::inicia()
{
    ConexoesEstacao &c = m_estacao.conexoes();
    const TParametrizacaoPeriferico &periferico = c.parametroPeriferico();
    const QSqlRecord &bruto = c.parametroBalanca();
    m_rotina.reset();
    m_montaNoParser = periferico.TipoRotinaBalanca == QLatin1String("G");
    if (m_montaNoParser) {
        m_rotina = std::make_unique<LeituraBalancaGenerica>(m_estacao, m_destino, m_estacao.objBalanca(), periferico);
        if (periferico.protocoloCapturaPeso == 2)
            m_indicador.SolicitarPesagens(&c.ComPort, periferico.TempoEspera);
    } else {
        // A missing column reads as an empty model name. A name other than these two leaves
        // m_rotina null, and frames are then logged and signalled but not interpreted.
        const int coluna = bruto.indexOf(QStringLiteral("BALANCA"));
        const QString modelo = coluna < 0 ? QString() : bruto.value(coluna).toString().trimmed().toUpper();
        if (modelo == QLatin1String("LIDER"))
            m_rotina = LeituraBalancaModelo::Lider(m_estacao, m_destino, bruto);
        else if (modelo == QLatin1String("TOLEDO"))
            m_rotina = LeituraBalancaModelo::Toledo(m_estacao, m_destino, bruto);
    }
    if (m_rotina)
        m_rotina->setEsvaziaPorta([this] { esvaziaPorta(); });
    m_quadrosRede.setStartString(ComDataPacket::caracter(periferico.CaracterInicio));
    m_quadrosRede.setStopString(ComDataPacket::caracter(periferico.CaracterFim));
    // A limit of 0 turns the watch off, both in vigiaSilencio and in reconectaSemSinal.
    m_limiteSilencio = c.balancaRede() ? LimiteSilencioBalancaMs() : 0;
    vigiaSilencio();
}

void AquisicaoBalanca::finaliza()
{
    m_indicador.termina();
    m_silencio.stop();
    // Zeroed as well as stopped, so that a late read or connection cannot start the timer again.
    m_limiteSilencio = 0;
    m_fila.clear();
}

// --- Frames ---------------------------------------------------------------

void AquisicaoBalanca::pacoteSerial(const QString &pacote)
{
    recebe(pacote, true);
    agenda();
}

void AquisicaoBalanca::leituraRede()
{
    ClienteBalanca &socket = m_estacao.conexoes().ssClientBalanca;
    // Bytes that do not complete a frame still count as a signal from the scale.
    vigiaSilencio();
    const QString recebido = QString::fromLatin1(socket.readAll());
    if (m_montaNoParser) {
        TBalanca &parser = m_estacao.objBalanca();
        // The first call hands over the new bytes; the calls with an empty string draw out further
        // frames already assembled, until none is left.
        for (QString quadro = parser.geraStringLeitura(recebido); !quadro.isEmpty(); quadro = parser.geraStringLeitura(QString()))
            recebe(quadro, false);
    } else {
        m_quadrosRede.recebe(recebido);
    }
    agenda();
}

void AquisicaoBalanca::recebe(const QString &quadro, bool serial)
{
    // Counted before the checks, so recebidos() includes frames that are then ignored or pushed
    // out of the queue.
    ++m_recebidos;
    const EstadoEstacao &estado = m_estacao.estado();
    if (!estado.ativarBalanca)
        return;
    // The registration a hand-over set off has ended once the station is
    // free again.
    if (m_registrando && !m_estacao.etapa().ocupada())
        m_registrando = false;
    // A full queue gives up its oldest frame: with 64 waiting, the next one replaces the first,
    // and the most recent readings survive.
    if (m_fila.size() >= maximoPendentes)
        m_fila.dequeue();
    // The mark is fixed on arrival, so a frame that came during a pause stays re-arm only even
    // when it is handled after the pause.
    m_fila.enqueue({quadro, serial, estado.pausa_leitura || m_registrando});
}

void AquisicaoBalanca::agenda()
{
    // During the wait no step is requested, because the wait's own continuation asks for one.
    if (!m_aguardando && !m_fila.isEmpty())
        m_estacao.trabalhoTemporizado(tipoLeitura, [this] { processa(); });
}

void AquisicaoBalanca::processa()
{
    // Timed work runs when no step does: what a hand-over set off is over.
    m_registrando = false;
    const EstadoEstacao &estado = m_estacao.estado();
    // A pause leaves the frames queued, whereas a scale switched off, just below, discards them.
    if (m_aguardando || m_fila.isEmpty() || estado.pausa_leitura)
        return;
    if (!estado.ativarBalanca) {
        m_fila.clear();
        return;
    }
    const int espera = m_rotina ? m_rotina->espera() : 0;
    // Runs in two passes. With a wait of 200 ms, the first pass starts the timer and returns; its
    // continuation sets m_esperou and requests another step, and that second pass skips this block
    // and applies the batch.
    if (espera > 0 && !m_esperou) {
        // One wait for the whole batch; what arrives meanwhile joins it.
        m_aguardando = true;
        m_espera(espera, [this] {
            m_aguardando = false;
            m_esperou = true;
            m_estacao.trabalhoTemporizado(tipoQuadro, [this] { processa(); });
        });
        return;
    }
    // Cleared before the batch is applied, so that the next batch waits anew.
    m_esperou = false;
    aplicaLote();
}

void AquisicaoBalanca::aplicaLote()
{
    EstadoEstacao &estado = m_estacao.estado();
    // The conditions are tested again for each frame, since handling one may pause the reading,
    // switch the scale off or empty the queue.
    while (!m_fila.isEmpty() && estado.ativarBalanca && !estado.pausa_leitura) {
        // Taken by value, because the routine may clear m_fila through esvaziaPorta while this
        // frame is still being handled.
        const Quadro quadro = m_fila.dequeue();
        // A counter set to 0 discards five serial packets, at 0, 1, 2, 3 and 4; at 5 they pass
        // again. Discarded packets do not reach the log.
        if (quadro.serial && estado.vIgnorarInteracoesBufferBalanca <= 4) {
            ++estado.vIgnorarInteracoesBufferBalanca;
            continue;
        }
        // The routine reports a hand-over only by its counter, so the value before the frame is
        // compared with the one after it.
        const qint64 entregas = m_rotina ? m_rotina->entregas() : 0;
        TrataLeituraBalanca(quadro);
        if (m_rotina && m_rotina->entregas() != entregas) {
            // The side's registration runs before the frames after this one,
            // which then only re-arm.
            m_registrando = true;
            for (Quadro &seguinte : m_fila)
                seguinte.soRearma = true;
            break;
        }
    }
    // After a break the frames left over need a step of their own; with an empty queue this does
    // nothing.
    agenda();
}

void AquisicaoBalanca::TrataLeituraBalanca(const Quadro &quadro)
{
    // Logged before it is interpreted, so the frame that completes a side is already in the text
    // stored for that side.
    m_log.registra(quadro.texto);
    DecimaisGlobais::setarDecimaisGlobal();
    if (m_rotina) {
        if (quadro.soRearma)
            m_rotina->interpretaSoParaRearmar(quadro.texto);
        else
            m_rotina->interpreta(quadro.texto);
    }
    Q_EMIT quadroTratado();
}

void AquisicaoBalanca::esvaziaPorta()
{
    PortaSerial &porta = m_estacao.conexoes().ComPort;
    // With the serial port closed, as when only the network scale is used, the queue is kept too.
    if (!porta.isOpen())
        return;
    porta.clear();
    m_fila.clear();
}

// --- The network scale's signal ---------------------------------------------

void AquisicaoBalanca::vigiaSilencio()
{
    // Starting a running timer restarts it, so each read postpones the deadline by the full limit.
    if (m_limiteSilencio > 0)
        m_silencio.start(m_limiteSilencio);
}

void AquisicaoBalanca::reconectaSemSinal()
{
    ClienteBalanca &socket = m_estacao.conexoes().ssClientBalanca;
    // Tested again because this runs as timed work, possibly after finaliza has set the limit to
    // 0. Without a host there is nothing to connect to.
    if (m_limiteSilencio <= 0 || socket.host().isEmpty())
        return;
    m_estacao.contexto().tela.escreve(ControlesEstacao::PesoBruto, mensagemSemSinal());
    Q_EMIT semSinal();
    // Connecting again completes in the event loop; the limit runs anew,
    // so a scale that stays away is tried again after it.
    socket.abort();
    socket.abre();
    vigiaSilencio();
}

// --- File mode ------------------------------------------------------------

void AquisicaoBalanca::ligaArquivo() { m_arquivo->liga(); }
void AquisicaoBalanca::desligaArquivo() { m_arquivo->desliga(); }
bool AquisicaoBalanca::arquivoLigado() const { return m_arquivo->ligado(); }

// --- After a side is registered ---------------------------------------------

void AquisicaoBalanca::EnviaDados()
{
    PortaSerial &porta = m_estacao.conexoes().ComPort;
    if (!porta.isOpen())
        return;
    // Any value of peso other than 1 selects side 2.
    const double peso = m_destino.pesoDoLado(m_estacao.estado().peso == 1 ? 1 : 2);
    porta.write(QuadroDisplay(peso, m_estacao.parametros().valorTara, m_estacao.contexto().lista.lote().toLongLong()));
}

void AquisicaoBalanca::GravaLogBalanca(const QVariant &idCarcacaPesagem, int banda)
{
    // Returns before grava would draw a sequence number for a log with no lines.
    if (m_log.stringbalancaLog().isEmpty())
        return;
    LogBalanca::grava(m_estacao.contexto().dataModule, m_log.stringbalancaLog(), banda, idCarcacaPesagem);
}

// Must follow GravaLogBalanca for the same side, as it empties the lines that method stores.
void AquisicaoBalanca::limpaTextoBalanca()
{
    m_log.limpa();
    // Frames still waiting are older than the side just registered.
    for (Quadro &quadro : m_fila)
        quadro.soRearma = true;
}

void AquisicaoBalanca::toca(bool ok)
{
    const SonsEstacao &sons = m_estacao.sons();
    const bool ligado = ok ? sons.PlayerOK : sons.PlayerErro;
    // An exception from the player or the beep is swallowed, so a sound that fails does not
    // interrupt the step that asked for it.
    try {
        if (ligado)
            m_tocador(ok ? SonsEstacao::arquivoOK() : SonsEstacao::arquivoErro());
        else
            m_bipe(!ok);
    } catch (...) {
    }
}

void AquisicaoBalanca::SomOK() { toca(true); }
void AquisicaoBalanca::SomErro() { toca(false); }
