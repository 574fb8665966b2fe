/*
 * Takes the present carcass rows as the journal's baseline and records that in a chain of its own.
 * sela locks the chain heads, replaces the baseline table, has descricaoBase count and digest the
 * copy, and appends the seal entry, all in one write unit. cabecas reads the heads back out of the
 * entry's text, so the format written by sela and the parsing there must change together.
 */
#include "SeloDiario.h"

#include "DiarioPesagem.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "TextoCanonico.h"
#include "Transaction.h"
#include "ValoresCarcaca.h"

#include <QCryptographicHash>

EntradaDiario SeloDiario::sela()
{
    Transaction unidade(m_dataModule, Transaction::Intent::Write);
    // Every chain's head, locked: a station's side in progress ends before
    // the rows are copied, and the next waits for the seal.  The entries up
    // to these heads are what the baseline already holds.
    QStringList cabecas;
    {
        // Takes every chain, the seal's own included: from the second seal on, the list also names
        // the "(selo)" chain.
        Query heads(m_dataModule, QStringLiteral("SELECT /*PRG# 7184*/ ESTACAO, SEQUENCIA FROM zepra_pec.diario_pesagem_cabeca\n"
                                                 " ORDER BY ESTACAO {bloqueia}"));
        heads.exec();
        while (heads.next())
            cabecas << heads.value(0).toString() + QLatin1Char(':') + heads.value(1).toString();
    }
    // The old baseline goes first, so the table holds one copy of the rows and not a mixture of
    // two seals.
    Query(m_dataModule, QStringLiteral("DELETE /*PRG# 7184*/ FROM zepra_pec.diario_pesagem_base")).exec();
    const QString colunas = ValoresCarcaca::colunas();
    Query(m_dataModule, QStringLiteral("INSERT /*PRG# 7184*/ INTO zepra_pec.diario_pesagem_base (ID_CARCACA_PESAGEM, %1)\n"
                                       "SELECT ID_CARCACA_PESAGEM, %1 FROM zepra_pec.carcaca_pesagem")
                            .arg(colunas))
        .exec();
    EntradaDiario selo;
    selo.define(EntradaDiario::Evento, EntradaDiario::selo);
    // Must come after the insert: the digest is taken from the baseline table, as a later check
    // would read it, and not from the carcass rows.
    selo.define(EntradaDiario::Dados, descricaoBase(m_dataModule) + separadorCabecas() + cabecas.join(QLatin1Char(',')));
    selo = DiarioPesagem(m_dataModule).acrescenta(estacao(), selo);
    unidade.commit();
    return selo;
}

// "ESTACAO01:41,ESTACAO02:7" after the separator gives 41 and 7. The number is what follows the
// last colon, so a station name may itself contain one. Without the separator the result is empty.
QHash<QString, qlonglong> SeloDiario::cabecas(const QString &dados)
{
    QHash<QString, qlonglong> heads;
    const QString lista = dados.section(separadorCabecas(), 1);
    for (const QString &cabeca : lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
        heads.insert(cabeca.section(QLatin1Char(':'), 0, -2), cabeca.section(QLatin1Char(':'), -1).toLongLong());
    return heads;
}

// The digest depends on the order of the rows, hence the sort by id. An empty table gives linhas=0
// and the digest of no data.
QString SeloDiario::descricaoBase(TDataModule_Library &dataModule)
{
    Query base(dataModule, QStringLiteral("SELECT /*PRG# 7184*/ ID_CARCACA_PESAGEM, %1 FROM zepra_pec.diario_pesagem_base\n"
                                          " ORDER BY ID_CARCACA_PESAGEM")
                               .arg(ValoresCarcaca::colunas()));
    base.exec();
    QCryptographicHash resumo(QCryptographicHash::Sha256);
    qlonglong linhas = 0;
    while (base.next()) {
        QByteArray linha;
        // The id is digested ahead of the values, so the same values under another id change the
        // result.
        TextoCanonico::acrescenta(linha, TextoCanonico::de(TextoCanonico::Tipo::Inteiro, base.value(0)));
        resumo.addData(linha + ValoresCarcaca::daLinha(base, 1).canonica());
        ++linhas;
    }
    return QStringLiteral("linhas=%1 resumo=%2").arg(linhas).arg(QString::fromLatin1(resumo.result().toHex()));
}
