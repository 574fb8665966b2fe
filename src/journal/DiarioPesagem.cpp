/*
 * Appends entries to a station's hash chain. The registra methods and acrescenta fill in what they
 * know and hand the entry to anexa, which locks the chain's head, takes the carcass values from
 * the same select, numbers and hashes the entry, inserts it and moves the head on. The hash covers
 * every field, the previous hash included, so the fields must be complete before it is computed.
 * The statements are kept as members and reused from one append to the next.
 */
#include "DiarioPesagem.h"

#include "DatabaseError.h"
#include "Dialect.h"
#include "ModuleError.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "Transaction.h"
#include "ValoresCarcaca.h"

namespace {

using E = EntradaDiario;

// The entry's fields of the carcass values, in ValoresCarcaca's order.
constexpr E::Campo camposDaCarcaca[ValoresCarcaca::QuantidadeCampos] = {
    E::IdLoteAbate, E::Carcaca1, E::Carcaca2, E::Peso1, E::Peso2, E::Tara, E::Fator1, E::Fator2,
};

// Columns of the head select: the head, the server's time, then (with a
// carcass) the carcass values and whether its species is weighed once.
constexpr int colunaSequencia = 0;
constexpr int colunaHash = 1;
constexpr int colunaAgora = 2;
// The carcass values take columns 3 to 10 and PESAGEM column 11. The select without a carcass ends
// at column 2, so these may be read only when an id was given.
constexpr int primeiraDaCarcaca = 3;
constexpr int colunaPesagem = primeiraDaCarcaca + ValoresCarcaca::QuantidadeCampos;

} // namespace

DiarioPesagem::DiarioPesagem(TDataModule_Library &dataModule) : m_dataModule(dataModule) {}

// Defined here, where Query is a complete type, because the unique_ptr members need that to delete
// it.
DiarioPesagem::~DiarioPesagem() = default;

// The SQL text counts only when the member is still empty. Later calls return the statement
// already made and ignore the text, so each member must go with one fixed text.
Query &DiarioPesagem::prepara(std::unique_ptr<Query> &query, const QString &sql)
{
    // Prepared on first use: a station that stores nothing prepares nothing.
    // A failed append fails the caller's unit, so the statements need no
    // savepoint of their own.
    if (!query) {
        query = std::make_unique<Query>(m_dataModule, sql);
        query->setOwnSavepoint(false);
    }
    return *query;
}

// PESO2 decides first. With peso2 = 118.5 a new row gives CARCACA and an existing one BANDA2,
// whatever the species; with peso2 = 0 the species chooses between UNICA and BANDA1, and nova has
// no effect.
QString DiarioPesagem::eventoDaGravacao(bool nova, double peso2, bool pesagemUnica)
{
    if (peso2 > 0)
        return nova ? E::carcaca : E::banda2;
    return pesagemUnica ? E::unica : E::banda1;
}

// The event depends on the stored PESO2 and on the species, neither known here. It is therefore
// settled in a callback, which anexa runs once the row's values are in the entry and before the
// hash is taken.
EntradaDiario DiarioPesagem::registraGravacao(const QString &estacao, const QVariant &idCarcacaPesagem, bool nova,
                                              const Leitura &leitura)
{
    EntradaDiario entrada;
    entrada.define(E::Bruto, leitura.bruto);
    entrada.define(E::TipoFator, leitura.tipoFator);
    // The entry keeps a digest of the scale's text, not the text itself; an empty text leaves the
    // field null.
    entrada.define(E::ResumoBalanca, EntradaDiario::resumo(leitura.textoBalanca));
    return anexa(estacao, entrada, idCarcacaPesagem, [nova](EntradaDiario &e, bool pesagemUnica) {
        // A null PESO2 converts to 0 and so counts as side 2 not stored.
        const QString evento = eventoDaGravacao(nova, e.valor(E::Peso2).toDouble(), pesagemUnica);
        e.define(E::Evento, evento);
        // CARCACA leaves the side null because it covers both; BANDA1 and UNICA count as side 1.
        e.define(E::Banda, evento == E::banda2 ? QVariant(2) : evento == E::carcaca ? QVariant() : QVariant(1));
    });
}

