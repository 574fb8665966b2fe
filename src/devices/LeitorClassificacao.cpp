#include "LeitorClassificacao.h"

#include "ComDataPacket.h"

#include <QSerialPort>

namespace {

// Trimmed of leading and trailing blanks and control characters.
QString apara(const QString &texto)
{
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= ' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

} // namespace

LeitorClassificacao::LeitorClassificacao(ComDataPacket &pacotes, QSerialPort *porta, QObject *parent)
    : QObject(parent), m_porta(porta)
{
    // Lines may end with CR, LF or both: the port's text is taken as it
    // comes and cut here.
    pacotes.setStartString(QString());
    pacotes.setStopString(QString());
    connect(&pacotes, &ComDataPacket::packet, this, &LeitorClassificacao::recebe);
}

LeitorClassificacao::Mensagem LeitorClassificacao::interpreta(const QString &pacote, int tamanho)
{
    Mensagem m;
    const QString s = apara(pacote);
    if (s.isEmpty() || s.size() != tamanho)
        return m;
    const int codigo = s.at(0).digitValue();
    if (codigo < 1 || codigo > 4) {
        m.tipo = Mensagem::Tipo::Lida;
        return m;
    }
    bool numero = false;
    m.id = s.mid(2, 4).trimmed().toInt(&numero);
    m.tipo = numero ? Mensagem::Tipo::Lida : Mensagem::Tipo::Invalida;
    m.campo = numero ? Campo(codigo) : Campo::Nenhum;
    return m;
}

void LeitorClassificacao::recebe(const QString &pacote)
{
    m_linha += pacote;
    for (;;) {
        qsizetype fim = 0;
        while (fim < m_linha.size() && m_linha.at(fim) != QLatin1Char('\r') && m_linha.at(fim) != QLatin1Char('\n'))
            ++fim;
        if (fim == m_linha.size())
            break;
        const QString linha = m_linha.left(fim);
        m_linha.remove(0, fim + 1);
        // The line feed of a CR LF, or a blank line: no message.
        if (!apara(linha).isEmpty())
            trataLinha(linha);
    }
    if (m_linha.size() > tamanhoMaximoLinha)
        m_linha.clear();
}

void LeitorClassificacao::trataLinha(const QString &pacote)
{
    Q_EMIT linhaRecebida(pacote);
    const Mensagem m = interpreta(pacote, m_tamanho ? m_tamanho() : 0);
    // The buffers are emptied whatever the message said.
    if (m_porta && m_porta->isOpen())
        m_porta->clear();
    switch (m.tipo) {
    case Mensagem::Tipo::Ignorada:
        break;
    case Mensagem::Tipo::Lida:
        Q_EMIT lida(m.campo, m.id);
        break;
    case Mensagem::Tipo::Invalida:
        Q_EMIT invalida(apara(pacote));
        break;
    }
}
