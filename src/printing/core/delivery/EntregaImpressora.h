#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The one way printer bytes leave the module; every sender of labels uses it.
//
// A port is
//   - "tcp://host:port" (port 9100 when left out): a raw network printer,
//     written over a socket: connect, write, close the sending side and
//     wait for the printer to close its own, all within the time limit;
//   - a port name of the station's settings ("LPT1", "COM2") or a name
//     ZEPRA_PORTS maps (MapaPortas): the device or file it maps to is
//     opened for writing without waiting (a device that takes nothing in
//     the time limit is a failure); a folder takes one new file per label;
//     a file that does not exist is created only when ZEPRA_PORTS names it.
//     Any other name (a path, "PRN", a device name the map does not give)
//     is refused, so a port read from the database can never name a file
//     of the machine.
// Spooled jobs go to CUPS through libcups (enviaSpooler) as one raw job.
//
// On the user-interface thread the waiting happens on a helper thread
// while the screen goes on processing its events, so a printer that is off
// or never reads gives its message within the time limit and never hangs
// the window; on any other thread the call simply blocks.
class EntregaImpressora
{
public:
    // Throws ModuleError: "Problemas ao abrir a porta " + porta + " da
    // impressora !", "Problemas ao enviar dados para a impressora !" or
    // "Problemas ao fechar a conexão com a impressora !".
    static void envia(const QString &porta, const QByteArray &dados);

    // How a port that maps to a regular file takes a delivery: written anew
    // (a label, a whole job), or added after what it received before (the
    // pieces of a lot slip or report, which a printer prints one after
    // another on the same paper).  Devices and folders take it as envia does.
    enum class Arquivo { Novo, Acrescenta };
    static void envia(const QString &porta, const QByteArray &dados, Arquivo arquivo);

    // One raw job to the first CUPS queue (in the server's order) whose
    // name contains the fragment, ignoring case, or to the default queue
    // (a blank fragment: the default queue only); false when nothing was
    // printed (no queue, no server, a refused job).
    static bool enviaSpooler(const QString &fragmento, const QByteArray &dados, const QString &titulo = QString());
    // The same with a document of a MIME type CUPS converts for the queue
    // ("application/pdf"); enviaSpooler is this with the raw type.
    static bool enviaDocumentoSpooler(const QString &fragmento, const QByteArray &dados, const QString &formato,
                                      const QString &titulo = QString());
    // The queue enviaSpooler would choose, empty when none.
    static QString filaSpooler(const QString &fragmento);

    // The time limit of a network or device printer, in milliseconds
    // (ZEPRA_IMPRESSORA_TEMPO_MS, else 5000).
    static int tempoLimiteMs();
    static void setTempoLimiteMs(int ms);

    // Told of every delivery that reached its port (port, bytes), on the
    // sending thread, right after the bytes were handed over; for tracing.
    static void setObservador(std::function<void(const QString &porta, qsizetype bytes)> observador);

    // Runs blocking work off the user-interface thread while it processes
    // events; anywhere else runs it at once.  Exceptions pass through.
    static void foraDaTela(const std::function<void()> &trabalho);
};
