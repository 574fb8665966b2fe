/*
 * Answers the calls the ERP makes to its server routines with SQL on the data module's connection,
 * plus some text work in C++. Statements go through Query, with braced marks such as {agora} and
 * {dual} standing where the databases differ. Methods whose writes belong together open a
 * Transaction, check the lot's company where one is given, and commit last, so a thrown error
 * leaves before the commit. The Sql-suffixed methods only build an expression over a lot column;
 * the single-lot readers run that same expression with :id, except the species one, which has its
 * own query with optional filters. The two log methods wrap their insert in a function and hand it
 * to the module.
 */
#include "StandInServerRoutines.h"

#include "ErpConnection.h"
#include "ModuleError.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "Transaction.h"

#include <QRegularExpression>
#include <QStringList>

StandInServerRoutines::StandInServerRoutines(TDataModule_Library &dataModule) : m_dataModule(dataModule) {}

void StandInServerRoutines::setNlsParameters()
{
    // Dates travel as typed values or ISO text on both stand-in databases.
}

void StandInServerRoutines::setEmpresa(int empresa)
{
    // The company is set on the module's connection and not kept in this object, so there is no
    // copy here that could disagree with what getEmpresa reads back through SQL.
    ErpConnection::setCompany(m_dataModule.database(), empresa);
}

int StandInServerRoutines::getEmpresa()
{
    // A null result becomes 0 through toInt, so callers cannot tell "no company set" from company
    // 0.
    return Query(m_dataModule, QStringLiteral("SELECT {empresa_atual} AS EMPRESA {dual}")).scalar().toInt();
}

// Works in two stages: known constraint errors are recognised in the raw text and answered with a
// fixed sentence; anything else is stripped of driver noise and returned. The raw text must be
// tested first, because the stripping removes DETAIL lines that the foreign key test reads.
QString StandInServerRoutines::mensagemErro(const QString &exceptionText)
{
    // The server's own text without the driver's codes and statement echo;
    // key violations in the operator's words.
    QString text = exceptionText;
    // With (?m) the anchors match at each line, so whole LINE, caret, HINT, DETAIL and CONTEXT
    // lines go, wherever they stand in the text. Being static, the pattern is built once and
    // shared by later calls.
    static const QRegularExpression noise(QStringLiteral("(?m)^\\s*(LINE \\d+:.*|\\s*\\^\\s*|HINT:.*|DETAIL:.*|CONTEXT:.*)$"));
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("unique constraint")) || lower.contains(QLatin1String("duplicate key"))
        || lower.contains(QLatin1String("ora-00001")))
        return QStringLiteral("Registro já existente! Verifique os dados informados.");
    // The two directions of a foreign key need different advice. PostgreSQL's "update or delete on
    // table ... violates foreign key constraint" contains "delete" and means the row is in use;
    // its "insert or update on table ..." does not, and means the parent row is missing.
    if (lower.contains(QLatin1String("foreign key"))) {
        if (lower.contains(QLatin1String("delete")) || lower.contains(QLatin1String("still referenced"))
            || lower.contains(QLatin1String("ora-02292")))
            return QStringLiteral("Registro não pode ser excluído ou alterado porque está sendo utilizado em outro cadastro!");
        return QStringLiteral("Registro relacionado não encontrado! Verifique os dados informados.");
    }
    // SQLite's "NOT NULL constraint failed: ..." is caught here, since the comparison runs on the
    // lower-cased copy.
    if (lower.contains(QLatin1String("not null")) || lower.contains(QLatin1String("ora-01400")))
        return QStringLiteral("Campo obrigatório não informado! Verifique os dados informados.");
    text.remove(noise);
    // There is no (?m) here, so only a five-character code in brackets at the very end of the text
    // goes. Traced: "ERROR:  relation x does not exist (42P01)" loses "(42P01)" here and "ERROR:
    // " in the next step, and the final trim leaves "relation x does not exist".
    text.remove(QRegularExpression(QStringLiteral("\\(\\w{5}\\)\\s*$")));
    text.remove(QRegularExpression(QStringLiteral("^\\s*(ERROR|ERRO):\\s*")));
    // Not anchored, so each ORA code goes, also in a text that stacks several of them, while the
    // words after the code stay.
    text.remove(QRegularExpression(QStringLiteral("ORA-\\d{5}:\\s*")));
    text.remove(QRegularExpression(QStringLiteral("\\s*Unable to (execute|fetch|bind)[^\\n]*")));
    return text.trimmed();
}

