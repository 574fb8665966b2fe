// scale-sim: a weighing indicator for technicians, tests and the demo line.
// See ajuda below.

#include "SaidaSimulador.h"
#include "SimuladorBalanca.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// The defaults in this text are typed by hand: a change to periodo, semente or baud in main needs
// the same change here. The raw string ends at the first closing parenthesis followed by a double
// quote, so the text must not contain that pair.
const char *const ajuda = R"(usage: scale-sim [format] OUTPUT... [LOADS]

Speaks as a weighing indicator would, so that a weighing station can be
tried, tested and shown without a scale.

Format (default generic):
  --format generic     fixed positions, as the station's scale settings
                       describe them (options below); on --tcp each frame is
                       the start character and 25 characters, positions
                       counted after the start character
  --format toledo      TOLEDO continuous output: STX, status words (motion
                       bit 3 of word B), 6 weight and 6 tare digits, CR
  --format lider       LIDER: start character, 6 weight digits, the
                       stability character, end character
  --format indicator   bracketed protocol: answers each "{RW}" with "[w]",
                       or "[Uw]" while in motion
  --format file        the weighing file of the file mode ("PB 001502")
  --start CODE         start character code (2)
  --end CODE           end character code (13; 0 for none)
  --stable C           stability character when stable (E)
  --unstable C         stability character in motion (M)
  --stability-pos N    position of the stability character (2)
  --weight-pos N       position of the weight digits (4)
  --weight-len N       number of weight digits (6)
  --decimals N         implied decimals of the digits (1)
  --tare KG            tare sent by the TOLEDO format (0)

Output (one or more):
  --pty                create a pseudo-terminal and print its device path
                       (give it to the station: ZEPRA_PORTS="COM1=/dev/pts/N")
  --serial DEVICE      an existing serial device (--baud, 9600)
  --tcp [HOST:]PORT    listen on a TCP port (loopback unless HOST is given);
                       every connected station receives the frames
  --file PATH          write the weighing file at every period

Loads (default: an empty scale):
  --script FILE        a script of loads, one command a line:
                         place W [settle MS] [noise KG]
                         remove [settle MS] [noise KG]
                         hold MS
                         garbage N     (N random bytes)
                         cut           (half a frame)
                         burst N       (N frames at once)
                         W             (short for place W)
  --line               the automatic line: a carcass side every few seconds
                       (--line-min KG 120, --line-max KG 160,
                       --line-every MS 6000, --line-settle MS 800,
                       --noise KG 6); at a rail's pace with
                       --line-stable MS (the load held stable) and
                       --line-empty MS (the scale empty between sides):
                       each side then settles, holds, is taken off at
                       once and the scale stays empty; --line-sides N
                       ends the line after N sides (0, no end)
  --interactive        read script commands from this terminal as they are
                       typed ("quit" ends; "line" starts the automatic line
                       of the --line-... options)
  --interval MS        period between frames (100)
  --seed N             seed of the motion noise and the line's weights (1)
  --once               end when the script has run

Examples:
  scale-sim --pty --line
  scale-sim --tcp 127.0.0.1:4001 --line
  scale-sim --tcp 4001 --line --line-settle 500 --line-stable 1000 --line-empty 400
  scale-sim --format toledo --pty --interactive
  scale-sim --format indicator --start 91 --end 93 --pty --script loads.txt
)";

// Returns the exit code as well as printing, so that main can report and leave in one statement.
// The code is the same 2 that a start without arguments gives.
int erro(const QString &texto)
{
    std::fprintf(stderr, "scale-sim: %s\n", qPrintable(texto));
    return 2;
}

// The flush matters when stdout is a pipe or a file, where it is buffered in blocks: a program
// that starts the simulator can then read the pseudo-terminal's path at once.
void diz(const QString &texto)
{
    std::fprintf(stdout, "scale-sim: %s\n", qPrintable(texto));
    std::fflush(stdout);
}

