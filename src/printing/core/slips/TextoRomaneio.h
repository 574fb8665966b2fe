#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// The fixed-width text of the lot slips and the text lot report: values
// aligned and cut to their columns, rules, number masks, the printer's
// 8-bit code page and its control bytes.
namespace TextoRomaneio {

// Left(v, n) and Right(v, n): the trimmed value cut to n characters, or
// followed (preceded) by the blanks that make n, counted from the value's
// length as passed.
QString esquerda(const QString &valor, int largura);
QString direita(const QString &valor, int largura);
// A rule of n characters.
QString regua(QChar caracter, int largura);
// A number through a display mask ("0000", "000.0", "########0.0", ...).
QString numero(const QString &mascara, double valor);
// A number as plain text, without a mask ("162.75", "196").
QString simples(double valor);
// The mask of `simples`.
inline const QString mascaraSimples = QStringLiteral("0.##########");
// A printed figure: Right(number through its mask, n), but a figure wider
// than its field makes the field (and the line) grow: it never loses a
// digit.  A figure that fits prints as Right does.
QString figura(const QString &mascara, double valor, int largura);
// The same on a form too narrow to grow (the 40 columns of "LAYOUT_E"):
// a figure wider than its field is rounded to fewer decimals until it
// fits (17.76 in 4 columns: "17.8"); integer digits still never go.
QString figuraArredondada(const QString &mascara, double valor, int largura);
// The value of a column as text (dates and numbers as the list shows them).
QString texto(const QVariant &valor);

// The line end of the printers.
inline constexpr char fimLinha[] = "\r\n";
// The printer's code page (Latin-1; a character it lacks becomes '?').
QByteArray bytes(const QString &texto);

// The bold title: ESC "@", ESC "a1" (centred), ESC "W1", ESC "!0", the
// title, ESC "!0", ESC "W0", ESC "a0" and a line end; the plain bold title
// leaves out the alignment.
QByteArray tituloNegrito(const QString &titulo, bool centrado);

} // namespace TextoRomaneio
