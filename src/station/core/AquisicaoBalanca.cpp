/*
 * Takes frames from the scale over a serial port or a network socket and hands them to the reading
 * routine chosen for the station. Arrivals only schedule work; each step then takes one frame,
 * logs it and interprets it, at once or after the routine's wait. While a wait runs no other frame
 * is taken, and its end resumes the reading. A count of registered sides lets a waiting frame be
 * recognised as outdated. The class also passes on the file mode, sends the weight to the display,
 * saves the log and plays the sounds.
 */
#include "AquisicaoBalanca.h"

#include "ArquivoBalanca.h"
#include "ConexoesEstacao.h"
#include "DecimaisGlobais.h"
#include "EstacaoPesagem.h"
#include "LeituraBalancaGenerica.h"
#include "LeituraBalancaModelo.h"
#include "ListaLotesEstacao.h"
#include "QuadroDisplay.h"
#include "TDataModule_Library.h"

#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

const QString tipoLeitura = QStringLiteral("leitura da balança");
const QString tipoQuadro = QStringLiteral("quadro da balança");

} // namespace

// Waiting, playing and beeping are held as functions, with these defaults. The timer has this
// object as its context, so a pending wait is dropped if the object is destroyed. The player
// starts as a detached process and does not hold up the weighing.
AquisicaoBalanca::AquisicaoBalanca(EstacaoPesagem &estacao, QObject *parent)
    : QObject(parent), m_estacao(estacao), m_arquivo(std::make_unique<ArquivoBalanca>(estacao)),
      m_espera([this](int ms, std::function<void()> continua) { QTimer::singleShot(ms, this, std::move(continua)); }),
      m_tocador([](const QString &arquivo) { QProcess::startDetached(QStringLiteral("aplay"), {QStringLiteral("-q"), arquivo}); }),
      m_bipe([](bool) { std::fputc('\a', stderr); })
{
    ConexoesEstacao &c = estacao.conexoes();
    connect(&c.ComDataPacketBalanca, &ComDataPacket::packet, this, &AquisicaoBalanca::pacoteSerial);
    connect(&c.ssClientBalanca, &QIODevice::readyRead, this, &AquisicaoBalanca::leituraRede);
    // Socket errors end silently.
    connect(&c.ssClientBalanca, &QAbstractSocket::errorOccurred, this, [] {});
}

AquisicaoBalanca::~AquisicaoBalanca() = default;

// Type G takes the generic routine; otherwise the BALANCA column names the model, trimmed and in
// capitals, so " toledo " matches TOLEDO. A missing column or another name leaves no routine, and
// frames are then logged but not interpreted.
void AquisicaoBalanca::inicia()
{
    ConexoesEstacao &c = m_estacao.conexoes();
    const TParametrizacaoPeriferico &periferico = c.parametroPeriferico();
    const QSqlRecord &bruto = c.parametroBalanca();
    m_rotina.reset();
    if (periferico.TipoRotinaBalanca == QLatin1String("G")) {
        m_rotina = std::make_unique<LeituraBalancaGenerica>(m_estacao, m_estacao.objBalanca(), periferico);
        if (periferico.protocoloCapturaPeso == 2)
            m_indicador.SolicitarPesagens(&c.ComPort, periferico.TempoEspera);
    } else {
        const int coluna = bruto.indexOf(QStringLiteral("BALANCA"));
        const QString modelo = coluna < 0 ? QString() : bruto.value(coluna).toString().trimmed().toUpper();
        if (modelo == QLatin1String("LIDER"))
            m_rotina = LeituraBalancaModelo::Lider(m_estacao, bruto);
        else if (modelo == QLatin1String("TOLEDO"))
            m_rotina = LeituraBalancaModelo::Toledo(m_estacao, bruto);
    }
    // The routine can ask for old data to be thrown away but does not know the queue, so it gets
    // this callback.
    if (m_rotina)
        m_rotina->setEsvaziaPorta([this] { esvaziaPorta(); });
}

void AquisicaoBalanca::finaliza()
{
    m_indicador.termina();
    m_fila.clear();
}

// --- Frames ---------------------------------------------------------------

void AquisicaoBalanca::pacoteSerial(const QString &pacote)
{
    ++m_recebidos;
    // The queue is bounded: when it is full the oldest frame gives way, since the newest weight
    // matters more.
    if (m_fila.size() >= maximoPendentes)
        m_fila.dequeue();
    m_fila.enqueue(pacote);
    agenda();
}

void AquisicaoBalanca::leituraRede()
{
    agenda();
}

void AquisicaoBalanca::agenda()
{
    // Nothing is scheduled during a wait; the frames stay queued and the end of the wait calls
    // this again.
    if (!m_aguardando)
        m_estacao.trabalhoTemporizado(tipoLeitura, [this] { processa(); });
}

