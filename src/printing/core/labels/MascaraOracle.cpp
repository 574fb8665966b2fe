/*
 * Turns numbers and dates into text by Oracle format masks without asking a database, with
 * Portuguese names and Brazilian separators fixed in the code. For a number, the mask is first
 * parsed into a Mascara, the value is rounded as decimal text, and the digits are then laid into
 * the mask's places from left to right. For a date, the mask is read once and each element found
 * is replaced on the spot. The QVariant methods add the null handling and pass the rest to the
 * formatting ones. Apart from the constant name lists, nothing is kept between calls.
 */
#include "MascaraOracle.h"

#include "ModuleError.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

ModuleError mascaraInvalida(const QString &mascara)
{
    return ModuleError(QStringLiteral("Formato de número inválido na máscara \"%1\".").arg(mascara));
}

// Adds one at the last place of a row of decimal digits.
void somaUm(QString &digitos)
{
    // The carry runs from the right through the 9s: "199" becomes "200". When every digit is 9 the
    // text grows by one, "99" to "100", so callers must split it again by counting from the right.
    int i = int(digitos.size()) - 1;
    while (i >= 0 && digitos[i] == QLatin1Char('9'))
        digitos[i--] = QLatin1Char('0');
    if (i < 0)
        digitos.prepend(QLatin1Char('1'));
    else
        digitos[i] = QChar(digitos[i].unicode() + 1);
}

// The digits of a non-negative value rounded half away from zero to
// `casas` decimals: integer digits (no leading zeros, empty for zero) and
// exactly `casas` fraction digits.
void digitos(double valor, int casas, QString &inteiros, QString &fracao)
{
    // Enough significant digits for what a double holds, then rounding in
    // decimal text, so 2.675 with two places is 2.68 as the database does.
    QString texto = QString::number(valor, 'f', qMin(casas + 6, 20));
    // Traced for 2.675 with two places: the text is "2.67500000", the digits kept are "267", the
    // next one is 5, and somaUm gives "268", split into "2" and "68".
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    QString inteira = ponto < 0 ? texto : texto.left(ponto);
    QString resto = ponto < 0 ? QString() : texto.mid(ponto + 1);
    // Trims noise beyond 15 significant digits before rounding.
    const int significativos = inteira == QLatin1String("0") ? 0 : int(inteira.size());
    // A double holds about 15 reliable decimal digits. 123456789.125 with two places arrives as
    // "123456789.12500000", 17 digits, so six decimals are kept and the rest only decides whether
    // the last of them goes up.
    if (significativos + resto.size() > 15) {
        const qsizetype manter = qMax<qsizetype>(0, 15 - significativos);
        if (manter < resto.size()) {
            QString todos = inteira + resto.left(manter);
            const bool sobe = resto.at(manter) >= QLatin1Char('5');
            resto = resto.left(manter);
            if (sobe) {
                somaUm(todos);
                // Only the decimals have a fixed count here, since the carry may have added an
                // integer digit.
                inteira = todos.left(todos.size() - manter);
                resto = todos.right(manter);
            }
        }
    }
    // Guarantees that a digit exists at index casas for the rounding test below; an added zero
    // never rounds up.
    while (resto.size() < casas + 1)
        resto.append(QLatin1Char('0'));
    QString todos = inteira + resto.left(casas);
    if (resto.at(casas) >= QLatin1Char('5'))
        somaUm(todos);
    inteiros = todos.left(todos.size() - casas);
    fracao = todos.right(casas);
    // Zero leaves no integer digits at all. formataNumero counts on this, both for its overflow
    // test and for showing .5 without a leading zero.
    while (inteiros.startsWith(QLatin1Char('0')))
        inteiros.remove(0, 1);
}

