/*
 * Looks up the address of a named resource of one outside API in the database. The constructor
 * prepares a single query that is joined to the API's own row, and every later lookup goes through
 * BuscaRecurso, which binds the values again and runs it. The API id and name are fixed at
 * construction, while the id of the last row found stays in the object for ULTIMOIDINTEGRACAO.
 */
#include "TFMXRecursosAPI.h"

#include "ModuleError.h"
#include "Query.h"

TFMXRecursosAPI::TFMXRecursosAPI(TDataModule_Library &dataBase, int idApi, const QString &nomeApi)
    : FDBNAME(&dataBase), FIdApi(idApi), FNOMEAPI(nomeApi)
{
    // The API is found by name when its id is 0, else by its id; both are
    // bound values like the resource name.
    FBuscaRecurso = std::make_unique<Query>(
        dataBase, QStringLiteral("SELECT r.ID_INTEGRACAO_RECURSO, r.ID_INTEGRACAO_API, r.NOME_RECURSO, r.STORED_PROCEDURE "
                                 "FROM zepra_mat.integracao_recurso r "
                                 "JOIN zepra_mat.integracao_api a ON a.ID_INTEGRACAO_API = r.ID_INTEGRACAO_API "
                                 "WHERE r.NOME_RECURSO = :NOME_RECURSO "
                                 "AND ((:ID_API_ZERO = 0 AND UPPER(a.NOME) = :NOME_API) OR a.ID_INTEGRACAO_API = :ID_API) "
                                 "ORDER BY r.ID_INTEGRACAO_RECURSO"));
}

// Defined here, where Query is a complete type; the header only forward-declares it, and the
// unique_ptr member needs the full type to delete it.
TFMXRecursosAPI::~TFMXRecursosAPI() = default;

QString TFMXRecursosAPI::BuscaRecurso(const QString &nomeRecurso)
{
    Query &q = *FBuscaRecurso;
    // FIdApi is bound twice because the statement tests it in two places: as the switch that turns
    // the name comparison on when it is 0, and as the id to match. The name goes in upper case to
    // meet UPPER(a.NOME).
    q.bind(QStringLiteral("NOME_RECURSO"), nomeRecurso)
        .bind(QStringLiteral("ID_API_ZERO"), FIdApi)
        .bind(QStringLiteral("NOME_API"), FNOMEAPI.toUpper())
        .bind(QStringLiteral("ID_API"), FIdApi)
        .exec();
    QString endereco;
    // Only the first row is read, so with duplicates the lowest ID_INTEGRACAO_RECURSO wins.
    // Without a row the remembered id keeps its earlier value.
    if (q.next()) {
        FULTIMOIDINTEGRACAO = q.value(QStringLiteral("ID_INTEGRACAO_RECURSO")).toInt();
        endereco = q.value(QStringLiteral("STORED_PROCEDURE")).toString().trimmed();
    }
    // Releases the cursor before the possible throw, so the shared query can be bound again by the
    // next call.
    q.sqlQuery().finish();
    if (endereco.isEmpty())
        throw ModuleError(QStringLiteral("%1 , Recurso não encontrado/não cadastrado").arg(nomeRecurso));
    return endereco;
}