namespace {
// A key that must name an existing row: a clear error otherwise.
void exigeLote(TDataModule_Library &dataModule, double idLoteAbate)
{
    Query q(dataModule, QStringLiteral("SELECT id_lote_abate FROM zepra_pec.lote_abate WHERE id_lote_abate = :id"));
    q.bind(QStringLiteral("id"), idLoteAbate).exec();
    if (!q.next())
        throw ModuleError(QStringLiteral("Lote de abate %1 não encontrado.").arg(qlonglong(idLoteAbate)));
}

// The company of a lot (of its purchase order).
int empresaDoLote(TDataModule_Library &dataModule, double idLoteAbate)
{
    // The inner join means that a lot whose purchase order is absent gives no row either, and ends
    // in the same "not found" error as an unknown lot.
    Query q(dataModule, QStringLiteral("SELECT o.codigo_empresa FROM zepra_pec.lote_abate l "
                                       "JOIN zepra_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado "
                                       "WHERE l.id_lote_abate = :id"));
    q.bind(QStringLiteral("id"), idLoteAbate).exec();
    if (!q.next())
        throw ModuleError(QStringLiteral("Lote de abate %1 não encontrado.").arg(qlonglong(idLoteAbate)));
    return q.value(0).toInt();
}

// The rights row of the session user (0 when the user has none).
int direitoTela(TDataModule_Library &dataModule, const char *coluna)
{
    // MAX folds several rights rows into one answer: rows holding 0 and 1 give 1, so one
    // restricting row is enough. A column name cannot be a bound value, so it is put into the SQL
    // text; pass only fixed names, as the three getters below do.
    Query q(dataModule, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM zepra.direito_tela WHERE {do_usuario:username}")
                            .arg(QLatin1String(coluna)));
    return q.scalar().toInt() == 1 ? 1 : 0;
}

// Turns an optional key into what a nullable column or filter expects: null, 0 and text that does
// not read as a number become null. For example 0 gives null and 15 gives 15.0. Without it a 0
// would be stored as a reference to a row with key 0.
QVariant chaveOuNula(const QVariant &value)
{
    return value.isNull() || value.toDouble() == 0 ? QVariant() : QVariant(value.toDouble());
}
} // namespace

int StandInServerRoutines::getNoInsert() { return direitoTela(m_dataModule, "no_insert"); }
int StandInServerRoutines::getNoUpdate() { return direitoTela(m_dataModule, "no_update"); }
int StandInServerRoutines::getNoDelete() { return direitoTela(m_dataModule, "no_delete"); }

// Returns 1 or 0. For a user with rows for companies 1 and 3, asking for 3 gives TOTAL 2 and
// PERMITIDA 1, so 1; asking for 2 gives 2 and 0, so 0. A user without rows gets 1 for any company
// that exists.
int StandInServerRoutines::permissaoEmpresa(int codigoEmpresa)
{
    // A user with no company rows may use every company; otherwise only those listed.
    Query q(m_dataModule, QStringLiteral("SELECT COUNT(*) AS TOTAL, "
                                         "COALESCE(SUM(CASE WHEN codigo_empresa = :empresa THEN 1 ELSE 0 END), 0) AS PERMITIDA "
                                         "FROM zepra.usuario_empresa WHERE {do_usuario:username}"));
    // An aggregate without GROUP BY yields one row even when the user has none, so the result of
    // next() needs no test. The row is read only at the end, so q has to stay open across the
    // second query.
    q.bind(QStringLiteral("empresa"), codigoEmpresa).exec();
    q.next();
    // The open rule for users without rows would also admit a company code that does not exist, so
    // existence is checked separately and overrides it.
    const bool existe = !Query(m_dataModule, QStringLiteral("SELECT codigo_empresa FROM zepra_fis.empresa WHERE codigo_empresa = :empresa"))
                             .bind(QStringLiteral("empresa"), codigoEmpresa)
                             .exec()
                             .scalar()
                             .isNull();
    if (!existe)
        return 0;
    return (q.value(0).toInt() == 0 || q.value(1).toInt() > 0) ? 1 : 0;
}

