/*
 * Gathers the figures of an address and a species from the database and has RegrasEndereco::recusa
 * judge them. valida calls le, which runs the queries in turn and fills one Endereco, and throws
 * when a refusal comes back. The queries are built once with the object and bound again for each
 * check. temEnderecosCarcaca stands apart and asks about a whole warehouse.
 */
#include "ValidacaoEndereco.h"

#include "DatabaseRoutines.h"
#include "ModuleError.h"
#include "Query.h"

namespace {

// The labelled side-1 pieces of the last 30 days of carcass C.
const QString pecaEtiquetada = QStringLiteral(
    "V.ID = C.ID_CARCACA_PESAGEM AND V.TIPO = 'G' AND V.CANCELADO = 0 AND V.LIBERADO_SAIDA = 0\n"
    "      AND V.BANDA_CARCACA = 1 AND V.DATA_ABATE >= :limite");

} // namespace

ValidacaoEndereco::ValidacaoEndereco(TDataModule_Library &dm)
    : m_camara(std::make_unique<Query>(dm, camaraSql())), m_bloqueio(std::make_unique<Query>(dm, bloqueioSql())),
      m_ocupacao(std::make_unique<Query>(dm, ocupacaoSql())), m_produto(std::make_unique<Query>(dm, produtoSql())),
      m_mistura(std::make_unique<Query>(dm, misturaSql())),
      m_enderecosCarcaca(std::make_unique<Query>(dm, enderecosCarcacaSql()))
{
}

// Defined here, where Query is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
ValidacaoEndereco::~ValidacaoEndereco() = default;

// The inner join gives no row for an address without a chamber, which leaves tipoCamara unset in
// le.
QString ValidacaoEndereco::camaraSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ CA.TIPO_CAMARA\n"
                          "FROM zepra_mat.endereco_almoxarifado EA\n"
                          "INNER JOIN zepra_mat.camara CA ON CA.ID_CAMARA = EA.ID_CAMARA\n"
                          "WHERE EA.ID_ENDERECO_ALMOXARIFADO = :id_endereco");
}

// Needs both a block entry in the history and the address's present state 'B', so old blocks of a
// released address do not count. The newest entry comes first, and le reads just that row.
QString ValidacaoEndereco::bloqueioSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ M.DESCRICAO\n"
                          "FROM zepra_mat.historico_bloqueio_endereco H\n"
                          "INNER JOIN zepra_mat.endereco_almoxarifado EA ON EA.ID_ENDERECO_ALMOXARIFADO = H.ID_ENDERECO_ALMOXARIFADO\n"
                          "INNER JOIN zepra_mat.motivo_bloqueio_endereco M\n"
                          "  ON M.ID_MOTIVO_BLOQUEIO_ENDERECO = H.ID_MOTIVO_BLOQUEIO_ENDERECO\n"
                          "WHERE H.ID_ENDERECO_ALMOXARIFADO = :id_endereco AND H.TIPO = 'B' AND EA.SITUACAO = 'B'\n"
                          "ORDER BY H.DATA DESC");
}

// The shared label condition replaces %1 and brings the :limite parameter with it, so that must be
// bound too. It relies on the aliases C and V. An inactive address gives no row and is therefore
// treated as not found. The COALESCE defaults decide for unset columns: no positions, not
// allocated, storage mode 'C', mixing allowed.
QString ValidacaoEndereco::ocupacaoSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ COALESCE(EA.NUMERO_POSICOES, 0) AS NUMERO_POSICOES,\n"
                          "  COALESCE(EA.ALOCADO, 0) AS ALOCADO, EA.TIPO_ENDERECO,\n"
                          "  COALESCE(EA.MODO_ARMAZENAGEM, 'C') AS MODO_ARMAZENAGEM,\n"
                          "  COALESCE(EA.PERMITE_MISTURAR_PRODUTOS, 1) AS PERMITE_MISTURAR_PRODUTOS,\n"
                          "  '(' || EA.DESCRICAO || ')' AS ENDERECO,\n"
                          "  (SELECT COUNT(*) FROM zepra_pec.carcaca_pesagem C\n"
                          "   INNER JOIN zepra.v_posicao_etiqueta V ON %1\n"
                          "   WHERE C.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO) AS QUANTIDADE_ENDERECADA\n"
                          "FROM zepra_mat.endereco_almoxarifado EA\n"
                          "WHERE EA.ID_ENDERECO_ALMOXARIFADO = :id_endereco AND EA.ATIVO = 1")
        .arg(pecaEtiquetada);
}

// The left join keeps a species that has no product, with 0 in its place, so that the refusal can
// still name the species.
QString ValidacaoEndereco::produtoSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ E.DESCRICAO, COALESCE(P.SEQUENCIAL_PRODUTO, 0) AS SEQUENCIAL_PRODUTO\n"
                          "FROM zepra_pec.especie_gado E\n"
                          "LEFT JOIN zepra_ven.produto P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO\n"
                          "WHERE E.ID_ESPECIE_GADO = :id_especie");
}

// EXISTS keeps a carcass with several matching labels from appearing more than once. The order
// makes the reported product a stable choice: that of the lowest carcass identifier whose product
// differs.
QString ValidacaoEndereco::misturaSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ P.CODIGO_PRODUTO, P.DESCRICAO\n"
                          "FROM zepra_pec.carcaca_pesagem C\n"
                          "INNER JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO\n"
                          "INNER JOIN zepra_ven.produto P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO\n"
                          "WHERE C.ID_ENDERECO_ALMOXARIFADO = :id_endereco AND C.DATA_BAIXA IS NULL\n"
                          "  AND P.SEQUENCIAL_PRODUTO <> :produto\n"
                          "  AND EXISTS (SELECT 1 FROM zepra.v_posicao_etiqueta V WHERE %1)\n"
                          "ORDER BY C.ID_CARCACA_PESAGEM")
        .arg(pecaEtiquetada);
}

