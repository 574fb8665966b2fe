#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QSerialPort;
class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

// Where the simulated scale writes its frames and hears requests.
class SaidaSimulador : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool valida() const = 0;
    // What to tell the person who starts the simulator.
    virtual QString descricao() const = 0;
    virtual void escreve(const QByteArray &dados) = 0;

Q_SIGNALS:
    void recebido(const QByteArray &dados);
};

// A pseudo-terminal the simulator creates; the station opens its other end
// (the printed device path, mapped with ZEPRA_PORTS="COM1=/dev/pts/N").
class SaidaPty final : public SaidaSimulador
{
    Q_OBJECT
public:
    explicit SaidaPty(QObject *parent = nullptr);
    ~SaidaPty() override;
    bool valida() const override { return m_master >= 0; }
    QString descricao() const override { return QStringLiteral("pseudo-terminal ") + m_caminho; }
    QString caminho() const { return m_caminho; }
    void escreve(const QByteArray &dados) override;

private:
    int m_master = -1;
    int m_escravo = -1;
    QString m_caminho;
    QSocketNotifier *m_leitura = nullptr;
};

// An existing serial device (9600 8N1 unless told).
class SaidaSerial final : public SaidaSimulador
{
    Q_OBJECT
public:
    SaidaSerial(const QString &dispositivo, int velocidade, QObject *parent = nullptr);
    bool valida() const override;
    QString descricao() const override;
    void escreve(const QByteArray &dados) override;

private:
    QSerialPort *m_porta;
};

// A TCP port: every connected client receives the frames.
class SaidaTcp final : public SaidaSimulador
{
    Q_OBJECT
public:
    SaidaTcp(const QString &endereco, quint16 porta, QObject *parent = nullptr);
    bool valida() const override;
    QString descricao() const override;
    quint16 porta() const;
    int clientes() const { return int(m_clientes.size()); }
    void escreve(const QByteArray &dados) override;

Q_SIGNALS:
    void clienteConectado();

private:
    QTcpServer *m_servidor;
    QList<QPointer<QTcpSocket>> m_clientes;
};

// The weighing file of the file mode: each frame replaces it.
class SaidaArquivo final : public SaidaSimulador
{
    Q_OBJECT
public:
    SaidaArquivo(const QString &caminho, QObject *parent = nullptr) : SaidaSimulador(parent), m_caminho(caminho) {}
    bool valida() const override { return !m_caminho.isEmpty(); }
    QString descricao() const override { return QStringLiteral("file ") + m_caminho; }
    void escreve(const QByteArray &dados) override;

private:
    QString m_caminho;
};
