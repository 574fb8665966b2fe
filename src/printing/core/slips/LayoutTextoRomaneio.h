#pragma once

#include <QString>

class CachedUpdateDataSet;
class ConsultasRomaneio;

// A carcass line of the lot slips and the text report: what its two pieces
// print.  `unica`: the species is weighed once (piece 1 prints the running
// number, piece 2 leaves out the side-2 number and weight).
struct LinhaCarcacaRomaneio
{
    double numero1 = 0;
    double peso1 = 0;
    double numero2 = 0;
    double peso2 = 0;
    double total = 0;
    QString especie;
    QString sigla;        // of the typification; empty when it has none
    QString tipificacao;  // description
    QString qualidade;
    QString classificacao;
    bool unica = false;

    // The current row of the working set (or of a copy of its statement):
    // the fields "Número Carcaça1", "Peso", ..., the typification's sigla
    // read by its key.
    static LinhaCarcacaRomaneio doRegistro(const CachedUpdateDataSet &registro, ConsultasRomaneio &consultas);

    // The typification's column prints only a sigla other than "N".
    bool comTipificacao() const { return !sigla.trimmed().isEmpty() && sigla.trimmed() != QLatin1String("N"); }
};

// The form of the text lot report a layout name chooses, chosen once:
// "LAYOUT_A" and "LAYOUT_K" (two carcasses a line), "LAYOUT_B", "LAYOUT_C",
// "LAYOUT_D", "LAYOUT_E" (40 columns), and any other name ("LAYOUT_J"'s
// lines while weighing among them), `Outra`: the carcass lines of
// "LAYOUT_C", but the subtotal of the layouts without a name of their own
// (no "Total Pecas" line, one table of every species under the grand
// total).
class LayoutTextoRomaneio
{
public:
    enum class Forma { A, B, C, D, E, K, Outra };

    explicit LayoutTextoRomaneio(const QString &nome);

    Forma forma() const { return m_forma; }
    bool duasPorLinha() const { return m_forma == Forma::A || m_forma == Forma::K; }
    // The width of the report's rules (74; "LAYOUT_D" 80; "LAYOUT_E" 40).
    int larguraRegua() const;
    // A figure in its field: the field grows rather than lose a digit,
    // but on the 40 columns of "LAYOUT_E" decimals are rounded to fit first.
    QString figura(const QString &mascara, double valor, int largura) const;

    // The two pieces of a carcass line (no line end; the caller ends piece
    // 2's line where the layout has one).  `numero` is the number piece 1
    // prints (the side-1 number or the running number of a single weighing).
    QString peca1(const LinhaCarcacaRomaneio &linha, double numero) const;
    QString peca2(const LinhaCarcacaRomaneio &linha) const;

private:
    Forma m_forma;
};
