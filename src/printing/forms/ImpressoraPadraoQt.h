#pragma once

#include "ImpressoraPadrao.h"

// The default printer of the system through Qt's printing support (CUPS
// here): the text drawn as a plain document, line by line in the
// printer's font; a line feed starts a new line, a line wider than the
// page wraps, a form feed or the bottom of the page starts a new page.
// Drawing happens on the user-interface thread; a call from another
// thread waits for it there.
class ImpressoraPadraoQt final : public ImpressoraPadrao
{
public:
    void imprimeTexto(const QString &texto) override;

    // Where the document goes instead of the printer (a PDF file), for
    // tests; empty: the default printer.
    void setArquivoSaida(const QString &arquivo) { m_arquivoSaida = arquivo; }

private:
    void desenha(const QString &texto);
    QString m_arquivoSaida;
};
