/*
 * Builds the matrix printer report as one byte stream, appended to strictly in print order. Lines
 * are composed as text by column, and a single writer trims them, adds the bold commands, encodes
 * them and counts them. That line count and the count of carcasses on the page decide the page
 * breaks, so text must not reach the output by another way. The summary is gathered in full before
 * it is written, because its length decides whether it fits under the last carcass.
 */
#include "RelatorioLayoutJ.h"

#include "FormatoNumero.h"
#include "Rotinas.h"

#include <QMap>
#include <QStringEncoder>

#include <tuple>

namespace {

const char ESC = 27;

// A printed line: its text, and the part of it printed bold (indexes into
// the text; -1 when none).
struct Linha
{
    QString texto;
    int negritoInicio = -1;
    int negritoFim = -1;

    // Places a field at a column (1-based): blanks up to it, or one blank
    // when the line already reaches past it.
    void em(int coluna, const QString &campo)
    {
        if (texto.size() < coluna - 1)
            texto += Espacos(coluna - 1 - int(texto.size()));
        else if (texto.size() > coluna - 1 && !texto.endsWith(QLatin1Char(' ')))
            texto += QLatin1Char(' ');
        texto += campo;
    }
    // The two marks are text positions, so they have to be taken while the line is being built,
    // right before and right after the bold fields.
    void inicioNegrito() { negritoInicio = int(texto.size()); }
    void fimNegrito() { negritoFim = int(texto.size()); }
};

QString esquerda(const QString &valor, int largura)
{
    return AlinhaEsquerdaCorta(valor.trimmed(), largura);
}

QString direita(const QString &valor, int largura)
{
    return AlinhaDireita(valor.trimmed(), largura);
}

// Grams as kilograms through a mask.
QString quilos(const QString &mascara, qint64 gramas)
{
    return FormatoNumero(mascara, double(gramas) / 1000.0);
}

QString regua()
{
    return RepeteCaracter(QLatin1Char('-'), RelatorioLayoutJ::colunas);
}

// A lot number that does not parse as a number, an empty one included, is printed trimmed instead
// of through the mask.
QString numeroLote(const QString &numero)
{
    bool ok = false;
    const double n = numero.trimmed().toDouble(&ok);
    return ok ? FormatoNumero(QStringLiteral("00000"), n) : numero.trimmed();
}

class Documento
{
public:
    explicit Documento(const RomaneioLayoutJ &r) : m_r(r) {}

    // Meant to be called once per object, since the bytes are appended to m_saida, which is not
    // cleared.
    QByteArray monta()
    {
        // The empty QByteArray makes each + append a byte; without it ESC + '@' would be an
        // integer sum.
        m_saida += QByteArray() + ESC + '@' + ESC + 'C' + char(RelatorioLayoutJ::linhasPorPagina) + char(0x0F);
        cabecalho();
        for (const LinhaRomaneioJ &l : m_r.linhas) {
            // Tested before a carcass is written, so 54 carcasses stay on one page and only the
            // 55th opens another; testing afterwards would start a page with no carcass to follow.
            if (m_detalhes == RelatorioLayoutJ::linhasDetalhePorPagina)
                novaPagina();
            escreve(detalhe(l));
            ++m_detalhes;
        }
        resumo();
        m_saida += '\f';
        m_saida += char(0x12);
        return m_saida;
    }

private:
    // Characters that Latin-1 lacks come out as question marks, one byte each.
    QByteArray oitoBits(const QString &texto) { return QByteArray(m_latin1(texto)); }

    void escreve(const Linha &l)
    {
        QString texto = l.texto;
        while (texto.endsWith(QLatin1Char(' ')))
            texto.chop(1);
        // Trimming may have shortened the text below the end of the bold part, so the end is
        // capped. If the bold part began beyond what is left, the line is written plain.
        const int fim = qMin(l.negritoFim, int(texto.size()));
        if (l.negritoInicio >= 0 && fim >= l.negritoInicio) {
            m_saida += oitoBits(texto.left(l.negritoInicio));
            m_saida += QByteArray() + ESC + 'E';
            m_saida += oitoBits(texto.mid(l.negritoInicio, fim - l.negritoInicio));
            m_saida += QByteArray() + ESC + 'F';
            m_saida += oitoBits(texto.mid(fim));
        } else {
            m_saida += oitoBits(texto);
        }
        m_saida += "\r\n";
        ++m_linha;
    }
    void escreve(const QString &texto) { escreve(Linha{texto}); }

