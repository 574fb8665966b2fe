/*
 * Lays out the lot weighing report by computed coordinates and returns it as PDF bytes. The same
 * drawing code runs twice: a first pass without a painter only advances the vertical position and
 * counts pages, and a second pass draws with that count in the footers. Detail rows get their
 * place from their index, while the summary takes its lines from a running position that opens a
 * new page near the footer. Both passes must reach the same page breaks, so no position down the
 * page may depend on font metrics, which exist only with a painter.
 */
#include "RelatorioLayoutA.h"

#include "FormatoNumero.h"
#include "ModuleError.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <utility>
#include <vector>

namespace {

// Device units are tenths of a millimetre (254 dots an inch).
constexpr int resolucao = 254;
// These coordinates cover the whole sheet, because the margin is applied here and not by the PDF
// writer: conteudo is 2100 - 200 = 1900, and a detail column is 950 wide.
constexpr double largura = 2100;
constexpr double altura = 2970;
constexpr double margem = 100;
constexpr double conteudo = largura - 2 * margem;
constexpr double fimCorpo = altura - margem - 80;   // the footer's rule
constexpr double topoDetalhe = 555;
constexpr double topoCabecas = 505;
constexpr double alturaLinhaDetalhe = 40;
constexpr double alturaLinha = 45;
constexpr double larguraColuna = conteudo / 2;
// The fraction is dropped so that no row is cut by the footer: (2790 - 10 - 555) / 40 = 55.6 gives
// 55 rows, the last ending at 555 + 55 * 40 = 2755. Two columns make 110 carcasses a page.
constexpr int linhasPorColuna = int((fimCorpo - 10 - topoDetalhe) / alturaLinhaDetalhe);
constexpr int carcacasPorPagina = 2 * linhasPorColuna;

const QString mascaraPeso = QStringLiteral("##,###,##0.00");

QString peso(double valor)
{
    return FormatoNumero(mascaraPeso, valor);
}

// A null number gives empty text, which linhaDetalhe pads to the field's width so the rest of the
// row keeps its place.
QString numeroCarcaca(const QVariant &numero)
{
    return numero.isNull() ? QString() : FormatoNumero(QStringLiteral("0000"), numero.toDouble());
}

// The typification's sigla, Right 2; blank for "N" or none.
QString sigla(const QString &valor)
{
    const QString s = valor.trimmed();
    if (s.isEmpty() || s == QLatin1String("N"))
        return QStringLiteral("  ");
    return s.size() >= 2 ? s.left(2) : s.rightJustified(2);
}

// Draws the report, or, without a painter, only counts its pages.
class Desenho
{
public:
    // Keeps references to the data and the logo, so both must outlive the object. The fonts are
    // set here once and must not change later, because the metric and width caches know a font by
    // the address of its member.
    Desenho(const RomaneioLayoutA &r, const QImage &logo, QPainter *painter, int paginas)
        : m_r(r), m_logo(logo), m_p(painter), m_totalPaginas(paginas)
    {
        m_familia = QStringLiteral("DejaVu Sans");
        m_normal = fonte(8, false);
        m_negrito = fonte(8, true);
        // The detail in a fixed-width font: its fields line up as text,
        // one drawn text a carcass.
        m_detalhe = QFont(QStringLiteral("DejaVu Sans Mono"));
        m_detalhe.setPointSizeF(7.5);
        m_detalhe.setStyleHint(QFont::Monospace);
        m_detalheNegrito = m_detalhe;
        m_detalheNegrito.setBold(true);
        m_titulo = fonte(14, true);
        m_subtitulo = fonte(10, true);
    }

