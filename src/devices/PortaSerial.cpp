/*
 * Keeps a serial port's settings in the station's own terms and in QSerialPort's, and moves them
 * between settings groups, INI sections and the device. The setters write both sides, so the
 * loaders go through them and the stored fields are what gets saved. chaves() is the single source
 * of the keys written, shared by the QSettings writer and by the one that edits the file as plain
 * text.
 */
#include "PortaSerial.h"

#include "MapaPortas.h"
#include "OperatorUi.h"

#include <QFile>
#include <QSettings>

#include <algorithm>
#include <array>

namespace {

// A speed outside this table is ignored by aplicaGrupo() and saved as a custom speed by chaves().
constexpr std::array<qint32, 15> velocidades = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                                19200, 38400, 56000, 57600, 115200, 128000, 256000};

// Ties a parity to its word in the INI file. One table serves both writing and reading, so a word
// that chaves() writes is one that carregaConfiguracao() understands.
struct NomeParidade
{
    QSerialPort::Parity paridade;
    const char *nome;
};
constexpr std::array<NomeParidade, 5> nomesParidade = {{{QSerialPort::NoParity, "None"},
                                                        {QSerialPort::OddParity, "Odd"},
                                                        {QSerialPort::EvenParity, "Even"},
                                                        {QSerialPort::MarkParity, "Mark"},
                                                        {QSerialPort::SpaceParity, "Space"}}};

// The same pairing for flow control, also used in both directions.
struct NomeFluxo
{
    QSerialPort::FlowControl fluxo;
    const char *nome;
};
constexpr std::array<NomeFluxo, 3> nomesFluxo = {{{QSerialPort::HardwareControl, "Hardware"},
                                                  {QSerialPort::SoftwareControl, "Software"},
                                                  {QSerialPort::NoFlowControl, "None"}}};

} // namespace

// Goes through the setters although the fields have the same initial values, because QSerialPort's
// own state must match them; its default speed, for one, is 9600.
PortaSerial::PortaSerial(QObject *parent) : QSerialPort(parent)
{
    setPorta(QStringLiteral("COM1"));
    setVelocidade(2400);
    setBitsDados(8);
    setBitsParada(Um);
    setParidade(QSerialPort::NoParity);
    setFluxo(QSerialPort::NoFlowControl);
}

void PortaSerial::setPorta(const QString &porta)
{
    m_porta = porta;
    // The device is looked up here, not at opening, so a change in ZEPRA_PORTS takes effect with
    // the next setPorta(). m_porta keeps the station's name, which is the one saved.
    setPortName(MapaPortas::dispositivo(porta));
}

void PortaSerial::setVelocidade(qint32 baud)
{
    m_velocidade = baud;
    setBaudRate(baud);
}

void PortaSerial::setBitsDados(int bits)
{
    // The cast below is valid only for 5 to 8, the values of the DataBits enumeration. Anything
    // else keeps the former setting.
    if (bits < 5 || bits > 8)
        return;
    m_bitsDados = bits;
    setDataBits(QSerialPort::DataBits(bits));
}

void PortaSerial::setBitsParada(BitsParada bits)
{
    m_bitsParada = bits;
    // The terminal interface knows one or two stop bits; its two-stop-bit
    // setting gives one and a half with 5 data bits.
    setStopBits(bits == Um ? QSerialPort::OneStop : QSerialPort::TwoStop);
}

void PortaSerial::setParidade(QSerialPort::Parity paridade)
{
    m_paridade = paridade;
    setParity(paridade);
}

void PortaSerial::setFluxo(QSerialPort::FlowControl fluxo)
{
    m_fluxo = fluxo;
    setFlowControl(fluxo);
}

bool PortaSerial::velocidadeConhecida(qint32 baud)
{
    return std::find(velocidades.begin(), velocidades.end(), baud) != velocidades.end();
}