// The serial queue is emptied before the socket is looked at. Frames met during a pause are
// consumed and lost, not kept for later.
bool AquisicaoBalanca::proximoQuadro(QString &quadro)
{
    EstadoEstacao &estado = m_estacao.estado();
    while (!m_fila.isEmpty()) {
        quadro = m_fila.dequeue();
        if (estado.pausa_leitura)
            continue;
        // The first serial frames are skipped: with the counter starting at 0, five are dropped
        // while it rises to 5, and the sixth is returned. Socket frames do not pass this count.
        if (estado.vIgnorarInteracoesBufferBalanca > 4)
            return true;
        ++estado.vIgnorarInteracoesBufferBalanca;
    }
    ClienteBalanca &socket = m_estacao.conexoes().ssClientBalanca;
    while (socket.bytesAvailable() > 0) {
        const QString recebido = QString::fromLatin1(socket.readAll());
        if (estado.pausa_leitura)
            continue;
        quadro = m_estacao.objBalanca().geraStringLeitura(recebido);
        // An empty result means that the received text gave no frame, so the loop goes on while
        // bytes remain.
        if (!quadro.isEmpty()) {
            ++m_recebidos;
            return true;
        }
    }
    return false;
}

void AquisicaoBalanca::processa()
{
    // One frame per step: what the frame set off (the focus moving on and
    // the side's registration) runs before the next frame is read.
    QString quadro;
    if (m_aguardando || !proximoQuadro(quadro))
        return;
    TrataLeituraBalanca(quadro);
    if (!m_fila.isEmpty() || m_estacao.conexoes().ssClientBalanca.bytesAvailable() > 0)
        agenda();
}

void AquisicaoBalanca::TrataLeituraBalanca(const QString &quadro)
{
    const EstadoEstacao &estado = m_estacao.estado();
    if (!estado.ativarBalanca || estado.pausa_leitura)
        return;
    m_log.registra(quadro);
    DecimaisGlobais::setarDecimaisGlobal();
    if (!m_rotina)
        return;
    // The count is copied now and compared after the wait. If it was 3 and a side is registered
    // meanwhile, it becomes 4 and the frame is not interpreted, though quadroTratado is still
    // emitted. Frame and count are captured by value because the lambda outlives this call.
    const qint64 lados = m_lados;
    const auto interpreta = [this, quadro, lados] {
        const EstadoEstacao &e = m_estacao.estado();
        // A side registered during the wait: the frame is older than it.
        if (e.ativarBalanca && !e.pausa_leitura && lados == m_lados)
            m_rotina->interpreta(quadro);
        Q_EMIT quadroTratado();
    };
    const int espera = m_rotina->espera();
    if (espera <= 0) {
        interpreta();
        return;
    }
    m_aguardando = true;
    m_espera(espera, [this, interpreta] {
        m_aguardando = false;
        // Once the wait is over the frame goes through the station's timed work again, and agenda
        // then picks up what arrived in between.
        m_estacao.trabalhoTemporizado(tipoQuadro, [this, interpreta] {
            interpreta();
            agenda();
        });
    });
}

void AquisicaoBalanca::esvaziaPorta()
{
    PortaSerial &porta = m_estacao.conexoes().ComPort;
    if (!porta.isOpen())
        return;
    // Both places are cleared, as older frames may sit in the port's buffer or already in the
    // queue. With the port closed, neither is touched.
    porta.clear();
    m_fila.clear();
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
    PrincipalPesagem &principal = m_estacao.Q_Principal();
    // Side 1 reads Peso; any other value reads Peso2.
    const double peso = principal.value(m_estacao.estado().peso == 1 ? QStringLiteral("Peso") : QStringLiteral("Peso2")).toDouble();
    porta.write(QuadroDisplay(peso, m_estacao.parametros().valorTara, m_estacao.contexto().lista.lote().toLongLong()));
}

void AquisicaoBalanca::GravaLogBalanca(const QVariant &idCarcacaPesagem, int banda)
{
    // A side with no logged frames gets no record. This has to run before limpaTextoBalanca, which
    // empties the log.
    if (m_log.stringbalancaLog().isEmpty())
        return;
    LogBalanca::grava(m_estacao.contexto().dataModule, m_log.stringbalancaLog(), banda, idCarcacaPesagem);
}

void AquisicaoBalanca::limpaTextoBalanca()
{
    // Raising the count makes a frame still waiting count as belonging to the previous side.
    ++m_lados;
    m_log.limpa();
}

void AquisicaoBalanca::toca(bool ok)
{
    const SonsEstacao &sons = m_estacao.sons();
    const bool ligado = ok ? sons.PlayerOK : sons.PlayerErro;
    // A sound that fails must not interrupt the weighing, so exceptions end here. Each of the two
    // sounds has its own switch, and the beep replaces the one switched off.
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
