/*
 * Keeps the scale's text for the current side in two bounded lists and writes the time-stamped one
 * to the database. Both lists drop their oldest lines through the same acrescenta, and limpa
 * resets their contents and drop counts together. grava is static and works only on the lines it
 * is given.
 */
#include "LogBalanca.h"

#include "DatabaseRoutines.h"
#include "Query.h"
#include "Transaction.h"

QString LogBalanca::linhaDescartadas(qint64 quantas)
{
    return QStringLiteral("(%1 linhas anteriores descartadas)").arg(quantas);
}

void LogBalanca::Lista::acrescenta(const QString &linha)
{
    linhas.append(linha);
    // The note about dropped lines takes index 0 once it exists and is not counted in the limit.
    // The 501st line removes index 0 and puts the note in front; the 502nd removes index 1 and
    // rewrites the note with 2.
    const qsizetype nota = descartadas > 0 ? 1 : 0;
    if (linhas.size() - nota <= maximoLinhas)
        return;
    linhas.removeAt(nota);
    ++descartadas;
    if (nota)
        linhas[0] = linhaDescartadas(descartadas);
    else
        linhas.prepend(linhaDescartadas(descartadas));
}

void LogBalanca::registra(const QString &quadro, const QDateTime &quando)
{
    const QStringList &quadros = m_stringbalanca.linhas;
    // Must be worked out before the append, since quadros refers to the very list that grows on
    // the next line.
    const bool novo = quadros.isEmpty() || quadros.constLast() != quadro;
    m_stringbalanca.acrescenta(quadro);
    if (novo)
        m_stringbalancaLog.acrescenta(quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss:zzz")) + QLatin1Char(' ') + quadro);
}

void LogBalanca::limpa()
{
    m_stringbalanca = {};
    m_stringbalancaLog = {};
}

void LogBalanca::grava(TDataModule_Library &dataModule, const QStringList &linhas, int banda,
                       const QVariant &idCarcacaPesagem)
{
    Transaction unit(dataModule);
    const qlonglong id = ProximoSequencial(QStringLiteral("zepra_pec.sq_carcaca_pesagem_log_balanca"));
    Query acrescenta(dataModule, QStringLiteral(
        "UPDATE /*PRG# 7184*/ zepra_pec.carcaca_pesagem_log_balanca SET string_balanca = string_balanca || :TEXTO "
        "WHERE id_carcaca_pesagem_log_balanca = :ID"));
    Query insere(dataModule, QStringLiteral(
        "INSERT /*PRG# 7184*/ INTO zepra_pec.carcaca_pesagem_log_balanca "
        "(id_carcaca_pesagem_log_balanca, id_carcaca_pesagem, string_balanca, banda) VALUES (:ID, :ID_CARCACA, :TEXTO, :BANDA)"));
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += linhasPorParte) {
        QString texto;
        for (const QString &linha : linhas.mid(inicio, linhasPorParte))
            texto += linha + QStringLiteral("\r\n");
        // The update is tried first: for the first chunk it finds no row and the insert follows,
        // while later chunks extend that row. 120 lines make one insert and two appends, of 50, 50
        // and 20 lines.
        acrescenta.bind(QStringLiteral("TEXTO"), texto).bind(QStringLiteral("ID"), id).exec();
        if (acrescenta.rowsAffected() > 0)
            continue;
        insere.bind(QStringLiteral("ID"), id)
            .bind(QStringLiteral("ID_CARCACA"), idCarcacaPesagem)
            .bind(QStringLiteral("TEXTO"), texto)
            .bind(QStringLiteral("BANDA"), banda)
            .exec();
    }
    unit.commit();
}