void PortaSerial::aplicaGrupo(const GrupoSerial &grupo)
{
    setPorta(grupo.Porta);
    if (velocidadeConhecida(grupo.BitsSegundos))
        setVelocidade(grupo.BitsSegundos);
    setBitsDados(grupo.BitsDados);
    // 1 and 1.5 are exact in binary, so comparing them with == is reliable here.
    setBitsParada(grupo.BitsParada == 1.0 ? Um : grupo.BitsParada == 1.5 ? UmEMeio : Dois);
    static constexpr QSerialPort::Parity paridades[] = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                        QSerialPort::OddParity, QSerialPort::MarkParity,
                                                        QSerialPort::SpaceParity};
    // The group's value is an index, so the order of this table is the group's numbering: 1 is
    // even and 2 is odd, unlike the order of nomesParidade.
    setParidade(paridades[grupo.Paridade]);
    static constexpr QSerialPort::FlowControl fluxos[] = {QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
                                                          QSerialPort::SoftwareControl};
    // Also an index, with 0 for none, 1 for hardware and 2 for software.
    setFluxo(fluxos[grupo.ControleFluxo]);
}

bool PortaSerial::abre()
{
    // Emitted while the port is still closed, so a directly connected slot can still change the
    // settings used by open().
    Q_EMIT antesDeAbrir();
    if (!open(QIODevice::ReadWrite))
        return false;
    // DTR and RTS are not driven by the station (RTS belongs to hardware
    // flow control when that is on).  Lines a device does not have (a
    // pseudo-terminal) are no error.
    setDataTerminalReady(false);
    if (m_fluxo != QSerialPort::HardwareControl)
        setRequestToSend(false);
    // Forgets an error left by the line calls above, then discards the bytes already queued, so
    // that reading starts with fresh data.
    clearError();
    clear(QSerialPort::AllDirections);
    return true;
}

void PortaSerial::fecha()
{
    // clear() on a closed port would itself raise an error, so a repeated call ends here.
    if (!isOpen())
        return;
    clear(QSerialPort::AllDirections);
    close();
}

QString PortaSerial::secao() const
{
    return objectName().isEmpty() ? QStringLiteral("ComPort") : objectName();
}

QList<std::pair<QString, QString>> PortaSerial::chaves() const
{
    QList<std::pair<QString, QString>> valores;
    valores.append({QStringLiteral("Port"), m_porta});
    // A speed outside the table takes two keys: 250000 is written as BaudRate=Custom and
    // CustomBaudRate=250000.
    if (velocidadeConhecida(m_velocidade)) {
        valores.append({QStringLiteral("BaudRate"), QString::number(m_velocidade)});
    } else {
        valores.append({QStringLiteral("BaudRate"), QStringLiteral("Custom")});
        valores.append({QStringLiteral("CustomBaudRate"), QString::number(m_velocidade)});
    }
    valores.append({QStringLiteral("StopBits"), m_bitsParada == Um        ? QStringLiteral("1")
                                                : m_bitsParada == UmEMeio ? QStringLiteral("1.5")
                                                                          : QStringLiteral("2")});
    valores.append({QStringLiteral("DataBits"), QString::number(m_bitsDados)});
    for (const NomeParidade &p : nomesParidade)
        if (p.paridade == m_paridade)
            valores.append({QStringLiteral("Parity"), QString::fromLatin1(p.nome)});
    for (const NomeFluxo &f : nomesFluxo)
        if (f.fluxo == m_fluxo)
            valores.append({QStringLiteral("FlowControl"), QString::fromLatin1(f.nome)});
    return valores;
}

void PortaSerial::gravaConfiguracao(const QString &arquivo) const
{
    if (arquivo.isEmpty())
        return;
    QSettings ini(arquivo, QSettings::IniFormat);
    ini.beginGroup(secao());
    // chaves() gives this key for a custom speed only, so the one of an earlier save would
    // otherwise stay beside a standard speed.
    ini.remove(QStringLiteral("CustomBaudRate"));
    for (const auto &[chave, valor] : chaves())
        ini.setValue(chave, valor);
    ini.endGroup();
    ini.sync();
}