    // Fills pages with carcasses, lets the summary follow on the last of them and returns the
    // number of pages used. With 112 carcasses the first page takes 110 and the second 2, so the
    // summary begins on the second.
    int desenha()
    {
        const qsizetype n = m_r.carcacas.size();
        qsizetype i = 0;
        // The body runs at least once, so a lot without carcasses still gets a page for its
        // summary.
        do {
            iniciaPagina(true);
            const qsizetype nestaPagina = qMin<qsizetype>(carcacasPorPagina, n - i);
            for (qsizetype k = 0; k < nestaPagina; ++k) {
                // Index 54 is the last row of the left column and 55 the first of the right one,
                // as 55 / 55 = 1 and 55 % 55 = 0.
                const int coluna = int(k / linhasPorColuna);
                const int linha = int(k % linhasPorColuna);
                carcaca(m_r.carcacas[i + k], margem + coluna * larguraColuna, topoDetalhe + linha * alturaLinhaDetalhe);
            }
            i += nestaPagina;
            // The left column is never shorter than the right one, so its rows alone decide where
            // the summary starts: 2 carcasses give 555 + 80 + 10 = 645, and 55 or more give 2765.
            m_y = topoDetalhe + qMin<qsizetype>(nestaPagina, linhasPorColuna) * alturaLinhaDetalhe + 10;
        } while (i < n);
        resumo();
        return m_pagina;
    }

private:
    QFont fonte(int pontos, bool negrito) const
    {
        QFont f(m_familia);
        f.setPointSize(pontos);
        f.setBold(negrito);
        return f;
    }

    // The metrics of a font on the page, made once.
    const QFontMetricsF &metricas(const QFont &f)
    {
        // Fonts are compared by address, so callers must pass the member fonts, not copies. The
        // returned reference holds until another font is added, since growing the vector can move
        // its elements.
        for (auto &m : m_metricas)
            if (m.first == &f)
                return m.second;
        // Measuring against the painter's device gives widths in page units; this needs a painter,
        // so the counting pass must not get here.
        m_metricas.emplace_back(&f, QFontMetricsF(f, m_p->device()));
        return m_metricas.back().second;
    }
    double largura(const QFont &f, const QString &t)
    {
        // The font is part of the key because the same text has another width in bold or in
        // another size.
        const QString chave = QString::number(quintptr(&f)) + QChar(0) + t;
        auto it = m_larguras.constFind(chave);
        if (it != m_larguras.constEnd())
            return *it;
        const double w = metricas(f).horizontalAdvance(t);
        m_larguras.insert(chave, w);
        return w;
    }

    // One line of text in the box (x, y, w, alturaLinha), centred on its
    // height; drawn at its baseline, which lays the text out only once.
    void texto(double x, double y, double w, const QString &t, const QFont &f, Qt::Alignment a = Qt::AlignLeft)
    {
        // This return also keeps the counting pass away from metricas.
        if (!m_p || t.isEmpty())
            return;
        // m_fonteAtual mirrors the font set on the painter, so font changes have to go through
        // here; a setFont elsewhere would leave later text in the wrong font.
        if (m_fonteAtual != &f) {
            m_p->setFont(f);
            m_fonteAtual = &f;
        }
        const QFontMetricsF &m = metricas(f);
        double px = x;
        if (a & Qt::AlignRight)
            px = x + w - largura(f, t);
        else if (a & Qt::AlignHCenter)
            px = x + (w - largura(f, t)) / 2;
        // drawText with a point takes the baseline: with an ascent of 26 and a descent of 7 it
        // lies (45 + 26 - 7) / 2 = 32 below y.
        m_p->drawText(QPointF(px, y + (alturaLinha + m.ascent() - m.descent()) / 2), t);
    }
    // Right-aligned, ending at x.
    void direita(double x, double y, const QString &t, const QFont &f, double w = 400)
    {
        // The width cancels out, as texto adds back what is taken off here and does not cut text
        // to its box; the text ends at x whatever w is.
        texto(x - w, y, w, t, f, Qt::AlignRight);
    }
    void regua(double y, double x = margem, double w = conteudo)
    {
        if (m_p)
            m_p->drawLine(QPointF(x, y), QPointF(x + w, y));
    }
    QString cabe(const QString &t, const QFont &f, double w)
    {
        // Without a painter there is nothing to measure with, and the uncut text is harmless
        // because it is not drawn and moves no position.
        if (!m_p)
            return t;
        // The key holds the text, the width and the point size but not the weight, which is enough
        // while callers pass only m_normal.
        const QString chave = t + QChar(0) + QString::number(w) + QChar(0) + QString::number(f.pointSize());
        auto it = m_cabe.constFind(chave);
        if (it != m_cabe.constEnd())
            return *it;
        const QString cortado = metricas(f).elidedText(t, Qt::ElideRight, w);
        m_cabe.insert(chave, cortado);
        return cortado;
    }

