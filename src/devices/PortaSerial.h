#pragma once

#include "GrupoSerial.h"

#include <QSerialPort>
#include <QString>

// A serial port of the station (scale, reader, display) under the port name
// of the settings ("COM1"), which MapaPortas turns into a device of this
// platform.  Keeps the basic settings as the settings name them (one and a
// half stop bits included) and stores or loads them in an INI file section
// named after the port object (objectName(), "ComPort" when it has none):
// keys Port, BaudRate, CustomBaudRate, StopBits, DataBits, Parity,
// FlowControl.
//
// Opening is exclusive: QSerialPort takes the port's lock file and the
// terminal's exclusive mode, so a port held by another program cannot be
// opened.  Starts with 2400 baud, "COM1", no parity, one stop bit, 8 data
// bits and no flow control; DTR and RTS are held low.
class PortaSerial : public QSerialPort
{
    Q_OBJECT
public:
    enum BitsParada { Um, UmEMeio, Dois };

    explicit PortaSerial(QObject *parent = nullptr);

    QString porta() const { return m_porta; }
    void setPorta(const QString &porta);
    qint32 velocidade() const { return m_velocidade; }
    void setVelocidade(qint32 baud);
    int bitsDados() const { return m_bitsDados; }
    void setBitsDados(int bits);
    BitsParada bitsParada() const { return m_bitsParada; }
    void setBitsParada(BitsParada bits);
    QSerialPort::Parity paridade() const { return m_paridade; }
    void setParidade(QSerialPort::Parity paridade);
    QSerialPort::FlowControl fluxo() const { return m_fluxo; }
    void setFluxo(QSerialPort::FlowControl fluxo);

    // Applies a settings group: speed only when it is one of the speeds the
    // station knows, data bits only from 5 to 8, stop bits 1, 1.5 or else 2.
    void aplicaGrupo(const GrupoSerial &grupo);

    // Opens for reading and writing and empties both buffers; announces
    // antesDeAbrir() first.  False when the port cannot be opened.
    bool abre();
    // Empties both buffers and closes.
    void fecha();

    // The INI section of this port; errors are ignored, an empty file name
    // writes nothing.
    void gravaConfiguracao(const QString &arquivo) const;
    // The same section added to a file that holds other text (the working
    // directory's PORT.INI, whose first line is the label graphics' port):
    // every line of the file is kept, an earlier section of this port is
    // replaced, and the section goes after the last line, on a new line.
    // Errors are ignored, an empty file name writes nothing.
    void acrescentaConfiguracao(const QString &arquivo) const;
    // Loads the section when the file has it; false otherwise.  A port name
    // that MapaPortas::aceitaNomeDeArquivo refuses (a path the deployment's
    // port map does not name) refuses the whole section: the port is left
    // with no port name (so it does not open), its other settings as they
    // were, a device warning is shown and the result is false.
    bool carregaConfiguracao(const QString &arquivo);

    static bool velocidadeConhecida(qint32 baud);

Q_SIGNALS:
    void antesDeAbrir();

private:
    QString secao() const;
    // The section's keys and values, in the order they are written.
    QList<std::pair<QString, QString>> chaves() const;

    QString m_porta;
    qint32 m_velocidade = 2400;
    int m_bitsDados = 8;
    BitsParada m_bitsParada = Um;
    QSerialPort::Parity m_paridade = QSerialPort::NoParity;
    QSerialPort::FlowControl m_fluxo = QSerialPort::NoFlowControl;
};
