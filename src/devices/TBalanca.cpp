/*
 * Turns the text a scale sends into a weight, a stable flag and a processed flag.
 * geraStringLeitura gathers received pieces and cuts out one frame at a time; processarString
 * reads a frame at fixed positions or, with protocol 2, as an indicator's bracketed text. Each
 * reading is judged against earlier ones through the FPesoAnterior fields and the repetition
 * counters, so one object must get the frames of one scale in the order they arrived.
 * defineAtributo sets properties by name.
 */
#include "TBalanca.h"

#include <QMetaProperty>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace {

// A frame's text on the stack: frames are short, so the usual case never
// touches the heap.
using Texto = QVarLengthArray<QChar, 128>;

// Line ends are removed before weight positions are counted, so a configured position does not
// shift with them.
Texto semQuebras(QStringView s)
{
    Texto c;
    c.reserve(s.size());
    for (QChar ch : s)
        if (ch != u'\r' && ch != u'\n')
            c.append(ch);
    return c;
}

// The view points into t: it must not outlive t or be used after t changes.
QStringView vista(const Texto &t)
{
    return QStringView(t.constData(), t.size());
}

// The characters from the 1-based position pos to the end; empty when pos
// lies beyond the text.
QStringView copia(QStringView s, qsizetype pos)
{
    // A position of 0 or less counts as 1; for "12345", position 3 gives "345".
    if (pos < 1)
        pos = 1;
    if (pos > s.size())
        return {};
    return s.mid(pos - 1);
}

// At most len of them (none when len is not positive).
QStringView copia(QStringView s, qsizetype pos, qsizetype len)
{
    if (len <= 0)
        return {};
    const QStringView r = copia(s, pos);
    return len < r.size() ? r.left(len) : r;
}

// Takes out one occurrence only. Callers that allow a single one then test whether another is
// left.
void removePrimeiro(Texto &t, QChar ch)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == ch) {
            t.remove(i);
            return;
        }
    }
}

bool contem(const Texto &t, QChar ch)
{
    return vista(t).contains(ch);
}

// ASCII digits only, which is what makes the narrowing to char in converteNumero lossless.
bool ehDigito(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The digits of the field, compared with the field less its next point and
// its spaces: equal only when the field holds nothing but digits, spaces and
// at most one point.
bool campoPlausivel(QStringView w)
{
    // Signs and exponents are refused here although converteNumero would take them. An empty field
    // passes and is refused there instead.
    bool pontoVisto = false;
    for (QChar ch : w) {
        if (ehDigito(ch) || ch == u' ')
            continue;
        if (ch == u'.' && !pontoVisto) {
            pontoVisto = true;
            continue;
        }
        return false;
    }
    return true;
}

// Text to number with "." as decimal separator, independent of the locale:
// optional surrounding spaces, a sign, digits with an optional fraction and
// an optional exponent; at least one digit.
bool converteNumero(QStringView s, double &valor)
{
    qsizetype ini = 0, fim = s.size();
    while (ini < fim && s[ini] == u' ')
        ++ini;
    while (fim > ini && s[fim - 1] == u' ')
        --fim;
    if (ini == fim)
        return false;
    // std::from_chars accepts neither leading blanks nor a plus sign, so the number is copied
    // without them while its form is checked.
    QVarLengthArray<char, 64> ascii;
    ascii.reserve(fim - ini);
    qsizetype i = ini;
    bool sinalMais = false;
    if (s[i] == u'+' || s[i] == u'-') {
        sinalMais = s[i] == u'+';
        if (!sinalMais)
            ascii.append('-');
        ++i;
    }
    // Counts the digits on both sides of the point: ".5" and "5." pass, "." alone does not.
    int digitos = 0;
    while (i < fim && ehDigito(s[i])) {
        ascii.append(char(s[i].unicode()));
        ++i, ++digitos;
    }
    if (i < fim && s[i] == u'.') {
        ascii.append('.');
        ++i;
        while (i < fim && ehDigito(s[i])) {
            ascii.append(char(s[i].unicode()));
            ++i, ++digitos;
        }
    }
    if (digitos == 0)
        return false;
    if (i < fim && (s[i] == u'e' || s[i] == u'E')) {
        ascii.append('e');
        ++i;
        if (i < fim && (s[i] == u'+' || s[i] == u'-')) {
            ascii.append(char(s[i].unicode()));
            ++i;
        }
        int expoente = 0;
        while (i < fim && ehDigito(s[i])) {
            ascii.append(char(s[i].unicode()));
            ++i, ++expoente;
        }
        // Without this test from_chars would stop before the "e" and the check of r.ptr would be
        // the only one to notice.
        if (expoente == 0)
            return false;
    }
    // Something is left over, such as the "2" of "1 2": the whole text is refused, not read as 1.
    if (i != fim)
        return false;
    double v = 0;
    const auto r = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);
    // An overflow such as "1e999" ends here. valor is written on success only, so a failed call
    // leaves the caller's value alone.
    if (r.ec != std::errc() || r.ptr != ascii.constData() + ascii.size() || !std::isfinite(v))
        return false;
    valor = v;
    return true;
}

} // namespace

