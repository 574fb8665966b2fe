#pragma once

#include <QChar>
#include <QString>

// Shared routines of the devices layer: digits filter, the alignment of
// fixed-width printed text, the local settings folder and the default
// printer's port.

// The characters 0 to 9 of the text, in order.
QString ApenasDigitos(QStringView texto);

// Text alignment.  Widths and counts below zero give no spaces; space counts
// use the length of the text as passed, before trimming.
QString TiraEspacos(const QString &texto);
QString Espacos(int n);
QString RepeteCaracter(QChar caracter, int n);
QString AlinhaDireita(const QString &texto, int largura);
QString AlinhaDireitaCorta(const QString &texto, int largura);
QString AlinhaEsquerdaCorta(const QString &texto, int largura);

// The local settings folder: the user's temporary folder followed by
// "DRAVINOR/" (with a separator at the end), created on every call.
QString PastaConfiguracao();

// The port of the default printer.  On this platform the default printer is
// named by the deployment setting ZEPRA_IMPRESSORA_PADRAO, whose value is the
// printer's port ("LPT1", "/dev/usb/lp0", a file).  When it is not set the
// warning "Atenção! Impressora padrão não localizada, verifique se a
// impressora está instalada!" is shown and the result is empty.
QString PortaImpressoraPadrao();