// The values come from the row itself, hence the call before the removal: once the row is deleted
// the select finds nothing and anexa throws.
EntradaDiario DiarioPesagem::registraEstorno(const QString &estacao, const QVariant &idCarcacaPesagem, int banda)
{
    EntradaDiario entrada;
    entrada.define(E::Evento, E::estorno);
    entrada.define(E::Banda, banda);
    return anexa(estacao, entrada, idCarcacaPesagem, {});
}

// No carcass is read here, so Fator1 holds the factor in force before the change and not a value
// of some row.
EntradaDiario DiarioPesagem::registraFator(const QString &estacao, const QString &tipoFator, const QVariant &fatorAntes,
                                           const QString &alteracao)
{
    EntradaDiario entrada;
    entrada.define(E::Evento, E::fator);
    entrada.define(E::TipoFator, tipoFator);
    entrada.define(E::Fator1, fatorAntes);
    entrada.define(E::Dados, alteracao);
    return acrescenta(estacao, entrada);
}

EntradaDiario DiarioPesagem::registraGraxaria(const QString &estacao, const QVariant &idCarcacaPesagem)
{
    EntradaDiario entrada;
    entrada.define(E::Evento, E::graxaria);
    return anexa(estacao, entrada, idCarcacaPesagem, {});
}

// With a null id the carcass fields stay as the caller set them, while station, sequence, time and
// previous hash are overwritten.
EntradaDiario DiarioPesagem::acrescenta(const QString &estacao, EntradaDiario entrada)
{
    return anexa(estacao, entrada, QVariant(), {});
}

// Returns the statement executed but not yet on a row, so the caller must call next(). With a
// carcass the select joins the head and the carcass row, and comes back empty when either is
// missing.
Query &DiarioPesagem::leCabeca(const QString &estacao, const QVariant &idCarcacaPesagem)
{
    Query &cabeca = idCarcacaPesagem.isNull()
        ? prepara(m_cabeca, QStringLiteral("SELECT /*PRG# 7184*/ H.SEQUENCIA, H.HASH, {agora} AS AGORA\n"
                                           "  FROM zepra_pec.diario_pesagem_cabeca H WHERE H.ESTACAO = :estacao {bloqueia}"))
        : prepara(m_cabecaCarcaca,
                  QStringLiteral("SELECT /*PRG# 7184*/ H.SEQUENCIA, H.HASH, {agora} AS AGORA, %1,\n"
                                 "  (SELECT E.PESAGEM FROM zepra_pec.especie_gado E WHERE E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO) AS PESAGEM\n"
                                 "  FROM zepra_pec.diario_pesagem_cabeca H, zepra_pec.carcaca_pesagem C\n"
                                 " WHERE H.ESTACAO = :estacao AND C.ID_CARCACA_PESAGEM = :id {bloqueia}")
                      .arg(ValoresCarcaca::colunas(QStringLiteral("C."))));
    cabeca.bind(QStringLiteral("estacao"), estacao);
    if (!idCarcacaPesagem.isNull())
        cabeca.bind(QStringLiteral("id"), idCarcacaPesagem);
    cabeca.exec();
    return cabeca;
}