// The parsed form of a number mask, filled by analisa and only read by formataNumero.
struct Mascara
{
    bool fm = false;
    bool sinalAntes = false;
    // S at the end of the mask: a plus or minus after the number.
    bool sinalDepois = false;
    // MI: a minus after a negative number, a blank after others.
    bool mi = false;
    // PR: negative numbers go between angle brackets, others between blanks.
    bool pr = false;
    bool cifrao = false;
    // B: a value that rounds to zero is shown as blanks.
    bool branco = false;
    bool cientifica = false;
    bool hexa = false;
    bool hexaMinusculo = false;
    // Places for hexadecimal digits, the leading 0s of the mask included once analisa has ended.
    int hexaDigitos = 0;
    bool hexaZeros = false;
    int deslocamento = 0;   // digits after V
    QString inteira;        // '9', '0' and the group characters as written
    QString fracao;         // '9' and '0'
    bool temDecimal = false;
    QChar decimal;
    int largura = 0;        // characters the mask's digits and separators take
};

// Reads the mask from left to right in upper case; the original is kept for the letter case of X
// and for the error text. An element that is unknown or out of place throws, so formataNumero
// starts from a mask that passed these checks.
Mascara analisa(const QString &original)
{
    Mascara m;
    const QString mascara = original.toUpper();
    qsizetype i = 0;
    bool depoisDoV = false;
    bool algumDigito = false;
    while (i < mascara.size()) {
        const QChar c = mascara.at(i);
        // The elements of several letters are tested before the single ones. MI and PR count only
        // as the last two characters of the mask.
        if (mascara.mid(i, 2) == QLatin1String("FM")) {
            m.fm = true;
            i += 2;
        } else if (mascara.mid(i, 4) == QLatin1String("EEEE")) {
            m.cientifica = true;
            m.largura += 4;
            i += 4;
        } else if (mascara.mid(i, 2) == QLatin1String("MI") && i + 2 == mascara.size()) {
            m.mi = true;
            i += 2;
        } else if (mascara.mid(i, 2) == QLatin1String("PR") && i + 2 == mascara.size()) {
            m.pr = true;
            i += 2;
        } else if (c == QLatin1Char('S') && !algumDigito && !m.sinalAntes) {
            // Before the first 9 or 0 an S asks for a leading sign; after one it is accepted only
            // as the last character.
            m.sinalAntes = true;
            ++i;
        } else if (c == QLatin1Char('S') && i + 1 == mascara.size()) {
            m.sinalDepois = true;
            ++i;
        } else if (c == QLatin1Char('$')) {
            m.cifrao = true;
            m.largura += 1;
            ++i;
        } else if (c == QLatin1Char('B')) {
            m.branco = true;
            ++i;
        } else if (c == QLatin1Char('X')) {
            m.hexa = true;
            // Each X overwrites the choice, so the last X of the mask decides the letter case.
            m.hexaMinusculo = original.at(i) == QLatin1Char('x');
            ++m.hexaDigitos;
            ++m.largura;
            ++i;
        } else if (c == QLatin1Char('V')) {
            depoisDoV = true;
            ++i;
        } else if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            algumDigito = true;
            // Decimal places cannot follow an X; zeros for filling have to come before it.
            if (m.hexa)
                throw mascaraInvalida(original);
            if (m.temDecimal) {
                m.fracao.append(c);
            } else {
                // Digits after V are integer places of the value shifted left.
                if (depoisDoV)
                    ++m.deslocamento;
                m.inteira.append(c);
            }
            ++m.largura;
            ++i;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('G')) {
            if (m.temDecimal)
                throw mascaraInvalida(original);
            // G gives the Brazilian group point, while a comma in the mask stays a comma; D below
            // likewise gives a decimal comma.
            m.inteira.append(c == QLatin1Char('G') ? QLatin1Char('.') : QLatin1Char(','));
            // Marks a group character apart from digits: kept as is in
            // `inteira`, told from digits by not being 9 or 0.
            ++m.largura;
            ++i;
        } else if (c == QLatin1Char('.') || c == QLatin1Char('D')) {
            if (m.temDecimal)
                throw mascaraInvalida(original);
            m.temDecimal = true;
            m.decimal = c == QLatin1Char('D') ? QLatin1Char(',') : QLatin1Char('.');
            ++m.largura;
            ++i;
        } else {
            throw mascaraInvalida(original);
        }
    }
    if (m.hexa) {
        // X may be led by 0s (zero fill) only.
        for (const QChar d : m.inteira)
            if (d != QLatin1Char('0'))
                throw mascaraInvalida(original);
        m.hexaZeros = !m.inteira.isEmpty();
        // The leading 0s are places too: "0XXX" has four, filled with zeros.
        m.hexaDigitos += int(m.inteira.size());
    }
    return m;
}

