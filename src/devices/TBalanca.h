#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

// The generic scale routine: turns the text a weighing indicator sends into a
// weight, a stability flag and a flag saying whether the text gave a usable
// reading at all, and reassembles whole frames from the chunks of a TCP
// connection.
//
// Three ways of reporting weight are understood:
//   * fixed positions (default): digits at a fixed position and length, with
//     implied decimals; stability from a character or from repetitions;
//   * send mode 1 (FormaEnvioPeso = 1): a running weighing number, a space
//     and the weight; a new number opens a new weighing;
//   * capture protocol 2 (ProtocoloCapturaPeso = 2): "[12.5]", a leading "U"
//     marking an unstable reading; a value must repeat before it is given.
//
// Numbers are read with "." as decimal separator whatever the process locale.
// Nothing is raised and nothing is shown; the caller reads StringProcessada
// after each frame.  Not to be shared between threads.
class TBalanca
{
    Q_GADGET
    Q_PROPERTY(qint16 PosicaoCaracterEstabilizacao READ PosicaoCaracterEstabilizacao WRITE setPosicaoCaracterEstabilizacao)
    Q_PROPERTY(QString CaracterPesoEstavel READ CaracterPesoEstavel WRITE setCaracterPesoEstavel)
    Q_PROPERTY(qint16 PosicaoInicioPeso READ PosicaoInicioPeso WRITE setPosicaoInicioPeso)
    Q_PROPERTY(qint16 TamanhoPeso READ TamanhoPeso WRITE setTamanhoPeso)
    Q_PROPERTY(qint16 CasasDecimaisPeso READ CasasDecimaisPeso WRITE setCasasDecimaisPeso)
    Q_PROPERTY(qint16 UtilizaEstabilizacaoBalanca READ UtilizaEstabilizacaoBalanca WRITE setUtilizaEstabilizacaoBalanca)
    Q_PROPERTY(qint16 QuantidadeVerificacoesPeso READ QuantidadeVerificacoesPeso WRITE setQuantidadeVerificacoesPeso)
    Q_PROPERTY(double Peso READ Peso)
    Q_PROPERTY(bool PesoEstavel READ PesoEstavel)
    Q_PROPERTY(bool StringProcessada READ StringProcessada WRITE setStringProcessada)
    Q_PROPERTY(bool UtilizaProtocoloPrt1 READ UtilizaProtocoloPrt1 WRITE setUtilizaProtocoloPrt1)
    Q_PROPERTY(qint16 ProtocoloCapturaPeso READ ProtocoloCapturaPeso WRITE setProtocoloCapturaPeso)
    Q_PROPERTY(qint32 CaracterInicioString READ CaracterInicioString WRITE setCaracterInicioString)
    Q_PROPERTY(QDateTime UltimaLeituraBalanca READ UltimaLeituraBalanca WRITE setUltimaLeituraBalanca)
    Q_PROPERTY(qint16 TamanhoBuffer READ TamanhoBuffer WRITE setTamanhoBuffer)
    Q_PROPERTY(qint16 FormaEnvioPeso READ FormaEnvioPeso WRITE setFormaEnvioPeso)
    Q_PROPERTY(qint16 PosicaoInicioIndicadorPesagem READ PosicaoInicioIndicadorPesagem WRITE setPosicaoInicioIndicadorPesagem)
    Q_PROPERTY(qint16 TamanhoIndicadorPesagem READ TamanhoIndicadorPesagem WRITE setTamanhoIndicadorPesagem)

public:
    TBalanca();

    // One frame (text, as delivered by the packet component or by
    // geraStringLeitura); updates Peso, PesoEstavel and StringProcessada.
    void processarString(const QVariant &stringBalanca);
    void processarString(QStringView stringBalanca);
    void processarString(const QString &stringBalanca) { processarString(QStringView(stringBalanca)); }

    // Appends a received chunk to the receive buffer and returns the next
    // complete frame (without its start character), or an empty string.
    // One frame per call: a caller drains a chunk by calling again with an
    // empty string until nothing comes.  Only a buffer without any start
    // character is cut to its last 200 characters.
    QString geraStringLeitura(const QString &str);