    void novaPagina()
    {
        m_saida += '\f';
        cabecalho();
    }

    void cabecalho()
    {
        // The counters are reset before the first escreve, so the 8 heading lines count towards
        // the page and the carcasses begin with m_linha at 8.
        ++m_pagina;
        m_linha = 0;
        m_detalhes = 0;
        const LoteRomaneio &lote = m_r.lote;
        Linha titulo;
        titulo.em(1, QStringLiteral("ROMANEIO DE ABATE"));
        titulo.em(79, QStringLiteral("PAGINA: ") + FormatoNumero(QStringLiteral("000"), m_pagina));
        escreve(titulo);
        Linha l1;
        l1.em(1, QStringLiteral("LOTE......: ") + numeroLote(lote.numeroLote));
        l1.em(31, QStringLiteral("DATA: ") + m_r.dataAbate.toString(QStringLiteral("dd/MM/yyyy")));
        l1.em(57, QStringLiteral("IMPRESSO EM: ") + m_r.impressoEm.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        escreve(l1);
        Linha l2;
        l2.em(1, QStringLiteral("PECUARISTA: ") + esquerda(lote.pecuarista, 42));
        l2.em(57, QStringLiteral("USUARIO....: ") + esquerda(m_r.usuario, 20));
        escreve(l2);
        Linha l3;
        l3.em(1, QStringLiteral("FAZENDA...: ") + esquerda(lote.propriedadeRural, 42));
        l3.em(57, QStringLiteral("CIDADE.....: ") + esquerda(lote.cidade, 20));
        escreve(l3);
        Linha l4;
        l4.em(1, QStringLiteral("COMPRADOR.: ") + esquerda(m_r.comprador, 42));
        l4.em(57, QStringLiteral("CONTRATO...: ") + m_r.contrato);
        escreve(l4);
        escreve(regua());
        Linha cabecas;
        cabecas.em(1, QStringLiteral("SEQ"));
        cabecas.em(5, QStringLiteral("DESCRICAO"));
        cabecas.em(15, QStringLiteral("BANDA1"));
        cabecas.em(22, QStringLiteral("BANDA2"));
        cabecas.em(29, QStringLiteral("PESO"));
        // The empty field only pads the line up to column 36, so that the blanks stay outside the
        // bold part.
        cabecas.em(36, QString());
        cabecas.inicioNegrito();
        cabecas.texto += QStringLiteral("BANDA1");
        cabecas.em(43, QStringLiteral("BANDA2"));
        cabecas.em(50, QStringLiteral("PESO"));
        cabecas.fimNegrito();
        cabecas.em(57, QStringLiteral("@/CAB"));
        cabecas.em(63, QStringLiteral("DESTINO"));
        cabecas.em(73, QStringLiteral("CLASSIFICACAO"));
        escreve(cabecas);
        escreve(regua());
    }

    Linha detalhe(const LinhaRomaneioJ &c) const
    {
        const QString peso = QStringLiteral("000.00");
        Linha l;
        l.em(1, c.sequencia.isNull() ? QString() : FormatoNumero(QStringLiteral("000"), c.sequencia.toDouble()));
        l.em(5, esquerda(c.especie, 9));
        l.em(15, direita(quilos(peso, c.bruto1), 6));
        l.em(22, direita(quilos(peso, c.bruto2), 6));
        l.em(29, direita(quilos(peso, c.brutoTotal), 6));
        l.em(36, QString());
        l.inicioNegrito();
        l.texto += direita(quilos(peso, c.liquido1), 6);
        l.em(43, direita(quilos(peso, c.liquido2), 6));
        l.em(50, direita(quilos(peso, c.liquidoTotal), 6));
        l.fimNegrito();
        // One @ is counted as 15 kg, and the weight is in grams: 240000 / 15000 prints 16.00.
        l.em(57, FormatoNumero(QStringLiteral("00.00"), double(c.liquidoTotal) / 15000.0));
        l.em(63, esquerda(c.destino, 9));
        l.em(73, esquerda(c.classificacao, 18));
        return l;
    }

    // Sums stay in whole grams, so adding many carcasses brings in no rounding error.
    struct Grupo
    {
        int cabecas = 0;
        qint64 bruto = 0;
        qint64 liquido = 0;
    };

    // The widths add up to the 90 columns: 36 for the three texts with their blanks, then 5 + 11 +
    // 9 + 13 + 8 + 8. The heads in resumo use the same widths and must change together with these.
    static QString linhaResumo(const QString &especie, const QString &destino, const QString &classificacao,
                               const Grupo &g)
    {
        QString s = esquerda(especie, 10) + QLatin1Char(' ') + esquerda(destino, 10) + QLatin1Char(' ')
            + esquerda(classificacao, 13) + QLatin1Char(' ');
        s += direita(FormatoNumero(QStringLiteral("0000"), g.cabecas), 5);
        s += direita(quilos(QStringLiteral("###,##0.00"), g.bruto), 11);
        // The loss is gross less net: two carcasses of 120.50 kg, each 117.49 net, give 241.00 -
        // 234.98 = 6.02.
        s += direita(quilos(QStringLiteral("##,##0.00"), g.bruto - g.liquido), 9);
        s += direita(quilos(QStringLiteral("###,##0.00"), g.liquido), 13);
        // The check avoids a division by zero on the total line of a lot without carcasses.
        const double mediaKg = g.cabecas ? double(g.liquido) / 1000.0 / g.cabecas : 0.0;
        s += direita(FormatoNumero(QStringLiteral("##0.00"), mediaKg), 8);
        s += direita(FormatoNumero(QStringLiteral("#0.00"), mediaKg / 15.0), 8);
        return s;
    }

    void resumo()
    {
        // Species, destination and weight class, in that order.
        QMap<std::tuple<QString, QString, QString>, Grupo> grupos;
        Grupo total;
        for (const LinhaRomaneioJ &c : m_r.linhas) {
            // The map keeps its keys sorted, which gives the order of the printed groups. Trimming
            // the parts first stops stray blanks from splitting a group.
            Grupo &g = grupos[{c.especie.trimmed(), c.destino.trimmed(), c.classificacao.trimmed()}];
            // Each carcass goes into its group and into the total, so the "TOTAL:" line agrees
            // with the groups above it.
            for (Grupo *x : {&g, &total}) {
                ++x->cabecas;
                x->bruto += c.brutoTotal;
                x->liquido += c.liquidoTotal;
            }
        }
        QStringList linhas;
        linhas << QString() << QStringLiteral("RESUMO DO ROMANEIO") << regua();
        linhas << esquerda(QStringLiteral("ESPECIE"), 11) + esquerda(QStringLiteral("DESTINO"), 11)
                + esquerda(QStringLiteral("CLASSIFICACAO"), 14) + direita(QStringLiteral("CBCS"), 5)
                + direita(QStringLiteral("PESO BRUTO"), 11) + direita(QStringLiteral("QUEBRA"), 9)
                + direita(QStringLiteral("PESO LIQUIDO"), 13) + direita(QStringLiteral("MED. KG"), 8)
                + direita(QStringLiteral("MED. @"), 8);
        linhas << regua();
        for (auto g = grupos.cbegin(); g != grupos.cend(); ++g)
            linhas << linhaResumo(std::get<0>(g.key()), std::get<1>(g.key()), std::get<2>(g.key()), g.value());
        linhas << regua() << linhaResumo(QStringLiteral("TOTAL:"), QString(), QString(), total);

        // The summary has 7 lines plus one per group. With 3 groups it needs 10, so it fits after
        // 48 carcasses (66 - 8 - 48 = 10) but moves to a new page after 49.
        const int livres = RelatorioLayoutJ::linhasPorPagina - m_linha;
        // Without carcasses on the page a break would gain no room and would leave a sheet with
        // only the heading.
        if (linhas.size() > livres && m_detalhes > 0)
            novaPagina();
        for (const QString &l : linhas) {
            // A summary longer than a whole page goes on under a new heading, without its own
            // column heads.
            if (m_linha == RelatorioLayoutJ::linhasPorPagina)
                novaPagina();
            escreve(l);
        }
    }

    const RomaneioLayoutJ &m_r;
    QStringEncoder m_latin1{QStringConverter::Latin1};
    QByteArray m_saida;
    int m_pagina = 0;
    // Lines written on the current page, heading included; the summary measures its free space
    // with it.
    int m_linha = 0;
    int m_detalhes = 0;
};

} // namespace

QByteArray RelatorioLayoutJ::documento(const RomaneioLayoutJ &romaneio)
{
    return Documento(romaneio).monta();
}
