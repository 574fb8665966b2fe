/*
 * Holds the SQL texts of five queries and ties them all to one database object. Nothing is
 * executed here: a caller binds the named parameter of a query and then runs it.
 */
#include "TDMRizuvediDUV.h"

TDMRizuvediDUV::TDMRizuvediDUV(TDataModule_Library &dataBase)
    : Q_LinhaProducao(dataBase,
                      QStringLiteral("SELECT MAX(lp.utiliza_integ_api_dravinor) AS utiliza_integ_api_dravinor, "
                                     "MAX(lp.modo_operacao_integracao) AS modo_operacao_integracao, "
                                     "MAX(lp.id_linha_producao) AS id_linha_producao "
                                     "FROM zepra_pcp.linha_producao lp "
                                     "JOIN zepra_pec.ordem_compra_gado oc ON oc.id_linha_producao = lp.id_linha_producao "
                                     "WHERE oc.id_ordem_compra_integracao IS NOT NULL "
                                     "AND EXISTS (SELECT 1 FROM zepra_pec.lote_abate la "
                                     "WHERE la.id_ordem_compra_gado = oc.id_ordem_compra_gado AND {data:la.data} = :data_abate)")),
      Q_RizuvediDuv_Contingencia(dataBase,
                                 QStringLiteral("SELECT MAX(id_rizuvediduv_contingencia) AS id_rizuvediduv_contingencia "
                                                "FROM zepra_pcp.rizuvediduv_contingencia "
                                                "WHERE id_linha_producao = :id_linha_producao AND data_fim IS NULL")),
      q_lote_abate_cnpj(dataBase, QStringLiteral("SELECT e.cgc AS cgc FROM zepra_pec.lote_abate la "
                                                 "JOIN zepra_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado "
                                                 "JOIN zepra_fis.empresa e ON e.codigo_empresa = oc.codigo_empresa "
                                                 "WHERE la.id_lote_abate = :id_lote_abate")),
      q_carcaca_pesagem_lote(dataBase,
                             QStringLiteral("SELECT oc.id_ordem_compra_integracao, la.id_lote_abate, la.data_encerramento, "
                                            "la.usuario_encerramento "
                                            "FROM zepra_pec.lote_abate la "
                                            "JOIN zepra_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado "
                                            "WHERE la.id_lote_abate = :id_lote_abate AND oc.id_ordem_compra_integracao IS NOT NULL")),
      q_carcaca_pesagem(dataBase,
                        QStringLiteral("SELECT ID_CARCACA_PESAGEM, ID_CLASSIFICACAO_PESAGEM, CARCACA1, CARCACA2, PESO1, PESO2, "
                                       "ID_QUALIDADE_CARCACA, ID_TIPIFICACAO_GADO, ID_LOTE_ABATE, ID_ESPECIE_GADO, "
                                       "ID_TIPIFICACAO_CARCACA, ID_ENDERECO_ALMOXARIFADO, ORIGEM, MODIFICADO, TARA, "
                                       "ID_OCORRENCIA_ABATE, NOME_TERMINAL "
                                       "FROM zepra_pec.carcaca_pesagem WHERE ID_LOTE_ABATE = :id_lote_abate "
                                       "ORDER BY ID_CARCACA_PESAGEM"))
{
}