EntradaDiario DiarioPesagem::anexa(const QString &estacao, EntradaDiario entrada, const QVariant &idCarcacaPesagem,
                                   const std::function<void(EntradaDiario &, bool)> &completa)
{
    Transaction unidade(m_dataModule, Transaction::Intent::Write);
    // One statement locks the chain's head and reads the carcass row as the
    // unit sees it.
    Query *cabeca = &leCabeca(estacao, idCarcacaPesagem);
    // No row means that the chain has no head yet or that the carcass does not exist. The insert
    // below adds nothing when the head is already there, so it can be tried in both cases; the
    // second select tells whether the append can go on.
    if (!cabeca->next()) {
        // The station's first entry: its chain starts here.  A second
        // process of the station starting it at the same time makes this
        // insert fail once the other commits; the select then finds its head.
        try {
            // This one may fail and the unit go on: it keeps its savepoint.
            prepara(m_novaCabeca, QStringLiteral("INSERT /*PRG# 7184*/ INTO zepra_pec.diario_pesagem_cabeca (ESTACAO, SEQUENCIA, HASH)\n"
                                                 "SELECT :estacao, 0, :hash {dual} WHERE NOT EXISTS\n"
                                                 "  (SELECT 1 FROM zepra_pec.diario_pesagem_cabeca WHERE ESTACAO = :estacao)"))
                .bind(QStringLiteral("estacao"), estacao)
                .bind(QStringLiteral("hash"), EntradaDiario::hashInicial());
            // Must follow prepara, which turns the savepoint off when it creates the statement.
            m_novaCabeca->setOwnSavepoint(true);
            m_novaCabeca->exec();
        } catch (const DatabaseError &) {
        }
        // Runs again whether the insert succeeded or failed, since the lock and the values used
        // below come from this select.
        cabeca = &leCabeca(estacao, idCarcacaPesagem);
        if (!cabeca->next()) {
            throw ModuleError(idCarcacaPesagem.isNull()
                                  ? QStringLiteral("Diário de pesagem: a cadeia da estação %1 não pôde ser iniciada.").arg(estacao)
                                  : QStringLiteral("Diário de pesagem: carcaça %1 não encontrada.").arg(idCarcacaPesagem.toString()));
        }
    }
    // The row's values replace anything the caller put in these fields, so the entry records what
    // is stored and not what was meant to be.
    if (!idCarcacaPesagem.isNull()) {
        entrada.define(E::IdCarcacaPesagem, idCarcacaPesagem);
        for (int campo = 0; campo < ValoresCarcaca::QuantidadeCampos; ++campo)
            entrada.define(camposDaCarcaca[campo], cabeca->value(primeiraDaCarcaca + campo));
    }
    // PESAGEM is read only with a carcass. Any value other than "U", a null included, means a
    // species weighed in two sides.
    if (completa)
        completa(entrada, !idCarcacaPesagem.isNull() && cabeca->value(colunaPesagem).toString() == QLatin1String("U"));

    // A new head holds 0, so a chain's first entry is number 1; a head at 41 gives 42.
    const qlonglong sequencia = cabeca->value(colunaSequencia).toLongLong() + 1;
    entrada.define(E::Estacao, estacao);
    entrada.define(E::Sequencia, sequencia);
    entrada.define(E::DataHora, Dialect::toDateTime(cabeca->value(colunaAgora)));
    entrada.define(E::HashAnterior, cabeca->value(colunaHash).toString());
    // Nothing may be defined in the entry after this point, or the stored row would no longer
    // match its hash.
    const QString hash = entrada.calculaHash();

    // Turns the column list into placeholders: "estacao, sequencia" becomes "estacao, :sequencia",
    // and the colon before %2 serves the first name.
    Query &insere = prepara(m_insereEntrada,
                            QStringLiteral("INSERT /*PRG# 7184*/ INTO zepra_pec.diario_pesagem (%1, hash)\nVALUES (:%2, :hash)")
                                .arg(EntradaDiario::colunas(), EntradaDiario::colunas().replace(QStringLiteral(", "), QStringLiteral(", :"))));
    entrada.vincula(insere);
    insere.bind(QStringLiteral("hash"), hash).exec();
    // The next append takes its number and previous hash from here. If the head did not move
    // together with the insert, that entry would repeat this number and link to the wrong hash.
    prepara(m_avancaCabeca, QStringLiteral("UPDATE /*PRG# 7184*/ zepra_pec.diario_pesagem_cabeca SET SEQUENCIA = :sequencia, HASH = :hash\n"
                                           " WHERE ESTACAO = :estacao"))
        .bind(QStringLiteral("sequencia"), sequencia)
        .bind(QStringLiteral("hash"), hash)
        .bind(QStringLiteral("estacao"), estacao)
        .exec();
    unidade.commit();
    // The entry's own hash is not one of its fields; calculaHash gives it again from what is
    // returned.
    return entrada;
}
