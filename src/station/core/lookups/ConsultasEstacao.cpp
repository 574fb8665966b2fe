/*
 * Owns the station's lookup queries: the constructor gives each data set its name and SQL text,
 * and the other methods bind the values and open it. Methods that answer with a single value, such
 * as classificacaoDoPeso, open their set, read one column and leave the set open. The SQL comes
 * from functions that return text; enderecamentoSql alone takes an argument, so abreEnderecamentos
 * replaces the text before opening. Parameter names in the SQL and in the bind calls have to
 * match. Date filters take their lower bound from inicioDoDia.
 */
#include "ConsultasEstacao.h"

#include "TDataModule_Library.h"

#include <QDateTime>

namespace {

QDateTime inicioDoDia(const QDate &date)
{
    // Midnight at the start of the date in local time, so that a filter with >= takes in rows
    // stamped at any hour of that day.
    return date.startOfDay();
}

// Carcasses of the lots of one slaughter date stored at address EA.
// Written from the lots of the date down to their carcasses, so it walks
// the day's lots and never an address's whole history.
QString carcacasNoEndereco()
{
    // A fragment, not a whole statement: the query around it has to name the address table EA and
    // have data_abate bound. The lower bound is included and the upper one excluded, so a lot
    // stamped exactly at the upper bound is left to the next range.
    return QStringLiteral(
        "(SELECT COUNT(*) FROM zepra_pec.lote_abate LA"
        " INNER JOIN zepra_pec.carcaca_pesagem CPE ON CPE.ID_LOTE_ABATE = LA.ID_LOTE_ABATE"
        "   AND CPE.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO"
        " WHERE LA.DATA >= :data_abate AND LA.DATA < {dias::data_abate,1})");
}

} // namespace

ConsultasEstacao::ConsultasEstacao() : ConsultasEstacao(TDataModule_Library::current()) {}

// The BD2 sets use the same SQL as their namesakes but are separate objects, so each can stand on
// its own row. Both address sets start with variant 0 of their SQL, and abreEnderecamentos sets
// the variant in force each time it opens them.
ConsultasEstacao::ConsultasEstacao(TDataModule_Library &dm)
    : Q_Especie(dm, QStringLiteral("Q_Especie"), especieSql()),
      Q_SiglaTipificacao(dm, QStringLiteral("Q_SiglaTipificacao"), siglaTipificacaoSql()),
      Q_SiglaTipificacaoBD2(dm, QStringLiteral("Q_SiglaTipificacaoBD2"), siglaTipificacaoSql()),
      Q_QualidadeCarcaca(dm, QStringLiteral("Q_QualidadeCarcaca"), qualidadeCarcacaSql()),
      Q_QualidadeCarcacaBD2(dm, QStringLiteral("Q_QualidadeCarcacaBD2"), qualidadeCarcacaSql()),
      Q_TipificacaoCarcaca(dm, QStringLiteral("Q_TipificacaoCarcaca"), tipificacaoCarcacaSql()),
      Q_Raca(dm, QStringLiteral("Q_Raca"), racaSql()),
      Q_Idade(dm, QStringLiteral("Q_Idade"), idadeSql()),
      Q_Mercado(dm, QStringLiteral("Q_Mercado"), mercadoSql()),
      Q_Ocorrencia(dm, QStringLiteral("Q_Ocorrencia"), ocorrenciaSql()),
      Q_Enderecamento(dm, QStringLiteral("Q_Enderecamento"), enderecamentoSql(0)),
      Q_EnderecamentoBD2(dm, QStringLiteral("Q_EnderecamentoBD2"), enderecamentoSql(0)),
      Q_Camara(dm, QStringLiteral("Q_Camara"), camaraSql()),
      Q_ClassifPeso(dm, QStringLiteral("Q_ClassifPeso"), classifPesoSql()),
      Q_ClassificacaoPesagem(dm, QStringLiteral("Q_ClassificacaoPesagem"), classificacaoPesagemSql()),
      Q_RegistroAbate(dm, QStringLiteral("Q_RegistroAbate"), registroAbateSql()),
      Q_Veri_Permissao(dm, QStringLiteral("Q_Veri_Permissao"), veriPermissaoSql()),
      Q_IdEspecie(dm, QStringLiteral("Q_IdEspecie"), idEspecieSql()),
      Q_UltimoPeso(dm, QStringLiteral("Q_UltimoPeso"), ultimoPesoSql()),
      qryTaraGrupoEspecie(dm, QStringLiteral("qryTaraGrupoEspecie"), taraGrupoEspecieSql()),
      Q_Parametro(dm, QStringLiteral("Q_Parametro"), parametroSql()),
      m_dataModule(&dm)
{
}

