/*
 * Turns one carcass row into the text of a printed line. A data-set row is first copied into a
 * plain LinhaCarcacaRomaneio, with the typification looked up through ConsultasRomaneio; a
 * LayoutTextoRomaneio then formats that record as two separate strings, so a caller can print the
 * first before the second is known. The form is fixed when the layout object is built, and its
 * methods only read it, so they may be called in any order.
 */
#include "LayoutTextoRomaneio.h"

#include "CachedUpdateDataSet.h"
#include "ConsultasRomaneio.h"
#include "TextoRomaneio.h"

namespace T = TextoRomaneio;

namespace {

const QString mascaraNumero = QStringLiteral("0000");
const QString mascaraPeso = QStringLiteral("000.0");

} // namespace

// Reads the row the data set stands on, so the caller sets the current row first. A null field
// becomes 0 or an empty text through QVariant's conversions.
LinhaCarcacaRomaneio LinhaCarcacaRomaneio::doRegistro(const CachedUpdateDataSet &r, ConsultasRomaneio &consultas)
{
    const auto campo = [&](const char *nome) { return r.value(QString::fromUtf8(nome)); };
    LinhaCarcacaRomaneio l;
    l.numero1 = campo("Número Carcaça1").toDouble();
    l.peso1 = campo("Peso").toDouble();
    l.numero2 = campo("Número Carcaça2").toDouble();
    l.peso2 = campo("Peso2").toDouble();
    l.total = campo("Total").toDouble();
    l.especie = campo("Espécie").toString();
    const ConsultasRomaneio::Tipificacao t = consultas.tipificacao(campo("ID_TIPIFICACAO_GADO"));
    l.sigla = t.sigla;
    l.tipificacao = t.descricao;
    l.qualidade = campo("Qualidade").toString();
    l.classificacao = campo("Classificação").toString();
    // Exactly "U" marks a single weighing; null or any other text means two sides.
    l.unica = campo("PESAGEM_UNICA").toString() == QLatin1String("U");
    return l;
}

// Blanks around the name and its case do not matter: " layout_e " chooses Forma::E. An empty or
// unknown name is no error and chooses Outra.
LayoutTextoRomaneio::LayoutTextoRomaneio(const QString &nome)
{
    const QString n = nome.trimmed().toUpper();
    if (n == QLatin1String("LAYOUT_A"))
        m_forma = Forma::A;
    else if (n == QLatin1String("LAYOUT_B"))
        m_forma = Forma::B;
    else if (n == QLatin1String("LAYOUT_D"))
        m_forma = Forma::D;
    else if (n == QLatin1String("LAYOUT_E"))
        m_forma = Forma::E;
    else if (n == QLatin1String("LAYOUT_K"))
        m_forma = Forma::K;
    else if (n == QLatin1String("LAYOUT_C"))
        m_forma = Forma::C;
    else
        m_forma = Forma::Outra;
}

QString LayoutTextoRomaneio::figura(const QString &mascara, double valor, int largura) const
{
    return m_forma == Forma::E ? T::figuraArredondada(mascara, valor, largura) : T::figura(mascara, valor, largura);
}

int LayoutTextoRomaneio::larguraRegua() const
{
    switch (m_forma) {
    case Forma::D: return 80;
    case Forma::E: return 40;
    default: return 74;
    }
}

// Widths when the figures fit: A and K 4 + 6 = 10, B 4 + 2 + 6 + 18 = 30, E 4 + 1 + 6 + 3 = 14,
// the others 4 + 2 + 6 + 8 = 20. The trailing blanks or bar are part of the piece, because piece 2
// is printed straight after it.
QString LayoutTextoRomaneio::peca1(const LinhaCarcacaRomaneio &l, double numero) const
{
    const QString n = figura(mascaraNumero, numero, 4);
    switch (m_forma) {
    case Forma::A:
    case Forma::K: return n + figura(mascaraPeso, l.peso1, 6);
    case Forma::B: return n + QStringLiteral("  ") + figura(mascaraPeso, l.peso1, 6) + T::regua(u' ', 18);
    case Forma::E: return n + QLatin1Char(' ') + figura(mascaraPeso, l.peso1, 6) + QStringLiteral(" | ");
    case Forma::C:
    case Forma::Outra:
    case Forma::D: return n + QStringLiteral("  ") + figura(mascaraPeso, l.peso1, 6) + T::regua(u' ', 8);
    }
    return n;
}

QString LayoutTextoRomaneio::peca2(const LinhaCarcacaRomaneio &l) const
{
    const QString total = QStringLiteral(" =") + figura(mascaraPeso, l.total, 7);
    switch (m_forma) {
    case Forma::A:
    // Side 2 takes 5 + 6, the total 2 + 7, the species 3, the sigla 2 and the gap 3: 28 columns,
    // or 38 with piece 1.
    case Forma::K: {
        const QString lado2 =
            l.unica ? QString() : figura(mascaraNumero, l.numero2, 5) + figura(mascaraPeso, l.peso2, 6);
        const QString sigla = l.comTipificacao() ? T::direita(l.sigla, 2) : QStringLiteral("  ");
        return lado2 + total + T::direita(l.especie.left(2), 3) + sigla + T::regua(u' ', 3);
    }
    // 11 + 9 + 1 + 5 = 26 columns, which with the 14 of piece 1 fill the 40 exactly; widening any
    // field here breaks the line.
    case Forma::E: {
        const QString lado2 = l.unica ? QString()
                                      : figura(mascaraNumero, l.numero2, 4) + QLatin1Char(' ') + figura(mascaraPeso, l.peso2, 6);
        return lado2 + total + QLatin1Char(' ') + T::esquerda(l.especie.left(5), 5);
    }
    case Forma::B:
    case Forma::D: {
        const QString lado2 = l.unica ? QString()
                                      : figura(mascaraNumero, l.numero2, 4) + QStringLiteral("  ") + figura(mascaraPeso, l.peso2, 6);
        // Last column of the line, so two blanks are enough when there is no typification.
        const QString tipificacao = l.comTipificacao() ? T::direita(l.tipificacao.left(10), 10) : QStringLiteral("  ");
        return lado2 + total + QStringLiteral("  ") + T::esquerda(l.especie.left(10), 10) + tipificacao;
    }
    case Forma::C:
    case Forma::Outra: {
        const QString lado2 = l.unica ? QString()
                                      : figura(mascaraNumero, l.numero2, 4) + QStringLiteral("  ") + figura(mascaraPeso, l.peso2, 6);
        return lado2 + total + QStringLiteral("  ") + T::esquerda(l.especie, 10) + QStringLiteral("  ")
            + T::esquerda(l.tipificacao, 10) + QStringLiteral("  ") + T::esquerda(l.qualidade, 15) + QStringLiteral("  ")
            + T::esquerda(l.classificacao, 5);
    }
    }
    return total;
}
