/*
 * Reads the carcass weighings of a slaughter lot for the page reports. The constructor sets up
 * three statements that live as long as the object; each method binds its parameters, executes its
 * statement and copies the rows into plain structures. The results therefore stay usable after the
 * same statement is executed again for another lot. Two of the statements are limited to one
 * terminal and must keep the same filter, since one gives the sums of the other's rows; the third
 * covers the whole lot.
 */
#include "ConsultasRomaneioPagina.h"

#include "PesoDescontado.h"
#include "Query.h"
#include "TDataModule_Library.h"

#include <QSqlRecord>

namespace {

// Looks the column up by name on each call, which suits the single row of the sums; the methods
// that return many rows use Colunas instead.
double numero(const Query &q, const QString &campo)
{
    return q.value(campo).toDouble();
}

// The columns of a statement by name, looked up once for all its rows.
class Colunas
{
public:
    // Takes the record of the result, so it is built after exec() in the methods below.
    explicit Colunas(const Query &q) : m_registro(q.record()) {}
    int operator()(const QString &nome) const { return m_registro.indexOf(nome); }

private:
    QSqlRecord m_registro;
};

} // namespace

ConsultasRomaneioPagina::ConsultasRomaneioPagina(TDataModule_Library &dm)
{
    // The outer joins keep a carcass that has no species or typification, with those columns null.
    // A missing side weight counts as 0, so sides of 120.5 and null give a total of 120.5 instead
    // of null.
    m_principal = std::make_unique<Query>(
        dm, QStringLiteral(
        "SELECT /*PRG# 7184*/ C.ID_CARCACA_PESAGEM, C.CARCACA1, C.CARCACA2,\n"
        "       COALESCE(C.PESO1, 0) AS PESO1, COALESCE(C.PESO2, 0) AS PESO2,\n"
        "       COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0) AS TOTAL,\n"
        "       E.DESCRICAO AS ESPECIE, E.PESAGEM AS PESAGEM_UNICA, T.SIGLA\n"
        "  FROM ZEPRA_PEC.CARCACA_PESAGEM C\n"
        "  LEFT JOIN ZEPRA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO\n"
        "  LEFT JOIN ZEPRA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO\n"
        " WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
        "   AND UPPER(C.NOME_TERMINAL) = UPPER(:NOME_TERMINAL)\n"
        " ORDER BY C.CARCACA1"));
    // An aggregate without GROUP BY returns one row even when no carcass matches, and its sums
    // would then be null; the outer COALESCE makes them 0. The inner ones keep a carcass with a
    // single weighed side in TOTAL.
    m_resumo = std::make_unique<Query>(
        dm, QStringLiteral(
        "SELECT /*PRG# 7184*/ COALESCE(SUM(C.PESO1), 0) AS BANDA1, COALESCE(SUM(C.PESO2), 0) AS BANDA2,\n"
        "       COALESCE(SUM(COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0)), 0) AS TOTAL, COUNT(*) AS QUANTIDADE\n"
        "  FROM ZEPRA_PEC.CARCACA_PESAGEM C\n"
        " WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
        "   AND UPPER(C.NOME_TERMINAL) = UPPER(:NOME_TERMINAL)"));
    // Databases differ on where nulls sort, so the CASE key puts them last explicitly: sequences
    // 2, null and 1 come out as 1, 2, null. CARCACA1 then orders the carcasses that have no
    // sequence.
    m_detalheJ = std::make_unique<Query>(
        dm, QStringLiteral(
        "SELECT /*PRG# 7184*/ RA.SEQUENCIA_ABATE, E.DESCRICAO AS ESPECIE,\n"
        "       COALESCE(C.PESO1, 0) AS PESO1, COALESCE(C.PESO2, 0) AS PESO2,\n"
        "       COALESCE(C.PERCENTUAL_DESCONTO_PESO, 0) AS PERCENTUAL_DESCONTO_PESO,\n"
        "       T.DESCRICAO AS DESTINO, CP.DESCRICAO AS CLASSIFICACAO\n"
        "  FROM ZEPRA_PEC.CARCACA_PESAGEM C\n"
        "  LEFT JOIN ZEPRA_PEC.REGISTRO_ABATE RA ON RA.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM\n"
        "  LEFT JOIN ZEPRA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO\n"
        "  LEFT JOIN ZEPRA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO\n"
        "  LEFT JOIN ZEPRA_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM\n"
        " WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
        " ORDER BY CASE WHEN RA.SEQUENCIA_ABATE IS NULL THEN 1 ELSE 0 END, RA.SEQUENCIA_ABATE, C.CARCACA1"));
}