    void iniciaPagina(bool comCabecasDetalhe)
    {
        // The writer starts with its first page open, so only later pages need newPage. The cast
        // relies on the painter working on a QPdfWriter, as pdf() sets it up.
        if (m_pagina > 0 && m_p)
            static_cast<QPdfWriter *>(m_p->device())->newPage();
        // Counted before the bands are drawn, because rodape prints this number.
        ++m_pagina;
        cabecalho(comCabecasDetalhe);
        rodape();
        // Summary pages carry no column heads, so their lines start at 505 instead of 555.
        m_y = comCabecasDetalhe ? topoDetalhe : topoCabecas;
    }

    void cabecalho(bool comCabecasDetalhe)
    {
        if (m_p && !m_logo.isNull()) {
            const QSizeF caixa(350, 150);
            QSizeF tamanho = m_logo.size().toSizeF();
            // Fits the logo in the box without distortion, enlarging a small one too: 700 by 200
            // pixels become 350 by 100 units. The box ends at 250, above the first field line at
            // 270.
            tamanho.scale(caixa, Qt::KeepAspectRatio);
            m_p->drawImage(QRectF(QPointF(margem, margem), tamanho), m_logo);
        }
        texto(margem, margem + 30, conteudo, QStringLiteral("Romaneio de Abate"), m_titulo, Qt::AlignHCenter);
        const LoteRomaneio &l = m_r.lote;
        const double y0 = 270;
        // Draws a bold label and, wRotulo further right, its value shortened to w. "Pecuarista:"
        // starts at 100 and its value at 350, ending by 1200, before "Lote:" at 1250.
        auto campo = [&](double x, double y, const QString &rotulo, double wRotulo, const QString &valor, double w) {
            texto(x, y, wRotulo, rotulo, m_negrito);
            texto(x + wRotulo, y, w, cabe(valor, m_normal, w), m_normal);
        };
        campo(margem, y0, QStringLiteral("Pecuarista:"), 250, l.pecuarista, 850);
        campo(1250, y0, QStringLiteral("Lote:"), 130, l.numeroLote, 260);
        campo(1650, y0, QStringLiteral("Data:"), 110, l.dataInicio, 240);
        campo(margem, y0 + alturaLinha, QStringLiteral("Propriedade:"), 250, l.propriedadeRural, 850);
        campo(1250, y0 + alturaLinha, QStringLiteral("UF:"), 130, l.uf, 260);
        campo(1650, y0 + alturaLinha, QStringLiteral("Hora:"), 110, l.horaInicio, 240);
        texto(margem + 250, y0 + 2 * alturaLinha, 850, cabe(l.cidade, m_normal, 850), m_normal);
        campo(1250, y0 + 2 * alturaLinha, QStringLiteral("Quantidade:"), 210, l.cabecas, 340);
        campo(margem, y0 + 3 * alturaLinha, QStringLiteral("Genero:"), 250, l.especie, 1650);
        campo(margem, y0 + 4 * alturaLinha, QStringLiteral("Destino:"), 250, l.descricaoDestino, 500);
        campo(900, y0 + 4 * alturaLinha, QStringLiteral("Observacóes:"), 250, l.observacoes, 950);
        regua(500);
        if (!comCabecasDetalhe)
            return;
        // The heads over the fields of a detail line (LinhaDetalhe).
        QString cabecas = QStringLiteral("Banda 1").leftJustified(10) + QStringLiteral("Peso") + QLatin1Char(' ')
            + QStringLiteral("Banda 2").leftJustified(10) + QStringLiteral("Peso") + QString(8, QLatin1Char(' '))
            + QStringLiteral("Total") + QLatin1Char(' ') + QStringLiteral("Espécie");
        for (int c = 0; c < 2; ++c)
            texto(margem + c * larguraColuna, topoCabecas, larguraColuna, cabecas, m_detalheNegrito);
        regua(topoDetalhe - 2);
    }