// The three branches exclude each other by the parameter. With 1, every active species is listed,
// those registered for the lot first (ORDEM 0) and the others after them (ORDEM 1). With 0, the
// list holds just the active species received in the lot's pens. MAX without GROUP BY makes PAR
// exactly one row even when the lot has no order or parameters, so the CROSS JOIN cannot empty the
// list; the COALESCE turns that missing value into 0.
QString ConsultasEstacao::especieSql()
{
    // The company parameter comes from the company of the lot's purchase
    // order; no row or an empty value counts as 0.
    return QStringLiteral(
        "WITH PAR AS (SELECT /*PRG# 7184*/ COALESCE(MAX(P.ABATE_GENERO_NAO_NEGOCIADO), 0) AS ABATE_GENERO_NAO_NEGOCIADO\n"
        "  FROM zepra_pec.lote_abate L\n"
        "  INNER JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
        "  INNER JOIN zepra_pec.parametros P ON P.CODIGO_EMPRESA = OC.CODIGO_EMPRESA\n"
        "  WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE)\n"
        "SELECT E.*, PAR.ABATE_GENERO_NAO_NEGOCIADO, 0 AS ORDEM\n"
        "FROM zepra_pec.especie_gado E CROSS JOIN PAR\n"
        "WHERE PAR.ABATE_GENERO_NAO_NEGOCIADO = 1 AND E.ATIVO = 1\n"
        "  AND EXISTS (SELECT 1 FROM zepra_pec.registro_abate R\n"
        "              WHERE R.ID_LOTE_ABATE = :ID_LOTE_ABATE AND R.ID_ESPECIE = E.ID_ESPECIE_GADO)\n"
        "UNION ALL\n"
        "SELECT E.*, PAR.ABATE_GENERO_NAO_NEGOCIADO, 1 AS ORDEM\n"
        "FROM zepra_pec.especie_gado E CROSS JOIN PAR\n"
        "WHERE PAR.ABATE_GENERO_NAO_NEGOCIADO = 1 AND E.ATIVO = 1\n"
        "  AND NOT EXISTS (SELECT 1 FROM zepra_pec.registro_abate R\n"
        "                  WHERE R.ID_LOTE_ABATE = :ID_LOTE_ABATE AND R.ID_ESPECIE = E.ID_ESPECIE_GADO)\n"
        "UNION ALL\n"
        "SELECT E.*, PAR.ABATE_GENERO_NAO_NEGOCIADO, 0 AS ORDEM\n"
        "FROM zepra_pec.especie_gado E CROSS JOIN PAR\n"
        "WHERE PAR.ABATE_GENERO_NAO_NEGOCIADO = 0 AND E.ATIVO = 1\n"
        "  AND EXISTS (SELECT 1 FROM zepra_pec.lote_abate_curral LC\n"
        "              INNER JOIN zepra_pec.item_recebimento_gado I ON I.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO\n"
        "              WHERE LC.ID_LOTE_ABATE = :ID_LOTE_ABATE AND I.ID_ESPECIE_GADO = E.ID_ESPECIE_GADO)\n"
        "ORDER BY ORDEM, DESCRICAO");
}

QString ConsultasEstacao::siglaTipificacaoSql()
{
    // Rows with the highest PADRAO come first, so a default classification heads the list.
    // COALESCE makes an empty PADRAO sort as 0, since databases differ on where they place nulls.
    return QStringLiteral("SELECT /*PRG# 7184*/ ID_TIPIFICACAO_GADO, DESCRICAO, DESCONTO, SIGLA, GRAXARIA\n"
                          "FROM zepra_pec.tipificacao_gado\n"
                          "WHERE ATIVO = 1\n"
                          "ORDER BY COALESCE(PADRAO, 0) DESC, DESCRICAO");
}

QString ConsultasEstacao::qualidadeCarcacaSql()
{
    // There is no filter on ATIVO here, unlike in the classification lists, so each stored quality
    // is offered.
    return QStringLiteral("SELECT /*PRG# 7184*/ ID_QUALIDADE_CARCACA, DESCRICAO\n"
                          "FROM zepra_pec.qualidade_carcaca\n"
                          "ORDER BY DESCRICAO");
}