QString ValidacaoEndereco::enderecosCarcacaSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ COUNT(*) AS QUANTIDADE\n"
                          "FROM zepra_mat.endereco_almoxarifado EA\n"
                          "INNER JOIN zepra_mat.camara CA ON CA.ID_CAMARA = EA.ID_CAMARA\n"
                          "WHERE EA.CODIGO_ALMOXARIFADO = :codigo_almoxarifado\n"
                          "  AND EA.ATIVO = 1\n"
                          "  AND CA.TIPO_CAMARA IN ('C', 'S')");
}

bool ValidacaoEndereco::temEnderecosCarcaca(const QVariant &codigoAlmoxarifado)
{
    // Without a warehouse the answer is false and no query runs.
    if (codigoAlmoxarifado.isNull() || codigoAlmoxarifado.toString().trimmed().isEmpty())
        return false;
    m_enderecosCarcaca->bind(QStringLiteral("codigo_almoxarifado"), codigoAlmoxarifado).exec();
    // COUNT returns a row even when nothing matches, so the figure itself has to be compared with
    // 0.
    return m_enderecosCarcaca->next() && m_enderecosCarcaca->value(QStringLiteral("QUANTIDADE")).toInt() > 0;
}

RegrasEndereco::Endereco ValidacaoEndereco::le(const QVariant &idEspecieGado, const QVariant &idEndereco)
{
    RegrasEndereco::Endereco e;
    // Taken once, so occupation and mixing are judged over the same period. It is the start of the
    // day 30 days back: on 31 March, 1 March at 00:00.
    const QDateTime limite = DataHoraServidor().date().addDays(-30).startOfDay();
    m_camara->bind(QStringLiteral("id_endereco"), idEndereco).exec();
    // No row leaves the type unset, which recusa lets pass to its not-found check. A row whose
    // type is null gives an empty text instead, and that is refused as a wrong chamber type.
    if (m_camara->next())
        e.tipoCamara = m_camara->value(QStringLiteral("TIPO_CAMARA")).toString();
    m_bloqueio->bind(QStringLiteral("id_endereco"), idEndereco).exec();
    if (m_bloqueio->next())
        e.motivoBloqueio = m_bloqueio->value(QStringLiteral("DESCRICAO")).toString();
    m_ocupacao->bind(QStringLiteral("id_endereco"), idEndereco).bind(QStringLiteral("limite"), limite).exec();
    // Without a row encontrado stays false and the other figures keep their defaults, which recusa
    // does not reach in that case.
    if (m_ocupacao->next()) {
        const Query &o = *m_ocupacao;
        e.encontrado = true;
        e.numeroPosicoes = o.value(QStringLiteral("NUMERO_POSICOES")).toInt();
        // Only the value 1 counts as allocated, whereas for mixing below any value other than 0
        // gives permission.
        e.alocado = o.value(QStringLiteral("ALOCADO")).toInt() == 1;
        e.tipoEndereco = o.value(QStringLiteral("TIPO_ENDERECO")).toString();
        e.modoArmazenagem = o.value(QStringLiteral("MODO_ARMAZENAGEM")).toString();
        e.permiteMisturarProdutos = o.value(QStringLiteral("PERMITE_MISTURAR_PRODUTOS")).toInt() != 0;
        e.endereco = o.value(QStringLiteral("ENDERECO")).toString();
        e.quantidadeEnderecada = o.value(QStringLiteral("QUANTIDADE_ENDERECADA")).toInt();
    }
    e.idEspecie = idEspecieGado;
    m_produto->bind(QStringLiteral("id_especie"), idEspecieGado).exec();
    // An unknown species leaves produto at 0, so it ends in the same refusal as a species without
    // a product.
    if (m_produto->next()) {
        e.especie = m_produto->value(QStringLiteral("DESCRICAO")).toString();
        e.produto = m_produto->value(QStringLiteral("SEQUENCIAL_PRODUTO")).toLongLong();
    }
    // The search for another product runs only when its result can matter: recusa turns down an
    // address not found or a product of 0 earlier, and ignores other products where mixing is
    // allowed. With product 15 at an address that forbids mixing, a labelled carcass of product 20
    // fills outroProduto.
    if (e.encontrado && !e.permiteMisturarProdutos && e.produto != 0) {
        m_mistura->bind(QStringLiteral("id_endereco"), idEndereco)
            .bind(QStringLiteral("produto"), e.produto)
            .bind(QStringLiteral("limite"), limite)
            .exec();
        if (m_mistura->next())
            e.outroProduto = RegrasEndereco::Produto{m_mistura->value(QStringLiteral("CODIGO_PRODUTO")).toString(),
                                                     m_mistura->value(QStringLiteral("DESCRICAO")).toString()};
    }
    return e;
}

// All figures are read before any is judged, so an address refused for its chamber type still
// costs the other queries. A normal return means that no check refused; the exception carries the
// operator's text unchanged.
void ValidacaoEndereco::valida(const QVariant &idEspecieGado, const QVariant &idEndereco)
{
    const QString recusa = RegrasEndereco::recusa(le(idEspecieGado, idEndereco));
    if (!recusa.isEmpty())
        throw ModuleError(recusa);
}