    // A detail line in the fixed-width font, one text of its fields:
    // number, side-1 weight, number, side-2 weight (blank for a species
    // weighed once), "=", total, species and the typification's sigla.
    static QString linhaDetalhe(const CarcacaRomaneio &c)
    {
        // Fields line up by character count: 15 for side 1, 14 for side 2 (the 14 blanks of a
        // single weighing), then " = " and the total, which ends at character 42 just as the head
        // "Total" does. Padding does not cut, so a longer value shifts the rest of its row.
        QString l = numeroCarcaca(c.carcaca1).leftJustified(4) + peso(c.peso1).rightJustified(10) + QLatin1Char(' ');
        if (c.pesagemUnica)
            l += QString(14, QLatin1Char(' '));
        else
            l += numeroCarcaca(c.carcaca2).leftJustified(4) + peso(c.peso2).rightJustified(10);
        l += QStringLiteral(" = ") + peso(c.total).rightJustified(10) + QLatin1Char(' ')
            + c.especie.left(10).leftJustified(10) + QLatin1Char(' ') + sigla(c.sigla);
        return l;
    }

    void carcaca(const CarcacaRomaneio &c, double x, double y)
    {
        if (m_p)
            texto(x, y, larguraColuna, linhaDetalhe(c), m_detalhe);
    }

    void rodape()
    {
        const double y = fimCorpo + 10;
        regua(fimCorpo);
        texto(margem, y, 700, m_r.usuario, m_normal);
        texto(margem, y, conteudo,
              QStringLiteral("Emissão: ") + m_r.emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), m_normal,
              Qt::AlignHCenter);
        // The total comes from the counting pass, where it is still 0 but nothing is drawn.
        const QString pagina = QStringLiteral("Página %1 de %2").arg(m_pagina).arg(m_totalPaginas);
        texto(margem, y, conteudo, pagina, m_normal, Qt::AlignRight);
    }

    // A line of the summary: a new page when it would reach the footer.
    double linha(double altura = alturaLinha)
    {
        // At m_y = 2750 a line of 45 would end at 2795, past 2785, so a new page starts and the
        // line gets y = 505. Callers must use the returned value and not a y kept from before the
        // call.
        if (m_y + altura > fimCorpo - 5)
            iniciaPagina(false);
        const double y = m_y;
        m_y += altura;
        return y;
    }

    void totais(const ConsultasRomaneio::Total &t)
    {
        // A single call reserves the whole row, so a page break cannot split it.
        const double y = linha();
        texto(margem, y, 430, QStringLiteral("Quantidade de Animais"), m_negrito);
        texto(margem + 440, y, 150, QString::number(t.quantidade), m_normal);
        texto(margem + 600, y, 100, QStringLiteral("Total"), m_negrito);
        direita(margem + 950, y, peso(t.totalFinal), m_normal);
        texto(margem + 960, y, 60, QStringLiteral("Kg"), m_normal);
        texto(margem + 1060, y, 100, QStringLiteral("Média"), m_negrito);
        direita(margem + 1450, y, peso(t.media), m_normal);
        texto(margem + 1460, y, 60, QStringLiteral("Kg"), m_normal);
        direita(margem + 1780, y, FormatoNumero(QStringLiteral("#,##0.00"), t.mediaArroba), m_normal);
        texto(margem + 1790, y, 60, QStringLiteral("@"), m_normal);
    }

    // Title and heads share one line, and an empty list still prints them with their rule. After a
    // page break the rows go on without repeating the heads.
    void tabela(const QString &titulo, const QList<ConsultasRomaneio::Linha> &linhas)
    {
        const double x = margem + 50;
        const double y = linha();
        texto(x, y, 500, titulo, m_negrito);
        direita(x + 800, y, QStringLiteral("Quantidade"), m_negrito);
        direita(x + 1150, y, QStringLiteral("Peso"), m_negrito);
        direita(x + 1500, y, QStringLiteral("Média"), m_negrito);
        regua(y + alturaLinha - 2, x, 1500);
        for (const ConsultasRomaneio::Linha &l : linhas) {
            const double yl = linha();
            texto(x, yl, 500, cabe(l.descricao, m_normal, 500), m_normal);
            direita(x + 800, yl, FormatoNumero(QStringLiteral("0000"), l.quantidade), m_normal);
            direita(x + 1150, yl, peso(l.peso), m_normal);
            direita(x + 1500, yl, peso(l.media), m_normal);
        }
        linha(15);
    }