QString ConsultasEstacao::tipificacaoCarcacaSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ ID_TIPIFICACAO_CARCACA, DESCRICAO\n"
                          "FROM zepra_pec.tipificacao_carcaca\n"
                          "WHERE ATIVO = 1\n"
                          "ORDER BY DESCRICAO");
}

QString ConsultasEstacao::racaSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ ID_RACA, DESCRICAO\nFROM zepra_pec.raca\nORDER BY DESCRICAO");
}

// The two conditions complement each other: the first picks the ages of the genus, the second lets
// all rows through when that same subquery finds nothing. A null species id also leads to the full
// list, because neither subquery then matches a row. A change to one subquery has to be made in
// the other.
QString ConsultasEstacao::idadeSql()
{
    // The age classes of the species' genus; all of them when the species
    // has no genus or its genus lists none.
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ I.*\n"
        "FROM zepra_pec.idade I\n"
        "WHERE I.ID_IDADE IN (SELECT GI.ID_IDADE FROM zepra_pec.genero_idade GI\n"
        "                     INNER JOIN zepra_pec.especie_gado E ON E.ID_GENERO = GI.ID_GENERO\n"
        "                     WHERE E.ID_ESPECIE_GADO = :id_especie_gado)\n"
        "   OR NOT EXISTS (SELECT 1 FROM zepra_pec.genero_idade GI\n"
        "                  INNER JOIN zepra_pec.especie_gado E ON E.ID_GENERO = GI.ID_GENERO\n"
        "                  WHERE E.ID_ESPECIE_GADO = :id_especie_gado)\n"
        "ORDER BY I.ID_IDADE");
}

QString ConsultasEstacao::mercadoSql()
{
    // An empty ATIVO counts as active here, so rows that never had the flag filled in stay in the
    // list.
    return QStringLiteral("SELECT /*PRG# 7184*/ ID_DESTINO_ABATE, DESCRICAO\n"
                          "FROM zepra_pec.destino_abate\n"
                          "WHERE TIPO_DESTINO = 'D' AND COALESCE(ATIVO, 1) = 1\n"
                          "ORDER BY DESCRICAO");
}

QString ConsultasEstacao::ocorrenciaSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ ID_OCORRENCIA_ABATE, DESCRICAO\n"
                          "FROM ZEPRA_PEC.OCORRENCIA_ABATE\n"
                          "ORDER BY DESCRICAO");
}

QString ConsultasEstacao::enderecamentoSql(int utilizaEnderecoClassFinal)
{
    // Ends inside the WHERE clause, so whatever is appended before the ORDER BY has to begin with
    // AND.
    const QString select = QStringLiteral(
        "SELECT /*PRG# 7184*/ EA.ID_ENDERECO_ALMOXARIFADO AS id_endereco_almoxarifado,\n"
        "  EA.CODIGO_ALMOXARIFADO AS codigo_almoxarifado, EA.DESCRICAO AS descricao, EA.BUSCA AS busca\n"
        "FROM zepra_mat.endereco_almoxarifado EA\n"
        "INNER JOIN zepra_mat.camara CA ON CA.ID_CAMARA = EA.ID_CAMARA\n"
        "WHERE EA.CODIGO_ALMOXARIFADO = :codigo_almoxarifado\n"
        "  AND EA.ATIVO = 1\n"
        "  AND CA.TIPO_CAMARA IN ('C', 'S')\n");
    const QString order = QStringLiteral("ORDER BY EA.DESCRICAO, EA.BUSCA");
    // This variant asks for a chamber with some capacity and a warehouse listed in the view,
    // without looking at what is already stored. Its text has no data_abate parameter.
    if (utilizaEnderecoClassFinal == 1) {
        return select
               + QStringLiteral("  AND CA.CAPACIDADE > 0\n"
                                "  AND EA.CODIGO_ALMOXARIFADO IN (SELECT V.CODIGO_ALMOXARIFADO FROM zepra_mat.v_almoxarifado V)\n")
               + order;
    }
    // Variant 0 keeps an address while the chamber's capacity exceeds the day's carcasses at that
    // address. With capacity 60, 59 carcasses leave 1 and the address is listed; 60 leave 0 and it
    // drops out. An empty capacity counts as 0, so such an address is not listed.
    return select + QStringLiteral("  AND COALESCE(CA.CAPACIDADE, 0) - %1 > 0\n").arg(carcacasNoEndereco()) + order;
}

