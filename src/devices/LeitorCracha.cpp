#include "LeitorCracha.h"

#include "GrupoSerial.h"

#include <QSqlRecord>

#include <algorithm>

namespace {

// A line with control characters in it is line noise, not a badge.
bool ehTexto(const QString &linha)
{
    return std::none_of(linha.cbegin(), linha.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

} // namespace

LeitorCracha::LeitorCracha(QObject *parent) : QObject(parent)
{
    m_porta.setObjectName(QStringLiteral("ComPortLeitor"));
    m_porta.setPorta(QStringLiteral("COM1"));
    m_porta.setVelocidade(9600);
    m_pacotes.setObjectName(QStringLiteral("ComDataPacket1"));
    m_pacotes.setComPort(&m_porta);
    m_pacotes.setIncludeStrings(false);
    // Opening the port sets the packet's end again (the port's before-open).
    connect(&m_porta, &PortaSerial::antesDeAbrir, this, [this] {
        m_pacotes.setStartString(QString());
        m_pacotes.setStopString(fimLinha());
    });
    m_pacotes.setStopString(fimLinha());
    connect(&m_pacotes, &ComDataPacket::packet, this, [this](const QString &pacote) {
        const QString cracha = pacote.trimmed();
        if (!cracha.isEmpty() && ehTexto(cracha))
            Q_EMIT lido(cracha);
    });
}

void LeitorCracha::configura(const QSqlRecord &linha, const QString &arquivoPorta)
{
    const int tipo = linha.indexOf(QStringLiteral("TIPO_LEITOR"));
    if (tipo >= 0 && linha.value(tipo).toString() == QLatin1String("S")) {
        // The port is as built: its flow control is none.
        m_porta.aplicaGrupo(GrupoSerial::leitorDaLinha(linha, cfNenhum));
        return;
    }
    m_porta.carregaConfiguracao(arquivoPorta);
}

bool LeitorCracha::abre(const QSqlRecord &linha, const QString &arquivoPorta)
{
    try {
        configura(linha, arquivoPorta);
        if (m_porta.porta().isEmpty())
            return false;
        return m_porta.abre();
    } catch (...) {
        // A reader that cannot be set up or opened leaves the badge to be typed.
        return false;
    }
}

void LeitorCracha::fecha()
{
    if (m_porta.isOpen())
        m_porta.fecha();
}