    // Page breaks here come only from linha, so anything added to the summary must take its height
    // from it in both passes; drawing at a fixed y could run into the footer.
    void resumo()
    {
        double y = linha(15);
        regua(y);
        y = linha();
        const double colunas[] = {margem + 300, margem + 700, margem + 1100, margem + 1500};
        direita(colunas[0], y, QStringLiteral("Banda 1"), m_negrito);
        direita(colunas[1], y, QStringLiteral(" Banda 2"), m_negrito);
        direita(colunas[2], y, QStringLiteral("P.Total"), m_negrito);
        direita(colunas[3], y, QStringLiteral("Quantidade"), m_negrito);
        y = linha();
        direita(colunas[0], y, peso(m_r.somaBanda1), m_normal);
        direita(colunas[1], y, peso(m_r.somaBanda2), m_normal);
        direita(colunas[2], y, peso(m_r.somaTotal), m_normal);
        direita(colunas[3], y, QString::number(m_r.quantidade), m_normal);
        linha(20);
        y = linha(60);
        texto(margem, y, conteudo, QStringLiteral("Totalização de Lote"), m_subtitulo);
        totais(m_r.totalLote);
        for (const ResumoGeneroRomaneio &e : m_r.especies) {
            linha(20);
            // The line is 55 high to leave room for the rule drawn 50 below its top.
            y = linha(55);
            texto(margem, y, conteudo, e.descricao, m_subtitulo);
            regua(y + 50);
            totais(e.totais);
            tabela(QStringLiteral("Classificação"), e.classificacoes);
            tabela(QStringLiteral("Tipificação"), e.tipificacoes);
            tabela(QStringLiteral("Qualidade"), e.qualidades);
        }
    }

    const RomaneioLayoutA &m_r;
    const QImage &m_logo;
    QPainter *m_p;
    int m_totalPaginas;
    int m_pagina = 0;
    // Top of the next free summary line; iniciaPagina resets it and linha advances it.
    double m_y = 0;
    QString m_familia;
    QFont m_normal, m_negrito, m_detalhe, m_detalheNegrito, m_titulo, m_subtitulo;
    QHash<QString, QString> m_cabe;
    QHash<QString, double> m_larguras;
    std::vector<std::pair<const QFont *, QFontMetricsF>> m_metricas;
    const QFont *m_fonteAtual = nullptr;
};

} // namespace

QByteArray RelatorioLayoutA::pdf(const RomaneioLayoutA &romaneio)
{
    // Text is laid out with the fonts of a graphical application.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw ModuleError(QStringLiteral("Problemas ao gerar o romaneio: a aplicação não tem suporte gráfico!"));
    // An absent logo, or data Qt cannot decode, gives a null image, and cabecalho then draws none.
    const QImage logo = romaneio.logotipo.isEmpty() ? QImage() : QImage::fromData(romaneio.logotipo);
    // Counting pass: no painter, so the total of 0 is never shown.
    const int paginas = Desenho(romaneio, logo, nullptr, 0).desenha();

    QByteArray documento;
    QBuffer saida(&documento);
    saida.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&saida);
        // Must match the unit of the layout constants; at 254 dots an inch an A4 sheet measures
        // 2100 by 2970.
        pdf.setResolution(resolucao);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QStringLiteral("Romaneio de Abate"));
        pdf.setCreator(QStringLiteral("Pesagem de Carcaças"));
        QPainter painter(&pdf);
        QPen pena(Qt::black);
        pena.setWidthF(2);
        painter.setPen(pena);
        Desenho(romaneio, logo, &painter, paginas).desenha();
        // Ending the painter completes the PDF in the buffer, so it has to come before the writer
        // goes out of scope and the bytes are returned.
        painter.end();
    }
    saida.close();
    return documento;
}
