/*
 * Collects the scale's frames in two parallel lists, raw and time-stamped, and writes stamped
 * lines to the database as one growing text. registra fills both lists and limpa empties them
 * together, while grava works only on the lines handed to it, inside one transaction.
 */
#include "LogBalanca.h"

#include "DatabaseRoutines.h"
#include "Query.h"
#include "Transaction.h"

void LogBalanca::registra(const QString &quadro, const QDateTime &quando)
{
    // Only the last raw frame is compared, so A, A, B, A is logged as A, B, A: a run of equal
    // frames keeps the time of its first one.
    const bool novo = m_stringbalanca.isEmpty() || m_stringbalanca.constLast() != quadro;
    m_stringbalanca.append(quadro);
    if (novo)
        m_stringbalancaLog.append(quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss:zzz")) + QLatin1Char(' ') + quadro);
}

void LogBalanca::limpa()
{
    m_stringbalanca.clear();
    m_stringbalancaLog.clear();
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
    // The new id has no row yet, so the first part's update touches nothing and falls through to
    // the insert; later parts find that row and append. An empty list stores no row.
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += linhasPorParte) {
        QString texto;
        for (const QString &linha : linhas.mid(inicio, linhasPorParte))
            texto += linha + QStringLiteral("\r\n");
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
