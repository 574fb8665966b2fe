// scale-replay: runs captured or live scale output through the framing and
// the generic scale parser the weighing station uses.  See usage() below.

#include "ClienteBalanca.h"
#include "ComDataPacket.h"
#include "ConfiguraParserBalanca.h"
#include "CarregaParametrizacaoPeriferico.h"
#include "ErpConnection.h"
#include "EscapeQuadro.h"
#include "ModuleError.h"
#include "PortaSerial.h"
#include "ReplayBalanca.h"
#include "StandInServerRoutines.h"
#include "TBalanca.h"
#include "TDataModule_Library.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

const char *const ajuda = R"(usage: scale-replay [parser settings] INPUT

Runs scale output through the framing and the generic scale parser of the
weighing station and prints one line per parsed frame.

Parser settings (optional; applied in this order):
  --station NAME --company N --database SPEC
        load the parser settings from the peripheral settings of station NAME
        of company N, as the station does (SPEC: sqlite:PATH or
        postgres:"host=H port=P dbname=D user=U")
  --set Property=Value
        set a parser property by name (repeatable, applied after --station):
        PosicaoInicioPeso, TamanhoPeso, CasasDecimaisPeso,
        PosicaoCaracterEstabilizacao, CaracterPesoEstavel,
        UtilizaEstabilizacaoBalanca, QuantidadeVerificacoesPeso,
        ProtocoloCapturaPeso, FormaEnvioPeso, PosicaoInicioIndicadorPesagem,
        TamanhoIndicadorPesagem, CaracterInicioString, TamanhoBuffer,
        UtilizaProtocoloPrt1 (1/0 or true/false)

Input (exactly one; FILE may be - for standard input):
  --frames FILE      one frame per line; each line is one parsed frame
  --chunks FILE      one received chunk per line, as from the network scale;
                     each chunk goes to the frame assembler (frames of
                     TamanhoBuffer characters, 25 when 0, after the character
                     CaracterInicioString), and a frame it returns is parsed
  --serial DEVICE    read a serial scale live until interrupted; DEVICE is a
                     port name of the settings (COM1, mapped by ZEPRA_PORTS)
                     or a device path; with --station the port takes the
                     station's serial settings and packets start and end with
                     its characters INICIO_STRING and FIM_STRING, otherwise
                     2400 baud 8N1 and packets start with CaracterInicioString
  --tcp HOST:PORT    read a network scale live until it closes or the program
                     is interrupted; each received chunk is handled as with
                     --chunks

Lines of FILE use C-style escapes: \xHH, \r, \n, \t, \\.  A line ends at a
line feed; one carriage return before it is dropped (write \r for a real one).

Output, one line per parsed frame, tab-separated:
  frame (escaped as above; other control characters as \xHH)
  StringProcessada (1 or 0)
  Peso (up to six decimals, no trailing zeros)
  PesoEstavel (1 or 0)
A line is printed also when StringProcessada is 0.

Exit codes: 0 done, 2 bad options, unreadable input or a device that cannot
be opened.
)";

// Returns the exit code itself, so that callers can report and leave in one statement. Messages go
// to stderr, which keeps stdout for parsed lines.
int falha(const QString &mensagem)
{
    std::fprintf(stderr, "scale-replay: %s\n", mensagem.toLocal8Bit().constData());
    std::fputs("Try 'scale-replay --help'.\n", stderr);
    return 2;
}

// The option texts as typed. entrada holds the name of the chosen input option, dashes included,
// and main compares it again to pick the branch.
struct Opcoes
{
    QString estacao, empresa, banco;
    QStringList ajustes;
    QString entrada;   // --frames, --chunks, --serial, --tcp
    QString argumento;
};

// Returns the error message, or nullopt when there is none. Nullopt also comes back for a help
// request, where o may be half filled, so the caller tests the error first, then ajudaPedida, and
// only then uses o.
std::optional<QString> leOpcoes(const QStringList &args, Opcoes &o, bool &ajudaPedida)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        // Help ends the parse at once: missing input or mistakes further along the line go
        // unreported, but a mistake before it is returned first.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            ajudaPedida = true;
            return std::nullopt;
        }
        static const QStringList comValor = {"--station", "--company", "--database", "--set",
                                             "--frames",  "--chunks",  "--serial",   "--tcp"};
        // Tested before the value is looked for, so a mistyped last argument is reported as
        // unknown and not as lacking a value.
        if (!comValor.contains(a))
            return QStringLiteral("unknown option '%1'").arg(a);
        if (i + 1 >= args.size())
            return QStringLiteral("%1 needs a value").arg(a);
        // Whatever follows is taken as the value, even if it looks like an option: "--station
        // --set" names a station "--set". The increment keeps the loop from reading the value as
        // an option. When an option other than --set and the inputs is repeated, the last value
        // stays.
        const QString v = args.at(++i);
        if (a == QLatin1String("--station"))
            o.estacao = v;
        else if (a == QLatin1String("--company"))
            o.empresa = v;
        else if (a == QLatin1String("--database"))
            o.banco = v;
        else if (a == QLatin1String("--set"))
            o.ajustes << v;
        else {
            // The option name stored below is never empty, so this also refuses the same input
            // option given twice.
            if (!o.entrada.isEmpty())
                return QStringLiteral("only one of --frames, --chunks, --serial, --tcp");
            o.entrada = a;
            o.argumento = v;
        }
    }
    if (o.entrada.isEmpty())
        return QStringLiteral("no input: give --frames, --chunks, --serial or --tcp");
    // An empty value counts as not given, so --station "" needs no company or database, and main
    // then loads no settings.
    const bool algumBanco = !o.estacao.isEmpty() || !o.empresa.isEmpty() || !o.banco.isEmpty();
    if (algumBanco && (o.estacao.isEmpty() || o.empresa.isEmpty() || o.banco.isEmpty()))
        return QStringLiteral("--station, --company and --database go together");
    // Only checks the number; main converts the text again and relies on this test having passed.
    if (!o.empresa.isEmpty()) {
        bool ok = false;
        o.empresa.toInt(&ok);
        if (!ok)
            return QStringLiteral("--company needs a number");
    }
    return std::nullopt;
}

