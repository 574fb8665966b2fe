#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Whether a storage address may take a new carcass, from the figures the
// station reads about it, and the operator's message when it may not.
namespace RegrasEndereco {

struct Produto {
    QString codigo;
    QString descricao;
};

struct Endereco {
    // The chamber's type ("C" carcass, "S" carcass under sequestration),
    // none when the address or its chamber is not found.
    std::optional<QString> tipoCamara;
    // The reason of the latest block, while the address is blocked.
    std::optional<QString> motivoBloqueio;
    // The active address was found; its figures follow.
    bool encontrado = false;
    int numeroPosicoes = 0;
    bool alocado = false;
    QString tipoEndereco;              // "U" single, "C" collective
    QString modoArmazenagem = QStringLiteral("C");
    bool permiteMisturarProdutos = true;
    QString endereco;                  // "(" + description + ")"
    int quantidadeEnderecada = 0;      // labelled side-1 pieces of the last 30 days
    // The species and its product (0 when it has none).
    QVariant idEspecie;
    QString especie;
    qlonglong produto = 0;
    // Another product already stored at an address that does not mix them.
    std::optional<Produto> outroProduto;
};

// The refusal, in the order the checks are made; empty when the address
// takes the carcass.
QString recusa(const Endereco &endereco);

} // namespace RegrasEndereco
