#pragma once

#include <QChar>
#include <QString>

// Shared routines of the devices layer: digits filter, the alignment of
// fixed-width printed text, the local settings folder, the station's files
// of the working directory and the default printer's port.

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

// The local settings folder, where the devices keep their "PORT.INI": the
// subfolder "DRAVINOR/pesagemabate/" (with a separator at the end) of the
// user's own configuration folder (QStandardPaths::GenericConfigLocation,
// ~/.config unless XDG_CONFIG_HOME says otherwise).  Created on every call,
// the two folders of the module open to the user only (0700); a link or a
// file in their place is refused.  Empty, with a log line, when no such
// folder can be had: callers then neither read nor write a settings file.
QString PastaConfiguracao();

// True when the folder is the settings folder (after resolving links).
bool EPastaConfiguracao(const QString &pasta);

// The file of that name in the working directory, where the station keeps
// its own port files ("PORT.INI", "PORT_PESAGEM.INI", "PORT_LEITOR.INI").
// Those are never the settings folder's: when the working directory is the
// settings folder the result is empty (nothing is written) and a device
// warning says why.
QString ArquivoPastaTrabalho(const QString &arquivo);

// The port of the default printer.  On this platform the default printer is
// named by the deployment setting ZEPRA_IMPRESSORA_PADRAO, whose value is the
// printer's port ("LPT1", "/dev/usb/lp0", a file).  When it is not set the
// warning "Atenção! Impressora padrão não localizada, verifique se a
// impressora está instalada!" is shown and the result is empty.
QString PortaImpressoraPadrao();