// Keeps the ASCII digits in their order, leading zeros included: "012.345-6" gives "0123456". The
// explicit range matters, as QChar::isDigit would also accept digits of other scripts. Text
// without digits gives an empty string.
QString StandInServerRoutines::soNumero(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

// Rebuilds the report table from the pending table, one row with quantity 1 for each pending
// entry. The pending rows stay, so it can be run again with the same outcome.
void StandInServerRoutines::gravaInconsistencia()
{
    Transaction unit(m_dataModule);
    // The delete must come before the insert: the new rows reuse the pending ids as their own, so
    // a second run would otherwise add the same ids again.
    Query(m_dataModule, QStringLiteral("DELETE FROM zepra_fis.inconsistencia_contabilizacao")).exec();
    Query(m_dataModule, QStringLiteral("INSERT INTO zepra_fis.inconsistencia_contabilizacao (id_inconsistencia_contabilizacao, "
                                       "codigo_empresa, data, chave, especie, documento, descricao, quantidade) "
                                       "SELECT id_inconsistencia_pendente, codigo_empresa, data, chave, especie, documento, descricao, 1 "
                                       "FROM zepra_fis.inconsistencia_pendente"))
        .exec();
    unit.commit();
}

// Empties the pending table as well as the report. If only the report were emptied, the next
// gravaInconsistencia would fill it again from the pending rows.
void StandInServerRoutines::zeraInconsistencia()
{
    Transaction unit(m_dataModule);
    Query(m_dataModule, QStringLiteral("DELETE FROM zepra_fis.inconsistencia_pendente")).exec();
    Query(m_dataModule, QStringLiteral("DELETE FROM zepra_fis.inconsistencia_contabilizacao")).exec();
    unit.commit();
}

// Stamps the closing time and user, but sets data_fim only when it is still null. A lot closed at
// 10:00, released and closed again at 12:00 ends with data_encerramento 12:00 and data_fim 10:00.
void StandInServerRoutines::encerrarPesagem(double idLoteAbate, int codigoEmpresa)
{
    atualizaLoteDaEmpresa(idLoteAbate, codigoEmpresa,
                          QStringLiteral("UPDATE zepra_pec.lote_abate SET data_encerramento = {agora}, usuario_encerramento = {usuario}, "
                                         "data_fim = COALESCE(data_fim, {agora}) WHERE id_lote_abate = :id"));
}

// Clears only the closing time and user. data_fim is left alone, so a later encerrarPesagem keeps
// the earlier end time.
void StandInServerRoutines::liberarPesagem(double idLoteAbate, int codigoEmpresa)
{
    atualizaLoteDaEmpresa(idLoteAbate, codigoEmpresa,
                          QStringLiteral("UPDATE zepra_pec.lote_abate SET data_encerramento = NULL, usuario_encerramento = NULL "
                                         "WHERE id_lote_abate = :id"));
}

void StandInServerRoutines::atualizaLoteDaEmpresa(double idLoteAbate, int codigoEmpresa, const QString &update)
{
    // The transaction opens before the company check so that check and update form one unit. A lot
    // of another company, or one that is not found, throws before anything is written.
    Transaction unit(m_dataModule);
    if (empresaDoLote(m_dataModule, idLoteAbate) != codigoEmpresa)
        throw ModuleError(QStringLiteral("O lote de abate %1 não pertence à empresa %2.").arg(qlonglong(idLoteAbate)).arg(codigoEmpresa));
    Query(m_dataModule, update).bind(QStringLiteral("id"), idLoteAbate).exec();
    unit.commit();
}

// Puts the expression into the statement text and binds the lot to its :id. The expression must
// therefore be SQL built by this class, with :id as its placeholder.
QString StandInServerRoutines::texto(const QString &expression, double idLoteAbate)
{
    // The expressions turn "nothing found" into an empty text, so without this check an unknown
    // lot would look the same as a lot without pens or property.
    exigeLote(m_dataModule, idLoteAbate);
    Query q(m_dataModule, QStringLiteral("SELECT %1 AS TEXTO {dual}").arg(expression));
    return q.bind(QStringLiteral("id"), idLoteAbate).scalar().toString();
}

QString StandInServerRoutines::currais(double idLoteAbate)
{
    // Passing ":id" where a column name is expected lets the list queries and the single-lot call
    // share one definition, so both show the same text.
    return texto(curraisSql(QStringLiteral(":id")), idLoteAbate);
}

QString StandInServerRoutines::propriedadeRuralLote(double idLoteAbate)
{
    return texto(propriedadeRuralLoteSql(QStringLiteral(":id")), idLoteAbate);
}

QString StandInServerRoutines::propriedadeRuralLoteCidade(double idLoteAbate)
{
    return texto(propriedadeRuralLoteCidadeSql(QStringLiteral(":id")), idLoteAbate);
}

// Returns a correlated subquery for use inside a larger SELECT. Pens 3, 1, 3 and null are joined
// as 1 and 3; a lot without pens gives an empty text instead of null. The inner query uses the
// alias lc, so loteColumn must not be qualified with that alias, or it would refer to the inner
// table. The text still holds a {junta:...} mark, so it has to be run through Query, as texto
// does.
QString StandInServerRoutines::curraisSql(const QString &loteColumn) const
{
    // The lot's pens, each once, in order.
    return QStringLiteral("COALESCE((SELECT {junta:pens.numero_curral} FROM (SELECT DISTINCT lc.numero_curral "
                          "FROM zepra_pec.lote_abate_curral lc WHERE lc.id_lote_abate = %1 AND lc.numero_curral IS NOT NULL "
                          "ORDER BY lc.numero_curral) pens), '')")
        .arg(loteColumn);
}

namespace {
// The lot's rural property (p) with its city (c), for the expression of one row.
QString propriedadeDoLote(const QString &expression, const QString &loteColumn)
{
    // The city is joined with LEFT JOIN so that a property without one still gives a row for the
    // CASE to decide on; a missing order or property gives no row, and COALESCE makes that an
    // empty text. The aliases pl, po, p and c are taken here, so loteColumn must not use them.
    // Both arguments go into one arg call, which fills the places in a single pass.
    return QStringLiteral("COALESCE((SELECT %1 FROM zepra_pec.lote_abate pl "
                          "JOIN zepra_pec.ordem_compra_gado po ON po.id_ordem_compra_gado = pl.id_ordem_compra_gado "
                          "JOIN zepra_pec.propriedade_rural p ON p.id_propriedade_rural = po.id_propriedade_rural "
                          "LEFT JOIN zepra_fin.cidade c ON c.id_cidade = p.id_cidade WHERE pl.id_lote_abate = %2), '')")
        .arg(expression, loteColumn);
}
} // namespace

// City "Lins" with state "SP" gives "Lins - SP", and without a state just "Lins". The state is
// tested first because joining a null with || makes the whole text null in SQLite and PostgreSQL.
QString StandInServerRoutines::propriedadeRuralLoteSql(const QString &loteColumn) const
{
    // The property's city and state; nothing when the property has no city.
    return propriedadeDoLote(QStringLiteral("CASE WHEN COALESCE(c.nome, '') = '' THEN '' WHEN COALESCE(c.uf, '') = '' THEN c.nome "
                                            "ELSE c.nome || ' - ' || c.uf END"),
                             loteColumn);
}

// Property "Fazenda A" with city "Lins" gives "Fazenda A / Lins", and without a city "Fazenda A".
// The description has its own COALESCE so that a null one does not wipe out the city joined to it.
QString StandInServerRoutines::propriedadeRuralLoteCidadeSql(const QString &loteColumn) const
{
    // The property's name, and its city when it has one.
    return propriedadeDoLote(QStringLiteral("CASE WHEN COALESCE(c.nome, '') = '' THEN COALESCE(p.descricao, '') "
                                            "ELSE COALESCE(p.descricao, '') || ' / ' || c.nome END"),
                             loteColumn);
}

// The order is a fixed condition here: a null order matches no row and gives an empty text,
// whereas especieGado below drops the filter in that case. The aliases lc, i, r and e belong to
// the inner query, so neither argument may be qualified with them.
QString StandInServerRoutines::especieGadoSql(const QString &ordemCompraColumn, const QString &loteColumn) const
{
    // The species standing in the lot's pens that came with the purchase
    // order, each once, by description: especieGado(order, null, lot).
    return QStringLiteral("COALESCE((SELECT {junta:species.descricao} FROM (SELECT DISTINCT e.descricao "
                          "FROM zepra_pec.lote_abate_curral lc "
                          "JOIN zepra_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = lc.id_item_recebimento_gado "
                          "JOIN zepra_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado "
                          "JOIN zepra_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado "
                          "WHERE lc.id_lote_abate = %2 AND r.id_ordem_compra_gado = %1 ORDER BY e.descricao) species), '')")
        .arg(ordemCompraColumn, loteColumn);
}

// An order or property that is null or 0 switches its filter off. The lot is not checked for
// existence, so an unknown lot gives an empty text, not an error as in currais.
QString StandInServerRoutines::especieGado(const QVariant &idOrdemCompraGado, const QVariant &idPropriedadeRural, double idLoteAbate)
{
    // The species standing in the lot's pens, each once, by description.
    Query q(m_dataModule, QStringLiteral("SELECT DISTINCT e.descricao FROM zepra_pec.lote_abate_curral lc "
                                         "JOIN zepra_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = lc.id_item_recebimento_gado "
                                         "JOIN zepra_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado "
                                         "JOIN zepra_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado "
                                         "WHERE lc.id_lote_abate = :lote "
                                         "AND (CAST(:ordem1 AS NUMERIC) IS NULL OR r.id_ordem_compra_gado = :ordem2) "
                                         "AND (CAST(:propriedade1 AS NUMERIC) IS NULL OR r.id_propriedade_rural = :propriedade2) "
                                         "ORDER BY e.descricao"));
    // Each optional key is bound twice under two names, once for the IS NULL test and once for the
    // comparison; both must get the same value. The CAST in the statement gives the bare null test
    // a type, which PostgreSQL cannot work out from the parameter alone.
    q.bind(QStringLiteral("lote"), idLoteAbate)
        .bind(QStringLiteral("ordem1"), chaveOuNula(idOrdemCompraGado))
        .bind(QStringLiteral("ordem2"), chaveOuNula(idOrdemCompraGado))
        .bind(QStringLiteral("propriedade1"), chaveOuNula(idPropriedadeRural))
        .bind(QStringLiteral("propriedade2"), chaveOuNula(idPropriedadeRural))
        .exec();
    QStringList species;
    while (q.next())
        species << q.value(0).toString();
    return species.join(QStringLiteral(", "));
}

// Only reads; no row is changed. Rows already linked to a carcass or without a species are passed
// over, and the lowest sequencia_abate of the rest wins. Returns a null QVariant when no such row
// is left.
QVariant StandInServerRoutines::atualizaGeneroAbate(double idLoteAbate)
{
    // The species of the lot's next free animal of the slaughter register.
    exigeLote(m_dataModule, idLoteAbate);
    Query q(m_dataModule, QStringLiteral("SELECT id_especie FROM zepra_pec.registro_abate WHERE id_lote_abate = :id "
                                         "AND id_carcaca_pesagem IS NULL AND id_especie IS NOT NULL ORDER BY sequencia_abate"));
    q.bind(QStringLiteral("id"), idLoteAbate).exec();
    return q.next() ? q.value(0) : QVariant();
}

// Records an animal sent to rendering as a carcass of zero weight, ties it to the given register
// row and counts it on the lot. The three writes share one transaction, so the carcass, the link
// and the head count must stay together when this is changed.
void StandInServerRoutines::geraCarcacaGraxaria(double idEspecieGado, int codigoEmpresa, int carcaca1, int carcaca2,
                                                const QVariant &idQualidadeCarcaca, const QVariant &idTipificacaoGado,
                                                double idLoteAbate, const QVariant &idTipificacaoCarcaca,
                                                const QVariant &idEnderecoAlmoxarifado, double idRegistroAbate,
                                                const QString &estacaoTrabalho)
{
    Transaction unit(m_dataModule);
    if (empresaDoLote(m_dataModule, idLoteAbate) != codigoEmpresa)
        throw ModuleError(QStringLiteral("O lote de abate %1 não pertence à empresa %2.").arg(qlonglong(idLoteAbate)).arg(codigoEmpresa));
    const QVariant loteDoRegistro = Query(m_dataModule, QStringLiteral("SELECT id_lote_abate FROM zepra_pec.registro_abate "
                                                                      "WHERE id_registro_abate = :id AND id_carcaca_pesagem IS NULL"))
                                        .bind(QStringLiteral("id"), idRegistroAbate)
                                        .scalar();
    if (loteDoRegistro.isNull() || loteDoRegistro.toDouble() != idLoteAbate)
        throw ModuleError(QStringLiteral("Registro de abate %1 inexistente, de outro lote ou já pesado.").arg(qlonglong(idRegistroAbate)));

    // Trimmed and upper-cased so that a stored "m " still equals "M" when the head is counted
    // below.
    const QString sexo = Query(m_dataModule, QStringLiteral("SELECT sexo FROM zepra_pec.especie_gado WHERE id_especie_gado = :id"))
                             .bind(QStringLiteral("id"), idEspecieGado)
                             .scalar()
                             .toString()
                             .trimmed()
                             .toUpper();
    const QString sequencia = QStringLiteral("zepra_pec.sq_carcaca_pesagem");
    qlonglong id = 0;
    {
        Query next(m_dataModule, m_dataModule.dialect().nextValueStatement(sequencia));
        // The dialect's statement may or may not have a :sequencia placeholder, so the name is
        // bound only when the text asks for it.
        if (next.sql().contains(QLatin1String(":sequencia")))
            next.bind(QStringLiteral("sequencia"), sequencia);
        id = next.scalar().toLongLong();
    }

    // The warehouse is derived from the storage address and not passed in, so the two columns
    // agree. Without an address both are stored as null.
    QVariant almoxarifado;
    if (!chaveOuNula(idEnderecoAlmoxarifado).isNull())
        almoxarifado = Query(m_dataModule, QStringLiteral("SELECT codigo_almoxarifado FROM zepra_mat.endereco_almoxarifado "
                                                         "WHERE id_endereco_almoxarifado = :id"))
                           .bind(QStringLiteral("id"), chaveOuNula(idEnderecoAlmoxarifado))
                           .scalar();
    // The weight class of an animal without weight: the company's active
    // class of the species that holds 0 kg (none when it has no such class).
    const QVariant classe = Query(m_dataModule, QStringLiteral("SELECT MIN(id_classificacao_pesagem) FROM zepra_pec.classificacao_pesagem "
                                                              "WHERE codigo_empresa = :empresa AND id_especie_gado = :especie "
                                                              "AND ativo = 1 AND peso_inicial <= 0 AND peso_final >= 0"))
                                .bind(QStringLiteral("empresa"), codigoEmpresa)
                                .bind(QStringLiteral("especie"), idEspecieGado)
                                .scalar();
    // Both weights are the literal 0, which is also the weight the class was chosen for above;
    // changing one means changing the other.
    Query(m_dataModule, QStringLiteral("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, "
                                       "peso1, peso2, id_especie_gado, id_qualidade_carcaca, id_tipificacao_gado, id_tipificacao_carcaca, "
                                       "codigo_almoxarifado, id_endereco_almoxarifado, impresso, nome_terminal, condenado, "
                                       "id_classificacao_pesagem) "
                                       "VALUES (:id, :lote, :c1, :c2, 0, 0, :especie, :qualidade, :tipificacao, :tipcarcaca, "
                                       ":almox, :endereco, 0, :terminal, 0, :classe)"))
        .bind(QStringLiteral("classe"), classe)
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("lote"), idLoteAbate)
        .bind(QStringLiteral("c1"), carcaca1)
        .bind(QStringLiteral("c2"), carcaca2)
        .bind(QStringLiteral("especie"), idEspecieGado)
        .bind(QStringLiteral("qualidade"), chaveOuNula(idQualidadeCarcaca))
        .bind(QStringLiteral("tipificacao"), chaveOuNula(idTipificacaoGado))
        .bind(QStringLiteral("tipcarcaca"), chaveOuNula(idTipificacaoCarcaca))
        .bind(QStringLiteral("almox"), almoxarifado)
        .bind(QStringLiteral("endereco"), chaveOuNula(idEnderecoAlmoxarifado))
        .bind(QStringLiteral("terminal"), estacaoTrabalho.trimmed().toUpper())
        .exec();
    // The database links a new carcass to the register's next animal; the
    // rendering animal is the badge's row instead.
    Query(m_dataModule, QStringLiteral("UPDATE zepra_pec.registro_abate SET id_carcaca_pesagem = NULL WHERE id_carcaca_pesagem = :id"))
        .bind(QStringLiteral("id"), id)
        .exec();
    // Has to come after the clearing update, which matches on the same carcass id and would remove
    // this link too.
    Query(m_dataModule, QStringLiteral("UPDATE zepra_pec.registro_abate SET id_carcaca_pesagem = :id WHERE id_registro_abate = :registro"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("registro"), idRegistroAbate)
        .exec();
    // The head counts as sent to the rendering plant: among the lot's male
    // heads for a male species, else among the female ones.
    const bool macho = sexo == QLatin1String("M");
    // COALESCE is needed because null plus 1 stays null. With qtde_graxa_boi null and
    // qtde_graxa_vaca 4, a male head gives 1 and 4.
    Query(m_dataModule, QStringLiteral("UPDATE zepra_pec.lote_abate SET qtde_graxa_boi = COALESCE(qtde_graxa_boi, 0) + :boi, "
                                       "qtde_graxa_vaca = COALESCE(qtde_graxa_vaca, 0) + :vaca WHERE id_lote_abate = :lote"))
        .bind(QStringLiteral("boi"), macho ? 1 : 0)
        .bind(QStringLiteral("vaca"), macho ? 0 : 1)
        .bind(QStringLiteral("lote"), idLoteAbate)
        .exec();
    unit.commit();
}

// The second argument is ignored. Only rows not yet reversed are touched, so a repeated call keeps
// the first reversal time, and a carcass without such rows is no error.
void StandInServerRoutines::estornaQuartPesagemCarcaca(double idCarcacaPesagem, int)
{
    Query(m_dataModule, QStringLiteral("UPDATE zepra_pcp.quarteio_carcaca SET estornado = 1, data_estorno = {agora} "
                                       "WHERE id_carcaca_pesagem = :id AND estornado = 0"))
        .bind(QStringLiteral("id"), idCarcacaPesagem)
        .exec();
}

// An id that matches no layout changes nothing and raises no error.
void StandInServerRoutines::setarDataUtilizacao(double idLayoutExp)
{
    Query(m_dataModule, QStringLiteral("UPDATE zepra_ven.layout_exp SET data_utilizacao = {agora} WHERE id_layout_exp = :id"))
        .bind(QStringLiteral("id"), idLayoutExp)
        .exec();
}

namespace {
// The next value of a stand-in sequence.
qlonglong proximoValor(TDataModule_Library &dataModule, const QString &sequencia)
{
    // Same rule as in geraCarcacaGraxaria: the sequence name is bound only if the dialect's
    // statement has a place for it.
    const QString sql = dataModule.dialect().nextValueStatement(sequencia);
    Query q(dataModule, sql);
    if (sql.contains(QLatin1String(":sequencia")))
        q.bind(QStringLiteral("sequencia"), sequencia);
    return q.scalar().toLongLong();
}
// A resource id of 0 means no resource (the log table refers to resources).
QVariant recursoOuNulo(double idIntegracaoRecurso)
{
    // Negative ids become null as well, and a fraction is cut off by the cast: 7.0 is stored as 7,
    // 0 and -1 as null.
    return idIntegracaoRecurso > 0 ? QVariant(qlonglong(idIntegracaoRecurso)) : QVariant();
}
} // namespace

void StandInServerRoutines::inserirLog(double idIntegracaoRecurso, const QString &identificador, const QString &chave,
                                       const QString &situacao, const QString &jsonEnvio, const QString &jsonRetorno,
                                       const QString &mensagemRetorno, int resolvePendencia,
                                       double idRizuvediduvContingencia)
{
    // The ERP's log routine writes in a transaction of its own: the entry
    // outlasts a rollback of the caller's unit.
    m_dataModule.writeSurvivingRollback([this, idIntegracaoRecurso, identificador, chave, situacao, jsonEnvio, jsonRetorno,
                                         mensagemRetorno, resolvePendencia, idRizuvediduvContingencia] {
        // The id is drawn inside the function, next to the insert that uses it. The arguments are
        // captured by value, so the function does not depend on the caller's strings; this object
        // is captured as a pointer and must still exist when it runs.
        const qlonglong id = proximoValor(m_dataModule, QStringLiteral("zepra_mat.sq_integracao_log"));
        Query(m_dataModule, QStringLiteral("INSERT INTO zepra_mat.integracao_log (id_integracao_log, id_integracao_recurso, datahora, "
                                           "identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, "
                                           "resolve_pendencia, id_rizuvediduv_contingencia) "
                                           "VALUES (:id, :recurso, {agora}, :identificador, :chave, :situacao, :envio, :retorno, "
                                           ":mensagem, :resolve, :contingencia)"))
            .bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("recurso"), recursoOuNulo(idIntegracaoRecurso))
            .bind(QStringLiteral("identificador"), identificador)
            .bind(QStringLiteral("chave"), chave)
            .bind(QStringLiteral("situacao"), situacao)
            .bind(QStringLiteral("envio"), jsonEnvio)
            .bind(QStringLiteral("retorno"), jsonRetorno)
            .bind(QStringLiteral("mensagem"), mensagemRetorno)
            .bind(QStringLiteral("resolve"), resolvePendencia)
            .bind(QStringLiteral("contingencia"), qlonglong(idRizuvediduvContingencia))
            .exec();
    });
}

