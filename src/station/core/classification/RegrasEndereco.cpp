/*
 * Decides from figures already read whether an address can take a carcass, without any database
 * access. The checks run in a fixed order and the first that fails supplies the message, so later
 * ones may rely on earlier ones having passed.
 */
#include "RegrasEndereco.h"

namespace RegrasEndereco {

QString recusa(const Endereco &e)
{
    // An unset type passes, leaving an address that does not exist to the not-found message below.
    if (e.tipoCamara && *e.tipoCamara != QLatin1String("C") && *e.tipoCamara != QLatin1String("S"))
        return QStringLiteral("O Endereçamento só pode ser Tipo de Câmara \"Carcaça\" ou \"Carcaça Sequestro\"! "
                              "Por favor, verifique!");
    if (e.motivoBloqueio)
        return QStringLiteral("Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: \"%1\" !")
            .arg(*e.motivoBloqueio);
    // Must precede the checks on figures, which hold just their defaults when no address was
    // found.
    if (!e.encontrado)
        return QStringLiteral("Operação não permitida! Endereço não encontrado ou não disponível!");
    if (e.modoArmazenagem != QLatin1String("C"))
        return QStringLiteral("Não é permitido endereçar Peças em Endereços configurados para Armazenar Pallets! "
                              "Por favor, verifique!");
    const bool unico = e.tipoEndereco == QLatin1String("U");
    if (unico && e.quantidadeEnderecada >= 1)
        return QStringLiteral("Operação não permitida! O Endereço %1 é do tipo Único e já existe uma Carcaça endereçada!")
            .arg(e.endereco);
    if (unico && e.alocado)
        return QStringLiteral("Operação não permitida! Endereço informado já alocado!");
    // With 10 positions, 9 stored pieces leave 1 and pass; 10 leave 0 and are refused. An address
    // with 0 positions is refused even when empty.
    if (e.tipoEndereco == QLatin1String("C") && e.numeroPosicoes - e.quantidadeEnderecada < 1)
        return QStringLiteral("Operação não permitida! O Endereço %1 é do tipo Coletivo com Capacidade para %2 Peças, "
                              "e já existem %3 Peças endereçadas!")
            .arg(e.endereco)
            .arg(e.numeroPosicoes)
            .arg(e.quantidadeEnderecada);
    if (e.produto == 0)
        return QStringLiteral("Produto não parametrizado na Espécie de Gado %1 - %2! Por favor, verifique!")
            .arg(e.idEspecie.toLongLong())
            .arg(e.especie);
    // Code and description go into one arg call, so a "%" sequence inside the code is not taken
    // for a placeholder.
    if (!e.permiteMisturarProdutos && e.outroProduto)
        return QStringLiteral("Já existem %1 Peças do Produto %2 - %3  endereçadas neste endereço, e não é permitido "
                              "misturar Produtos! Por favor, verifique!")
            .arg(e.quantidadeEnderecada)
            .arg(e.outroProduto->codigo, e.outroProduto->descricao);
    return {};
}

} // namespace RegrasEndereco
