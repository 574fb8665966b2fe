#pragma once

#include "RegrasEndereco.h"

#include <QVariant>

#include <memory>

class Query;
class TDataModule_Library;

// The checks of a storage address before a new carcass is stored there:
// its chamber, its block, its occupation by labelled pieces of the last 30
// days, the species' product and the mixing of products.  The figures are
// read at each check, so stations filling one chamber see each other's
// carcasses; nothing is reserved between the check and the post.
class ValidacaoEndereco
{
public:
    explicit ValidacaoEndereco(TDataModule_Library &dataModule);
    ~ValidacaoEndereco();
    ValidacaoEndereco(const ValidacaoEndereco &) = delete;
    ValidacaoEndereco &operator=(const ValidacaoEndereco &) = delete;

    // ValidaEnderecamento: throws the operator's message when the address
    // may not take a carcass of the species.
    void valida(const QVariant &idEspecieGado, const QVariant &idEndereco);
    // The figures of the address and the species.
    RegrasEndereco::Endereco le(const QVariant &idEspecieGado, const QVariant &idEndereco);
    // Whether the warehouse has an active address in a chamber of type "C"
    // or "S", whatever room its chamber has left (none without a warehouse).
    bool temEnderecosCarcaca(const QVariant &codigoAlmoxarifado);

    static QString camaraSql();
    static QString bloqueioSql();
    static QString ocupacaoSql();
    static QString produtoSql();
    static QString misturaSql();
    static QString enderecosCarcacaSql();

private:
    std::unique_ptr<Query> m_camara;
    std::unique_ptr<Query> m_bloqueio;
    std::unique_ptr<Query> m_ocupacao;
    std::unique_ptr<Query> m_produto;
    std::unique_ptr<Query> m_mistura;
    std::unique_ptr<Query> m_enderecosCarcaca;
};
