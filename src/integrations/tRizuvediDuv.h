#pragma once

#include "TRegistros.h"
#include "TResultado.h"
#include "tModoOperacao.h"
#include "tOperacao.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

class Query;
class TClienteHttp;
class TDataModule_Library;
class TDMRizuvediDUV;
class TObjetoJSON;

// The client of the ERP maker's platform API (the integration "RIZUVEDIDUV").
//
// It reports the weighings of a slaughter lot when its weighing is closed
// (tInsere) and withdraws them when it is reopened (tDelete): the body is
// built from the lot's rows, sent with HTTP basic authentication (or, in
// offline mode, only recorded), the answer is read, and every call writes an
// entry to the integration log (zepra_mat.pkg_integracao_log.inserir_log).
// A failed call raises its message after the log entry is written.
class tRizuvediDuv
{
public:
    // Reads the service's address and credentials once.  Raises
    // "Porta de comunicação não detectada na url RizuvediDUV\" Por favor
    // verifique" when the address has no numeric port.
    explicit tRizuvediDuv(TDataModule_Library &dataBase);
    ~tRizuvediDuv();

    tRizuvediDuv(const tRizuvediDuv &) = delete;
    tRizuvediDuv &operator=(const tRizuvediDuv &) = delete;

    TResultado integrarPesagensAbate(double idLoteAbate, const QDateTime &dataAbate, tOperacao operacao);

    // Rows as a JSON list: one object per row, a member per non-null field
    // (lower-case name): text, number, or "yyyy-mm-dd hh:nn:ss" for dates.
    static QString linhasParaJSON(const TRegistros &linhas);
    // The body of a report: {"cnpj": [...], "lote_abate": [...], "carcaca_pesagem": [...]}.
    static QString corpoPesagens(const TRegistros &cnpj, const TRegistros &lote, const TRegistros &pesagens);

    const QString &Host() const { return FHost; }
    int Porta() const { return FPorta; }
    const QString &Servico() const { return FServico; }
    const QString &ServicoHost() const { return FServicoHost; }
    int ServicoIdRecurso() const { return FServicoIdRecurso; }
    tModoOperacao ModoOperacao() const { return FModoOperacao; }
    const QVariant &idRizuvediDUVContingencia() const { return FidRizuvediDUVContingencia; }
    // The read timeout of the requests (120 s).
    int TempoLimite() const { return FTempoLimite; }

private:
    // Looks the resource up; false when the integration does not exist.
    bool buscaRecurso(const QString &nome);
    // Sends a body and returns the answer text (or the request error text).
    QString envia(const QString &corpo, const QByteArray &metodo);
    void interpreta(TResultado &resultado, const QString &resposta) const;

    TDataModule_Library *FDataBase;
    std::unique_ptr<TDMRizuvediDUV> FDM;
    std::unique_ptr<TClienteHttp> FHttpClient;
    tModoOperacao FModoOperacao = tonline;
    QString FHost;
    int FPorta = 0;
    QString FUsuario;
    QString FSenha;
    QString FServico;
    QString FServicoHost;
    int FServicoIdRecurso = 0;
    std::unique_ptr<Query> QBuscaRecurso;
    int FResolve = 0;
    QVariant FidRizuvediDUVContingencia = 0;
    int FTempoLimite = 120000;
};
