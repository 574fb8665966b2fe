/*
 * Opens, probes and closes station devices, choosing the serial or the network path by the
 * object's runtime type. Opening first closes the device, which stores an open serial port's
 * settings before new ones are applied. A serial port is then probed and opened at once, while a
 * socket only starts connecting and ConfirmaConexaoBalanca() later tells whether it succeeded.
 * Waiting runs a nested event loop, so other handlers can run before these functions return.
 */
#include "Dispositivo.h"

#include "ClienteBalanca.h"
#include "OperatorUi.h"
#include "PortaSerial.h"
#include "Rotinas.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace {

const QString arquivoPorta = QStringLiteral("PORT.INI");

QString indisponivel(const QString &nome)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"") + nome
        + QStringLiteral("\" não existe ou está indisponível.");
}

QString enderecoDe(const ClienteBalanca &socket)
{
    return socket.host() + QLatin1Char(':') + QString::number(socket.porta());
}

bool abrePortaSerial(PortaSerial &porta, const TParametrizacaoPeriferico &parametros, const GrupoSerial &grupo)
{
    // Without a parameterised record and without a settings folder, the port keeps the settings it
    // already holds.
    if (parametros.Parametrizado)
        porta.aplicaGrupo(grupo);
    else if (const QString pasta = PastaConfiguracao(); !pasta.isEmpty())
        porta.carregaConfiguracao(QDir(pasta).filePath(arquivoPorta));
    // No port name means there is nothing to open, so this ends without a warning.
    if (porta.porta().trimmed().isEmpty())
        return false;
    // The probe opens the same port through a second object, so it must come before porta.abre()
    // and needs this port closed, which AbreDispositivo() has seen to.
    if (!PortaSerialExiste(porta.porta())) {
        OperatorUi::current().warn(indisponivel(porta.porta()), adviceCaption());
        return false;
    }
    return porta.abre();
}

void abreCliente(ClienteBalanca &socket, const TParametrizacaoPeriferico &parametros)
{
    // Drops any connection still in place, then gives the event loop 250 ms before the new address
    // is set.
    socket.abort();
    AguardaProcessando(250);
    socket.setHost(parametros.balancaIP.trimmed());
    socket.setPorta(parametros.balancaIpPorta);
    QString erro;
    if (socket.host().isEmpty())
        erro = QStringLiteral("Endereço da balança não informado.");
    else if (socket.porta() <= 0 || socket.porta() > 65535)
        erro = QStringLiteral("Porta TCP inválida.");
    else {
        socket.abre();
        // A started connection has already left the unconnected state here, so this catches only
        // immediate failures.
        if (socket.state() == QAbstractSocket::UnconnectedState)
            erro = socket.errorString();
    }
    if (!erro.isEmpty())
        OperatorUi::current().warn(QStringLiteral("Não foi possível abrir a porta de comunicação \"") + enderecoDe(socket)
                                       + QLatin1Char('\n') + erro,
                                   adviceCaption());
}

} // namespace

void AguardaProcessando(int milissegundos)
{
    QEventLoop laco;
    QTimer::singleShot(milissegundos, &laco, &QEventLoop::quit);
    laco.exec();
}

bool AbreDispositivo(QObject *dispositivo, const TParametrizacaoPeriferico &parametros)
{
    return AbreDispositivo(dispositivo, parametros, GrupoSerial::balanca(parametros));
}

bool AbreDispositivo(QObject *dispositivo, const TParametrizacaoPeriferico &parametros, const GrupoSerial &grupo)
{
    // The settings folder is made only when a serial port reads it.
    FechaDispositivo(dispositivo);
    if (auto *porta = qobject_cast<PortaSerial *>(dispositivo))
        return abrePortaSerial(*porta, parametros, grupo);
    if (auto *socket = qobject_cast<ClienteBalanca *>(dispositivo)) {
        abreCliente(*socket, parametros);
        // False even when the connection has started, because its outcome is not known yet.
        return false;
    }
    OperatorUi::current().warn(QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"),
                               adviceCaption());
    return false;
}

void FechaDispositivo(QObject *dispositivo)
{
    if (auto *porta = qobject_cast<PortaSerial *>(dispositivo)) {
        if (porta->isOpen()) {
            // Must precede fecha(), since settings are stored only for a port found open. The
            // empty folder name selects the settings folder.
            GravaConfiguracaoPorta(porta, QString(), arquivoPorta);
            porta->fecha();
        }
    } else if (auto *socket = qobject_cast<ClienteBalanca *>(dispositivo)) {
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->abort();
    }
}

void GravaConfiguracaoPorta(QObject *porta, const QString &pasta, const QString &arquivo)
{
    auto *serial = qobject_cast<PortaSerial *>(porta);
    if (!serial)
        return;
    const QString destino = pasta.trimmed().isEmpty() ? PastaConfiguracao() : pasta.trimmed();
    if (destino.isEmpty())
        return;
    serial->gravaConfiguracao(QDir(destino).filePath(arquivo));
}

bool PortaSerialExiste(const QString &porta)
{
    if (porta.trimmed().isEmpty())
        return false;
    PortaSerial teste;
    teste.setPorta(porta);
    if (!teste.open(QIODevice::ReadWrite))
        return false;
    teste.close();
    return true;
}

bool ConfirmaConexaoBalanca(ClienteBalanca *socket)
{
    // Both waits always run in full, even if the socket connects sooner; the state is read once
    // afterwards.
    AguardaProcessando(300);
    AguardaProcessando(300);
    if (socket && socket->ativo())
        return true;
    OperatorUi::current().warn(indisponivel(socket ? enderecoDe(*socket) : QString()), adviceCaption());
    return false;
}
