#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>

class Query;
class TDataModule_Library;
class TFMXAutenticacao;
class TFMXEcoTrace;

// The station's side of the traceability service (the integration
// "ECOTRACE"): whether weights are reported, the report of a stored side and
// the cancellation of a reversed side.
//
// Built once per station, when the station opens: it reads whether
// zepra_mat.integracao_api has the ECOTRACE row (once for the station's
// session) and, when it has, creates the credentials and the client.  A
// configuration the client refuses (no address) leaves the station without a
// client: nothing is sent, and falhaCriacao() holds the reason.
//
// Nothing here raises or shows a dialog.  An exchange returns after at most
// the client's attempts and timeouts, its outcome is the integration log,
// and a failure before the exchange (a resource not registered, a database
// error reading the carcass) is written to that log as well.  The exchanges
// wait in a local event loop: the window keeps painting and timers fire
// meanwhile, so the caller must hold its own gate against re-entry.
class RastreabilidadeEstacao
{
public:
    // codigoEmpresa: the company of the weighing list (the credentials'
    // tax number); terminalDIF: terminalDIF = 1 in the station's peripheral
    // settings; modoClassificacaoFinal: the company parameter
    // modo_classificacao_final.
    RastreabilidadeEstacao(TDataModule_Library &dataModule, int codigoEmpresa, bool terminalDIF, int modoClassificacaoFinal);
    ~RastreabilidadeEstacao();

    RastreabilidadeEstacao(const RastreabilidadeEstacao &) = delete;
    RastreabilidadeEstacao &operator=(const RastreabilidadeEstacao &) = delete;

    // The ECOTRACE row exists (as read at construction): the reversal
    // cancels weights when this holds.
    bool IntegracaoConfigurada() const { return m_configurada; }
    // The ECOTRACE row exists and modo_classificacao_final is 0: a stored
    // side is reported when this holds.
    bool IntegracaoRastreabilidadeAtiva() const { return m_configurada && m_modoClassificacaoFinal == 0; }
    // After the weighing parameters are read again.
    void setModoClassificacaoFinal(int modo) { m_modoClassificacaoFinal = modo; }
    bool terminalDIF() const { return m_terminalDIF; }

    // Why the row exists but no client was created ("Atenção! URL não
    // informada na API ECOTRACE", or a database error); empty otherwise.
    // The station may show it once when it opens.
    const QString &falhaCriacao() const { return m_falhaCriacao; }

    // Reports the weight of a stored side (banda 1 or 2) of a carcass
    // weighing: the slaughter register row linked to the carcass gives the
    // sequence and the date, the lot gives the traceability lot
    // (purchase order "-" lot sequence).  "AtualizaPesoResgate" on a DIF
    // terminal, else "AtualizaPeso".  Call it when IntegracaoRastreabilidadeAtiva(),
    // after side 1 is stored and after the carcass is complete (side 2),
    // outside any open transaction.  The result is not checked.
    void EnviaPesoRastreabilidade(const QVariant &idCarcacaPesagem, int banda);

    // Cancels the weight of a reversed side: the traceability lot is the
    // weighing list's current lot (its purchase order, "-", its sequence),
    // sequenciaAbate the slaughter sequence of the register row linked to
    // the carcass, dataAbate the slaughter date the list gave the station.
    // Call it when IntegracaoConfigurada().  The result is not checked.
    void CancelaPesoRastreabilidade(int banda, const QVariant &sequenciaAbate, const QVariant &ordemCompra,
                                    const QVariant &sequenciaLote, const QDate &dataAbate);

    // The client, null when none was created (tests shorten its timeouts).
    TFMXEcoTrace *cliente() { return m_cliente.get(); }

    // "Lote %s - Banda %s - Sequência %s".
    static QString identificador(const QVariant &idLoteEcotrace, const QVariant &banda, const QVariant &sequencia);

private:
    void criaCliente(int codigoEmpresa);
    // Writes a failure that happened before the exchange to the log.
    void registraFalha(const QString &operacao, const QString &erro);

    TDataModule_Library &m_dataModule;
    bool m_terminalDIF;
    int m_modoClassificacaoFinal;
    bool m_configurada = false;
    QString m_falhaCriacao;
    std::unique_ptr<TFMXAutenticacao> m_autenticacao;
    std::unique_ptr<TFMXEcoTrace> m_cliente;
    std::unique_ptr<Query> m_atualizaPeso; // Q_AtualizaPesoEcotrace
};
