#pragma once

#include "AquisicaoEstacao.h"
#include "LogBalanca.h"
#include "TTruTest.h"

#include <QObject>
#include <QQueue>
#include <QString>

#include <functional>
#include <memory>

class ArquivoBalanca;
class EstacaoPesagem;
class LeituraBalanca;

// The station's weight acquisition: frames from the scale's serial port
// (packets) or from the network scale (assembled by the parser), the
// routine of the station's scale model, the indicator's weight requests,
// the file mode, the display frame, the scale log and the sounds.
// Widget-free; installed in the station when it is made.
//
// Frames are handled one at a time, each as a step of the station: a frame
// that arrives while a step runs (a side being registered, a dialog) waits
// for it to end, as the port's buffer held it while the station was busy.
// The routine's wait before parsing a frame runs on a timer, so the window
// keeps painting; frames received meanwhile wait their turn, in order, and
// a return to zero empties them with the port.  Serial packets are dropped
// while the reading is paused, and the five packets after an automatic
// save are discarded (vIgnorarInteracoesBufferBalanca); network frames
// never are.
class AquisicaoBalanca : public QObject, public AquisicaoEstacao
{
    Q_OBJECT
public:
    explicit AquisicaoBalanca(EstacaoPesagem &estacao, QObject *parent = nullptr);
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

    static constexpr int maximoPendentes = 64;

Q_SIGNALS:
    // A frame went through the routine (for the screen's status and tests).
    void quadroTratado();

private:
    void agenda();
    void processa();
    bool proximoQuadro(QString &quadro);
    void TrataLeituraBalanca(const QString &quadro);
    void esvaziaPorta();
    void toca(bool ok);

    EstacaoPesagem &m_estacao;
    std::unique_ptr<LeituraBalanca> m_rotina;
    std::unique_ptr<ArquivoBalanca> m_arquivo;
    TTruTest m_indicador;
    LogBalanca m_log;
    QQueue<QString> m_fila;
    bool m_aguardando = false;
    qint64 m_recebidos = 0;
    qint64 m_lados = 0; // sides registered (their text cleared) so far
    Espera m_espera;
    std::function<void(const QString &)> m_tocador;
    std::function<void(bool)> m_bipe;
};
