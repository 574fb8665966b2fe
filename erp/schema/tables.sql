-- The ERP's tables as this module and its stand-in use them, in SQL that both
-- SQLite and PostgreSQL take after ErpSchema's rewriting:
--   * every name schema-qualified; one statement per ';' at the end of a line;
--   * types: INTEGER, BIGINT, NUMERIC(p,s), VARCHAR(n), CHAR(n), TIMESTAMP, BLOB, CLOB;
--   * keys and foreign keys as table constraints; on SQLite a foreign key to
--     another schema is dropped (attached files cannot reference each other);
--   * CREATE INDEX name ON schema.table (...); CREATE SEQUENCE schema.name [START WITH n].

CREATE TABLE zepra.zepra_session (
  name VARCHAR(200) NOT NULL,
  c_value VARCHAR(2000),
  n_value NUMERIC(10)
);

CREATE TABLE zepra.config_zepra (
  id_config_zepra NUMERIC(10) NOT NULL,
  utiliza_rastreabilidade NUMERIC(1),
  gerar_estoque_abate VARCHAR(1),
  layout_pesagem_carcaca VARCHAR(1),
  arquivo_balanca VARCHAR(255),
  PRIMARY KEY (id_config_zepra)
);

CREATE TABLE zepra.clausula_in (
  chave NUMERIC(10) NOT NULL,
  numero NUMERIC(20,6),
  data TIMESTAMP,
  caracter VARCHAR(4000)
);
CREATE INDEX ix_clausula_in_chave ON zepra.clausula_in (chave);

CREATE TABLE zepra_fis.empresa (
  codigo_empresa NUMERIC(5) NOT NULL,
  nome VARCHAR(100),
  cgc VARCHAR(20),
  logotipo BLOB,
  PRIMARY KEY (codigo_empresa)
);

CREATE SEQUENCE zepra_pec.sq_carcaca_pesagem START WITH 1;
CREATE SEQUENCE zepra_pec.sq_carcaca_pesagem_log_balanca START WITH 1;

-- ---------------------------------------------------------------------------
-- Companies, employees and the session user's rights
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_rh.funcionario (
  id_funcionario NUMERIC(10) NOT NULL,
  username VARCHAR(100) NOT NULL,
  nome VARCHAR(100),
  imprimir_pesagem_carcaca NUMERIC(1) DEFAULT 0,
  permite_acompanhar_peso_abate NUMERIC(1) DEFAULT 0,
  permite_liberar_pes_carcaca NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (id_funcionario)
);
CREATE UNIQUE INDEX ux_funcionario_username ON zepra_rh.funcionario (username);

-- ---------------------------------------------------------------------------
-- Station peripheral settings
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_pcp.balanca (
  id_balanca NUMERIC(10) NOT NULL,
  nome_modelo_balanca VARCHAR(100),
  rotina VARCHAR(1),
  forma_envio_peso NUMERIC(2),
  posicao_inicio_seq_pesagem NUMERIC(4),
  tamanho_seq_pesagem NUMERIC(4),
  PRIMARY KEY (id_balanca)
);