// Works on the bytes of the file, because QSettings would rewrite the lines that are not its own.
// The file is read whole, the lines outside this port's section are collected in mantido, and the
// file is written again with the new section at the end.
void PortaSerial::acrescentaConfiguracao(const QString &arquivo) const
{
    if (arquivo.isEmpty())
        return;
    const QByteArray fimDeLinha("\r\n");
    QByteArray texto;
    {
        QFile existente(arquivo);
        if (existente.exists() && existente.open(QIODevice::ReadOnly))
            texto = existente.readAll();
    }
    // The lines of the file without an earlier section of this port; a
    // last line without a line end (the port dialog's) gets one.
    const QByteArray cabecalho = '[' + secao().toUtf8() + ']';
    // Even an empty text splits into one piece, so removeLast() always has something to remove.
    QList<QByteArray> linhas = texto.split('\n');
    linhas.removeLast(); // what follows the last line end: kept below
    QByteArray mantido;
    // Carried from line to line by mantem: each line starting with "[" decides it anew, so an
    // earlier section is dropped from its header up to the next header. It starts false, which
    // keeps the lines before the first header.
    bool naSecao = false;
    const auto mantem = [&](const QByteArray &linha, const QByteArray &fim) {
        const QByteArray limpa = linha.trimmed();
        if (limpa.startsWith('['))
            naSecao = limpa.compare(cabecalho, Qt::CaseInsensitive) == 0;
        if (!naSecao)
            mantido += linha + fim;
    };
    // Splitting at "\n" leaves the "\r" on each piece, so adding "\n" alone gives back the line
    // end the file had.
    for (const QByteArray &linha : std::as_const(linhas))
        mantem(linha, QByteArray("\n"));
    // Without a line end lastIndexOf() gives -1, the start becomes 0 and the whole text is treated
    // as the last line.
    const qsizetype fimUltima = texto.lastIndexOf('\n') + 1;
    if (fimUltima < texto.size())
        mantem(texto.mid(fimUltima), fimDeLinha);

    QByteArray secaoNova = cabecalho + fimDeLinha;
    for (const auto &[chave, valor] : chaves())
        secaoNova += chave.toUtf8() + '=' + valor.toUtf8() + fimDeLinha;
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(mantido + secaoNova);
}

bool PortaSerial::carregaConfiguracao(const QString &arquivo)
{
    if (arquivo.isEmpty())
        return false;
    QSettings ini(arquivo, QSettings::IniFormat);
    // Has to be asked before beginGroup(), after which childGroups() would list the groups inside
    // the section.
    if (!ini.childGroups().contains(secao()))
        return false;
    ini.beginGroup(secao());
    // The port is dealt with first, so a refusal returns before another setting has changed. A
    // section without this key keeps the current port.
    if (ini.contains(QStringLiteral("Port"))) {
        const QString porta = ini.value(QStringLiteral("Port")).toString();
        if (!MapaPortas::aceitaNomeDeArquivo(porta)) {
            setPorta(QString());
            OperatorUi::current().warn(QStringLiteral("Porta de Comunicação \"") + porta + QStringLiteral("\" do arquivo ")
                                           + arquivo
                                           + QStringLiteral(" recusada: um caminho só é aceito quando ZEPRA_PORTS o nomeia."),
                                       adviceCaption());
            return false;
        }
        setPorta(porta);
    }
    // A missing or unreadable speed converts to 0 and keeps the current one. A number outside the
    // table is accepted here, under either key.
    const QString baud = ini.value(QStringLiteral("BaudRate")).toString();
    const qint32 velocidade = baud == QLatin1String("Custom") ? ini.value(QStringLiteral("CustomBaudRate")).toInt()
                                                               : baud.toInt();
    if (velocidade > 0)
        setVelocidade(velocidade);
    // Text other than these three leaves the stop bits as they were.
    const QString parada = ini.value(QStringLiteral("StopBits")).toString();
    if (parada == QLatin1String("1"))
        setBitsParada(Um);
    else if (parada == QLatin1String("1.5"))
        setBitsParada(UmEMeio);
    else if (parada == QLatin1String("2"))
        setBitsParada(Dois);
    // A missing key converts to 0, which setBitsDados() ignores.
    setBitsDados(ini.value(QStringLiteral("DataBits")).toInt());
    const QString paridade = ini.value(QStringLiteral("Parity")).toString();
    // The word must match in upper and lower case too; an unknown one changes nothing.
    for (const NomeParidade &p : nomesParidade)
        if (paridade == QLatin1String(p.nome))
            setParidade(p.paridade);
    const QString fluxo = ini.value(QStringLiteral("FlowControl")).toString();
    for (const NomeFluxo &f : nomesFluxo)
        if (fluxo == QLatin1String(f.nome))
            setFluxo(f.fluxo);
    ini.endGroup();
    return true;
}
