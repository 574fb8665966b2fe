/*
 * Checks two sets of classification rules without a station or a database. The address rules take
 * a filled Endereco and return the refusal text, empty when the address is accepted; each case
 * starts from the accepted address of livre() and spoils it, often in several ways at once, to pin
 * down which check speaks first. The selector rules map a scanned code or a control to its
 * selector, and tell where the value starts in the code or which side the control belongs to.
 */
#include "ControlesEstacao.h"
#include "RegrasEndereco.h"
#include "SeletoresClassificacao.h"

#include <gtest/gtest.h>

namespace C = ControlesEstacao;

namespace {

// A collective address of 10 positions with room, of a species with a product.
RegrasEndereco::Endereco livre()
{
    // Every refusal case is a change to this address, so it must itself be accepted. Storage mode,
    // block reason, allocation and mixing keep their defaults, and with these another product is
    // accepted too.
    RegrasEndereco::Endereco e;
    e.tipoCamara = QStringLiteral("C");
    e.encontrado = true;
    e.numeroPosicoes = 10;
    e.tipoEndereco = QStringLiteral("C");
    e.endereco = QStringLiteral("(A1)");
    e.idEspecie = 1;
    e.especie = QStringLiteral("BOI");
    e.produto = 7;
    return e;
}

} // namespace

TEST(RegrasEndereco, TheFirstFailingCheckGivesTheRefusal)
{
    struct Caso {
        const char *nome;
        std::function<void(RegrasEndereco::Endereco &)> muda;
        const char *inicio; // the refusal starts so; empty: accepted
    } casos[] = {
        {"free", [](auto &) {}, ""},
        {"sequestration chamber", [](auto &e) { e.tipoCamara = QStringLiteral("S"); }, ""},
        {"chamber not found", [](auto &e) { e.tipoCamara.reset(); }, ""},
        {"frozen chamber, also blocked and full",
         [](auto &e) {
             // Three reasons to refuse at once: the chamber type is reported, so it is checked
             // before the block and the capacity.
             e.tipoCamara = QStringLiteral("F");
             e.motivoBloqueio = QStringLiteral("x");
             e.quantidadeEnderecada = 10;
         },
         "O Endereçamento só pode ser"},
        {"blocked and missing",
         [](auto &e) {
             // The block is reported ahead of the missing address.
             e.motivoBloqueio = QStringLiteral("x");
             e.encontrado = false;
         },
         "Endereço não pode ser utilizado"},
        {"missing", [](auto &e) { e.encontrado = false; }, "Operação não permitida! Endereço não encontrado"},
        {"pallets, full", [](auto &e) {
             // The storage mode is reported, not the full count of 10 out of 10.
             e.modoArmazenagem = QStringLiteral("P");
             e.quantidadeEnderecada = 10;
         }, "Não é permitido endereçar Peças"},
        {"collective, one position left", [](auto &e) { e.quantidadeEnderecada = 9; }, ""},
        {"collective, exactly full", [](auto &e) { e.quantidadeEnderecada = 10; },
         "Operação não permitida! O Endereço (A1) é do tipo Coletivo com Capacidade para 10 Peças, e já existem 10"},
        {"collective, one over", [](auto &e) { e.quantidadeEnderecada = 11; }, "Operação não permitida! O Endereço (A1) é do tipo Coletivo"},
        {"single, taken and allocated", [](auto &e) {
             // A single address that is both taken and allocated gets the message about its type;
             // the next case has only the allocation left and gets the other one.
             e.tipoEndereco = QStringLiteral("U");
             e.quantidadeEnderecada = 1;
             e.alocado = true;
         }, "Operação não permitida! O Endereço (A1) é do tipo Único"},
        {"single, allocated", [](auto &e) {
             e.tipoEndereco = QStringLiteral("U");
             e.alocado = true;
         }, "Operação não permitida! Endereço informado já alocado!"},
        {"collective, allocated", [](auto &e) { e.alocado = true; }, ""},
        {"no product, mixing", [](auto &e) {
             // The missing product wins over the refused mixing.
             e.produto = 0;
             e.permiteMisturarProdutos = false;
             e.outroProduto = RegrasEndereco::Produto{QStringLiteral("P2"), QStringLiteral("Vaca")};
         }, "Produto não parametrizado na Espécie de Gado 1 - BOI!"},
        {"mixing refused", [](auto &e) {
             // The expected text has two blanks after the product name, and the comparison needs
             // both.
             e.permiteMisturarProdutos = false;
             e.quantidadeEnderecada = 3;
             e.outroProduto = RegrasEndereco::Produto{QStringLiteral("P2"), QStringLiteral("Vaca")};
         }, "Já existem 3 Peças do Produto P2 - Vaca  endereçadas"},
        {"another product where mixing is allowed", [](auto &e) {
             e.outroProduto = RegrasEndereco::Produto{QStringLiteral("P2"), QStringLiteral("Vaca")};
         }, ""},
    };
    for (const Caso &c : casos) {
        // A fresh address for each case, so no change carries over to the next.
        RegrasEndereco::Endereco e = livre();
        c.muda(e);
        const QString recusa = RegrasEndereco::recusa(e);
        // Accepted cases need a branch of their own: every text starts with an empty prefix, so
        // startsWith would let a refusal pass.
        if (QLatin1String(c.inicio).isEmpty())
            EXPECT_TRUE(recusa.isEmpty()) << c.nome << ": " << recusa.toStdString();
        else
            EXPECT_TRUE(recusa.startsWith(QString::fromUtf8(c.inicio))) << c.nome << ": " << recusa.toStdString();
    }
}

