#pragma once

#include <QString>
#include <QVariant>

// The ERP's server routines that the module calls by name.
//
// In the field they are PL/SQL packages of the ERP's Oracle database, called
// through anonymous blocks with bound parameters (OracleServerRoutines).  On
// SQLite and on the PostgreSQL stand-in they are carried out by the ERP
// stand-in (erp/), with the same arguments and effects.  The module reaches
// them only through TDataModule_Library::routines().
//
// Keys and quantities travel as double (Oracle NUMBER); a key that may be
// missing travels as QVariant (null for none).
class ErpServerRoutines
{
public:
    virtual ~ErpServerRoutines() = default;

    // ZEPRA.SET_NLS_PARAMETERS
    virtual void setNlsParameters() = 0;
    // ZEPRA.PKG_ZEPRA.SET_EMPRESA / Get_Empresa
    virtual void setEmpresa(int empresa) = 0;
    virtual int getEmpresa() = 0;
    // zepra.pkg_zepra.get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE: 1 when
    // the current screen forbids that change, otherwise 0.
    virtual int getNoInsert() = 0;
    virtual int getNoUpdate() = 0;
    virtual int getNoDelete() = 0;
    // ZEPRA.PERMISSAO_EMPRESA: 1 when the session user may use the company.
    virtual int permissaoEmpresa(int codigoEmpresa) = 0;
    // zepra.pkg_erro.mensagem_erro: the operator's text for an exception text.
    virtual QString mensagemErro(const QString &exceptionText) = 0;
    // zepra.so_numero: the digits of a text.
    virtual QString soNumero(const QString &text) = 0;

    // ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL: records the accounting
    // inconsistencies in zepra_fis.inconsistencia_contabilizacao / clears them.
    virtual void gravaInconsistencia() = 0;
    virtual void zeraInconsistencia() = 0;

    // zepra_pec.pkg_lote_abate.encerrar_pesagem / liberar_pesagem: closes the
    // weighing of a lot (DATA_ENCERRAMENTO set) / releases it (cleared).
    virtual void encerrarPesagem(double idLoteAbate, int codigoEmpresa) = 0;
    virtual void liberarPesagem(double idLoteAbate, int codigoEmpresa) = 0;

    // Display texts of a lot: zepra_pec.pkg_lote_abate.CURRAIS (the pens),
    // propriedade_rural_lote, propriedade_rural_lote_cidade.
    virtual QString currais(double idLoteAbate) = 0;
    virtual QString propriedadeRuralLote(double idLoteAbate) = 0;
    virtual QString propriedadeRuralLoteCidade(double idLoteAbate) = 0;
    // ZEPRA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO (purchase order, rural property,
    // lot); the first two may be null.
    virtual QString especieGado(const QVariant &idOrdemCompraGado, const QVariant &idPropriedadeRural,
                                double idLoteAbate) = 0;
    // The same four texts as expressions of a select list over the columns
    // that hold the lot (and the purchase order; the rural property null),
    // so that a list computes them for all its rows in its one statement and
    // may sort by them.  The column names are the caller's SQL, never values.
    virtual QString curraisSql(const QString &loteColumn) const = 0;
    virtual QString propriedadeRuralLoteSql(const QString &loteColumn) const = 0;
    virtual QString propriedadeRuralLoteCidadeSql(const QString &loteColumn) const = 0;
    virtual QString especieGadoSql(const QString &ordemCompraColumn, const QString &loteColumn) const = 0;

    // zepra_pec.pkg_carcaca_pesagem.atualiza_genero_abate: the species to
    // select next for the lot (prox_especie), or null for none.
    virtual QVariant atualizaGeneroAbate(double idLoteAbate) = 0;

    // zepra_pec.pkg_carcaca_pesagem.gera_carcaca_graxaria: stores the carcass
    // record of an animal sent to the rendering plant in the lot and marks its
    // slaughter register row as used.
    virtual void geraCarcacaGraxaria(double idEspecieGado, int codigoEmpresa, int carcaca1, int carcaca2,
                                     const QVariant &idQualidadeCarcaca, const QVariant &idTipificacaoGado,
                                     double idLoteAbate, const QVariant &idTipificacaoCarcaca,
                                     const QVariant &idEnderecoAlmoxarifado, double idRegistroAbate,
                                     const QString &estacaoTrabalho) = 0;

    // ZEPRA_PCP.PKG_QUARTEIO.estorna_quart_pesagem_carcaca: reverses the
    // quartering stock generated for a carcass (the module passes 0 as flag).
    virtual void estornaQuartPesagemCarcaca(double idCarcacaPesagem, int flag) = 0;

    // zepra_ven.pkg_layout_exp.setar_data_utilizacao: stamps a layout's date of use.
    virtual void setarDataUtilizacao(double idLayoutExp) = 0;

    // zepra_mat.pkg_integracao_log.inserir_log: one log entry of an exchange
    // with the platform API (contingency 0 when none).
    virtual void inserirLog(double idIntegracaoRecurso, const QString &identificador, const QString &chave,
                            const QString &situacao, const QString &jsonEnvio, const QString &jsonRetorno,
                            const QString &mensagemRetorno, int resolvePendencia, double idRizuvediduvContingencia) = 0;
    // zepra_mat.pkg_integracao_log.inserir_log_ecotrace: one log entry of an
    // exchange with the traceability service; datahora as "dd/mm/yyyy  hh:mm:ss".
    virtual void inserirLogEcotrace(double idIntegracaoRecurso, const QString &datahora, const QString &identificador,
                                    const QString &chave, const QString &situacao, const QString &jsonEnvio,
                                    const QString &jsonRetorno, const QString &mensagemRetorno) = 0;
};
