/*
 * Loads one label layout by its id and writes ids as text; an id without a row gives an empty
 * optional, which the caller must test before using the fields.
 */
#include "LinhaLayout.h"

#include "Query.h"

std::optional<LinhaLayout> LinhaLayout::le(double idLayout)
{
    Query q(QStringLiteral("SELECT /*PRG# 7184*/ ID_LAYOUT_EXP, DESCRICAO, PREFIXO, EXTENSAO, TIPO, ID_IDIOMA, SQL, ATIVO,\n"
                           "  COALESCE(NOVO_LAYOUT, 0) AS NOVO_LAYOUT\n"
                           "FROM zepra_ven.layout_exp\n"
                           "WHERE ID_LAYOUT_EXP = :ID_LAYOUT_EXP"));
    q.bind(QStringLiteral("ID_LAYOUT_EXP"), idLayout).exec();
    if (!q.next())
        return std::nullopt;
    LinhaLayout l;
    l.id = q.value(QStringLiteral("ID_LAYOUT_EXP")).toDouble();
    l.descricao = q.value(QStringLiteral("DESCRICAO")).toString();
    l.prefixo = q.value(QStringLiteral("PREFIXO")).toString();
    l.extensao = q.value(QStringLiteral("EXTENSAO")).toString();
    l.tipo = q.value(QStringLiteral("TIPO")).toString();
    l.idIdioma = q.value(QStringLiteral("ID_IDIOMA"));
    l.sql = q.value(QStringLiteral("SQL")).toString();
    l.ativo = q.value(QStringLiteral("ATIVO")).toInt();
    l.novoLayout = q.value(QStringLiteral("NOVO_LAYOUT")).toInt();
    return l;
}

QString LinhaLayout::textoId(double idLayout)
{
    // Fifteen significant digits keep long ids readable: 1234567 stays "1234567", where the
    // default six would give "1.23457e+06".
    return QString::number(idLayout, 'g', 15);
}
