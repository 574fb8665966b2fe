/*
 * Finds a carcass by its slaughter sequence, within the company and date fixed at construction,
 * and prints its label again. A search fills the details to show, remembers the carcass and
 * enables OK; OK then prints from that remembered state without querying again. In the
 * simultaneous mode the printing goes through the station's callback, otherwise through a label
 * request prepared during the search. Showing the form, cancelling or a failed search clears the
 * state.
 */
#include "SegundaViaEtiqueta.h"

#include "ModuleError.h"
#include "OperatorUi.h"
#include "Query.h"
#include "TGeraEtiquetaTesteira.h"

SegundaViaEtiqueta::SegundaViaEtiqueta(const QVariant &codigo, const QDate &data, Estacao estacao)
    : codigoEmpresa(codigo), dataAbate(data), m_estacao(std::move(estacao))
{
}

// The carcass, its lot and its purchase order must exist for a row to come back, while the owner
// and the descriptions are left joins, so a carcass lacking one of them is still found. A side not
// weighed counts as 0: PESO1 of 120.5 with a null PESO2 gives 120.5.
QString SegundaViaEtiqueta::etiquetaSql()
{
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ L.SEQUENCIA AS sequencia, COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0) AS peso,\n"
        "  O.ID_ORDEM_COMPRA_GADO AS id_ordem_compra_gado, E.NOME AS nome,\n"
        "  CL.DESCRICAO AS classificacao_pesagem, G.DESCRICAO AS especie_gado, T.DESCRICAO AS tipificacao_gado,\n"
        "  Q.DESCRICAO AS qualidade_carcaca, TC.DESCRICAO AS tipificacao_carcaca, C.ID_CARCACA_PESAGEM AS id_carcaca_pesagem\n"
        "FROM zepra_pec.registro_abate R\n"
        "JOIN zepra_pec.carcaca_pesagem C ON C.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM\n"
        "JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = C.ID_LOTE_ABATE\n"
        "JOIN zepra_pec.ordem_compra_gado O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
        "LEFT JOIN zepra_ven.entidade E ON E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO\n"
        "LEFT JOIN zepra_pec.classificacao_pesagem CL ON CL.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM\n"
        "LEFT JOIN zepra_pec.especie_gado G ON G.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO\n"
        "LEFT JOIN zepra_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO\n"
        "LEFT JOIN zepra_pec.qualidade_carcaca Q ON Q.ID_QUALIDADE_CARCACA = C.ID_QUALIDADE_CARCACA\n"
        "LEFT JOIN zepra_pec.tipificacao_carcaca TC ON TC.ID_TIPIFICACAO_CARCACA = C.ID_TIPIFICACAO_CARCACA\n"
        "WHERE {data:R.DATA_ABATE} = :data_abate AND O.CODIGO_EMPRESA = :codigo_empresa\n"
        "  AND R.SEQUENCIA_ABATE = :sequencia_abate");
}

// Does not touch m_okHabilitado; callers that need OK disabled set it themselves.
void SegundaViaEtiqueta::limpa()
{
    m_detalhes = Detalhes();
    m_etq = TEtiqueta();
    m_etq.dataAbate = QDate(1800, 1, 1).startOfDay();
    m_idCarcaca = QVariant();
}

void SegundaViaEtiqueta::FormShow()
{
    limpa();
    m_okHabilitado = false;
}

bool SegundaViaEtiqueta::procura(const QString &sequencia)
{
    bool numero = false;
    const double valor = sequencia.trimmed().toDouble(&numero);
    // Thrown before the query and before any field changes, so the result of the previous search
    // stays as it was.
    if (!numero)
        throw ModuleError(QStringLiteral("'%1' is not a valid integer value").arg(sequencia));
    Query q(etiquetaSql());
    q.bind(QStringLiteral("data_abate"), dataAbate.startOfDay())
        .bind(QStringLiteral("codigo_empresa"), codigoEmpresa)
        .bind(QStringLiteral("sequencia_abate"), valor)
        .exec();
    if (!q.next()) {
        OperatorUi::current().message(QStringLiteral("Sequencia de Abate não Encontrada!"), QStringLiteral("Aviso"),
                                      OperatorUi::Icon::Warning);
        // The previous carcass is forgotten here; otherwise OK could print it after a search that
        // found nothing.
        limpa();
        m_okHabilitado = false;
        m_etq.imprimeTesteira = false;
        return false;
    }
    // Three decimals and a point whatever the locale: 245.5 shows as "245.500".
    m_detalhes.peso = QString::number(q.value(QStringLiteral("peso")).toDouble(), 'f', 3);
    m_detalhes.genero = q.value(QStringLiteral("especie_gado")).toString();
    m_detalhes.destino = q.value(QStringLiteral("tipificacao_gado")).toString();
    // Padded with zeros to four digits, so 37 shows as "0037"; a longer number is not cut.
    m_detalhes.sequenciaLote = QStringLiteral("%1").arg(q.value(QStringLiteral("sequencia")).toLongLong(), 4, 10, QLatin1Char('0'));
    m_detalhes.ordemCompra = q.value(QStringLiteral("id_ordem_compra_gado")).toString();
    m_detalhes.pecuarista = q.value(QStringLiteral("nome")).toString();
    m_detalhes.tipificacao = q.value(QStringLiteral("tipificacao_carcaca")).toString();
    m_detalhes.qualidade = q.value(QStringLiteral("qualidade_carcaca")).toString();
    m_idCarcaca = q.value(QStringLiteral("id_carcaca_pesagem"));
    m_okHabilitado = true;
    // Only the ordinary mode needs a label request, since the simultaneous one prints from the
    // carcass id alone. Starting from a fresh TEtiqueta keeps values of an earlier search out of
    // it.
    if (!m_estacao.simultanea) {
        m_etq = TEtiqueta();
        m_etq.imprimeTesteira = true;
        m_etq.qtdEtiquetas = 1;
        m_etq.numeroCaixa = QStringLiteral("ISENTO");
        m_etq.idCarcacaPesagem = m_idCarcaca;
        m_etq.dataAbate = dataAbate.startOfDay();
        m_etq.idLayoutImpressao = m_estacao.idLayoutEtqAbate.toDouble();
        m_etq.portaImpressora = m_estacao.portaEtqAbate;
    }
    return true;
}

void SegundaViaEtiqueta::ok()
{
    // A null id means that no search has succeeded since the last clearing, so there is nothing to
    // print.
    if (m_idCarcaca.isNull())
        return;
    if (m_estacao.simultanea) {
        // An empty std::function would throw when called; without a callback the simultaneous mode
        // prints nothing and does not fall back to the ordinary label.
        if (m_estacao.classificacaoFinal)
            m_estacao.classificacaoFinal(m_idCarcaca);
        return;
    }
    TGeraEtiquetaTesteira::CriarEtq(m_etq, false);
}

void SegundaViaEtiqueta::cancela()
{
    limpa();
}