bool ehDigito(QChar c)
{
    return c == QLatin1Char('9') || c == QLatin1Char('0');
}

QString removeBrancos(QString texto, bool inicio, bool fim)
{
    if (inicio)
        while (texto.startsWith(QLatin1Char(' ')))
            texto.remove(0, 1);
    if (fim)
        while (texto.endsWith(QLatin1Char(' ')))
            texto.chop(1);
    return texto;
}

} // namespace

// Formats the absolute value and adds the sign at the end. Hexadecimal and scientific masks return
// early; the rest of the method handles masks of plain digits.
QString MascaraOracle::formataNumero(double valor, const QString &mascara)
{
    const Mascara m = analisa(mascara);
    const bool negativo = valor < 0;
    double absoluto = std::fabs(valor) * std::pow(10.0, m.deslocamento);

    if (m.hexa) {
        // A negative number or one with too many digits fills the field with "#", one more than
        // the digit places because of the leading blank.
        if (negativo)
            return QString(m.hexaDigitos + 1, QLatin1Char('#'));
        const qulonglong n = qulonglong(std::llround(absoluto));
        QString texto = QString::number(n, 16);
        texto = m.hexaMinusculo ? texto.toLower() : texto.toUpper();
        if (texto.size() > m.hexaDigitos)
            return QString(m.hexaDigitos + 1, QLatin1Char('#'));
        // 255 gives "   FF" with "XXXX", " 00FF" with "0XXX" and "FF" with "FMXXXX".
        const QChar enche = m.hexaZeros ? QLatin1Char('0') : QLatin1Char(' ');
        texto = QString(m.hexaDigitos - texto.size(), enche) + texto;
        return m.fm ? removeBrancos(texto, true, true) : QLatin1Char(' ') + texto;
    }

    if (m.cientifica) {
        // d.ddEsNN: as many fraction digits as the mask gives.
        const int casas = int(m.fracao.size());
        int expoente = 0;
        // Zero has no logarithm, so it skips this step and keeps exponent 0: "9.99EEEE" shows "
        // 0.00E+00".
        if (absoluto != 0) {
            expoente = int(std::floor(std::log10(absoluto)));
            double mantissa = absoluto / std::pow(10.0, expoente);
            QString inteiros, fracao;
            digitos(mantissa, casas, inteiros, fracao);
            // Rounding can push the mantissa to 10. For 9996 with "9.99EEEE", 9.996 rounds to
            // 10.00, so the exponent goes from 3 to 4 and the digits are taken again from 0.9996,
            // giving " 1.00E+04".
            if (inteiros.size() > 1) {
                ++expoente;
            }
        }
        const double mantissa = absoluto == 0 ? 0 : absoluto / std::pow(10.0, expoente);
        QString inteiros, fracao;
        digitos(mantissa, casas, inteiros, fracao);
        if (inteiros.isEmpty())
            inteiros = QStringLiteral("0");
        QString corpo = inteiros;
        if (m.temDecimal)
            corpo += m.decimal + fracao;
        // The exponent's sign is written apart from its absolute value, which is filled with zeros
        // to at least two digits.
        corpo += QStringLiteral("E%1%2").arg(expoente < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                     .arg(std::abs(expoente), 2, 10, QLatin1Char('0'));
        const QString sinal = negativo ? QStringLiteral("-") : (m.fm ? QString() : QStringLiteral(" "));
        return sinal + corpo;
    }

    int slots = 0;
    int primeiroZero = -1;
    for (const QChar c : m.inteira) {
        // Group characters take no slot. primeiroZero is the slot of the first 0 in the mask, from
        // which zeros are shown even without a digit of the value.
        if (ehDigito(c)) {
            if (c == QLatin1Char('0') && primeiroZero < 0)
                primeiroZero = slots;
            ++slots;
        }
    }
    const int casas = int(m.fracao.size());
    QString inteiros, fracao;
    digitos(absoluto, casas, inteiros, fracao);
    // The digits and separators plus the room for the sign: two characters for PR, one otherwise.
    const int larguraTotal = m.largura + ((m.sinalAntes || m.sinalDepois || m.mi) ? 1 : (m.pr ? 2 : 1));
    // Tested after rounding, because rounding can add a digit: 999.999 with "999.99" becomes
    // 1000.00, four digits for three slots, and prints seven "#".
    if (inteiros.size() > slots)
        return QString(larguraTotal, QLatin1Char('#'));
    // Looks at the rounded digits, not at the value, so 0.001 with "B9.99" counts as zero.
    const bool zero = inteiros.isEmpty() && !fracao.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (m.branco && zero)
        return QString(m.fm ? 0 : larguraTotal, QLatin1Char(' '));
    // A zero without fraction places still shows its last digit.
    if (inteiros.isEmpty() && casas == 0 && slots > 0)
        inteiros = QStringLiteral("0");
    // The first slot that shows a digit. For 0.5, "99.9" has two slots and no integer digit, so
    // inicio is 2 and the text starts at the point; "90.9" has its 0 in slot 1, so inicio drops to
    // 1 and "0.5" is shown.
    int inicio = slots - int(inteiros.size());
    if (primeiroZero >= 0 && primeiroZero < inicio)
        inicio = primeiroZero;
    const QString preenchido = QString(slots - inicio - inteiros.size(), QLatin1Char('0')) + inteiros;

    QString corpo;
    int k = 0;
    for (const QChar c : m.inteira) {
        if (ehDigito(c)) {
            corpo += k < inicio ? QLatin1Char(' ') : preenchido.at(k - inicio);
            ++k;
        } else {
            // A separator with no shown digit to its left becomes a blank: 123 with "9,999" has
            // inicio 1 and k is 1 at the comma, so no comma is printed.
            corpo += k <= inicio ? QLatin1Char(' ') : c;
        }
    }
    if (m.temDecimal) {
        QString f = fracao;
        if (m.fm) {
            // Fill mode drops the trailing zeros written by 9 places.
            int fim = int(f.size());
            // m.fracao and f have the same length, so one index serves both. 5.5 gives "5.5" with
            // "FM990.99" but "5.50" with "FM990.00", whose 0 places stay.
            while (fim > 0 && m.fracao.at(fim - 1) == QLatin1Char('9') && f.at(fim - 1) == QLatin1Char('0'))
                --fim;
            f = f.left(fim);
        }
        // The decimal character is added even when no decimals are left: 5 with "FM990.99" is
        // "5.".
        corpo += m.decimal + f;
    }
    // The sign and the currency sit right before the first character shown.
    qsizetype primeiro = 0;
    while (primeiro < corpo.size() && corpo.at(primeiro) == QLatin1Char(' '))
        ++primeiro;
    QString prefixo;
    if (m.cifrao)
        prefixo = QStringLiteral("$");
    QString texto;
    if (m.sinalAntes) {
        texto = corpo.left(primeiro) + (negativo ? QLatin1Char('-') : QLatin1Char('+')) + prefixo + corpo.mid(primeiro);
    } else if (m.sinalDepois) {
        texto = corpo.left(primeiro) + prefixo + corpo.mid(primeiro) + (negativo ? QLatin1Char('-') : QLatin1Char('+'));
    } else if (m.mi) {
        texto = corpo.left(primeiro) + prefixo + corpo.mid(primeiro) + (negativo ? QLatin1Char('-') : QLatin1Char(' '));
    } else if (m.pr) {
        texto = negativo ? corpo.left(primeiro) + QLatin1Char('<') + prefixo + corpo.mid(primeiro) + QLatin1Char('>')
                         : QLatin1Char(' ') + corpo.left(primeiro) + prefixo + corpo.mid(primeiro) + QLatin1Char(' ');
    } else {
        // The leading blank reserves the sign's place. A negative number gives it up for its
        // minus, so 5 and -5 with "999" are both four characters wide, "   5" and "  -5".
        texto = QLatin1Char(' ') + corpo.left(primeiro) + (negativo ? QStringLiteral("-") : QString()) + prefixo
                + corpo.mid(primeiro);
        if (negativo)
            texto.remove(0, 1);
    }
    // Has to come last, since the blanks stem from unused slots as well as from the sign's place.
    if (m.fm)
        texto = removeBrancos(texto, true, true);
    return texto;
}

QVariant MascaraOracle::numero(const QVariant &valor, const QString &mascara)
{
    // A null value or an empty mask gives a null result, not an empty text.
    if (valor.isNull() || mascara.isEmpty())
        return QVariant();
    bool ok = false;
    const double v = valor.toDouble(&ok);
    // Text that does not convert to a number is refused, so it cannot print as 0.
    if (!ok)
        throw ModuleError(QStringLiteral("Valor inválido para número: %1").arg(valor.toString()));
    return formataNumero(v, mascara);
}

QVariant MascaraOracle::data(const QDateTime &valor, const QString &mascara)
{
    // An invalid date ends here as null; formataData needs a valid one, as it uses the month to
    // index the name lists.
    if (!valor.isValid() || mascara.isEmpty())
        return QVariant();
    return formataData(valor, mascara);
}

namespace {

const QStringList &meses()
{
    static const QStringList nomes = {
        QStringLiteral("JANEIRO"),  QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),    QStringLiteral("ABRIL"),
        QStringLiteral("MAIO"),     QStringLiteral("JUNHO"),     QStringLiteral("JULHO"),    QStringLiteral("AGOSTO"),
        QStringLiteral("SETEMBRO"), QStringLiteral("OUTUBRO"),   QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO")};
    return nomes;
}

const QStringList &mesesAbreviados()
{
    static const QStringList nomes = {QStringLiteral("JAN"), QStringLiteral("FEV"), QStringLiteral("MAR"), QStringLiteral("ABR"),
                                      QStringLiteral("MAI"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AGO"),
                                      QStringLiteral("SET"), QStringLiteral("OUT"), QStringLiteral("NOV"), QStringLiteral("DEZ")};
    return nomes;
}

// Sunday first, as the day numbers of the plant's territory.
const QStringList &dias()
{
    static const QStringList nomes = {QStringLiteral("DOMINGO"),      QStringLiteral("SEGUNDA-FEIRA"), QStringLiteral("TERÇA-FEIRA"),
                                      QStringLiteral("QUARTA-FEIRA"), QStringLiteral("QUINTA-FEIRA"),  QStringLiteral("SEXTA-FEIRA"),
                                      QStringLiteral("SÁBADO")};
    return nomes;
}

const QStringList &diasAbreviados()
{
    static const QStringList nomes = {QStringLiteral("DOM"), QStringLiteral("SEG"), QStringLiteral("TER"), QStringLiteral("QUA"),
                                      QStringLiteral("QUI"), QStringLiteral("SEX"), QStringLiteral("SÁB")};
    return nomes;
}

// A name written as the mask's letters are: "MON" upper, "Mon" capitalised, "mon" lower.
QString comoEscrito(const QString &nome, const QString &elemento)
{
    // The names are stored in upper case, and the first two letters of the mask element decide: a
    // lower first letter lowers the whole name, a lower second letter keeps only the initial as
    // capital.
    if (elemento.at(0).isLower())
        return nome.toLower();
    if (elemento.size() > 1 && elemento.at(1).isLower())
        return nome.left(1) + nome.mid(1).toLower();
    return nome;
}

int maiorNome(const QStringList &nomes)
{
    // Gives the width to which full names are padded: 9 for the months (FEVEREIRO) and 13 for the
    // days (SEGUNDA-FEIRA).
    int maior = 0;
    for (const QString &n : nomes)
        maior = qMax(maior, int(n.size()));
    return maior;
}

} // namespace

// Walks along the mask; at each position it copies quoted text, replaces the longest matching
// element, or copies the character as it is. Unlike number masks, unknown characters are no error.
QString MascaraOracle::formataData(const QDateTime &valor, const QString &mascara)
{
    const QDate d = valor.date();
    const QTime t = valor.time();
    QString saida;
    bool fm = false;
    const QString maiuscula = mascara.toUpper();
    // Captures fm by reference, so an FM met along the way changes the padding of the numbers
    // after it.
    auto numero = [&](qlonglong n, int largura) {
        const QString texto = QString::number(n);
        return fm ? texto : texto.rightJustified(largura, QLatin1Char('0'));
    };
    // Longest elements first.
    static const QStringList elementos = {
        QStringLiteral("SSSSS"), QStringLiteral("MONTH"), QStringLiteral("A.M."), QStringLiteral("P.M."), QStringLiteral("YYYY"),
        QStringLiteral("RRRR"),  QStringLiteral("IYYY"),  QStringLiteral("HH24"), QStringLiteral("HH12"), QStringLiteral("YYY"),
        QStringLiteral("MON"),   QStringLiteral("DAY"),   QStringLiteral("DDD"),  QStringLiteral("FF1"),  QStringLiteral("FF2"),
        QStringLiteral("FF3"),   QStringLiteral("FF4"),   QStringLiteral("FF5"),  QStringLiteral("FF6"),  QStringLiteral("FF7"),
        QStringLiteral("FF8"),   QStringLiteral("FF9"),   QStringLiteral("YY"),   QStringLiteral("RR"),   QStringLiteral("MM"),
        QStringLiteral("DD"),    QStringLiteral("DY"),    QStringLiteral("HH"),   QStringLiteral("MI"),   QStringLiteral("SS"),
        QStringLiteral("FF"),    QStringLiteral("AM"),    QStringLiteral("PM"),   QStringLiteral("WW"),   QStringLiteral("FM"),
        QStringLiteral("FX"),    QStringLiteral("Y"),     QStringLiteral("D"),    QStringLiteral("Q"),    QStringLiteral("W"),
        QStringLiteral("J")};
    qsizetype i = 0;
    while (i < mascara.size()) {
        const QChar c = mascara.at(i);
        if (c == QLatin1Char('"')) {
            // Quoted text is copied without its quotes and not searched for elements; without a
            // closing quote it runs to the end of the mask.
            const qsizetype fim = mascara.indexOf(QLatin1Char('"'), i + 1);
            saida += mascara.mid(i + 1, (fim < 0 ? mascara.size() : fim) - i - 1);
            i = fim < 0 ? mascara.size() : fim + 1;
            continue;
        }
        QString elemento;
        for (const QString &e : elementos) {
            if (maiuscula.mid(i, e.size()) == e) {
                elemento = e;
                break;
            }
        }
        if (elemento.isEmpty()) {
            saida += c;
            ++i;
            continue;
        }
        // The element as typed, since comoEscrito needs its letter case after a match made in
        // upper case.
        const QString escrito = mascara.mid(i, elemento.size());
        i += elemento.size();
        const int ano = d.year();
        // FM works as a switch: a second one turns the padding on again.
        if (elemento == QLatin1String("FM"))
            fm = !fm;
        else if (elemento == QLatin1String("FX"))
            ;
        else if (elemento == QLatin1String("YYYY") || elemento == QLatin1String("RRRR") || elemento == QLatin1String("IYYY"))
            saida += numero(ano, 4);
        else if (elemento == QLatin1String("YYY"))
            saida += numero(ano % 1000, 3);
        else if (elemento == QLatin1String("YY") || elemento == QLatin1String("RR"))
            saida += numero(ano % 100, 2);
        else if (elemento == QLatin1String("Y"))
            saida += QString::number(ano % 10);
        else if (elemento == QLatin1String("MM"))
            saida += numero(d.month(), 2);
        else if (elemento == QLatin1String("MONTH")) {
            // Padded to the longest month unless FM is on: "MONTH" in May gives "MAIO" and five
            // blanks. The short names of MON are not padded.
            QString nome = comoEscrito(meses().at(d.month() - 1), escrito);
            saida += fm ? nome : nome.leftJustified(maiorNome(meses()));
        } else if (elemento == QLatin1String("MON"))
            saida += comoEscrito(mesesAbreviados().at(d.month() - 1), escrito);
        else if (elemento == QLatin1String("DDD"))
            saida += numero(d.dayOfYear(), 3);
        else if (elemento == QLatin1String("DD"))
            saida += numero(d.day(), 2);
        else if (elemento == QLatin1String("D"))
            saida += QString::number(d.dayOfWeek() % 7 + 1);
        else if (elemento == QLatin1String("DAY")) {
            // Qt numbers the days from Monday 1 to Sunday 7; the remainder by 7 moves Sunday to
            // index 0, where the list begins.
            QString nome = comoEscrito(dias().at(d.dayOfWeek() % 7), escrito);
            saida += fm ? nome : nome.leftJustified(maiorNome(dias()));
        } else if (elemento == QLatin1String("DY"))
            saida += comoEscrito(diasAbreviados().at(d.dayOfWeek() % 7), escrito);
        else if (elemento == QLatin1String("HH24"))
            saida += numero(t.hour(), 2);
        else if (elemento == QLatin1String("HH") || elemento == QLatin1String("HH12"))
            saida += numero(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2);
        else if (elemento == QLatin1String("MI"))
            saida += numero(t.minute(), 2);
        else if (elemento == QLatin1String("SS"))
            saida += numero(t.second(), 2);
        else if (elemento == QLatin1String("SSSSS"))
            saida += numero(t.msecsSinceStartOfDay() / 1000, 5);
        else if (elemento.startsWith(QLatin1String("FF"))) {
            // The digit after FF is the number of fraction places; FF alone gives six.
            const int n = elemento.size() == 3 ? elemento.at(2).digitValue() : 6;
            // Time is known to the millisecond, so later places are zeros. 45 ms becomes "045000",
            // then "045000000", of which FF3 takes "045".
            saida += QString::number(t.msec() * 1000).rightJustified(6, QLatin1Char('0')).leftJustified(9, QLatin1Char('0')).left(n);
        } else if (elemento == QLatin1String("AM") || elemento == QLatin1String("PM"))
            saida += comoEscrito(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), escrito);
        else if (elemento == QLatin1String("A.M.") || elemento == QLatin1String("P.M."))
            saida += comoEscrito(t.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."), escrito);
        else if (elemento == QLatin1String("Q"))
            saida += QString::number((d.month() - 1) / 3 + 1);
        else if (elemento == QLatin1String("WW"))
            saida += numero((d.dayOfYear() - 1) / 7 + 1, 2);
        else if (elemento == QLatin1String("W"))
            saida += QString::number((d.day() - 1) / 7 + 1);
        else if (elemento == QLatin1String("J"))
            saida += numero(d.toJulianDay(), 7);
    }
    return saida;
}
