#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The database's format masks of numbers and dates (TO_CHAR), applied in
// the module, so a label formats its values with the same bytes on every
// database.  Numbers follow the numeric characters ",." of the labels
// (D is the comma, G the point; a literal "." or "," of the mask is
// written as it stands).
//
// Numbers: 9 0 . , D G FM S MI PR $ B V X (hexadecimal, integers) and
// EEEE; the width is the mask's plus one place for the sign; a value
// that does not fit is a row of '#'.  Dates: YYYY YYY YY Y RRRR RR IYYY
// MM MON MONTH (Brazilian Portuguese names, capitalised as the mask
// writes them) DD DDD D DY DAY HH HH12 HH24 MI SS SSSSS FF1..FF9 AM PM
// A.M. P.M. Q WW W J, quoted text "..." and punctuation; FM toggles the
// fill mode.  A null value or an empty mask gives a null result, as on
// the database.
class MascaraOracle
{
public:
    static QVariant numero(const QVariant &valor, const QString &mascara);
    static QVariant data(const QDateTime &valor, const QString &mascara);

    // The text of a number with a mask (no null handling).
    static QString formataNumero(double valor, const QString &mascara);
    static QString formataData(const QDateTime &valor, const QString &mascara);
};
