#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a program of the machine (lpadmin, pdftotext, ...) and waits for it;
// true when it ended normally with code 0.  Its standard output goes to
// `saida` when given.
bool rodaPrograma(const QStringList &comando, QByteArray *saida = nullptr);

// The text of a PDF document as pdftotext (poppler-utils) extracts it,
// with its page layout kept when asked; empty when pdftotext is missing.
QString textoDoPdf(const QByteArray &pdf, bool comLayout = false);