CREATE TABLE zepra_pcp.parametro_balanca (
  id_parametro_balanca NUMERIC(10) NOT NULL,
  codigo_empresa NUMERIC(5) NOT NULL,
  estacao VARCHAR(100) NOT NULL,
  id_balanca NUMERIC(10),
  balanca VARCHAR(100),
  armazena_buffer NUMERIC(1),
  porta VARCHAR(20),
  sleep NUMERIC(10),
  caracter_estab VARCHAR(10),
  caracter_zerada VARCHAR(10),
  mascara_string_peso VARCHAR(100),
  utiliza_estabilizacao_balanca NUMERIC(1),
  utiliza_estabilizacao_balancao NUMERIC(1),
  tamanho_string NUMERIC(5),
  numero_decimais NUMERIC(2),
  inicio_string NUMERIC(5),
  fim_string NUMERIC(5),
  posicoes_peso NUMERIC(5),
  posicoes_estab NUMERIC(5),
  quantidade_verificacao_peso NUMERIC(5),
  variacao_verificacao_peso NUMERIC(10,3),
  bits_segundos NUMERIC(10),
  bits_dados NUMERIC(2),
  bits_parada NUMERIC(3,1),
  paridade VARCHAR(20),
  controle_fluxo VARCHAR(20),
  intervalo_peso NUMERIC(10,3),
  porta_leitor VARCHAR(20),
  tipo_leitor VARCHAR(1),
  string_inicio_leitor VARCHAR(20),
  string_fim_leitor VARCHAR(20),
  tamanho_string_leitor NUMERIC(5),
  bits_segundos_leitor NUMERIC(10),
  bits_dados_leitor NUMERIC(2),
  bits_parada_leitor NUMERIC(3,1),
  paridade_leitor VARCHAR(20),
  controle_fluxo_leitor VARCHAR(20),
  enviar_feedback_leitor_serial NUMERIC(1),
  ativa_leitor_2 NUMERIC(1),
  porta_leitor_2 VARCHAR(20),
  tipo_leitor_2 VARCHAR(1),
  string_inicio_leitor_2 VARCHAR(20),
  string_fim_leitor_2 VARCHAR(20),
  bits_segundos_leitor_2 NUMERIC(10),
  bits_dados_leitor_2 NUMERIC(2),
  bits_parada_leitor_2 NUMERIC(3,1),
  paridade_leitor_2 VARCHAR(20),
  controle_fluxo_leitor_2 VARCHAR(20),
  env_feedback_leitor_serial_2 NUMERIC(1),
  porta_leitor_ph VARCHAR(20),
  tipo_leitor_ph VARCHAR(1),
  bits_segundos_leitor_ph NUMERIC(10),
  bits_dados_leitor_ph NUMERIC(2),
  bits_parada_leitor_ph NUMERIC(3,1),
  paridade_leitor_ph VARCHAR(20),
  controle_fluxo_leitor_ph VARCHAR(20),
  utiliza_leitor_ph NUMERIC(1),
  string_inicio_leitor_ph VARCHAR(20),
  string_fim_leitor_ph VARCHAR(20),
  tamanho_medicao_ph NUMERIC(5),
  posicao_inicio_medicao_ph NUMERIC(5),
  numero_decimais_medicao_ph NUMERIC(2),
  usa_spool_impressao_etiqueta NUMERIC(1),
  terminal_sem_porta_serial NUMERIC(1),
  utiliza_rfid NUMERIC(1),
  equip_clas_confirmacao_auto NUMERIC(1),
  equip_clas_carc_ini_str VARCHAR(20),
  equip_clas_carc_fim_str VARCHAR(20),
  equip_clas_porta VARCHAR(20),
  equip_clas_bits_segundos NUMERIC(10),
  equip_clas_bits_dados NUMERIC(2),
  equip_clas_bits_parada NUMERIC(3,1),
  equip_clas_paridade VARCHAR(20),
  equip_clas_controle_fluxo VARCHAR(20),
  equip_clas_inicio_toucinho NUMERIC(4),
  equip_clas_tamanho_toucinho NUMERIC(4),
  equip_clas_inicio_lombo NUMERIC(4),
  equip_clas_tamanho_lombo NUMERIC(4),
  equip_clas_inicio_pcm NUMERIC(4),
  equip_clas_tamanho_pcm NUMERIC(4),
  trocar_prod_balanca_zerada NUMERIC(1),
  porta_impressora_1 VARCHAR(100),
  porta_impressora_2 VARCHAR(100),
  terminal_dif NUMERIC(1),
  permite_enderecar_camara NUMERIC(1),
  resolucao_impressora_zebra VARCHAR(1),
  PRIMARY KEY (id_parametro_balanca),
  FOREIGN KEY (id_balanca) REFERENCES zepra_pcp.balanca (id_balanca),
  FOREIGN KEY (codigo_empresa) REFERENCES zepra_fis.empresa (codigo_empresa)
);
CREATE INDEX ix_parametro_balanca_estacao ON zepra_pcp.parametro_balanca (codigo_empresa, estacao);

CREATE TABLE zepra_pcp.parametro_balanca_item (
  id_parametro_balanca_item NUMERIC(10) NOT NULL,
  id_parametro_balanca NUMERIC(10) NOT NULL,
  id_balanca NUMERIC(10),
  padrao NUMERIC(1),
  armazena_buffer NUMERIC(1),
  porta VARCHAR(20),
  sleep NUMERIC(10),
  caracter_estab VARCHAR(10),
  caracter_zerada VARCHAR(10),
  mascara_string_peso VARCHAR(100),
  utiliza_estabilizacao_balanca NUMERIC(1),
  tamanho_buffer NUMERIC(10),
  tamanho_string NUMERIC(5),
  numero_decimais NUMERIC(2),
  inicio_string NUMERIC(5),
  fim_string NUMERIC(5),
  posicoes_peso NUMERIC(5),
  posicoes_estab NUMERIC(5),
  quantidade_verificacao_peso NUMERIC(5),
  variacao_verificacao_peso NUMERIC(10,3),
  bits_segundos NUMERIC(10),
  bits_dados NUMERIC(2),
  bits_parada NUMERIC(3,1),
  paridade VARCHAR(20),
  controle_fluxo VARCHAR(20),
  intervalo_peso NUMERIC(10,3),
  forma_envio_peso NUMERIC(2),
  posicao_inicio_seq_pesagem NUMERIC(4),
  tamanho_seq_pesagem NUMERIC(4),
  comando_leitura_balanca NUMERIC(4),
  protocolo_captura_peso NUMERIC(4),
  comunicacao VARCHAR(1),
  ip VARCHAR(100),
  ip_porta NUMERIC(5),
  detectar_porta_serial NUMERIC(1),
  PRIMARY KEY (id_parametro_balanca_item),
  FOREIGN KEY (id_parametro_balanca) REFERENCES zepra_pcp.parametro_balanca (id_parametro_balanca),
  FOREIGN KEY (id_balanca) REFERENCES zepra_pcp.balanca (id_balanca)
);
CREATE INDEX ix_parametro_balanca_item_pb ON zepra_pcp.parametro_balanca_item (id_parametro_balanca);