TEST(SeletoresClassificacao, ACodeNamesItsSelectorAndWhereItsValueStarts)
{
    // After "XF" the value starts at 3, after "XALTF" at 6: "XF212" is the species with value
    // "12", "XALTF63" the breed with value "3". The same digit depends on its prefix, as "XF6"
    // names nothing while "XALTF6" does.
    struct Caso {
        const char *codigo;
        QString controle; // empty: none
        int inicio;
    } casos[] = {
        {"XF212", C::Especie, 3},       {"XF31", C::Destino, 3},        {"XF4", C::TipificacaoCarcaca, 3},
        {"XF512", C::Qualidade, 3},     {"XALTF63", C::Raca, 6},        {"XALTF7", C::Idade, 6},
        {"XALTF81", C::Mercado, 6},     {"XALTF92", C::Ocorrencia, 6},  {"XF6", QString(), 0},
        {"XF1", QString(), 0},          {"XALTF5", QString(), 0},       {"X12", QString(), 0},
        {"XALT", QString(), 0},         {"X", QString(), 0},
    };
    for (const Caso &c : casos) {
        // Set back for each case, so that a start left by the previous code cannot pass for this
        // one's; codes without a selector must end with 0.
        int inicio = 0;
        const SeletoresClassificacao::Seletor *s = SeletoresClassificacao::doCodigo(QString::fromLatin1(c.codigo), &inicio);
        // A null selector is compared as an empty control name.
        EXPECT_EQ(s ? s->controle1 : QString(), c.controle) << c.codigo;
        EXPECT_EQ(inicio, c.inicio) << c.codigo;
    }
    // Letters of either case and the line end are dropped, leaving the digits.
    EXPECT_EQ(SeletoresClassificacao::valorLido(QStringLiteral("1x2X\r\n")), QStringLiteral("12"));
    int lado = 0;
    // The pointer is asserted first; the side reported for the B control is 2.
    ASSERT_NE(SeletoresClassificacao::doControle(C::QualidadeB, &lado), nullptr);
    EXPECT_EQ(lado, 2);
    // A weight control belongs to no selector, and the answer is null.
    EXPECT_EQ(SeletoresClassificacao::doControle(C::Peso1, &lado), nullptr);
}