QString ConsultasEstacao::camaraSql()
{
    // The inner SELECT names the count so that the outer one can subtract it without running the
    // subquery twice: capacity 60 with 45 stored gives restante 15. An address that is already
    // full still returns its row here, unlike in variant 0 of enderecamentoSql.
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ X.camara, X.capacidade, X.enderecado, X.capacidade - X.enderecado AS restante\n"
        "FROM (SELECT {texto:CA.NUMERO_CAMARA} || ' - ' || CA.DESCRICAO AS camara,\n"
        "             COALESCE(CA.CAPACIDADE, 0) AS capacidade,\n"
        "             %1 AS enderecado\n"
        "      FROM zepra_mat.endereco_almoxarifado EA\n"
        "      INNER JOIN zepra_mat.camara CA ON CA.ID_CAMARA = EA.ID_CAMARA\n"
        "      WHERE EA.ID_ENDERECO_ALMOXARIFADO = :id_endereco_almoxarifado) X")
        .arg(carcacasNoEndereco());
}

QString ConsultasEstacao::classifPesoSql()
{
    // Both limits are inclusive, so a weight on a shared limit matches two ranges. For 250 kg with
    // ranges 200 to 250 and 250 to 300, the ordering puts the 200 to 250 range first; the id
    // settles ties between equal starting weights.
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ ID_CLASSIFICACAO_PESAGEM, DESCRICAO, PESO_INICIAL, PESO_FINAL, CODIGO_EMPRESA,\n"
        "  ID_ESPECIE_GADO, RENEGOCIAR\n"
        "FROM zepra_pec.classificacao_pesagem\n"
        "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "  AND ID_ESPECIE_GADO = :ID_ESPECIE_GADO\n"
        "  AND ATIVO = 1\n"
        "  AND PESO_INICIAL <= :PESO_TOTAL AND PESO_FINAL >= :PESO_TOTAL\n"
        "ORDER BY PESO_INICIAL, ID_CLASSIFICACAO_PESAGEM");
}

QString ConsultasEstacao::classificacaoPesagemSql()
{
    // MIN without GROUP BY returns one row even when the species has no active range; the value is
    // then null, not 0.
    return QStringLiteral("SELECT /*PRG# 7184*/ MIN(PESO_INICIAL) AS peso_inicial\n"
                          "FROM zepra_pec.classificacao_pesagem\n"
                          "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ID_ESPECIE_GADO = :ID_ESPECIE_GADO AND ATIVO = 1");
}

QString ConsultasEstacao::registroAbateSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ COUNT(*) AS QUANTIDADE\n"
                          "FROM zepra_pec.registro_abate\n"
                          "WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
                          "  AND DATA_ABATE >= :DATA_ABATE AND DATA_ABATE < {dias::DATA_ABATE,1}");
}

QString ConsultasEstacao::veriPermissaoSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ IMPRIMIR_PESAGEM_CARCACA, PERMITE_ACOMPANHAR_PESO_ABATE\n"
                          "FROM ZEPRA_RH.FUNCIONARIO\n"
                          "WHERE {do_usuario:USERNAME}");
}

QString ConsultasEstacao::idEspecieSql()
{
    // LIKE lets the bound text carry the wildcards % and _; without them it has to match the whole
    // description.
    return QStringLiteral("SELECT /*PRG# 7184*/ id_especie_gado\n"
                          "FROM zepra_pec.especie_gado\n"
                          "WHERE descricao LIKE :descricao_especie");
}

// With rows (1, 2) and (3, 4) the highest number is 4 and the row (3, 4) is returned. A row whose
// second side is still null also works: (5, null) gives 5, which matches CARCACA1, since MAX
// ignores nulls. Terminal names are compared in upper case on both sides. When the station has
// stored nothing for the lot, MAX is null, IN matches nothing and the result is empty.
QString ConsultasEstacao::ultimoPesoSql()
{
    // The highest side number (of either side) among the lot's rows stored
    // by this station, and the row that holds it.
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ C.*\n"
        "FROM zepra_pec.carcaca_pesagem C\n"
        "WHERE C.ID_LOTE_ABATE = :id_lote_abate\n"
        "  AND UPPER(C.NOME_TERMINAL) = UPPER(:nome_terminal)\n"
        "  AND (SELECT MAX(N.NUMERO) FROM (\n"
        "         SELECT X.CARCACA1 AS NUMERO FROM zepra_pec.carcaca_pesagem X\n"
        "         WHERE X.ID_LOTE_ABATE = :id_lote_abate AND UPPER(X.NOME_TERMINAL) = UPPER(:nome_terminal)\n"
        "         UNION ALL\n"
        "         SELECT X.CARCACA2 FROM zepra_pec.carcaca_pesagem X\n"
        "         WHERE X.ID_LOTE_ABATE = :id_lote_abate AND UPPER(X.NOME_TERMINAL) = UPPER(:nome_terminal)) N)\n"
        "      IN (C.CARCACA1, C.CARCACA2)");
}

