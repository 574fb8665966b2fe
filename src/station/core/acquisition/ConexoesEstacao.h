#pragma once

#include "ClienteBalanca.h"
#include "ComDataPacket.h"
#include "PortaSerial.h"
#include "TParametrizacaoPeriferico.h"

#include <QObject>
#include <QSqlRecord>

class EstacaoTela;

// The devices of the station and their set-up: the scale's serial port
// (ComPort) with its packet cutter (ComDataPacketBalanca), the network
// scale's client socket (ssClientBalanca) and the classification reader's
// port (ComPortLeitor, ComDataPacket1).  The settings record of the station
// is loaded once when it starts; the raw parameter row is the weighing
// list's.  Failures only warn: the station goes on without the device.
class ConexoesEstacao : public QObject
{
    Q_OBJECT
public:
    explicit ConexoesEstacao(QObject *parent = nullptr);

    // Start-up: the settings record and the raw row; the scale packet's
    // start and stop characters.
    void carrega(const TParametrizacaoPeriferico &parametros, const QSqlRecord &parametroBalanca);
    const TParametrizacaoPeriferico &parametroPeriferico() const { return m_parametros; }
    const QSqlRecord &parametroBalanca() const { return m_bruto; }

    // The scale is networked (balancaComunicacao other than "S").
    bool balancaRede() const;

    // ConfiguraConexoes: the scale (network or serial) and the serial
    // reader.  Errors are swallowed; an unavailable serial port is skipped.
    void ConfiguraConexoes();
    // Whether the reader is a serial reader on a valid port (start-up).
    bool leitorSerialConfigurado() const;
    // Start-up, after ConfiguraConexoes: a serial reader of the settings
    // record (TipoLeitor "S") whose port is free is opened once more with
    // the record's reader group (AbreDispositivo), so a station without a
    // raw parameter row (no scale model) has its reader too.  A port the
    // station already holds is not free; a reader the raw row opened on
    // another port is closed first, its settings kept in the settings
    // folder's PORT.INI.  The messages' length is still the raw row's
    // STRING_FIM_LEITOR.
    void abreLeitorDaParametrizacao();

    // "&Configurar Balança": a network scale connects again; a serial
    // scale's port is set up by the operator and, when the station has no
    // parameter row, stored into PORT_PESAGEM.INI of the working directory;
    // another port chosen is opened in place of the old one (the operator
    // told when it cannot be opened).
    // Returns whether the reading must pause.
    bool configuraBalanca(EstacaoTela &tela, bool parametrizado);
    // "&Configurar &Leitor": set up, stored into PORT_LEITOR.INI of the
    // working directory and opened again; false (the operator told) when it
    // cannot be opened.
    bool configuraLeitor(EstacaoTela &tela);

    // Closes the scale's serial port and its network connection.
    void fechaBalanca();
    // Closing the station: the reader port, when open, is closed and its
    // section added to PORT.INI of the working directory.
    void fechaLeitor();
    // Before closing: the scale's serial port is emptied and closed.
    void fechaPortaBalanca();

    // Files of the working directory (ArquivoPastaTrabalho: never written
    // when the working directory is the settings folder).
    static QString arquivoPortaEstacao() { return QStringLiteral("PORT.INI"); }
    static QString arquivoPortaPesagem() { return QStringLiteral("PORT_PESAGEM.INI"); }
    static QString arquivoPortaLeitor() { return QStringLiteral("PORT_LEITOR.INI"); }

    PortaSerial ComPort;
    PortaSerial ComPortLeitor;
    ComDataPacket ComDataPacketBalanca;
    ComDataPacket ComDataPacket1;
    ClienteBalanca ssClientBalanca;

private:
    void configuraBalancaRede();
    void configuraBalancaSerial();
    void configuraLeitorSerial();
    void defineCaracteresPacote();
    static void naoAbriu(const PortaSerial &porta);
    QVariant bruto(const QString &campo) const;

    TParametrizacaoPeriferico m_parametros;
    QSqlRecord m_bruto;
};
