/*
 * Declares a set of server routines that keeps no state of its own beyond a reference to the data
 * module, through which each statement runs. Callers reach it through the ErpServerRoutines
 * interface, once it has been handed to the module. Methods that take only a lot id return one
 * value for that lot, while the const Sql methods return text to embed in a larger query.
 */
#pragma once

#include "ErpServerRoutines.h"

class TDataModule_Library;

// The ERP's server routines carried out by the stand-in, on the module's
// connection (SQLite or PostgreSQL), with the effects the module relies on.
class StandInServerRoutines : public ErpServerRoutines
{
public:
    // Stores the reference without taking ownership, so the module must outlive this object.
    explicit StandInServerRoutines(TDataModule_Library &dataModule);

    // Does nothing here, so calling it or leaving it out makes no difference.
    void setNlsParameters() override;
    void setEmpresa(int empresa) override;
    int getEmpresa() override;
    int getNoInsert() override;
    int getNoUpdate() override;
    int getNoDelete() override;
    // Returns 1 when the user may use the company and 0 otherwise; a company that does not exist
    // gives 0.
    int permissaoEmpresa(int codigoEmpresa) override;
    QString mensagemErro(const QString &exceptionText) override;
    QString soNumero(const QString &text) override;
    void gravaInconsistencia() override;
    void zeraInconsistencia() override;
    void encerrarPesagem(double idLoteAbate, int codigoEmpresa) override;
    void liberarPesagem(double idLoteAbate, int codigoEmpresa) override;
    QString currais(double idLoteAbate) override;
    QString propriedadeRuralLote(double idLoteAbate) override;
    QString propriedadeRuralLoteCidade(double idLoteAbate) override;
    QString especieGado(const QVariant &idOrdemCompraGado, const QVariant &idPropriedadeRural,
                        double idLoteAbate) override;
    // The argument goes into the SQL unescaped: pass a column name or a placeholder, not a value
    // typed by a user.
    QString curraisSql(const QString &loteColumn) const override;
    QString propriedadeRuralLoteSql(const QString &loteColumn) const override;
    QString propriedadeRuralLoteCidadeSql(const QString &loteColumn) const override;
    QString especieGadoSql(const QString &ordemCompraColumn, const QString &loteColumn) const override;
    QVariant atualizaGeneroAbate(double idLoteAbate) override;
    void geraCarcacaGraxaria(double idEspecieGado, int codigoEmpresa, int carcaca1, int carcaca2,
                             const QVariant &idQualidadeCarcaca, const QVariant &idTipificacaoGado,
                             double idLoteAbate, const QVariant &idTipificacaoCarcaca,
                             const QVariant &idEnderecoAlmoxarifado, double idRegistroAbate,
                             const QString &estacaoTrabalho) override;
    // The flag has no effect in this implementation.
    void estornaQuartPesagemCarcaca(double idCarcacaPesagem, int flag) override;
    void setarDataUtilizacao(double idLayoutExp) override;
    void inserirLog(double idIntegracaoRecurso, const QString &identificador, const QString &chave,
                    const QString &situacao, const QString &jsonEnvio, const QString &jsonRetorno,
                    const QString &mensagemRetorno, int resolvePendencia, double idRizuvediduvContingencia) override;
    void inserirLogEcotrace(double idIntegracaoRecurso, const QString &datahora, const QString &identificador,
                            const QString &chave, const QString &situacao, const QString &jsonEnvio,
                            const QString &jsonRetorno, const QString &mensagemRetorno) override;

private:
    // One text of a lot: an expression over the lot bound as :id.
    QString texto(const QString &expression, double idLoteAbate);
    // Runs an update of one lot (bound as :id) after checking the lot is the company's.
    void atualizaLoteDaEmpresa(double idLoteAbate, int codigoEmpresa, const QString &update);
    // Being a reference, it cannot be pointed at another module later; a different module needs an
    // object of its own.
    TDataModule_Library &m_dataModule;
};
