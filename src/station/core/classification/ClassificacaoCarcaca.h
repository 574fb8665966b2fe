#pragma once

#include "ClassificacaoEstacao.h"
#include "ValidacaoEndereco.h"

#include <memory>

class ConsultasEstacao;
class Query;
class RegistroCarcaca;
class LookupDataSet;
struct ContextoEstacao;

// The classification of the carcass at the station: a scanned
// classification code, side 2 following side 1 ("&Mesma Classificação para
// Carcaça #2"), the storage-address checks of a new carcass, the weight
// classes a species must have, and the final classification of the
// slaughter register, which wins over the operator's choices.
class ClassificacaoCarcaca : public ClassificacaoEstacao
{
public:
    ClassificacaoCarcaca(ContextoEstacao &contexto, RegistroCarcaca &registro);
    ~ClassificacaoCarcaca() override;
    ClassificacaoCarcaca(const ClassificacaoCarcaca &) = delete;
    ClassificacaoCarcaca &operator=(const ClassificacaoCarcaca &) = delete;

    void ClassificaPorCodigoBarras(const QString &codigo) override;
    void aplicaMesmaClassificacao() override;
    void CopiaClassificacaoBanda2() override;
    // ValidaEnderecamento.
    void verificaCapacidade(const QVariant &idEspecieGado, const QVariant &idEndereco) override;
    // AplicaClassificacaoRegistro.
    void classificacaoFinal(CachedUpdateDataSet &registro) override;
    void saiSeletor(const QString &controle) override;
    void mudaAba() override;
    QString controleDoAtalho(const QString &controle) override;

    static QString mensagemSemFaixa();
    static QString classificacaoRegistroSql();
    static QString faixaEspecieSql();

private:
    LookupDataSet &lista(LookupDataSet ConsultasEstacao::*membro);
    void saiEspecie();

    ContextoEstacao &m_contexto;
    RegistroCarcaca &m_registro;
    ValidacaoEndereco m_endereco;
    std::unique_ptr<Query> m_classificacaoRegistro;
    std::unique_ptr<Query> m_faixaEspecie;
};