QString ConsultasEstacao::taraGrupoEspecieSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ tara\n"
                          "FROM zepra_pec.tara_grupo_especie\n"
                          "WHERE id_grupo_especie = :id_grupo_especie AND codigo_empresa = :codigo_empresa");
}

QString ConsultasEstacao::parametroSql()
{
    // layout_ativo comes from a subquery instead of a join, so a company without a label layout
    // still gets its parameter row, with layout_ativo 0.
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ P.exibir_media_pesagem_carcaca AS Media, P.tara_pesagem_carcaca, P.utiliza_end_class_final,\n"
        "  P.grava_dados_porta, P.imprime_romaneio_final, P.aguarda_estabilizacao, P.etq_abate_sem_rastreabilidade,\n"
        "  P.porta_impressao_etq_abate, P.id_layout_etq_abate, P.quando_imp_etq_carcaca_abate,\n"
        "  P.porta_impressao_romaneio_abate, P.perc_desconto_acerto_preco, P.utiliza_desconto_default_preco,\n"
        "  P.modo_classificacao_final, P.exibir_resumo_abate_destino, P.exibir_resumo_abate_sexo,\n"
        "  P.exibir_resumo_abate_peso, P.exibir_resumo_abate_especie, P.exibir_resumo_abate_classif,\n"
        "  P.LOCAL_IMP_ETQ_RASTREABILIDADE, P.LAYOUT_ETIQUETA_CLASSIFICACAO, P.UTILIZA_ETIQUETAS_SIMULTANEAS,\n"
        "  P.IMPRIMIR_P1_TRASEIRO, P.IMPRIMIR_P2_TRASEIRO, P.IMPRIMIR_P1_PONTA_AGULHA, P.IMPRIMIR_P2_PONTA_AGULHA,\n"
        "  P.IMPRIMIR_P1_DIANTEIRO, P.IMPRIMIR_P2_DIANTEIRO,\n"
        "  COALESCE((SELECT LE.ATIVO FROM zepra_ven.layout_exp LE\n"
        "            WHERE LE.ID_LAYOUT_EXP = P.LAYOUT_ETIQUETA_CLASSIFICACAO), 0) AS layout_ativo,\n"
        "  P.UTILIZA_CLASS_AUTO_CARCACA, P.utiliza_desclassificacao_banda, P.valida_classif_final_banda,\n"
        "  P.EXIBIR_CARCACA_FORA_SEQUENCIA, P.abate_genero_nao_negociado, P.FECHAMENTO_ESCALA_ABATE\n"
        "FROM zepra_pec.parametros P\n"
        "WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

void ConsultasEstacao::abreEspecie(const QVariant &idLoteAbate)
{
    Q_Especie.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate).open();
}

void ConsultasEstacao::releEspecie(const QVariant &idLoteAbate)
{
    // Runs the same query as abreEspecie, but through reopen, which is given the species id
    // column.
    Q_Especie.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate).reopen(QStringLiteral("ID_ESPECIE_GADO"));
}

void ConsultasEstacao::abreListas()
{
    // These sets have no parameters to bind, so one call opens them together. Q_Idade is left out
    // because it needs a species; abreIdade opens it.
    for (LookupDataSet *set : {&Q_SiglaTipificacao, &Q_SiglaTipificacaoBD2, &Q_QualidadeCarcaca, &Q_QualidadeCarcacaBD2,
                               &Q_TipificacaoCarcaca, &Q_Raca, &Q_Mercado, &Q_Ocorrencia})
        set->open();
}

void ConsultasEstacao::abreIdade(const QVariant &idEspecieGado)
{
    // The list depends on the species bound here, so it has to be opened again when the species
    // changes.
    Q_Idade.bind(QStringLiteral("id_especie_gado"), idEspecieGado).open();
}