// Reads the input to its end before returning; with "-" that means waiting until standard input is
// closed.
bool leEntrada(const QString &caminho, QByteArray &dados, QString &erro)
{
    QFile arquivo;
    // The comma operator sets the file name before open runs, within the one conditional
    // expression.
    const bool aberto = caminho == QLatin1String("-") ? arquivo.open(stdin, QIODevice::ReadOnly)
                                                      : (arquivo.setFileName(caminho), arquivo.open(QIODevice::ReadOnly));
    if (!aberto) {
        erro = QStringLiteral("cannot read '%1': %2").arg(caminho, arquivo.errorString());
        return false;
    }
    dados = arquivo.readAll();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Opcoes o;
    bool ajudaPedida = false;
    if (const auto erro = leOpcoes(app.arguments(), o, ajudaPedida))
        return falha(*erro);
    if (ajudaPedida) {
        std::fputs(ajuda, stdout);
        return 0;
    }

    TBalanca balanca;
    // Stays empty without --station; the serial branch below tests it to choose between the
    // station's port settings and the defaults.
    std::optional<TParametrizacaoPeriferico> parametros;
    if (!o.estacao.isEmpty()) {
        const QString conexao = QStringLiteral("scale-replay");
        try {
            {
                // The inner block destroys db and dataModule before the connection is closed by
                // name: Qt wants no QSqlDatabase object of a connection left in use when that
                // connection is removed.
                QSqlDatabase db = ErpConnection::open(o.banco, conexao);
                TDataModule_Library dataModule;
                dataModule.adopt(db);
                dataModule.setRoutines(std::make_unique<StandInServerRoutines>(dataModule));
                parametros = CarregaParametrizacaoPeriferico(o.empresa.toInt(), o.estacao);
                dataModule.release();
            }
            ErpConnection::close(conexao);
        } catch (const std::exception &e) {
            return falha(QStringLiteral("cannot load the settings of station '%1': %2")
                             .arg(o.estacao, QString::fromLocal8Bit(e.what())));
        }
        // A station without settings is no error: the warning goes to stderr and the run goes on
        // with the values the loader returned.
        if (!parametros->Parametrizado)
            std::fprintf(stderr, "scale-replay: station '%s' of company %s has no peripheral settings; defaults used\n",
                         o.estacao.toLocal8Bit().constData(), o.empresa.toLocal8Bit().constData());
        ConfiguraParserBalanca(balanca, *parametros);
    }
    // Runs after the station's settings are applied, so a --set overrides them, and a later --set
    // of the same property comes after an earlier one.
    for (const QString &ajuste : o.ajustes) {
        const qsizetype igual = ajuste.indexOf(QLatin1Char('='));
        // Refuses both a missing '=' (-1) and an empty name (0). The split is at the first '=', so
        // "CaracterPesoEstavel==" sets the value "=". The name is trimmed but the value is not,
        // since a blank can be the character meant.
        if (igual <= 0)
            return falha(QStringLiteral("--set needs Property=Value, got '%1'").arg(ajuste));
        if (!balanca.defineAtributo(ajuste.left(igual).trimmed(), ajuste.mid(igual + 1)))
            return falha(QStringLiteral("cannot set '%1'").arg(ajuste));
    }

    if (o.entrada == QLatin1String("--frames") || o.entrada == QLatin1String("--chunks")) {
        QByteArray dados;
        QString erro;
        if (!leEntrada(o.argumento, dados, erro))
            return falha(erro);
        // A file ending in a line feed gives one empty piece after it: "a\n" splits into "a" and
        // "". Only that last piece is dropped, so blank lines elsewhere stay as empty frames, and
        // an empty file gives no frames.
        QList<QByteArray> linhas = dados.split('\n');
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        // All lines are decoded before the first one is replayed, so a malformed escape anywhere
        // ends the run with no parsed line on stdout.
        std::vector<QString> quadros;
        quadros.reserve(size_t(linhas.size()));
        for (qsizetype n = 0; n < linhas.size(); ++n) {
            QByteArray linha = linhas[n];
            // Done before decoding, while an escaped \r is still a backslash and a letter and so
            // cannot be taken for part of the line end.
            if (linha.endsWith('\r'))
                linha.chop(1);
            QString quadro;
            if (!EscapeQuadro::decodifica(linha, quadro, erro))
                return falha(QStringLiteral("%1 line %2: %3").arg(o.argumento).arg(n + 1).arg(erro));
            quadros.push_back(quadro);
        }
        // The whole input is at hand, so lines are left in the stdio buffer and flushed once at
        // the end. The same balanca serves all frames, so what the parser keeps from one carries
        // over to the next.
        ReplayBalanca replay(balanca, stdout, false);
        for (const QString &q : quadros) {
            if (o.entrada == QLatin1String("--frames"))
                replay.quadro(q);
            else
                replay.pedaco(q);
        }
        std::fflush(stdout);
        return 0;
    }

    // Live input flushes each line, so that a program reading through a pipe sees a frame when it
    // arrives and not when the buffer fills.
    ReplayBalanca replay(balanca, stdout, true);
    if (o.entrada == QLatin1String("--serial")) {
        PortaSerial porta;
        ComDataPacket pacote;
        // With a station, the packet characters come from its settings and not from the parser, so
        // --set CaracterInicioString does not move them. Without one, they follow the parser's
        // property, --set included, and no stop string is set.
        if (parametros) {
            porta.aplicaGrupo(GrupoSerial::balanca(*parametros));
            pacote.setStartString(ComDataPacket::caracter(parametros->CaracterInicio));
            pacote.setStopString(ComDataPacket::caracter(parametros->CaracterFim));
        } else {
            pacote.setStartString(ComDataPacket::caracter(balanca.CaracterInicioString()));
        }
        // Set after aplicaGrupo, so that the device on the command line has the last word on which
        // port is opened.
        porta.setPorta(o.argumento);
        pacote.setComPort(&porta);
        // Connected before the port is opened, so no early packet is missed. The lambdas hold
        // references to locals of main, which outlive the event loop that calls them.
        QObject::connect(&pacote, &ComDataPacket::packet, [&](const QString &p) { replay.quadro(p); });
        if (!porta.abre())
            return falha(QStringLiteral("cannot open %1 (%2): %3").arg(o.argumento, porta.portName(), porta.errorString()));
        // Connected only after a successful open, so a port that fails to open is reported once,
        // by falha. Errors other than ResourceError leave the program reading.
        QObject::connect(&porta, &QSerialPort::errorOccurred, [&](QSerialPort::SerialPortError e) {
            if (e == QSerialPort::ResourceError) {
                std::fputs("scale-replay: the serial device went away\n", stderr);
                app.exit(2);
            }
        });
        return app.exec();
    }

    // --tcp HOST:PORT
    const qsizetype doisPontos = o.argumento.lastIndexOf(QLatin1Char(':'));
    bool portaOk = false;
    // Splitting at the last colon leaves colons in the host alone: "::1:4001" gives host "::1" and
    // port 4001. Without a colon, or with nothing before it, portaOk stays false and the next test
    // refuses the argument.
    const int portaTcp = doisPontos > 0 ? o.argumento.mid(doisPontos + 1).toInt(&portaOk) : 0;
    if (!portaOk || portaTcp <= 0 || portaTcp > 65535)
        return falha(QStringLiteral("--tcp needs HOST:PORT, got '%1'").arg(o.argumento));
    ClienteBalanca cliente;
    cliente.setHost(o.argumento.left(doisPontos));
    cliente.setPorta(portaTcp);
    // The bytes waiting at each signal make one chunk, so chunk limits follow arrival and not the
    // scale's frames. Latin-1 maps each byte to one character, which keeps character positions
    // equal to byte positions.
    QObject::connect(&cliente, &QTcpSocket::readyRead,
                     [&] { replay.pedaco(QString::fromLatin1(cliente.readAll())); });
    QObject::connect(&cliente, &QTcpSocket::disconnected, &app, [&] { app.exit(0); });
    // Qt reports the peer's closing as an error before it emits disconnected. It is passed over
    // here so that the handler above ends the run with 0. Other errors end it with 2 only when the
    // socket is not connected.
    QObject::connect(&cliente, &QAbstractSocket::errorOccurred, [&](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            return;
        if (cliente.state() != QAbstractSocket::ConnectedState) {
            std::fprintf(stderr, "scale-replay: cannot connect to %s: %s\n", o.argumento.toLocal8Bit().constData(),
                         cliente.errorString().toLocal8Bit().constData());
            app.exit(2);
        }
    });
    // Called after the handlers are connected, so a failure during the attempt reaches them.
    cliente.abre();
    return app.exec();
}
