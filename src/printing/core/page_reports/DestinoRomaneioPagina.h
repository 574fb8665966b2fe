#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Where the page forms of the lot weighing report go; the one place that
// decides it.
//
// "LAYOUT_A" (a PDF document):
//   - when the report port (PORTA_IMPRESSAO_ROMANEIO_ABATE) is a name the
//     deployment setting ZEPRA_PORTS maps to a folder, a new file
//     "romaneio_<lot>_<date>_<time>.pdf" in that folder (never an existing
//     file: created exclusively, links not followed);
//   - otherwise, whatever the port (empty, a printer port, a device), one
//     job of type application/pdf to the default CUPS queue, which
//     converts it for its printer.  A port read from the database never
//     names a path by itself.
// "LAYOUT_J" (matrix printer bytes): one raw job to the default CUPS queue.
//
// Failures are ModuleError: no default queue gives "Atenção! Impressora
// padrão não localizada, verifique se a impressora está instalada!", a job
// CUPS refused "Problemas ao enviar dados para a impressora !", a folder
// that takes no new file "Problemas ao abrir a porta <port> da impressora !".
class DestinoRomaneioPagina
{
public:
    // The folder the port names through ZEPRA_PORTS, empty when none.
    static QString pasta(const QString &porta);

    // Delivers the PDF; returns the file written, or the CUPS queue.
    static QString entregaPdf(const QString &porta, const QByteArray &pdf, const QVariant &idLoteAbate);
    // Delivers the matrix document; returns the CUPS queue.
    static QString entregaMatricial(const QByteArray &documento);

    static QString mensagemSemImpressora();
};
