/*
 * Prints a plain text on the system's default printer, or into a PDF file when an output name is
 * set. The public call moves the work to the application's thread if needed and brings any failure
 * back to its caller. The drawing then splits the text into pages and lines and keeps one vertical
 * position, which the page and line helpers share.
 */
#include "ImpressoraPadraoQt.h"

#include "ModuleError.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>

#include <exception>

void ImpressoraPadraoQt::imprimeTexto(const QString &texto)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        throw ModuleError(QStringLiteral("Problemas ao abrir a porta TSPRN da impressora !"));
    // A blocking queued call made from the thread that has to serve it would wait for itself for
    // ever, so this thread draws directly.
    if (QThread::currentThread() == app->thread()) {
        desenha(texto);
        return;
    }
    std::exception_ptr erro;
    QMetaObject::invokeMethod(
        app,
        [&] {
            // An exception must not travel through Qt's event loop. It is kept here and thrown
            // again in the calling thread, which is blocked meanwhile, so the captured references
            // stay valid.
            try {
                desenha(texto);
            } catch (...) {
                erro = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (erro)
        std::rethrow_exception(erro);
}

void ImpressoraPadraoQt::desenha(const QString &texto)
{
    QPrinter printer;
    if (m_arquivoSaida.isEmpty()) {
        const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
        if (padrao.isNull())
            throw ModuleError(QStringLiteral("Problemas ao abrir a porta TSPRN da impressora !"));
        printer.setPrinterName(padrao.printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_arquivoSaida);
    }
    printer.setDocName(QStringLiteral("Etiqueta"));
    // Declared after the printer so that it is destroyed first, also when an exception leaves the
    // method.
    QPainter painter;
    if (!painter.begin(&printer))
        throw ModuleError(QStringLiteral("Problemas ao abrir a porta TSPRN da impressora !"));
    const QRect pagina = painter.viewport();
    const QFontMetrics medidas(painter.font());
    const int altura = medidas.lineSpacing();
    int y = 0;
    auto novaPagina = [&] {
        printer.newPage();
        y = 0;
    };
    auto escreve = [&](const QString &linha) {
        // With a page height of 100 and lines of 30, lines start at 0, 30 and 60; the next would
        // end at 120, so it opens a page. A page that is exactly full breaks only when another
        // line follows.
        if (y + altura > pagina.height())
            novaPagina();
        painter.drawText(0, y + medidas.ascent(), linha);
        y += altura;
    };
    QString limpo = texto;
    limpo.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paginas = limpo.split(QLatin1Char('\f'));
    for (qsizetype p = 0; p < paginas.size(); ++p) {
        if (p > 0)
            novaPagina();
        for (const QString &linha : paginas.at(p).split(QLatin1Char('\n'))) {
            // A line wider than the page wraps at the last character that fits.
            QString resto = linha;
            // The body runs once even for an empty line, which must still take up its height. At
            // least one character is taken each time, so a very narrow page cannot stall the loop.
            do {
                int cabe = int(resto.size());
                while (cabe > 1 && medidas.horizontalAdvance(resto.left(cabe)) > pagina.width())
                    --cabe;
                escreve(resto.left(cabe));
                resto = resto.mid(cabe);
            } while (!resto.isEmpty());
        }
    }
    if (!painter.end())
        throw ModuleError(QStringLiteral("Problemas ao fechar a conexão com a impressora !"));
}
