#include "DiarioPesagem.h"

#include "DatabaseError.h"
#include "ModuleError.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "Transaction.h"
#include "ValoresCarcaca.h"

namespace {

using E = EntradaDiario;

QString mensagemSemCarcaca(const QVariant &id)
{
    return QStringLiteral("Diário de pesagem: carcaça %1 não encontrada.").arg(id.toString());
}

} // namespace

DiarioPesagem::DiarioPesagem(TDataModule_Library &dataModule) : m_dataModule(dataModule) {}

DiarioPesagem::~DiarioPesagem() = default;

Query &DiarioPesagem::prepara(std::unique_ptr<Query> &query, const QString &sql)
{
    // Prepared on first use: a station that stores nothing prepares nothing.
    if (!query)
        query = std::make_unique<Query>(m_dataModule, sql);
    return *query;
}

QString DiarioPesagem::eventoDaGravacao(bool nova, double peso2, bool pesagemUnica)
{
    if (peso2 > 0)
        return nova ? E::carcaca : E::banda2;
    return pesagemUnica ? E::unica : E::banda1;
}

bool DiarioPesagem::leCarcaca(const QVariant &idCarcacaPesagem, EntradaDiario &entrada, bool &pesagemUnica)
{
    Query &carcaca = prepara(m_carcaca, QStringLiteral("SELECT /*PRG# 7184*/ %1, E.PESAGEM\n"
                                                       "  FROM zepra_pec.carcaca_pesagem C\n"
                                                       "  LEFT JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO\n"
                                                       " WHERE C.ID_CARCACA_PESAGEM = :id")
                                            .arg(ValoresCarcaca::colunas(QStringLiteral("C."))));
    carcaca.bind(QStringLiteral("id"), idCarcacaPesagem).exec();
    if (!carcaca.next())
        return false;
    entrada.define(E::IdCarcacaPesagem, idCarcacaPesagem);
    entrada.define(E::IdLoteAbate, carcaca.value(QStringLiteral("ID_LOTE_ABATE")));
    entrada.define(E::Carcaca1, carcaca.value(QStringLiteral("CARCACA1")));
    entrada.define(E::Carcaca2, carcaca.value(QStringLiteral("CARCACA2")));
    entrada.define(E::Peso1, carcaca.value(QStringLiteral("PESO1")));
    entrada.define(E::Peso2, carcaca.value(QStringLiteral("PESO2")));
    entrada.define(E::Tara, carcaca.value(QStringLiteral("TARA")));
    entrada.define(E::Fator1, carcaca.value(QStringLiteral("SEQUENCIA1")));
    entrada.define(E::Fator2, carcaca.value(QStringLiteral("SEQUENCIA2")));
    pesagemUnica = carcaca.value(QStringLiteral("PESAGEM")).toString() == QLatin1String("U");
    return true;
}

EntradaDiario DiarioPesagem::registraGravacao(const QString &estacao, const QVariant &idCarcacaPesagem, bool nova,
                                              const Leitura &leitura)
{
    EntradaDiario entrada;
    bool pesagemUnica = false;
    if (!leCarcaca(idCarcacaPesagem, entrada, pesagemUnica))
        throw ModuleError(mensagemSemCarcaca(idCarcacaPesagem));
    const QString evento = eventoDaGravacao(nova, entrada.valor(E::Peso2).toDouble(), pesagemUnica);
    entrada.define(E::Evento, evento);
    entrada.define(E::Banda, evento == E::banda2 ? QVariant(2) : evento == E::carcaca ? QVariant() : QVariant(1));
    entrada.define(E::Bruto, leitura.bruto);
    entrada.define(E::TipoFator, leitura.tipoFator);
    entrada.define(E::ResumoBalanca, EntradaDiario::resumo(leitura.textoBalanca));
    return acrescenta(estacao, entrada);
}

EntradaDiario DiarioPesagem::registraEstorno(const QString &estacao, const QVariant &idCarcacaPesagem, int banda)
{
    EntradaDiario entrada;
    bool pesagemUnica = false;
    if (!leCarcaca(idCarcacaPesagem, entrada, pesagemUnica))
        throw ModuleError(mensagemSemCarcaca(idCarcacaPesagem));
    entrada.define(E::Evento, E::estorno);
    entrada.define(E::Banda, banda);
    return acrescenta(estacao, entrada);
}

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

EntradaDiario DiarioPesagem::acrescenta(const QString &estacao, EntradaDiario entrada)
{
    Transaction unidade(m_dataModule, Transaction::Intent::Write);
    Query &cabeca = prepara(m_cabeca, QStringLiteral("SELECT /*PRG# 7184*/ SEQUENCIA, HASH, {agora} AS AGORA\n"
                                                     "  FROM zepra_pec.diario_pesagem_cabeca WHERE ESTACAO = :estacao {bloqueia}"));
    cabeca.bind(QStringLiteral("estacao"), estacao).exec();
    if (!cabeca.next()) {
        // The station's first entry: its chain starts here.  A second
        // process of the station starting it at the same time makes this
        // insert fail once the other commits; the select then finds its head.
        try {
            prepara(m_novaCabeca, QStringLiteral("INSERT /*PRG# 7184*/ INTO zepra_pec.diario_pesagem_cabeca (ESTACAO, SEQUENCIA, HASH)\n"
                                                 "VALUES (:estacao, 0, :hash)"))
                .bind(QStringLiteral("estacao"), estacao)
                .bind(QStringLiteral("hash"), EntradaDiario::hashInicial())
                .exec();
        } catch (const DatabaseError &) {
        }
        cabeca.bind(QStringLiteral("estacao"), estacao).exec();
        if (!cabeca.next())
            throw ModuleError(QStringLiteral("Diário de pesagem: a cadeia da estação %1 não pôde ser iniciada.").arg(estacao));
    }
    const qlonglong sequencia = cabeca.value(QStringLiteral("SEQUENCIA")).toLongLong() + 1;
    entrada.define(E::Estacao, estacao);
    entrada.define(E::Sequencia, sequencia);
    entrada.define(E::DataHora, cabeca.dateTime(QStringLiteral("AGORA")));
    entrada.define(E::HashAnterior, cabeca.value(QStringLiteral("HASH")).toString());
    const QString hash = entrada.calculaHash();

    Query &insere = prepara(m_insereEntrada,
                            QStringLiteral("INSERT /*PRG# 7184*/ INTO zepra_pec.diario_pesagem (%1, hash)\nVALUES (:%2, :hash)")
                                .arg(EntradaDiario::colunas(), EntradaDiario::colunas().replace(QStringLiteral(", "), QStringLiteral(", :"))));
    entrada.vincula(insere);
    insere.bind(QStringLiteral("hash"), hash).exec();
    prepara(m_avancaCabeca, QStringLiteral("UPDATE /*PRG# 7184*/ zepra_pec.diario_pesagem_cabeca SET SEQUENCIA = :sequencia, HASH = :hash\n"
                                           " WHERE ESTACAO = :estacao"))
        .bind(QStringLiteral("sequencia"), sequencia)
        .bind(QStringLiteral("hash"), hash)
        .bind(QStringLiteral("estacao"), estacao)
        .exec();
    unidade.commit();
    return entrada;
}
