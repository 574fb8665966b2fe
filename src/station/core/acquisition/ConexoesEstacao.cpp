/*
 * Opens, reconfigures and closes the scale and reader connections from two sources: the settings
 * record and the raw parameter row. carrega must run first, since the choice between network and
 * serial scale, the packet characters and the port settings are all read from what it stores.
 * ConfiguraConexoes then sets up the scale and the reader independently, and the operator's set-up
 * methods work on the same port objects later.
 */
#include "ConexoesEstacao.h"

#include "Dispositivo.h"
#include "EstacaoTela.h"
#include "GrupoSerial.h"
#include "OperatorUi.h"
#include "Rotinas.h"
#include "TControleFluxo.h"
#include "TParidadePeriferico.h"


namespace {

// Gives the port's present flow control in the form the group builders take beside the stored
// setting. Values other than hardware and software become cfNenhum.
TControleFluxo fluxoAtual(const PortaSerial &porta)
{
    switch (porta.fluxo()) {
    case QSerialPort::HardwareControl: return cfHardware;
    case QSerialPort::SoftwareControl: return cfSoftware;
    default: return cfNenhum;
    }
}

QString naPastaDeTrabalho(const QString &arquivo)
{
    return ArquivoPastaTrabalho(arquivo);
}

// Runs a set-up whose failures the station swallows.
template <typename Acao>
void semFalhas(Acao &&acao)
{
    try {
        acao();
    } catch (...) {
    }
}

} // namespace

ConexoesEstacao::ConexoesEstacao(QObject *parent) : QObject(parent)
{
    ComPort.setObjectName(QStringLiteral("ComPort"));
    ComPortLeitor.setObjectName(QStringLiteral("ComPortLeitor"));
    ComPortLeitor.setVelocidade(9600);
    ComDataPacketBalanca.setObjectName(QStringLiteral("ComDataPacketBalanca"));
    ComDataPacketBalanca.setComPort(&ComPort);
    ComDataPacketBalanca.setIncludeStrings(true);
    ComDataPacketBalanca.setMaxBufferSize(512);
    ComDataPacket1.setObjectName(QStringLiteral("ComDataPacket1"));
    ComDataPacket1.setComPort(&ComPortLeitor);
    ssClientBalanca.setObjectName(QStringLiteral("ssClientBalanca"));
    // Opening the scale port sets the packet's start and stop characters.
    connect(&ComPort, &PortaSerial::antesDeAbrir, this, &ConexoesEstacao::defineCaracteresPacote);
}

void ConexoesEstacao::carrega(const TParametrizacaoPeriferico &parametros, const QSqlRecord &parametroBalanca)
{
    m_parametros = parametros;
    m_bruto = parametroBalanca;
    // Reads m_parametros, so it has to follow the assignment above. A station that does not open
    // ComPort gets its packet characters here, without the signal.
    defineCaracteresPacote();
}

void ConexoesEstacao::defineCaracteresPacote()
{
    ComDataPacketBalanca.setStartString(ComDataPacket::caracter(m_parametros.CaracterInicio));
    ComDataPacketBalanca.setStopString(ComDataPacket::caracter(m_parametros.CaracterFim));
}

// A missing column, or a row that was never loaded, yields an invalid QVariant, which callers read
// as an empty text or 0.
QVariant ConexoesEstacao::bruto(const QString &campo) const
{
    const int indice = m_bruto.indexOf(campo);
    return indice < 0 ? QVariant() : m_bruto.value(indice);
}

// Any value but an exact "S" selects the network, an empty setting included.
bool ConexoesEstacao::balancaRede() const
{
    return m_parametros.balancaComunicacao != QLatin1String("S");
}

// Scale and reader run in separate guards, so an exception while setting up the scale abandons
// only that step and the reader still gets its turn.
void ConexoesEstacao::ConfiguraConexoes()
{
    if (balancaRede())
        semFalhas([this] { configuraBalancaRede(); });
    else
        semFalhas([this] { configuraBalancaSerial(); });
    semFalhas([this] { configuraLeitorSerial(); });
}

void ConexoesEstacao::configuraBalancaRede()
{
    // The old connection goes first, because this also runs when the operator asks a network scale
    // to connect again.
    FechaDispositivo(&ssClientBalanca);
    AbreDispositivo(&ssClientBalanca, m_parametros);
    ConfirmaConexaoBalanca(&ssClientBalanca);
}