TBalanca::TBalanca() = default;

// Puts back the saved weight and its flag. FStringProcessada is still false where this is called,
// which marks the frame as not processed.
void TBalanca::restaura()
{
    FPeso = FPesoAnterior;
    FPesoEstavel = FPesoEstavelAnterior;
}

void TBalanca::processarString(const QVariant &stringBalanca)
{
    const QString s = stringBalanca.toString();
    processarString(QStringView(s));
}

// Length, weighing number and protocol are examined in this order, and each may end the call. Both
// flags are reset first, so they describe this frame alone.
void TBalanca::processarString(QStringView s)
{
    FPesoRecusado = false;
    FStringProcessada = false;

    // Fixed frame length.
    if (FTamanhoBuffer >= 1) {
        // With a length of 10, a frame of 9 characters is refused and one of 12 is cut to its
        // first 10.
        if (s.size() < FTamanhoBuffer) {
            restaura();
            return;
        }
        s = s.left(FTamanhoBuffer);
    }

    // Send mode 1: a new weighing number opens a new weighing with one
    // stable reading of zero.
    if (FFormaEnvioPeso == 1) {
        // Must run before extrairPesoPosicional(), because it also sets the position where the
        // weight starts. An unreadable number returns the previous one and so opens no weighing.
        const double sequencia = extrairSequenciaPesagem(s);
        // The frame that brings a new number is spent on the zero reading; its weight field is not
        // read.
        if (sequencia != vSeqPesagemAnterior) {
            FPesoAnterior = FPeso;
            FPesoEstavel = true;
            FPeso = 0;
            QuantidadeVezesPesoVerificado = 0;
            FStringProcessada = true;
            vSeqPesagemAnterior = sequencia;
            return;
        }
    }

    if (FProtocoloCapturaPeso == 2) {
        // At most one pair of brackets, one point and one "U", in front.
        Texto t(s.begin(), s.end());
        // t serves only to check the form of the frame. The weight is read from s afterwards, with
        // the marks taken out again.
        removePrimeiro(t, u'[');
        removePrimeiro(t, u']');
        if (contem(t, u'[') || contem(t, u']')) {
            restaura();
            return;
        }
        removePrimeiro(t, u'.');
        if (contem(t, u'.')) {
            restaura();
            return;
        }
        // The search starts at index 1, so a "U" is accepted only as the first character left: "[U
        // 12.5]" passes, "[12.5U]" does not.
        if (vista(t).indexOf(u'U', 1) >= 0) {
            restaura();
            return;
        }
        removePrimeiro(t, u'U');
        if (contem(t, u'U')) {
            restaura();
            return;
        }
        FStringProcessada = true;

        FPeso = extrairPesoIndicador(s);

        // A value is given only when three consecutive frames carry it.
        if (FPeso == FPesoAnteriorChecagem)
            ++QuantidadeChecagemPeso;
        else
            QuantidadeChecagemPeso = 0;
        FPesoAnteriorChecagem = FPeso;
        // After a different value, the frames 100, 100, 100 take the counter through 0, 1 and 2,
        // and the third one gives the weight.
        if (QuantidadeChecagemPeso >= 2) {
            FStringProcessada = true;
        } else {
            // Not confirmed yet: the reading goes back to the saved weight, while
            // FPesoAnteriorChecagem keeps the candidate for the next frame.
            FPeso = FPesoAnterior;
            FPesoEstavelAnterior = FPesoEstavel;
            FStringProcessada = false;
        }
        return;
    }

    // Fixed positions.
    FPeso = extrairPesoPosicional(s);
    // Counts repetitions, not frames: three equal readings after a different one leave it at 2, so
    // a required count of 2 is met by the third.
    if (FPeso == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;

    // The first condition that fits decides, but the two tests after this chain can override it,
    // even in send mode 1.
    if (FFormaEnvioPeso == 1)
        FPesoEstavel = true;
    else if (FUtilizaEstabilizacaoBalanca == 1 && lerCaracterEstabilizacao(s) == QStringView(FCaracterPesoEstavel))
        FPesoEstavel = true;
    else if (FUtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso)
        FPesoEstavel = true;
    else
        FPesoEstavel = false;
    // A scale with neither a stability character nor a repetition count
    // never gives a stable weight.
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    // Being last, this wins over every rule above.
    if (FUtilizaProtocoloPrt1)
        FPesoEstavel = true;

    // Saved after the final verdict, so that restaura() brings back a weight together with its own
    // flag.
    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
    FStringProcessada = true;
}

// The position is counted in the frame as received, line ends included, unlike the weight
// positions.
QStringView TBalanca::lerCaracterEstabilizacao(QStringView s) const
{
    if (FPosicaoCaracterEstabilizacao < 1 || FPosicaoCaracterEstabilizacao > s.size())
        return QStringView();
    return s.mid(FPosicaoCaracterEstabilizacao - 1, 1);
}

double TBalanca::divisorCasasDecimais() const
{
    return std::pow(10.0, FCasasDecimaisPeso);
}

// Both separators may go because FCasasDecimaisPeso places the decimals: with 2 places, "01,250"
// becomes 1250 and gives 12.5.
double TBalanca::extrairPesoPosicional(QStringView s)
{
    const Texto c = semQuebras(s);
    const QStringView campo = copia(vista(c), FPosicaoInicioPeso, FTamanhoPeso);
    Texto w(campo.begin(), campo.end());
    removePrimeiro(w, u',');
    removePrimeiro(w, u'.');
    double valor = 0;
    if (!campoPlausivel(vista(w)) || !converteNumero(vista(w), valor)) {
        // The previous weight stands in for an unreadable field; the flag lets the caller tell
        // this from a real repetition.
        FPesoRecusado = true;
        return FPesoAnterior;
    }
    return valor / divisorCasasDecimais();
}

double TBalanca::extrairSequenciaPesagem(QStringView s)
{
    const Texto c = semQuebras(s);
    const QStringView r = copia(vista(c), FPosicaoInicioIndicadorPesagem);
    // The number runs up to the first blank, which is counted in. From position 1, "123 004500"
    // gives a size of 4 and a weight starting at 5. Without a blank the size is 0, the field is
    // empty and the previous number is returned.
    FTamanhoIndicadorPesagem = qint16(r.indexOf(u' ') + 1);
    FPosicaoInicioPeso = qint16(FPosicaoInicioIndicadorPesagem + FTamanhoIndicadorPesagem);
    const QStringView campo = copia(vista(c), FPosicaoInicioIndicadorPesagem, FTamanhoIndicadorPesagem);
    Texto q(campo.begin(), campo.end());
    removePrimeiro(q, u',');
    removePrimeiro(q, u'.');
    if (!campoPlausivel(vista(q)))
        return vSeqPesagemAnterior;
    double valor = 0;
    if (!converteNumero(vista(q), valor))
        return vSeqPesagemAnterior;
    return valor;
}

double TBalanca::extrairPesoIndicador(QStringView s)
{
    Texto c = semQuebras(s);
    removePrimeiro(c, u'[');
    removePrimeiro(c, u']');
    // The decimal point is already the separator numbers are read with.
    const QChar primeiro = c.isEmpty() ? QChar() : c[0];
    // A digit or minus sign in front marks a stable weight; "U", a blank or an empty text does
    // not.
    FPesoEstavel = primeiro == u'-' || ehDigito(primeiro);
    if (primeiro == u'U')
        c.remove(0);
    double x = 0;
    if (!converteNumero(vista(c), x))
        return FPesoAnterior;
    if (x == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;
    // The mark alone is not enough when FUtilizaEstabilizacaoBalanca is 0: the weight must also
    // have repeated often enough.
    if (FUtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado < FQuantidadeVerificacoesPeso)
        FPesoEstavel = false;
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    // FPeso still holds the former reading, since processarString stores x only after the return.
    // This is the value it falls back to while x is unconfirmed.
    FPesoAnterior = FPeso;
    return x;
}

// Returns the n characters after the start character, without that character, or an empty string
// when no frame is complete. An empty str can be passed to fetch a further frame already waiting.
QString TBalanca::geraStringLeitura(const QString &str)
{
    FStringSerial += str;
    const qsizetype n = FTamanhoBuffer > 0 ? FTamanhoBuffer : 25;
    if (FStringSerial.size() < n)
        return QString();

    // A start code outside 16 bits finds nothing, so the text is then only shortened by
    // limitaBuffer().
    const qsizetype a = FCaracterInicioString >= 0 && FCaracterInicioString <= 0xFFFF
        ? FStringSerial.indexOf(QChar(char16_t(FCaracterInicioString)))
        : -1;
    if (a >= 0) {
        // With n 10 and the start character at index 3, 14 characters are needed. Until then only
        // the text before the start character is dropped.
        if (FStringSerial.size() - a - 1 < n) {
            FStringSerial.remove(0, a);
            return QString();
        }
        const QString quadro = FStringSerial.mid(a + 1, n);
        // What follows the frame waits whole for the next call: the caller
        // takes every frame a chunk completed, in order, so none is lost.
        FStringSerial.remove(0, a + 1 + n);
        return quadro;
    }

    limitaBuffer();
    return QString();
}

void TBalanca::limitaBuffer()
{
    // Keeps the newest characters, so that input without a start character cannot grow the buffer
    // without end.
    constexpr qsizetype limite = 200;
    if (FStringSerial.size() > limite)
        FStringSerial.remove(0, FStringSerial.size() - limite);
}

// Finds the Q_PROPERTY whose name matches exactly, case included. An unknown or read-only
// property, or a text that does not fit its type, gives false before anything is written.
bool TBalanca::defineAtributo(const QString &nome, const QString &valor)
{
    const QMetaObject &meta = staticMetaObject;
    const int indice = meta.indexOfProperty(nome.toLatin1().constData());
    if (indice < 0)
        return false;
    const QMetaProperty propriedade = meta.property(indice);
    if (!propriedade.isWritable())
        return false;
    QVariant v(valor);
    const QMetaType tipo = propriedade.metaType();
    // Handled apart because QVariant would turn nearly any text, "no" included, into true.
    if (tipo.id() == QMetaType::Bool) {
        const QString t = valor.trimmed().toLower();
        if (t == u"1" || t == u"true")
            v = true;
        else if (t == u"0" || t == u"false")
            v = false;
        else
            return false;
    } else if (tipo.id() == QMetaType::Short || tipo.id() == QMetaType::Int) {
        // The range is tested before the conversion, so 40000 is refused for a 16-bit property.
        bool ok = false;
        const int n = valor.trimmed().toInt(&ok);
        if (!ok || (tipo.id() == QMetaType::Short && (n < -32768 || n > 32767)))
            return false;
        v = n;
        if (!v.convert(tipo))
            return false;
    } else if (!v.convert(tipo)) {
        return false;
    }
    return propriedade.writeOnGadget(this, v);
}