void ConsultasEstacao::abreEnderecamentos(const QVariant &codigoAlmoxarifado, const QDate &dataAbate,
                                          int utilizaEnderecoClassFinal)
{
    // Any value other than 1 selects the variant that counts stored carcasses.
    const QString sql = enderecamentoSql(utilizaEnderecoClassFinal == 1 ? 1 : 0);
    // Both sets get the same text and values, so the two lists offer the same addresses. The text
    // is replaced on each call because the variant may differ from the one used before.
    for (LookupDataSet *set : {&Q_Enderecamento, &Q_EnderecamentoBD2}) {
        set->setSql(sql);
        set->bind(QStringLiteral("codigo_almoxarifado"), codigoAlmoxarifado);
        set->bind(QStringLiteral("data_abate"), inicioDoDia(dataAbate));
        set->open();
    }
}

void ConsultasEstacao::abreCamara(const QVariant &idEnderecoAlmoxarifado, const QDate &dataAbate)
{
    // Needs the same slaughter date as abreEnderecamentos; with another date the occupied count
    // would not agree with the address list.
    Q_Camara.bind(QStringLiteral("id_endereco_almoxarifado"), idEnderecoAlmoxarifado)
        .bind(QStringLiteral("data_abate"), inicioDoDia(dataAbate))
        .open();
}

QVariant ConsultasEstacao::classificacaoDoPeso(int codigoEmpresa, const QVariant &idEspecieGado, double pesoTotal)
{
    Q_ClassifPeso.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa)
        .bind(QStringLiteral("ID_ESPECIE_GADO"), idEspecieGado)
        .bind(QStringLiteral("PESO_TOTAL"), pesoTotal)
        .open();
    // The set stays open on the matching range, so a caller can still read its other columns, such
    // as RENEGOCIAR.
    return Q_ClassifPeso.value(QStringLiteral("ID_CLASSIFICACAO_PESAGEM"));
}

QVariant ConsultasEstacao::menorPesoInicial(int codigoEmpresa, const QVariant &idEspecieGado)
{
    Q_ClassificacaoPesagem.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa)
        .bind(QStringLiteral("ID_ESPECIE_GADO"), idEspecieGado)
        .open();
    return Q_ClassificacaoPesagem.value(QStringLiteral("peso_inicial"));
}

int ConsultasEstacao::quantidadeRegistroAbate(const QVariant &idLoteAbate, const QDate &dataAbate)
{
    Q_RegistroAbate.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate)
        .bind(QStringLiteral("DATA_ABATE"), inicioDoDia(dataAbate))
        .open();
    // COUNT returns a row even when nothing matches, so a lot without records on that date gives
    // 0.
    return Q_RegistroAbate.value(QStringLiteral("QUANTIDADE")).toInt();
}

void ConsultasEstacao::abreVeriPermissao()
{
    Q_Veri_Permissao.open();
}

QVariant ConsultasEstacao::idEspecie(const QString &descricaoEspecie)
{
    Q_IdEspecie.bind(QStringLiteral("descricao_especie"), descricaoEspecie).open();
    return Q_IdEspecie.value(QStringLiteral("id_especie_gado"));
}

bool ConsultasEstacao::abreUltimoPeso(const QVariant &idLoteAbate, const QString &nomeTerminal)
{
    Q_UltimoPeso.bind(QStringLiteral("id_lote_abate"), idLoteAbate)
        .bind(QStringLiteral("nome_terminal"), nomeTerminal)
        .open();
    // False means that this terminal has stored no numbered side for the lot. On true the caller
    // reads the row from Q_UltimoPeso.
    return !Q_UltimoPeso.isEmpty();
}

std::optional<double> ConsultasEstacao::taraGrupoEspecie(const QVariant &idGrupoEspecie, int codigoEmpresa)
{
    qryTaraGrupoEspecie.bind(QStringLiteral("id_grupo_especie"), idGrupoEspecie)
        .bind(QStringLiteral("codigo_empresa"), codigoEmpresa)
        .open();
    // No row and a tare of 0 are different answers: AtualizaParametrosPesagem tests whether a
    // value is present, so a stored 0 is used as it is, while nullopt sends it on to the typed or
    // default tare.
    if (qryTaraGrupoEspecie.isEmpty())
        return std::nullopt;
    return qryTaraGrupoEspecie.value(QStringLiteral("tara")).toDouble();
}

void ConsultasEstacao::abreParametro(int codigoEmpresa)
{
    // The set stays open for later readers. AtualizaParametrosPesagem calls this only when the set
    // is closed, so an open set keeps the row of the company it was opened for.
    Q_Parametro.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa).open();
}