void ConexoesEstacao::configuraBalancaSerial()
{
    const QString porta = bruto(QStringLiteral("PORTA")).toString().trimmed();
    // Tested before the close below, so a port name that fails the test leaves ComPort as it was.
    if (!PortaSerialExiste(porta))
        return;
    ComPort.fecha();
    GrupoSerial grupo;
    grupo.Porta = porta;
    grupo.BitsSegundos = bruto(QStringLiteral("BITS_SEGUNDOS")).toInt();
    grupo.BitsDados = bruto(QStringLiteral("BITS_DADOS")).toInt();
    // Read as a double because serial ports also know 1.5 stop bits.
    grupo.BitsParada = bruto(QStringLiteral("BITS_PARADA")).toDouble();
    grupo.Paridade = ParidadePerifericoComoGravada(bruto(QStringLiteral("PARIDADE")).toString());
    // The flow control in force is read from the port before aplicaGrupo replaces its settings.
    grupo.ControleFluxo = ControleFluxoComoGravado(bruto(QStringLiteral("CONTROLE_FLUXO")).toString(), fluxoAtual(ComPort));
    ComPort.aplicaGrupo(grupo);
    ComPort.abre();
}

bool ConexoesEstacao::leitorSerialConfigurado() const
{
    const QString porta = bruto(QStringLiteral("PORTA_LEITOR")).toString().trimmed();
    // Checks only that a port name is present; configuraLeitorSerial tests separately whether that
    // port can be used.
    return !porta.isEmpty() && bruto(QStringLiteral("TIPO_LEITOR")).toString() == QLatin1String("S");
}

void ConexoesEstacao::configuraLeitorSerial()
{
    if (!leitorSerialConfigurado())
        return;
    const GrupoSerial grupo = GrupoSerial::leitorDaLinha(m_bruto, fluxoAtual(ComPortLeitor));
    if (!PortaSerialExiste(grupo.Porta))
        return;
    ComPortLeitor.aplicaGrupo(grupo);
    ComPortLeitor.abre();
}

void ConexoesEstacao::abreLeitorDaParametrizacao()
{
    // A port this station holds already is not free.
    if (m_parametros.TipoLeitor != QLatin1String("S") || !PortaSerialExiste(m_parametros.PortaComunicacaoLeitor))
        return;
    // Unlike the set-up in ConfiguraConexoes this runs outside semFalhas, so an exception from the
    // opening reaches the caller.
    AbreDispositivo(&ComPortLeitor, m_parametros, GrupoSerial::leitor(m_parametros));
}

bool ConexoesEstacao::configuraBalanca(EstacaoTela &tela, bool parametrizado)
{
    if (balancaRede()) {
        ConfiguraConexoes();
        return false;
    }
    // Taken before the dialog, which changes ComPort itself; afterwards the old name would be lost
    // and a change from COM1 to COM2 could not be noticed.
    const QString portaAnterior = ComPort.portName();
    tela.configuraPortaSerial(ComPort);
    if (!parametrizado)
        ComPort.gravaConfiguracao(naPastaDeTrabalho(arquivoPortaPesagem()));
    // Another port: the scale is read from it from now on.
    if (ComPort.portName() != portaAnterior) {
        ComPort.fecha();
        if (!ComPort.abre())
            naoAbriu(ComPort);
    }
    // True even when the new port did not open: the result speaks of pausing the reading, not of
    // success.
    return true;
}

bool ConexoesEstacao::configuraLeitor(EstacaoTela &tela)
{
    ComPortLeitor.fecha();
    tela.configuraPortaSerial(ComPortLeitor);
    // Stored before the opening is tried, so the operator's choice is kept even if the port cannot
    // be opened now.
    ComPortLeitor.gravaConfiguracao(naPastaDeTrabalho(arquivoPortaLeitor()));
    if (ComPortLeitor.abre())
        return true;
    naoAbriu(ComPortLeitor);
    return false;
}

void ConexoesEstacao::naoAbriu(const PortaSerial &porta)
{
    OperatorUi::current().message(QStringLiteral("Não foi possível abrir a porta de comunicação: ") + porta.porta(),
                                  QStringLiteral("Erro"), OperatorUi::Icon::Error);
}

void ConexoesEstacao::fechaBalanca()
{
    // One guard for each device, so a failure on the serial port does not leave the socket open.
    semFalhas([this] { FechaDispositivo(&ComPort); });
    semFalhas([this] { FechaDispositivo(&ssClientBalanca); });
}

void ConexoesEstacao::fechaLeitor()
{
    // A reader that was not open leaves PORT.INI untouched.
    if (!ComPortLeitor.isOpen())
        return;
    ComPortLeitor.fecha();
    ComPortLeitor.acrescentaConfiguracao(naPastaDeTrabalho(arquivoPortaEstacao()));
}

void ConexoesEstacao::fechaPortaBalanca()
{
    if (ComPort.isOpen())
        ComPort.fecha();
}