void termina(int)
{
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Help wins wherever it stands among the arguments, before the others are checked. Asked for,
    // it goes to stdout with code 0; a bare start counts as a usage error and gets the same text
    // on stderr with code 2.
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(ajuda, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }

    ConfiguracaoQuadro formato;
    int periodo = 100;
    quint32 semente = 1;
    int baud = 9600;
    bool linha = false, interativo = false, umaVez = false;
    // Filled by the --line-... options even when --line is absent, because the typed command
    // "line" starts the automatic line with these same values.
    LinhaAutomatica automatica;
    QString roteiro;
    // Outputs are only noted while parsing and opened afterwards, so the order of options does not
    // matter: in "--serial /dev/ttyS0 --baud 4800" the speed is known before the device is opened.
    QList<std::pair<QString, QString>> saidas;

    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        // Takes the next argument as the value and moves i onto it, so the loop does not read it
        // again as an option. Whatever follows is taken, even if it begins with "--"; only the end
        // of the list makes it fail.
        const auto valor = [&](QString &v) {
            if (i + 1 >= args.size())
                return false;
            v = args[++i];
            return true;
        };
        // Accepts decimal whole numbers only: "13" passes, while "0x0D" and "800ms" fail. A failed
        // conversion leaves 0 in v, which is never used because the check after the option chain
        // ends the program.
        const auto inteiro = [&](int &v) {
            QString t;
            bool ok = false;
            if (valor(t))
                v = t.toInt(&ok);
            return ok;
        };
        // The conversion follows the C locale whatever the system's language, so a weight is
        // written 1.5 and "1,5" is refused.
        const auto real = [&](double &v) {
            QString t;
            bool ok = false;
            if (valor(t))
                v = t.toDouble(&ok);
            return ok;
        };
        // Exactly one character is required, since the stability mark is stored as a single char.
        const auto caracter = [&](char &v) {
            QString t;
            if (!valor(t) || t.size() != 1)
                return false;
            v = t.at(0).toLatin1();
            return true;
        };
        QString t;
        int n = 0;
        // Stays true for switches that take no value, such as --pty or --line.
        bool ok = true;
        if (a == QLatin1String("--format")) {
            ok = valor(t);
            // A missing value leaves t empty and ends in the same message as an unknown name.
            const auto f = FormatoPorNome(t);
            if (!ok || !f)
                return erro(QStringLiteral("unknown format: ") + t);
            formato.formato = *f;
        } else if (a == QLatin1String("--start")) ok = inteiro(formato.inicio);
        else if (a == QLatin1String("--end")) ok = inteiro(formato.fim);
        else if (a == QLatin1String("--stable")) ok = caracter(formato.estavel);
        else if (a == QLatin1String("--unstable")) ok = caracter(formato.instavel);
        else if (a == QLatin1String("--stability-pos")) ok = inteiro(formato.posicaoEstabilidade);
        else if (a == QLatin1String("--weight-pos")) ok = inteiro(formato.posicaoPeso);
        else if (a == QLatin1String("--weight-len")) ok = inteiro(formato.tamanhoPeso);
        else if (a == QLatin1String("--decimals")) ok = inteiro(formato.decimais);
        else if (a == QLatin1String("--tare")) ok = real(formato.tara);
        else if (a == QLatin1String("--pty")) saidas << std::pair{a, QString()};
        else if (a == QLatin1String("--serial") || a == QLatin1String("--tcp") || a == QLatin1String("--file")) {
            ok = valor(t);
            saidas << std::pair{a, t};
        } else if (a == QLatin1String("--baud")) ok = inteiro(baud);
        else if (a == QLatin1String("--script")) ok = valor(roteiro);
        else if (a == QLatin1String("--line")) linha = true;
        else if (a == QLatin1String("--line-min")) ok = real(automatica.minimo);
        else if (a == QLatin1String("--line-max")) ok = real(automatica.maximo);
        else if (a == QLatin1String("--line-every")) ok = inteiro(automatica.intervaloMs);
        else if (a == QLatin1String("--line-settle")) ok = inteiro(automatica.assentaMs);
        else if (a == QLatin1String("--line-stable")) ok = inteiro(automatica.estavelMs) && automatica.estavelMs >= 0;
        else if (a == QLatin1String("--line-empty")) ok = inteiro(automatica.vazioMs) && automatica.vazioMs >= 0;
        else if (a == QLatin1String("--line-sides")) ok = inteiro(automatica.lados) && automatica.lados >= 0;
        else if (a == QLatin1String("--noise")) ok = real(automatica.ruido);
        else if (a == QLatin1String("--interactive")) interativo = true;
        else if (a == QLatin1String("--interval")) ok = inteiro(periodo) && periodo > 0;
        else if (a == QLatin1String("--seed")) {
            // A negative seed is accepted and wraps: -1 becomes 4294967295. The same seed gives
            // the same random sequence.
            ok = inteiro(n);
            semente = quint32(n);
        } else if (a == QLatin1String("--once")) umaVez = true;
        else
            return erro(QStringLiteral("unknown option: ") + a + QStringLiteral(" (see --help)"));
        // One check serves the whole chain. The message can still name the option, because a keeps
        // it after i has moved on to the value.
        if (!ok)
            return erro(QStringLiteral("bad or missing value for ") + a);
    }
    if (saidas.isEmpty())
        return erro(QStringLiteral("no output: give --pty, --serial, --tcp or --file (see --help)"));
    // All outputs share one format, so the network layout is chosen only when TCP is the sole
    // output. With --tcp and --pty together, both get the layout without it. This has to be
    // settled before the simulator copies formato.
    if (formato.formato == Formato::Generico && saidas.size() == 1 && saidas[0].first == QLatin1String("--tcp"))
        formato.rede = true;

    SimuladorBalanca simulador(formato, periodo, semente);
    for (const auto &[tipo, valor] : saidas) {
        SaidaSimulador *s = nullptr;
        if (tipo == QLatin1String("--pty")) {
            s = new SaidaPty;
        } else if (tipo == QLatin1String("--serial")) {
            s = new SaidaSerial(valor, baud);
        } else if (tipo == QLatin1String("--file")) {
            s = new SaidaArquivo(valor);
        } else {
            const QString host = valor.contains(QLatin1Char(':')) ? valor.section(QLatin1Char(':'), 0, -2) : QStringLiteral("127.0.0.1");
            bool ok = false;
            const int porta = valor.section(QLatin1Char(':'), -1).toInt(&ok);
            // The range is checked while the port is still an int; the conversion to quint16 would
            // silently turn 70000 into 4464.
            if (!ok || porta < 0 || porta > 65535)
                return erro(QStringLiteral("bad TCP port: ") + valor);
            s = new SaidaTcp(host, quint16(porta));
        }
        // The output has no parent yet, so it must be deleted here on failure, and its description
        // is copied first because the message needs it. Outputs added earlier belong to simulador
        // and go with it when main returns. In the message tipo.mid(2) turns "--tcp" into "tcp".
        if (!s->valida()) {
            const QString d = s->descricao();
            delete s;
            return erro(QStringLiteral("cannot serve ") + tipo.mid(2) + QLatin1Char(' ') + valor + QStringLiteral(" (") + d + QLatin1Char(')'));
        }
        diz(QStringLiteral("serving ") + s->descricao());
        // Each connection is told, so that whoever plays the loads knows a
        // station is reading.
        if (auto *tcp = qobject_cast<SaidaTcp *>(s))
            QObject::connect(tcp, &SaidaTcp::clienteConectado, tcp,
                             [tcp] { diz(QStringLiteral("station connected to ") + tcp->descricao()); });
        // From here simulador owns the output and hears its requests.
        simulador.adicionaSaida(s);
    }

    // The script is read and parsed in full before the clock starts, so a bad command stops the
    // program before any load has moved.
    if (!roteiro.isEmpty()) {
        QFile f(roteiro);
        if (!f.open(QIODevice::ReadOnly))
            return erro(QStringLiteral("cannot read script ") + roteiro);
        QString motivo;
        const auto comandos = LeRoteiro(QString::fromUtf8(f.readAll()), &motivo);
        if (!comandos)
            return erro(roteiro + QStringLiteral(": ") + motivo);
        simulador.setRoteiro(*comandos);
    }
    // A script and the line can be combined: the simulator draws sides from the line only when no
    // script command is pending, so the script plays first.
    if (linha)
        simulador.setLinha(automatica);

    std::unique_ptr<QSocketNotifier> terminal;
    if (interativo) {
        // Descriptor 0 is standard input. Watching it from the event loop lets typed commands and
        // the period timer share one thread, with no locking around the simulator.
        terminal = std::make_unique<QSocketNotifier>(0, QSocketNotifier::Read);
        QObject::connect(terminal.get(), &QSocketNotifier::activated, &simulador, [&] {
            char linhaLida[512];
            if (!std::fgets(linhaLida, sizeof linhaLida, stdin)) {
                // At end of input the descriptor stays readable, so an enabled notifier would fire
                // without pause. The simulator itself goes on sending.
                terminal->setEnabled(false);
                return;
            }
            const QString texto = QString::fromLocal8Bit(linhaLida).trimmed();
            if (texto == QLatin1String("quit")) {
                QCoreApplication::quit();
                return;
            }
            // Handled here because it needs the options held in main. The first side waits until
            // pending commands and the current wait are over.
            if (texto == QLatin1String("line")) {
                simulador.setLinha(automatica);
                return;
            }
            if (texto.isEmpty())
                return;
            // A mistyped command is only reported and the simulation goes on, unlike an error in a
            // script file, which ends the program.
            QString motivo;
            if (const auto c = LeComando(texto, &motivo))
                simulador.executa(*c);
            else
                std::fprintf(stderr, "scale-sim: %s\n", qPrintable(motivo));
        });
    }
    // The end comes when the last command's time has run out, not when it starts. With --line it
    // also needs --line-sides above 0, since a line without a limit never finishes. With neither
    // script nor line, the first period already ends the run. The queued connection lets that step
    // return before the program quits.
    if (umaVez)
        QObject::connect(&simulador, &SimuladorBalanca::terminou, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    std::signal(SIGINT, termina);
    std::signal(SIGTERM, termina);
    // By default, writing to a pipe or socket whose reader has gone would kill the process;
    // ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Started last, once outputs, script and line are in place, so that time 0 of the script is
    // the moment the simulator is ready. Ticks arrive only while exec runs.
    simulador.inicia();
    return app.exec();
}