// Goes the same way as inserirLog, but the entry carries the caller's time instead of the
// database's.
void StandInServerRoutines::inserirLogEcotrace(double idIntegracaoRecurso, const QString &datahora,
                                               const QString &identificador, const QString &chave,
                                               const QString &situacao, const QString &jsonEnvio,
                                               const QString &jsonRetorno, const QString &mensagemRetorno)
{
    m_dataModule.writeSurvivingRollback([this, idIntegracaoRecurso, datahora, identificador, chave, situacao, jsonEnvio,
                                         jsonRetorno, mensagemRetorno] {
        const qlonglong id = proximoValor(m_dataModule, QStringLiteral("zepra_mat.sq_integracao_log_ecotrace"));
        // The format has two blanks between date and time. Text that does not yield a valid date
        // and time is stored as null, so the entry itself is still written.
        const QDateTime quando = QDateTime::fromString(datahora, QStringLiteral("dd/MM/yyyy  HH:mm:ss"));
        Query(m_dataModule, QStringLiteral("INSERT INTO zepra_mat.integracao_log_ecotrace (id_integracao_log_ecotrace, "
                                           "id_integracao_recurso, datahora, identificador, chave, situacao, json_envio, "
                                           "json_retorno, mensagem_retorno) "
                                           "VALUES (:id, :recurso, :datahora, :identificador, :chave, :situacao, :envio, "
                                           ":retorno, :mensagem)"))
            .bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("recurso"), recursoOuNulo(idIntegracaoRecurso))
            .bind(QStringLiteral("datahora"), quando.isValid() ? QVariant(quando) : QVariant())
            .bind(QStringLiteral("identificador"), identificador)
            .bind(QStringLiteral("chave"), chave)
            .bind(QStringLiteral("situacao"), situacao)
            .bind(QStringLiteral("envio"), jsonEnvio)
            .bind(QStringLiteral("retorno"), jsonRetorno)
            .bind(QStringLiteral("mensagem"), mensagemRetorno)
            .exec();
    });
}
