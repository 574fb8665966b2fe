#pragma once

#include "TIntegracao.h"
#include "TListaDeDadosParaJSON.h"
#include "TRegistros.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TClienteHttp;
class TDataModule_Library;
class TFMXRecursosAPI;

// The client of the traceability service (the integration "ECOTRACE").
//
// Each operation looks up its resource's address, builds its body from the
// caller's records through a column mapping list, authenticates and sends it
// in up to three attempts, and writes every exchange and failure to the
// integration log (zepra_mat.pkg_integracao_log.inserir_log_ecotrace).
// Operations never show a dialog: they return true when the exchange
// succeeded.  The password is masked in everything that is logged.
class TFMXEcoTrace
{
public:
    // The two arguments are kept for the callers' sake; addresses come from
    // the database.
    explicit TFMXEcoTrace(const QString &ABaseURL = {}, const QString &APorta = {});
    ~TFMXEcoTrace();

    TFMXEcoTrace(const TFMXEcoTrace &) = delete;
    TFMXEcoTrace &operator=(const TFMXEcoTrace &) = delete;

    // The database of the resource lookup, the credentials and the log;
    // setting it recreates the resource catalogue of "ECOTRACE".
    void setDataBaseNameLog(TDataModule_Library *dataBase);
    TDataModule_Library *DataBaseNameLog() const { return FDataBaseNameLog; }

    void setIdentificador(const QString &v) { FIdentificador = v; }
    const QString &Identificador() const { return FIdentificador; }
    void setCodigoEmpresaAutenticacao(int v) { FCodigoEmpresaAutenticacao = v; }
    int CodigoEmpresaAutenticacao() const { return FCodigoEmpresaAutenticacao; }
    void setIdApiIntegracao(int v) { FIdApiIntegracao = v; }
    int IdApiIntegracao() const { return FIdApiIntegracao; }
    void setverificaAPIECOTRace(bool v) { FverificaAPIECOTRace = v; }
    bool verificaAPIECOTRace() const { return FverificaAPIECOTRace; }
    void setJSONEnvio(const QString &v) { FJSONEnvio = v; }
    const QString &JSONEnvio() const { return FJSONEnvio; }
    const QString &MSGRetorno() const { return FMSGRetorno; }
    const QString &Servico() const { return FServico; }
    TIntegracao Integracao() const { return FIntegracao; }
    const QString &SeqCodBarras() const { return FSeqCodBarras; }
    const QString &LoteCodBarras() const { return FLoteCodBarras; }
    const QString &BandaCodBarras() const { return FBandaCodBarras; }
    // The HTTP client (connect and read timeouts of one second).
    TClienteHttp &RestClient() { return *FRestClient; }

    // Authentication: the token text.
    QString AutenticacaoEcoTraceMETODO();
    QString AutenticacaoExceptionEcoTraceMETODO();
    QString AutenticacaoExceptionEcoTraceMETODO_IA();

    // The operations of the service.
    bool EnviaCorrelacionamentoAbateEcotraceMETODO(const TRegistros &ADataSet);
    bool EnviaClassificaoAbateEcotraceMETODO(const TRegistros &ADataSet);
    bool SolicitaCodigoBarrasEcotraceMETODO(const TRegistros &ADataSet);
    bool AtualizaPesoResgateEcotraceMETODO(const TRegistros &ADataSet);
    bool EscalaAbateEcotraceMETODO(const TRegistros &ADataSet, const TRegistros &ANotaFiscalDS);
    bool CancelaPesoEcotraceMETODO(const TRegistros &ADataSet);
    bool CancelaPesoMortoEcotraceMETODO(const TRegistros &ADataSet);
    bool AtualizaPesoEcotraceMETODO(const TRegistros &ADataSet);
    bool ConsultaSequencialMETODO_IA(const QDate &ADataAbate, int ASequencia, int ABanda, QString &ARetorno);

    // Body building through a column mapping list.
    static QString MontaJSONRegistro(const QSqlRecord &registro, const TListaDeDadosParaJSON &lista);
    static QString MontaJSONLista(const TRegistros &registros, const TListaDeDadosParaJSON &lista);
    // The slaughter schedule's body: an array of the schedule's objects,
    // each followed by "notas_fiscais" (every invoice), with every "\uXXXX"
    // escape turned back into its character; empty without a schedule row.
    static QString MontaJSONEscala(const TRegistros &escala, const TRegistros &notasFiscais);
    // {"msg":<text>,"success":false}
    static QString MontaErroJSON(const QString &mensagem);
    // Every "\uXXXX" escape of a JSON text replaced by its character.
    static QString ReplaceHexToString(const QString &texto);

    // Sends a body (or, for GET, a query string) to the current resource;
    // the reply becomes MSGRetorno.  Raises with the service's error text.
    bool ExecutaRequisicao(const QByteArray &metodo, const QString &token, const QString &texto, bool bearer = false,
                           const QString &prefixoErro = {});
    // Writes one exchange to the integration log; never raises.
    void RegistraLogIntegracao(const QString &envio, const QString &retorno);
    // Stores the bar code of one side returned by the service.
    void GravaCodigoBarras(const QString &retorno, const QVariant &idCarcacaPesagem);

private:
    // The value a mapping entry takes from a record (typed, or the type's
    // default when the column does not exist); invalid for tpMoney.
    static QVariant valorCampo(const QSqlRecord &registro, const TDeDadosParaJSON &entrada);
    // The common path: resource, body, up to three attempts, log.
    bool executaOperacao(TIntegracao integracao, const QString &recurso, const QString &nomeOperacao,
                         const std::function<QString()> &montaCorpo, const QByteArray &metodo,
                         const QString &prefixoErro = {});
    bool tentativas(const QString &corpo, const QByteArray &metodo, const QString &prefixoErro);
    void registraFalhaCorpo(const QString &nomeOperacao);
    // The authentication request of forms 1 and 2.
    struct TAutenticacao;
    TAutenticacao autentica();
    TDataModule_Library &base() const;
    TFMXRecursosAPI &recursos();
    // An error text of the authentication, which may echo the request's
    // password, reduced before it is raised or logged.  The log never holds
    // the authentication's body or headers; other bodies are logged as they are.
    QString semSenha(const QString &texto) const;
    static QString textoErroRede(const QString &erro);

    bool FisMSGCodigoBarras = false;
    QString FSeqCodBarras;
    QString FLoteCodBarras;
    QString FBandaCodBarras;
    QString FIdentificador;
    bool FverificaAPIECOTRace = false;
    std::unique_ptr<TClienteHttp> FRestClient;
    // The client of the sequence lookup (bearer token).
    std::unique_ptr<TClienteHttp> RESTClient;
    QString FJSONEnvio;
    QString FMSGRetorno;
    QString FServico;
    TDataModule_Library *FDataBaseNameLog = nullptr;
    std::unique_ptr<TFMXRecursosAPI> FRecursoAPI;
    int FCodigoEmpresaAutenticacao = 0;
    int FIdApiIntegracao = 0;
    TIntegracao FIntegracao = TIntegracao::tiAtualizaPeso;
    // The password of the last credentials read, only to mask it.
    QString FSenhaMascara;
};