// Defined here, where Query is a complete type, because the unique_ptr members need that to delete
// their objects; the header only declares the class.
ConsultasRomaneioPagina::~ConsultasRomaneioPagina() = default;

QList<CarcacaRomaneio> ConsultasRomaneioPagina::Q_Principal_LayoutA(const QVariant &idLoteAbate,
                                                                    const QString &nomeTerminal)
{
    Query &q = *m_principal;
    q.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate).bind(QStringLiteral("NOME_TERMINAL"), nomeTerminal).exec();
    QList<CarcacaRomaneio> out;
    const Colunas col(q);
    // The positions are resolved once, before the loop, so the rows are read by index.
    const int c1 = col(QStringLiteral("CARCACA1")), c2 = col(QStringLiteral("CARCACA2")), p1 = col(QStringLiteral("PESO1")),
              p2 = col(QStringLiteral("PESO2")), total = col(QStringLiteral("TOTAL")), especie = col(QStringLiteral("ESPECIE")),
              unica = col(QStringLiteral("PESAGEM_UNICA")), sigla = col(QStringLiteral("SIGLA"));
    while (q.next()) {
        CarcacaRomaneio c;
        c.carcaca1 = q.value(c1);
        c.carcaca2 = q.value(c2);
        c.peso1 = q.value(p1).toDouble();
        c.peso2 = q.value(p2).toDouble();
        c.total = q.value(total).toDouble();
        c.especie = q.value(especie).toString().trimmed();
        // Only "U", after trimming, marks a species weighed once; a null from the outer join
        // becomes an empty text and leaves the flag false.
        c.pesagemUnica = q.value(unica).toString().trimmed() == QLatin1String("U");
        c.sigla = q.value(sigla).toString().trimmed();
        out << c;
    }
    return out;
}

ConsultasRomaneioPagina::Somas ConsultasRomaneioPagina::Q_ResumoRomaneioAbate(const QVariant &idLoteAbate,
                                                                              const QString &nomeTerminal)
{
    Query &q = *m_resumo;
    q.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate).bind(QStringLiteral("NOME_TERMINAL"), nomeTerminal).exec();
    Somas s;
    // If no row is returned, the zeros of Somas stand.
    if (q.next()) {
        s.banda1 = numero(q, QStringLiteral("BANDA1"));
        s.banda2 = numero(q, QStringLiteral("BANDA2"));
        s.total = numero(q, QStringLiteral("TOTAL"));
        s.quantidade = q.value(QStringLiteral("QUANTIDADE")).toInt();
    }
    return s;
}

QList<LinhaRomaneioJ> ConsultasRomaneioPagina::Q_DetalheLayoutJ(const QVariant &idLoteAbate)
{
    Query &q = *m_detalheJ;
    q.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate).exec();
    QList<LinhaRomaneioJ> out;
    const Colunas col(q);
    const int seq = col(QStringLiteral("SEQUENCIA_ABATE")), especie = col(QStringLiteral("ESPECIE")),
              p1 = col(QStringLiteral("PESO1")), p2 = col(QStringLiteral("PESO2")),
              pct = col(QStringLiteral("PERCENTUAL_DESCONTO_PESO")), destino = col(QStringLiteral("DESTINO")),
              classe = col(QStringLiteral("CLASSIFICACAO"));
    while (q.next()) {
        LinhaRomaneioJ l;
        l.sequencia = q.value(seq);
        l.especie = q.value(especie).toString().trimmed();
        // The weights are converted by GramasDePeso before any arithmetic, so the gross total is
        // the sum of the converted sides.
        l.bruto1 = GramasDePeso(q.value(p1).toDouble());
        l.bruto2 = GramasDePeso(q.value(p2).toDouble());
        l.brutoTotal = l.bruto1 + l.bruto2;
        const double desconto = q.value(pct).toDouble();
        l.liquido1 = PesoDescontado(l.bruto1, desconto);
        l.liquido2 = PesoDescontado(l.bruto2, desconto);
        // The net total discounts the gross total instead of adding the two net sides, so any
        // rounding in PesoDescontado applies to it once. It need not equal the sum of the sides.
        l.liquidoTotal = PesoDescontado(l.brutoTotal, desconto);
        l.destino = q.value(destino).toString().trimmed();
        l.classificacao = q.value(classe).toString().trimmed();
        out << l;
    }
    return out;
}
