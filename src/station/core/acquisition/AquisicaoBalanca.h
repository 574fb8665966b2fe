#pragma once

#include "AquisicaoEstacao.h"
#include "ComDataPacket.h"
#include "LogBalanca.h"
#include "TTruTest.h"

#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class ArquivoBalanca;
class DestinoLeitura;
class EstacaoPesagem;
class LeituraBalanca;

// The station's weight acquisition: frames from the scale's serial port
// (packets) or from the network scale, the routine of the station's scale
// model, the indicator's weight requests, the file mode, the display
// frame, the scale log and the sounds.  Widget-free; installed in the
// station when it is made.
//
// The station keeps pace with the scale: bytes are read as they arrive,
// also while a step runs or the reading is paused (the frames wait, at
// most maximoPendentes of them), and the frames are applied in the order
// they came, all that have arrived at once, as a step of the station.  The
// routine's wait before parsing (TempoEspera, SLEEP) runs once per batch,
// on a timer, so the window keeps painting.  A frame that hands a weight
// over ends its batch: what it set off (the focus moving on, the side's
// registration) runs first, and the frames that arrived until that has
// ended only re-arm the station (an empty scale among them arms the next
// side; a load that was already on the scale is never stored twice).  So
// is a frame that arrived while the reading was paused.  The network
// stream is framed as the serial line is: the generic routine's frames by
// the parser's assembler, the model routines' from start to end character,
// both kept.  A network scale that sends nothing for longer than its
// silence limit (LimiteSilencioBalancaMs) counts as lost: the panel says
// so and the socket connects again.  Serial packets keep the line's rules:
// the five packets after an automatic save are discarded
// (vIgnorarInteracoesBufferBalanca) and a return to zero empties the port.
class AquisicaoBalanca : public QObject, public AquisicaoEstacao
{
    Q_OBJECT
public:
    AquisicaoBalanca(EstacaoPesagem &estacao, DestinoLeitura &destino, QObject *parent = nullptr);
    ~AquisicaoBalanca() override;

    void inicia() override;
    void finaliza() override;
    void ligaArquivo() override;
    void desligaArquivo() override;
    bool arquivoLigado() const override;
    void EnviaDados() override;
    void GravaLogBalanca(const QVariant &idCarcacaPesagem, int banda) override;
    QString textoBalanca() const override { return m_log.stringbalancaLog().join(QLatin1Char('\n')); }
    void limpaTextoBalanca() override;
    void SomOK() override;
    void SomErro() override;

    // ComDataPacketBalancaPacket and ssClientBalancaRead.
    void pacoteSerial(const QString &pacote);
    void leituraRede();

    // The wait before parsing: by default a timer of that many milliseconds
    // (tests and benchmarks may run the continuation at once).
    using Espera = std::function<void(int milissegundos, std::function<void()> continua)>;
    void setEspera(Espera espera) { m_espera = std::move(espera); }
    // Playing a sound file, and the system's beep when its player is off.
    void setTocador(std::function<void(const QString &arquivo)> tocador) { m_tocador = std::move(tocador); }
    void setBipe(std::function<void(bool erro)> bipe) { m_bipe = std::move(bipe); }

    LeituraBalanca *rotina() const { return m_rotina.get(); }
    const LogBalanca &log() const { return m_log; }
    TTruTest &oTruTest() { return m_indicador; }
    ArquivoBalanca &arquivo() { return *m_arquivo; }
    // Frames waiting to be handled, and frames received so far (serial
    // packets and assembled network frames).
    int pendentes() const { return int(m_fila.size()); }
    qint64 recebidos() const { return m_recebidos; }
    // The network scale's silence limit in force (ms; 0: off).
    int limiteSilencio() const { return m_limiteSilencio; }

    static constexpr int maximoPendentes = 64;
    static QString mensagemSemSinal() { return QStringLiteral("Balança sem sinal"); }

Q_SIGNALS:
    // A frame went through the routine (for the screen's status and tests).
    void quadroTratado();
    // The network scale sent nothing for longer than its limit.
    void semSinal();

private:
    struct Quadro {
        QString texto;
        bool serial = false;
        bool soRearma = false; // arrived while a side was registered or the reading paused
    };

    void recebe(const QString &quadro, bool serial);
    void agenda();
    void processa();
    void aplicaLote();
    void TrataLeituraBalanca(const Quadro &quadro);
    void esvaziaPorta();
    void vigiaSilencio();
    void reconectaSemSinal();
    void toca(bool ok);

    EstacaoPesagem &m_estacao;
    DestinoLeitura &m_destino;
    std::unique_ptr<LeituraBalanca> m_rotina;
    std::unique_ptr<ArquivoBalanca> m_arquivo;
    TTruTest m_indicador;
    LogBalanca m_log;
    QQueue<Quadro> m_fila;
    ComDataPacket m_quadrosRede; // the model routines' frames over TCP
    bool m_montaNoParser = true; // the generic routine's: the parser's assembler
    bool m_aguardando = false;  // the wait before the batch runs
    bool m_esperou = false;     // ... and has ended
    bool m_registrando = false; // a weight was handed over; its side is being registered
    QTimer m_silencio;
    int m_limiteSilencio = 0;
    qint64 m_recebidos = 0;
    Espera m_espera;
    std::function<void(const QString &)> m_tocador;
    std::function<void(bool)> m_bipe;
};
