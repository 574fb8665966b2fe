#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ComDataPacket;
class QSerialPort;

// The classification reader on its own serial port: a terminal at the line
// that sends short coded messages, one per line (a carriage return, a line
// feed or both end a line; empty lines are no messages): the field code ("1" species, "2" destination, "3" quality,
// "4" typification), a separator and the chosen entry's identifier in the
// next four characters.  A message of the wrong length is ignored; after
// every message the port's buffers are emptied.
class LeitorClassificacao : public QObject
{
    Q_OBJECT
public:
    enum class Campo { Nenhum = 0, Especie = 1, Destino = 2, Qualidade = 3, Tipificacao = 4 };
    Q_ENUM(Campo)

    struct Mensagem {
        enum class Tipo { Ignorada, Lida, Invalida } tipo = Tipo::Ignorada;
        Campo campo = Campo::Nenhum;
        int id = 0;
    };

    // The packets of the reader's port (not owned), taken as they arrive
    // and cut into lines here.
    LeitorClassificacao(ComDataPacket &pacotes, QSerialPort *porta, QObject *parent = nullptr);

    // The length an accepted message has (the number held in the raw
    // parameter STRING_FIM_LEITOR), asked when a message arrives.
    void setTamanhoMensagem(std::function<int()> tamanho) { m_tamanho = std::move(tamanho); }

    // Text of the port: every line it completes is a message
    // (ComDataPacket1Packet); the rest waits for its line's end.
    void recebe(const QString &pacote);
    // At most this many characters wait for a line's end.
    static constexpr int tamanhoMaximoLinha = 512;

    // What a packet says, for a message length.
    static Mensagem interpreta(const QString &pacote, int tamanho);

Q_SIGNALS:
    // A line ended (whatever it says), before it is interpreted.
    void linhaRecebida(const QString &linha);
    // A message of the right length: the field and the entry chosen (no
    // field for a code other than 1 to 4).
    void lida(LeitorClassificacao::Campo campo, int id);
    // A message of the right length whose identifier is not a number.
    void invalida(const QString &mensagem);

private:
    void trataLinha(const QString &linha);

    QPointer<QSerialPort> m_porta;
    QString m_linha;
    std::function<int()> m_tamanho;
};