-- ---------------------------------------------------------------------------
-- Integrations: outside APIs, their resources, contingency periods and the
-- exchange log the integration log routines write
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_mat.integracao_api (
  id_integracao_api NUMERIC(10) NOT NULL,
  nome VARCHAR(100) NOT NULL,
  usuario VARCHAR(200),
  senha VARCHAR(200),
  url VARCHAR(500),
  PRIMARY KEY (id_integracao_api)
);
CREATE UNIQUE INDEX ux_integracao_api_nome ON zepra_mat.integracao_api (nome);

CREATE TABLE zepra_mat.integracao_recurso (
  id_integracao_recurso NUMERIC(10) NOT NULL,
  id_integracao_api NUMERIC(10) NOT NULL,
  nome_recurso VARCHAR(200) NOT NULL,
  stored_procedure VARCHAR(500),
  PRIMARY KEY (id_integracao_recurso),
  FOREIGN KEY (id_integracao_api) REFERENCES zepra_mat.integracao_api (id_integracao_api)
);
CREATE INDEX ix_integracao_recurso_nome ON zepra_mat.integracao_recurso (nome_recurso);

CREATE TABLE zepra_mat.integracao_log (
  id_integracao_log NUMERIC(12) NOT NULL,
  id_integracao_recurso NUMERIC(10),
  datahora TIMESTAMP,
  identificador VARCHAR(500),
  chave VARCHAR(200),
  situacao VARCHAR(50),
  json_envio CLOB,
  json_retorno CLOB,
  mensagem_retorno CLOB,
  resolve_pendencia NUMERIC(1),
  id_rizuvediduv_contingencia NUMERIC(10),
  PRIMARY KEY (id_integracao_log),
  FOREIGN KEY (id_integracao_recurso) REFERENCES zepra_mat.integracao_recurso (id_integracao_recurso)
);
CREATE INDEX ix_integracao_log_recurso ON zepra_mat.integracao_log (id_integracao_recurso, datahora);
CREATE SEQUENCE zepra_mat.sq_integracao_log START WITH 1;

CREATE TABLE zepra_mat.integracao_log_ecotrace (
  id_integracao_log_ecotrace NUMERIC(12) NOT NULL,
  id_integracao_recurso NUMERIC(10),
  datahora TIMESTAMP,
  identificador VARCHAR(500),
  chave VARCHAR(200),
  situacao VARCHAR(50),
  json_envio CLOB,
  json_retorno CLOB,
  mensagem_retorno CLOB,
  PRIMARY KEY (id_integracao_log_ecotrace),
  FOREIGN KEY (id_integracao_recurso) REFERENCES zepra_mat.integracao_recurso (id_integracao_recurso)
);
CREATE INDEX ix_integracao_log_eco_recurso ON zepra_mat.integracao_log_ecotrace (id_integracao_recurso, datahora);
CREATE SEQUENCE zepra_mat.sq_integracao_log_ecotrace START WITH 1;

-- ---------------------------------------------------------------------------
-- Production lines and their contingency periods of the platform API
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_pcp.linha_producao (
  id_linha_producao NUMERIC(10) NOT NULL,
  codigo_empresa NUMERIC(5) NOT NULL,
  descricao VARCHAR(100),
  ativa NUMERIC(1) DEFAULT 1,
  codigo_almoxarifado_producao NUMERIC(10),
  id_endereco_almoxarifado NUMERIC(10),
  utiliza_plano_armazenagem NUMERIC(1) DEFAULT 0,
  utiliza_integ_api_dravinor NUMERIC(1) DEFAULT 0,
  modo_operacao_integracao NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (id_linha_producao),
  FOREIGN KEY (codigo_empresa) REFERENCES zepra_fis.empresa (codigo_empresa)
);

CREATE TABLE zepra_pcp.rizuvediduv_contingencia (
  id_rizuvediduv_contingencia NUMERIC(10) NOT NULL,
  id_linha_producao NUMERIC(10) NOT NULL,
  data_inicio TIMESTAMP,
  data_fim TIMESTAMP,
  PRIMARY KEY (id_rizuvediduv_contingencia),
  FOREIGN KEY (id_linha_producao) REFERENCES zepra_pcp.linha_producao (id_linha_producao)
);
CREATE INDEX ix_rizuvediduv_cont_linha ON zepra_pcp.rizuvediduv_contingencia (id_linha_producao);