    qint16 PosicaoCaracterEstabilizacao() const { return FPosicaoCaracterEstabilizacao; }
    void setPosicaoCaracterEstabilizacao(qint16 v) { FPosicaoCaracterEstabilizacao = v; }
    QString CaracterPesoEstavel() const { return FCaracterPesoEstavel; }
    void setCaracterPesoEstavel(const QString &v) { FCaracterPesoEstavel = v; }
    qint16 PosicaoInicioPeso() const { return FPosicaoInicioPeso; }
    void setPosicaoInicioPeso(qint16 v) { FPosicaoInicioPeso = v; }
    qint16 TamanhoPeso() const { return FTamanhoPeso; }
    void setTamanhoPeso(qint16 v) { FTamanhoPeso = v; }
    qint16 CasasDecimaisPeso() const { return FCasasDecimaisPeso; }
    void setCasasDecimaisPeso(qint16 v) { FCasasDecimaisPeso = v; }
    qint16 UtilizaEstabilizacaoBalanca() const { return FUtilizaEstabilizacaoBalanca; }
    void setUtilizaEstabilizacaoBalanca(qint16 v) { FUtilizaEstabilizacaoBalanca = v; }
    qint16 QuantidadeVerificacoesPeso() const { return FQuantidadeVerificacoesPeso; }
    void setQuantidadeVerificacoesPeso(qint16 v) { FQuantidadeVerificacoesPeso = v; }
    double Peso() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }
    bool StringProcessada() const { return FStringProcessada; }
    // The last frame's weight field (fixed positions) was refused and the
    // previous weight given again in its place: a corrupted or cut frame.
    bool PesoRecusado() const { return FPesoRecusado; }
    void setStringProcessada(bool v) { FStringProcessada = v; }
    bool UtilizaProtocoloPrt1() const { return FUtilizaProtocoloPrt1; }
    void setUtilizaProtocoloPrt1(bool v) { FUtilizaProtocoloPrt1 = v; }
    qint16 ProtocoloCapturaPeso() const { return FProtocoloCapturaPeso; }
    void setProtocoloCapturaPeso(qint16 v) { FProtocoloCapturaPeso = v; }
    qint32 CaracterInicioString() const { return FCaracterInicioString; }
    void setCaracterInicioString(qint32 v) { FCaracterInicioString = v; }
    QDateTime UltimaLeituraBalanca() const { return FUltimaLeituraBalanca; }
    void setUltimaLeituraBalanca(const QDateTime &v) { FUltimaLeituraBalanca = v; }
    qint16 TamanhoBuffer() const { return FTamanhoBuffer; }
    void setTamanhoBuffer(qint16 v) { FTamanhoBuffer = v; }
    qint16 FormaEnvioPeso() const { return FFormaEnvioPeso; }
    void setFormaEnvioPeso(qint16 v) { FFormaEnvioPeso = v; }
    qint16 PosicaoInicioIndicadorPesagem() const { return FPosicaoInicioIndicadorPesagem; }
    void setPosicaoInicioIndicadorPesagem(qint16 v) { FPosicaoInicioIndicadorPesagem = v; }
    qint16 TamanhoIndicadorPesagem() const { return FTamanhoIndicadorPesagem; }
    void setTamanhoIndicadorPesagem(qint16 v) { FTamanhoIndicadorPesagem = v; }

    // Sets a property by its name from text ("PosicaoInicioPeso", "5");
    // false when there is no such writable property or the text does not fit.
    bool defineAtributo(const QString &nome, const QString &valor);

private:
    // Keeps only the last 200 characters of a receive buffer without a start.
    void limitaBuffer();
    void restaura();
    QStringView lerCaracterEstabilizacao(QStringView s) const;
    double divisorCasasDecimais() const;
    double extrairPesoPosicional(QStringView s);
    double extrairSequenciaPesagem(QStringView s);
    double extrairPesoIndicador(QStringView s);

    qint16 FPosicaoCaracterEstabilizacao = 0;
    QString FCaracterPesoEstavel;
    qint16 FPosicaoInicioPeso = 0;
    qint16 FTamanhoPeso = 0;
    qint16 FCasasDecimaisPeso = 0;
    qint16 FUtilizaEstabilizacaoBalanca = 0;
    qint16 FQuantidadeVerificacoesPeso = 0;
    double FPesoAnterior = 0;
    double FPesoAnteriorChecagem = 0;
    double FPeso = 0;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FPesoRecusado = false;
    bool FPesoEstavelAnterior = false;
    bool FUtilizaProtocoloPrt1 = false;
    qint16 FProtocoloCapturaPeso = 0;
    QString FStringSerial;
    qint32 FCaracterInicioString = 0;
    QDateTime FUltimaLeituraBalanca;
    qint16 FTamanhoBuffer = 0;
    qint16 FFormaEnvioPeso = 0;
    qint16 FPosicaoInicioIndicadorPesagem = 0;
    qint16 FTamanhoIndicadorPesagem = 0;
    qint32 QuantidadeVezesPesoVerificado = 0;
    qint32 QuantidadeChecagemPeso = 0;
    double vSeqPesagemAnterior = 0;
};
