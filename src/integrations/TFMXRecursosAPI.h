#pragma once

#include <QString>

#include <memory>

class Query;
class TDataModule_Library;

// The resource catalogue of an outside API: the address of each named
// resource (zepra_mat.integracao_recurso.STORED_PROCEDURE).
class TFMXRecursosAPI
{
public:
    TFMXRecursosAPI(TDataModule_Library &dataBase, int idApi, const QString &nomeApi);
    ~TFMXRecursosAPI();

    // The trimmed address of a resource; remembers its id in
    // ULTIMOIDINTEGRACAO.  Raises "<name> , Recurso não encontrado/não
    // cadastrado" when the resource has no address.
    QString BuscaRecurso(const QString &nomeRecurso);

    int ULTIMOIDINTEGRACAO() const { return FULTIMOIDINTEGRACAO; }
    const QString &NOMEAPI() const { return FNOMEAPI; }
    int GetIDCarcaca() const { return FGetIDCarcaca; }
    void setGetIDCarcaca(int v) { FGetIDCarcaca = v; }

    QString AtualizaPeso() { return BuscaRecurso(QStringLiteral("AtualizaPeso")); }
    QString AtualizaPesoResgate() { return BuscaRecurso(QStringLiteral("AtualizaPesoResgate")); }
    QString CancelaPeso() { return BuscaRecurso(QStringLiteral("CancelaPeso")); }
    QString CancelaPesoMorto() { return BuscaRecurso(QStringLiteral("CancelaPesoMorto")); }
    QString ConsultaSequencialIA() { return BuscaRecurso(QStringLiteral("ConsultaSequencial")); }
    QString EnviaClassificacaoAbate() { return BuscaRecurso(QStringLiteral("EnviaClassificacaoAbate")); }
    QString EnviaCorrelacionamentoAbate() { return BuscaRecurso(QStringLiteral("EnviaCorrelacionamentoAbate")); }
    QString EscalaAbate() { return BuscaRecurso(QStringLiteral("EscalaAbate")); }
    QString SolicitaCodigoBarras() { return BuscaRecurso(QStringLiteral("SolicitaCodigoBarras")); }

private:
    TDataModule_Library *FDBNAME;
    int FIdApi;
    QString FNOMEAPI;
    int FULTIMOIDINTEGRACAO = 0;
    int FGetIDCarcaca = 0;
    std::unique_ptr<Query> FBuscaRecurso;
};
