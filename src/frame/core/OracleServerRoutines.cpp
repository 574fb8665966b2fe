/*
 * Calls the ERP's PL/SQL routines over the data module's connection. Procedures go as anonymous
 * blocks through run(), functions as a one-row SELECT from DUAL through value(). Both build a
 * Query for the single call and bind each map entry by name, so a map key must repeat the marker
 * in the text without its colon. The methods ending in Sql run nothing and return a call as text
 * for a larger statement. None of the block texts holds a COMMIT, so the work belongs to whatever
 * unit the caller has open.
 */
#include "OracleServerRoutines.h"

#include "Query.h"
#include "TDataModule_Library.h"

// Keeps a reference only, so the data module must outlive this object.
OracleServerRoutines::OracleServerRoutines(TDataModule_Library &dataModule) : m_dataModule(dataModule) {}

// The Query is prepared, run and dropped within the call, so nothing stays registered on the data
// module afterwards. A failed statement throws DatabaseError, or ConexaoPerdida when the failure
// turns out to be a lost connection.
void OracleServerRoutines::run(const QString &sql, const QVariantMap &values)
{
    Query q(m_dataModule, sql);
    // The map walks its keys in alphabetical order, not in the order of the text; that is harmless
    // because binding goes by name.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
}

// scalar() finds the new query not yet active, runs it and reads the first column by position, so
// the column aliases in the texts play no part. A null variant comes back both for no row and for
// a NULL result; toInt() then makes it 0 and toString() an empty string.
QVariant OracleServerRoutines::value(const QString &sql, const QVariantMap &values)
{
    Query q(m_dataModule, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bind(it.key(), it.value());
    return q.scalar();
}

void OracleServerRoutines::setNlsParameters()
{
    run(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"), {});
}

// The int arguments in this file are widened to double before binding, as the ids already are; an
// int fits in a double without loss.
void OracleServerRoutines::setEmpresa(int empresa)
{
    run(QStringLiteral("BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), double(empresa)}});
}

// There is no NVL here, but a NULL still ends as 0 through toInt(), so a caller cannot tell NULL
// from a company numbered 0.
int OracleServerRoutines::getEmpresa()
{
    return value(QStringLiteral("SELECT ZEPRA.PKG_ZEPRA.Get_Empresa EMPRESA FROM DUAL"), {}).toInt();
}

// NVL turns a NULL flag into 0 on the server, so 0 stands for both NULL and a stored zero;
// getNoUpdate() and getNoDelete() read their flags the same way.
int OracleServerRoutines::getNoInsert()
{
    return value(QStringLiteral("SELECT NVL(zepra.pkg_zepra.get_NO_INSERT,0) NO_INSERT FROM DUAL"), {}).toInt();
}

int OracleServerRoutines::getNoUpdate()
{
    return value(QStringLiteral("SELECT NVL(zepra.pkg_zepra.get_NO_UPDATE,0) NO_UPDATE FROM DUAL"), {}).toInt();
}

int OracleServerRoutines::getNoDelete()
{
    return value(QStringLiteral("SELECT NVL(zepra.pkg_zepra.get_NO_DELETE,0) NO_DELETE FROM DUAL"), {}).toInt();
}

// The server's number is handed on as it is, with NULL read as 0; what each number grants is for
// the caller to decide.
int OracleServerRoutines::permissaoEmpresa(int codigoEmpresa)
{
    return value(QStringLiteral("SELECT ZEPRA.PERMISSAO_EMPRESA(:codigo_empresa) PERMISSAO FROM DUAL"),
                 {{QStringLiteral("codigo_empresa"), double(codigoEmpresa)}})
        .toInt();
}

// The exception text travels as a bound value, so quotes or colons in it do not touch the
// statement. The lookup needs the database itself: called after a lost connection inside a unit,
// it throws ConexaoPerdida instead of returning a message.
QString OracleServerRoutines::mensagemErro(const QString &exceptionText)
{
    return value(QStringLiteral("SELECT zepra.pkg_erro.mensagem_erro(:texto) mensagem FROM DUAL"),
                 {{QStringLiteral("texto"), exceptionText}})
        .toString();
}

// Each call is a round trip to the server, which adds up when it is used row by row.
QString OracleServerRoutines::soNumero(const QString &text)
{
    return value(QStringLiteral("SELECT zepra.so_numero(:texto) NUMERO FROM DUAL"), {{QStringLiteral("texto"), text}})
        .toString();
}

void OracleServerRoutines::gravaInconsistencia()
{
    run(QStringLiteral("BEGIN ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"), {});
}

// The procedure and the DELETE share one block, hence one round trip, and an error in either
// leaves the block as a single failure. The DELETE has no WHERE, so it removes every row of the
// table that the session can see, not just those of one company or document.
void OracleServerRoutines::zeraInconsistencia()
{
    run(QStringLiteral("BEGIN ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; "
                       "DELETE FROM zepra_fis.inconsistencia_contabilizacao; END;"),
        {});
}

// Ids travel as double, which holds whole numbers exactly up to 9007199254740992 (2 to the 53rd);
// beyond that neighbouring ids would merge.
void OracleServerRoutines::encerrarPesagem(double idLoteAbate, int codigoEmpresa)
{
    run(QStringLiteral("BEGIN zepra_pec.pkg_lote_abate.encerrar_pesagem(:p_id_lote_abate, :p_codigo_empresa); END;"),
        {{QStringLiteral("p_id_lote_abate"), idLoteAbate}, {QStringLiteral("p_codigo_empresa"), double(codigoEmpresa)}});
}

void OracleServerRoutines::liberarPesagem(double idLoteAbate, int codigoEmpresa)
{
    run(QStringLiteral("BEGIN zepra_pec.pkg_lote_abate.liberar_pesagem(:p_id_lote_abate, :p_codigo_empresa); END;"),
        {{QStringLiteral("p_id_lote_abate"), idLoteAbate}, {QStringLiteral("p_codigo_empresa"), double(codigoEmpresa)}});
}

// Asks for one lot per round trip; a statement that lists many lots embeds curraisSql() instead
// and lets the server call the function for each row.
QString OracleServerRoutines::currais(double idLoteAbate)
{
    return value(QStringLiteral("SELECT ZEPRA_PEC.PKG_LOTE_ABATE.CURRAIS(:p_id_lote_abate) CURRAIS FROM DUAL"),
                 {{QStringLiteral("p_id_lote_abate"), idLoteAbate}})
        .toString();
}

QString OracleServerRoutines::propriedadeRuralLote(double idLoteAbate)
{
    return value(QStringLiteral("SELECT zepra_pec.pkg_lote_abate.propriedade_rural_lote(:p_id_lote_abate) TEXTO FROM DUAL"),
                 {{QStringLiteral("p_id_lote_abate"), idLoteAbate}})
        .toString();
}

QString OracleServerRoutines::propriedadeRuralLoteCidade(double idLoteAbate)
{
    return value(QStringLiteral("SELECT zepra_pec.pkg_lote_abate.propriedade_rural_lote_cidade(:p_id_lote_abate) TEXTO FROM DUAL"),
                 {{QStringLiteral("p_id_lote_abate"), idLoteAbate}})
        .toString();
}

// The column is pasted into the text as it stands, so it must be a column expression written in
// code, never a value. "L.ID" gives "ZEPRA_PEC.PKG_LOTE_ABATE.CURRAIS(L.ID)", with no alias; the
// caller adds one if it needs it.
QString OracleServerRoutines::curraisSql(const QString &loteColumn) const
{
    return QStringLiteral("ZEPRA_PEC.PKG_LOTE_ABATE.CURRAIS(%1)").arg(loteColumn);
}

QString OracleServerRoutines::propriedadeRuralLoteSql(const QString &loteColumn) const
{
    return QStringLiteral("zepra_pec.pkg_lote_abate.propriedade_rural_lote(%1)").arg(loteColumn);
}

QString OracleServerRoutines::propriedadeRuralLoteCidadeSql(const QString &loteColumn) const
{
    return QStringLiteral("zepra_pec.pkg_lote_abate.propriedade_rural_lote_cidade(%1)").arg(loteColumn);
}

// The function takes three arguments and the middle one, the rural property in especieGado(), is
// fixed to NULL here. "C.ID" and "L.ID" give "ESPECIE_GADO(C.ID, NULL, L.ID)" after the package
// name.
QString OracleServerRoutines::especieGadoSql(const QString &ordemCompraColumn, const QString &loteColumn) const
{
    return QStringLiteral("ZEPRA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(%1, NULL, %2)").arg(ordemCompraColumn, loteColumn);
}

// The first two ids are variants so that the caller can leave them null; the lot is a plain double
// and is sent as a number whatever its value.
QString OracleServerRoutines::especieGado(const QVariant &idOrdemCompraGado, const QVariant &idPropriedadeRural,
                                          double idLoteAbate)
{
    return value(QStringLiteral("SELECT ZEPRA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(:p_id_ordem_compra_gado, "
                                ":p_id_propriedade_rural, :p_id_lote_abate) ESPECIE FROM DUAL"),
                 {{QStringLiteral("p_id_ordem_compra_gado"), idOrdemCompraGado},
                  {QStringLiteral("p_id_propriedade_rural"), idPropriedadeRural},
                  {QStringLiteral("p_id_lote_abate"), idLoteAbate}})
        .toString();
}

// Hands back the raw variant, so the caller can tell a NULL answer from 0, which the methods
// ending in toInt() cannot.
QVariant OracleServerRoutines::atualizaGeneroAbate(double idLoteAbate)
{
    return value(QStringLiteral("SELECT zepra_pec.pkg_carcaca_pesagem.atualiza_genero_abate(:p_id_lote_abate) prox_especie FROM DUAL"),
                 {{QStringLiteral("p_id_lote_abate"), idLoteAbate}});
}

// The procedure receives its arguments by position, so the order of the markers in the block
// matters while the order of the map does not. The four QVariant ids may be null; the double and
// int arguments always carry a number.
void OracleServerRoutines::geraCarcacaGraxaria(double idEspecieGado, int codigoEmpresa, int carcaca1, int carcaca2,
                                               const QVariant &idQualidadeCarcaca, const QVariant &idTipificacaoGado,
                                               double idLoteAbate, const QVariant &idTipificacaoCarcaca,
                                               const QVariant &idEnderecoAlmoxarifado, double idRegistroAbate,
                                               const QString &estacaoTrabalho)
{
    // No COMMIT in the block: the caller's unit (the lot's numbering and
    // the journal's entry) commits the rendering animal with them.
    run(QStringLiteral("BEGIN zepra_pec.pkg_carcaca_pesagem.gera_carcaca_graxaria(:p_id_especie_gado, :p_codigo_empresa, "
                       ":p_carcaca1, :p_carcaca2, :p_id_qualidade_carcaca, :p_id_tipificacao_gado, :p_id_lote_abate, "
                       ":p_id_tipificacao_carcaca, :p_id_endereco_almoxarifado, :p_id_registro_abate, :p_estacao_trabalho); "
                       "END;"),
        {{QStringLiteral("p_id_especie_gado"), idEspecieGado},
         {QStringLiteral("p_codigo_empresa"), double(codigoEmpresa)},
         {QStringLiteral("p_carcaca1"), double(carcaca1)},
         {QStringLiteral("p_carcaca2"), double(carcaca2)},
         {QStringLiteral("p_id_qualidade_carcaca"), idQualidadeCarcaca},
         {QStringLiteral("p_id_tipificacao_gado"), idTipificacaoGado},
         {QStringLiteral("p_id_lote_abate"), idLoteAbate},
         {QStringLiteral("p_id_tipificacao_carcaca"), idTipificacaoCarcaca},
         {QStringLiteral("p_id_endereco_almoxarifado"), idEnderecoAlmoxarifado},
         {QStringLiteral("p_id_registro_abate"), idRegistroAbate},
         {QStringLiteral("p_estacao_trabalho"), estacaoTrabalho}});
}

// The two marker names follow different patterns, id_carcaca_pesagem without the p_ prefix and
// p_flag with it, and the keys must repeat them exactly.
void OracleServerRoutines::estornaQuartPesagemCarcaca(double idCarcacaPesagem, int flag)
{
    run(QStringLiteral("BEGIN ZEPRA_PCP.PKG_QUARTEIO.estorna_quart_pesagem_carcaca(:id_carcaca_pesagem, :p_flag); END;"),
        {{QStringLiteral("id_carcaca_pesagem"), idCarcacaPesagem}, {QStringLiteral("p_flag"), double(flag)}});
}

void OracleServerRoutines::setarDataUtilizacao(double idLayoutExp)
{
    run(QStringLiteral("BEGIN zepra_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); END;"),
        {{QStringLiteral("id_layout_exp"), idLayoutExp}});
}

// The JSON texts are bound, so their quotes need no escaping. Nothing in this call takes the row
// out of the caller's unit; a log that has to outlive a rollback is handed to
// TDataModule_Library::writeSurvivingRollback() as a function that makes this call.
void OracleServerRoutines::inserirLog(double idIntegracaoRecurso, const QString &identificador, const QString &chave,
                                      const QString &situacao, const QString &jsonEnvio, const QString &jsonRetorno,
                                      const QString &mensagemRetorno, int resolvePendencia,
                                      double idRizuvediduvContingencia)
{
    run(QStringLiteral("BEGIN zepra_mat.pkg_integracao_log.inserir_log(:p_id_integracao_recurso, :p_identificador, :p_chave, "
                       ":p_situacao, :p_jsonenvio, :p_jsonretorno, :p_mensagemretorno, :p_resolve_pendencia, "
                       ":p_id_rizuvediduv_contingencia); END;"),
        {{QStringLiteral("p_id_integracao_recurso"), idIntegracaoRecurso},
         {QStringLiteral("p_identificador"), identificador},
         {QStringLiteral("p_chave"), chave},
         {QStringLiteral("p_situacao"), situacao},
         {QStringLiteral("p_jsonenvio"), jsonEnvio},
         {QStringLiteral("p_jsonretorno"), jsonRetorno},
         {QStringLiteral("p_mensagemretorno"), mensagemRetorno},
         {QStringLiteral("p_resolve_pendencia"), double(resolvePendencia)},
         {QStringLiteral("p_id_rizuvediduv_contingencia"), idRizuvediduvContingencia}});
}

// datahora is sent as the text it arrives in, and no date is parsed on this side. The markers
// differ from those of inserirLog() (json_envio here, p_jsonenvio there), so the two maps are not
// interchangeable.
void OracleServerRoutines::inserirLogEcotrace(double idIntegracaoRecurso, const QString &datahora,
                                              const QString &identificador, const QString &chave,
                                              const QString &situacao, const QString &jsonEnvio,
                                              const QString &jsonRetorno, const QString &mensagemRetorno)
{
    run(QStringLiteral("BEGIN zepra_mat.pkg_integracao_log.inserir_log_ecotrace(:id_integracao_recurso, :datahora, "
                       ":identificador, :chave, :situacao, :json_envio, :json_retorno, :mensagem_retorno); END;"),
        {{QStringLiteral("id_integracao_recurso"), idIntegracaoRecurso},
         {QStringLiteral("datahora"), datahora},
         {QStringLiteral("identificador"), identificador},
         {QStringLiteral("chave"), chave},
         {QStringLiteral("situacao"), situacao},
         {QStringLiteral("json_envio"), jsonEnvio},
         {QStringLiteral("json_retorno"), jsonRetorno},
         {QStringLiteral("mensagem_retorno"), mensagemRetorno}});
}
