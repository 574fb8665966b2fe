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
  layout_pesagem_carcaca VARCHAR(20),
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

-- ---------------------------------------------------------------------------
-- Entities, rural properties, cities
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_fin.cidade (
  id_cidade NUMERIC(10) NOT NULL,
  nome VARCHAR(100),
  uf VARCHAR(2),
  cep VARCHAR(10),
  codigo_ibge VARCHAR(10),
  PRIMARY KEY (id_cidade)
);

CREATE TABLE zepra_ven.entidade (
  id_entidade NUMERIC(10) NOT NULL,
  nome VARCHAR(150),
  nome_fantasia VARCHAR(150),
  cnpj_cpf VARCHAR(20),
  inscricao_estadual VARCHAR(30),
  numero_rg VARCHAR(30),
  rg_orgao_emissor VARCHAR(20),
  data_nascimento TIMESTAMP,
  endereco VARCHAR(200),
  id_cidade NUMERIC(10),
  cep VARCHAR(10),
  e_mail VARCHAR(200),
  PRIMARY KEY (id_entidade),
  FOREIGN KEY (id_cidade) REFERENCES zepra_fin.cidade (id_cidade)
);

CREATE TABLE zepra_pec.propriedade_rural (
  id_propriedade_rural NUMERIC(10) NOT NULL,
  id_entidade NUMERIC(10),
  descricao VARCHAR(150),
  endereco VARCHAR(200),
  id_cidade NUMERIC(10),
  cep VARCHAR(10),
  inscricao_estadual VARCHAR(30),
  numero_car VARCHAR(100),
  incra VARCHAR(50),
  nirf VARCHAR(50),
  PRIMARY KEY (id_propriedade_rural),
  FOREIGN KEY (id_entidade) REFERENCES zepra_ven.entidade (id_entidade),
  FOREIGN KEY (id_cidade) REFERENCES zepra_fin.cidade (id_cidade)
);

-- ---------------------------------------------------------------------------
-- Species and classification tables
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_pec.genero (
  id_genero NUMERIC(10) NOT NULL,
  descricao VARCHAR(100),
  PRIMARY KEY (id_genero)
);

CREATE TABLE zepra_pec.idade (
  id_idade NUMERIC(10) NOT NULL,
  descricao VARCHAR(100),
  sigla VARCHAR(10),
  PRIMARY KEY (id_idade)
);

CREATE TABLE zepra_pec.genero_idade (
  id_genero NUMERIC(10) NOT NULL,
  id_idade NUMERIC(10) NOT NULL,
  PRIMARY KEY (id_genero, id_idade),
  FOREIGN KEY (id_genero) REFERENCES zepra_pec.genero (id_genero),
  FOREIGN KEY (id_idade) REFERENCES zepra_pec.idade (id_idade)
);

CREATE TABLE zepra_pec.especie_gado (
  id_especie_gado NUMERIC(10) NOT NULL,
  descricao VARCHAR(100) NOT NULL,
  pesagem VARCHAR(1),
  sexo VARCHAR(1),
  ativo NUMERIC(1) DEFAULT 1,
  id_genero NUMERIC(10),
  id_grupo_especie NUMERIC(10),
  peso_minimo NUMERIC(12,3),
  sequencial_produto NUMERIC(10),
  PRIMARY KEY (id_especie_gado),
  FOREIGN KEY (id_genero) REFERENCES zepra_pec.genero (id_genero)
);

CREATE TABLE zepra_pec.tara_grupo_especie (
  id_grupo_especie NUMERIC(10) NOT NULL,
  codigo_empresa NUMERIC(5) NOT NULL,
  tara NUMERIC(12,3),
  PRIMARY KEY (id_grupo_especie, codigo_empresa),
  FOREIGN KEY (codigo_empresa) REFERENCES zepra_fis.empresa (codigo_empresa)
);

CREATE TABLE zepra_pec.tipificacao_gado (
  id_tipificacao_gado NUMERIC(10) NOT NULL,
  descricao VARCHAR(100) NOT NULL,
  sigla VARCHAR(10),
  desconto NUMERIC(12,4),
  graxaria NUMERIC(1) DEFAULT 0,
  ativo NUMERIC(1) DEFAULT 1,
  padrao NUMERIC(1) DEFAULT 0,
  gera_quarteio_virtual NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (id_tipificacao_gado)
);

CREATE TABLE zepra_pec.qualidade_carcaca (
  id_qualidade_carcaca NUMERIC(10) NOT NULL,
  descricao VARCHAR(100) NOT NULL,
  PRIMARY KEY (id_qualidade_carcaca)
);

CREATE TABLE zepra_pec.classificacao_pesagem (
  id_classificacao_pesagem NUMERIC(10) NOT NULL,
  descricao VARCHAR(100) NOT NULL,
  peso_inicial NUMERIC(12,3) NOT NULL,
  peso_final NUMERIC(12,3) NOT NULL,
  codigo_empresa NUMERIC(5) NOT NULL,
  id_especie_gado NUMERIC(10) NOT NULL,
  renegociar NUMERIC(1) DEFAULT 0,
  ativo NUMERIC(1) DEFAULT 1,
  rastreado NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (id_classificacao_pesagem),
  FOREIGN KEY (codigo_empresa) REFERENCES zepra_fis.empresa (codigo_empresa),
  FOREIGN KEY (id_especie_gado) REFERENCES zepra_pec.especie_gado (id_especie_gado)
);
CREATE INDEX ix_classificacao_pesagem_faixa ON zepra_pec.classificacao_pesagem (codigo_empresa, id_especie_gado, peso_inicial);

CREATE TABLE zepra_pec.tipificacao_carcaca (
  id_tipificacao_carcaca NUMERIC(10) NOT NULL,
  descricao VARCHAR(100) NOT NULL,
  ativo NUMERIC(1) DEFAULT 1,
  PRIMARY KEY (id_tipificacao_carcaca)
);

CREATE TABLE zepra_pec.raca (
  id_raca NUMERIC(10) NOT NULL,
  descricao VARCHAR(100) NOT NULL,
  PRIMARY KEY (id_raca)
);

CREATE TABLE zepra_pec.destino_abate (
  id_destino_abate NUMERIC(10) NOT NULL,
  descricao VARCHAR(100) NOT NULL,
  sigla VARCHAR(10),
  tipo_destino VARCHAR(1),
  ativo NUMERIC(1),
  PRIMARY KEY (id_destino_abate)
);

CREATE TABLE zepra_pec.ocorrencia_abate (
  id_ocorrencia_abate NUMERIC(10) NOT NULL,
  descricao VARCHAR(100) NOT NULL,
  PRIMARY KEY (id_ocorrencia_abate)
);

CREATE TABLE zepra_pec.nomenclatura_abate (
  id_nomenclatura_abate NUMERIC(10) NOT NULL,
  nomenclatura VARCHAR(100) NOT NULL,
  PRIMARY KEY (id_nomenclatura_abate)
);

-- ---------------------------------------------------------------------------
-- Warehouses, chambers and storage addresses
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_mat.almoxarifado (
  codigo_almoxarifado NUMERIC(10) NOT NULL,
  codigo_empresa NUMERIC(5),
  descricao VARCHAR(100),
  PRIMARY KEY (codigo_almoxarifado)
);

CREATE TABLE zepra_mat.camara (
  id_camara NUMERIC(10) NOT NULL,
  numero_camara NUMERIC(10),
  descricao VARCHAR(100),
  capacidade NUMERIC(10),
  tipo_camara VARCHAR(1),
  PRIMARY KEY (id_camara)
);

CREATE TABLE zepra_mat.endereco_almoxarifado (
  id_endereco_almoxarifado NUMERIC(10) NOT NULL,
  codigo_almoxarifado NUMERIC(10) NOT NULL,
  descricao VARCHAR(100),
  busca VARCHAR(100),
  ativo NUMERIC(1) DEFAULT 1,
  id_camara NUMERIC(10),
  tipo_endereco VARCHAR(1),
  alocado NUMERIC(1) DEFAULT 0,
  numero_posicoes NUMERIC(10),
  modo_armazenagem VARCHAR(1),
  permite_misturar_produtos NUMERIC(1),
  situacao VARCHAR(1),
  PRIMARY KEY (id_endereco_almoxarifado),
  FOREIGN KEY (codigo_almoxarifado) REFERENCES zepra_mat.almoxarifado (codigo_almoxarifado),
  FOREIGN KEY (id_camara) REFERENCES zepra_mat.camara (id_camara)
);
CREATE INDEX ix_endereco_almox_almox ON zepra_mat.endereco_almoxarifado (codigo_almoxarifado);

-- The warehouses a user may use.
CREATE TABLE zepra_mat.almoxarifado_usuario (
  codigo_almoxarifado NUMERIC(10) NOT NULL,
  username VARCHAR(100) NOT NULL,
  PRIMARY KEY (codigo_almoxarifado, username),
  FOREIGN KEY (codigo_almoxarifado) REFERENCES zepra_mat.almoxarifado (codigo_almoxarifado)
);

-- The warehouses users may use.  The ERP's view answers for the session
-- user; the stand-in's lists every warehouse given to some user (a view of
-- an attached SQLite file cannot see the session).
CREATE VIEW zepra_mat.v_almoxarifado AS
  SELECT a.codigo_almoxarifado, a.codigo_empresa, a.descricao
  FROM zepra_mat.almoxarifado a
  WHERE EXISTS (SELECT 1 FROM zepra_mat.almoxarifado_usuario u WHERE u.codigo_almoxarifado = a.codigo_almoxarifado);

-- ---------------------------------------------------------------------------
-- Cattle purchase, receipt and slaughter lots
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_pec.ordem_compra_gado (
  id_ordem_compra_gado NUMERIC(10) NOT NULL,
  codigo_empresa NUMERIC(5) NOT NULL,
  id_linha_producao NUMERIC(10),
  id_propriedade_rural NUMERIC(10),
  id_entidade_proprietario NUMERIC(10),
  id_entidade_acessor NUMERIC(10),
  tipo_abate VARCHAR(10),
  observacao VARCHAR(2000),
  codigo_indice NUMERIC(10),
  id_ordem_compra_integracao VARCHAR(100),
  PRIMARY KEY (id_ordem_compra_gado),
  FOREIGN KEY (codigo_empresa) REFERENCES zepra_fis.empresa (codigo_empresa),
  FOREIGN KEY (id_linha_producao) REFERENCES zepra_pcp.linha_producao (id_linha_producao),
  FOREIGN KEY (id_propriedade_rural) REFERENCES zepra_pec.propriedade_rural (id_propriedade_rural),
  FOREIGN KEY (id_entidade_proprietario) REFERENCES zepra_ven.entidade (id_entidade),
  FOREIGN KEY (id_entidade_acessor) REFERENCES zepra_ven.entidade (id_entidade)
);
CREATE INDEX ix_ordem_compra_gado_linha ON zepra_pec.ordem_compra_gado (codigo_empresa, id_linha_producao);

CREATE TABLE zepra_pec.recebimento_gado (
  id_recebimento_gado NUMERIC(10) NOT NULL,
  id_ordem_compra_gado NUMERIC(10) NOT NULL,
  id_propriedade_rural NUMERIC(10),
  id_entidade_proprietario NUMERIC(10),
  PRIMARY KEY (id_recebimento_gado),
  FOREIGN KEY (id_ordem_compra_gado) REFERENCES zepra_pec.ordem_compra_gado (id_ordem_compra_gado),
  FOREIGN KEY (id_propriedade_rural) REFERENCES zepra_pec.propriedade_rural (id_propriedade_rural),
  FOREIGN KEY (id_entidade_proprietario) REFERENCES zepra_ven.entidade (id_entidade)
);
CREATE INDEX ix_recebimento_gado_ordem ON zepra_pec.recebimento_gado (id_ordem_compra_gado);

CREATE TABLE zepra_pec.item_recebimento_gado (
  id_item_recebimento_gado NUMERIC(10) NOT NULL,
  id_recebimento_gado NUMERIC(10) NOT NULL,
  id_especie_gado NUMERIC(10),
  quantidade NUMERIC(10),
  PRIMARY KEY (id_item_recebimento_gado),
  FOREIGN KEY (id_recebimento_gado) REFERENCES zepra_pec.recebimento_gado (id_recebimento_gado),
  FOREIGN KEY (id_especie_gado) REFERENCES zepra_pec.especie_gado (id_especie_gado)
);
CREATE INDEX ix_item_recebimento_receb ON zepra_pec.item_recebimento_gado (id_recebimento_gado);

CREATE TABLE zepra_pec.lote_abate (
  id_lote_abate NUMERIC(10) NOT NULL,
  id_ordem_compra_gado NUMERIC(10) NOT NULL,
  data TIMESTAMP NOT NULL,
  sequencia NUMERIC(10),
  numero_lote VARCHAR(30),
  id_destino_abate NUMERIC(10),
  observacoes VARCHAR(2000),
  data_inicio TIMESTAMP,
  data_fim TIMESTAMP,
  data_encerramento TIMESTAMP,
  usuario_encerramento VARCHAR(100),
  data_fechamento TIMESTAMP,
  data_liberacao_fat TIMESTAMP,
  id_lote_abate_integra NUMERIC(10),
  rastreado NUMERIC(1) DEFAULT 0,
  qtde_graxa_boi NUMERIC(10) DEFAULT 0,
  qtde_graxa_vaca NUMERIC(10) DEFAULT 0,
  id_especie_graxa_macho NUMERIC(10),
  id_especie_graxa_femea NUMERIC(10),
  PRIMARY KEY (id_lote_abate),
  FOREIGN KEY (id_ordem_compra_gado) REFERENCES zepra_pec.ordem_compra_gado (id_ordem_compra_gado),
  FOREIGN KEY (id_destino_abate) REFERENCES zepra_pec.destino_abate (id_destino_abate),
  FOREIGN KEY (id_especie_graxa_macho) REFERENCES zepra_pec.especie_gado (id_especie_gado),
  FOREIGN KEY (id_especie_graxa_femea) REFERENCES zepra_pec.especie_gado (id_especie_gado)
);
CREATE INDEX ix_lote_abate_data ON zepra_pec.lote_abate (data, sequencia);
CREATE INDEX ix_lote_abate_ordem ON zepra_pec.lote_abate (id_ordem_compra_gado);

CREATE TABLE zepra_pec.lote_abate_curral (
  id_lote_abate_curral NUMERIC(10) NOT NULL,
  id_lote_abate NUMERIC(10) NOT NULL,
  id_item_recebimento_gado NUMERIC(10) NOT NULL,
  numero_curral VARCHAR(20),
  quantidade NUMERIC(10),
  PRIMARY KEY (id_lote_abate_curral),
  FOREIGN KEY (id_lote_abate) REFERENCES zepra_pec.lote_abate (id_lote_abate),
  FOREIGN KEY (id_item_recebimento_gado) REFERENCES zepra_pec.item_recebimento_gado (id_item_recebimento_gado)
);
CREATE INDEX ix_lote_abate_curral_lote ON zepra_pec.lote_abate_curral (id_lote_abate);

CREATE TABLE zepra_pec.acerto (
  id_acerto NUMERIC(10) NOT NULL,
  encerrado NUMERIC(1) DEFAULT 0,
  cancelado NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (id_acerto)
);

CREATE TABLE zepra_pec.acerto_lote (
  id_acerto NUMERIC(10) NOT NULL,
  id_lote_abate NUMERIC(10) NOT NULL,
  PRIMARY KEY (id_acerto, id_lote_abate),
  FOREIGN KEY (id_acerto) REFERENCES zepra_pec.acerto (id_acerto),
  FOREIGN KEY (id_lote_abate) REFERENCES zepra_pec.lote_abate (id_lote_abate)
);
CREATE INDEX ix_acerto_lote_lote ON zepra_pec.acerto_lote (id_lote_abate);

-- ---------------------------------------------------------------------------
-- Carcass weighing
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_pec.carcaca_pesagem (
  id_carcaca_pesagem NUMERIC(12) NOT NULL,
  id_lote_abate NUMERIC(10) NOT NULL,
  carcaca1 NUMERIC(10) NOT NULL,
  carcaca2 NUMERIC(10),
  peso1 NUMERIC(12,3) DEFAULT 0,
  peso2 NUMERIC(12,3) DEFAULT 0,
  sequencia1 NUMERIC(10,3),
  sequencia2 NUMERIC(10,3),
  tara NUMERIC(12,3),
  id_especie_gado NUMERIC(10),
  id_classificacao_pesagem NUMERIC(10),
  id_tipificacao_gado NUMERIC(10),
  id_tipificacao_gado_b NUMERIC(10),
  id_qualidade_carcaca NUMERIC(10),
  id_qualidade_carcaca_b NUMERIC(10),
  id_tipificacao_carcaca NUMERIC(10),
  codigo_almoxarifado NUMERIC(10),
  id_endereco_almoxarifado NUMERIC(10),
  id_endereco_almoxarifado_b NUMERIC(10),
  data_baixa TIMESTAMP,
  id_raca NUMERIC(10),
  id_idade NUMERIC(10),
  id_destino_abate NUMERIC(10),
  id_ocorrencia_abate NUMERIC(10),
  impresso NUMERIC(1) DEFAULT 0,
  nome_terminal VARCHAR(100),
  percentual_desconto_peso NUMERIC(12,4),
  condenado NUMERIC(1) DEFAULT 0,
  sequencial_conta_corrente1 NUMERIC(12),
  sequencial_conta_corrente2 NUMERIC(12),
  origem VARCHAR(20),
  modificado NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (id_carcaca_pesagem),
  FOREIGN KEY (id_lote_abate) REFERENCES zepra_pec.lote_abate (id_lote_abate),
  FOREIGN KEY (id_especie_gado) REFERENCES zepra_pec.especie_gado (id_especie_gado),
  FOREIGN KEY (id_classificacao_pesagem) REFERENCES zepra_pec.classificacao_pesagem (id_classificacao_pesagem),
  FOREIGN KEY (id_tipificacao_gado) REFERENCES zepra_pec.tipificacao_gado (id_tipificacao_gado),
  FOREIGN KEY (id_tipificacao_gado_b) REFERENCES zepra_pec.tipificacao_gado (id_tipificacao_gado),
  FOREIGN KEY (id_qualidade_carcaca) REFERENCES zepra_pec.qualidade_carcaca (id_qualidade_carcaca),
  FOREIGN KEY (id_qualidade_carcaca_b) REFERENCES zepra_pec.qualidade_carcaca (id_qualidade_carcaca),
  FOREIGN KEY (id_tipificacao_carcaca) REFERENCES zepra_pec.tipificacao_carcaca (id_tipificacao_carcaca),
  FOREIGN KEY (id_endereco_almoxarifado) REFERENCES zepra_mat.endereco_almoxarifado (id_endereco_almoxarifado),
  FOREIGN KEY (id_endereco_almoxarifado_b) REFERENCES zepra_mat.endereco_almoxarifado (id_endereco_almoxarifado),
  FOREIGN KEY (id_raca) REFERENCES zepra_pec.raca (id_raca),
  FOREIGN KEY (id_idade) REFERENCES zepra_pec.idade (id_idade),
  FOREIGN KEY (id_destino_abate) REFERENCES zepra_pec.destino_abate (id_destino_abate),
  FOREIGN KEY (id_ocorrencia_abate) REFERENCES zepra_pec.ocorrencia_abate (id_ocorrencia_abate)
);
-- The station's working set, its last-weighing lookup and the lot counts.
CREATE INDEX ix_carcaca_pesagem_lote ON zepra_pec.carcaca_pesagem (id_lote_abate, id_carcaca_pesagem);
CREATE INDEX ix_carcaca_pesagem_terminal ON zepra_pec.carcaca_pesagem (id_lote_abate, nome_terminal);
CREATE INDEX ix_carcaca_pesagem_endereco ON zepra_pec.carcaca_pesagem (id_endereco_almoxarifado);
-- The room left at an address on a slaughter date: the day's lots, then their carcasses at the address.
CREATE INDEX ix_carcaca_pesagem_lote_endereco ON zepra_pec.carcaca_pesagem (id_lote_abate, id_endereco_almoxarifado);
-- Each side number once per lot.  Stations number sides under the lot's lock
-- (NumeracaoLote); these refuse a duplicate from any writer.  A row without a
-- side-2 number stays allowed (NULLs are distinct here and on PostgreSQL).
CREATE UNIQUE INDEX ux_carcaca_pesagem_carcaca1 ON zepra_pec.carcaca_pesagem (id_lote_abate, carcaca1);
CREATE UNIQUE INDEX ux_carcaca_pesagem_carcaca2 ON zepra_pec.carcaca_pesagem (id_lote_abate, carcaca2);

CREATE TABLE zepra_pec.registro_abate (
  id_registro_abate NUMERIC(12) NOT NULL,
  id_lote_abate NUMERIC(10) NOT NULL,
  data_abate TIMESTAMP NOT NULL,
  sequencia_abate NUMERIC(10) NOT NULL,
  id_carcaca_pesagem NUMERIC(12),
  classificado NUMERIC(1) DEFAULT 0,
  classificado_banda_b NUMERIC(1) DEFAULT 0,
  classificado_dif NUMERIC(1),
  data_classificacao TIMESTAMP,
  data_class_banda_b TIMESTAMP,
  sequencia_classificacao NUMERIC(10),
  id_especie NUMERIC(10),
  id_tipificacao NUMERIC(10),
  id_tipificacao_b NUMERIC(10),
  id_tipificacao_carcaca NUMERIC(10),
  id_qualidade NUMERIC(10),
  id_qualidade_b NUMERIC(10),
  id_idade NUMERIC(10),
  id_raca NUMERIC(10),
  id_destino_abate NUMERIC(10),
  id_ocorrencia_abate NUMERIC(10),
  id_endereco_almoxarifado NUMERIC(10),
  id_endereco_almoxarifado_b NUMERIC(10),
  id_classificacao_auto NUMERIC(10),
  id_classificacao_auto_b NUMERIC(10),
  id_nomenclatura_abate NUMERIC(10),
  cracha VARCHAR(50),
  imprimiu NUMERIC(1) DEFAULT 0,
  segunda_via NUMERIC(5) DEFAULT 0,
  usuario_segunda_via VARCHAR(100),
  PRIMARY KEY (id_registro_abate),
  FOREIGN KEY (id_lote_abate) REFERENCES zepra_pec.lote_abate (id_lote_abate),
  -- A deleted carcass (a reversed side 1) releases its animal, which waits
  -- to be weighed again.
  FOREIGN KEY (id_carcaca_pesagem) REFERENCES zepra_pec.carcaca_pesagem (id_carcaca_pesagem) ON DELETE SET NULL,
  FOREIGN KEY (id_especie) REFERENCES zepra_pec.especie_gado (id_especie_gado),
  FOREIGN KEY (id_tipificacao) REFERENCES zepra_pec.tipificacao_gado (id_tipificacao_gado),
  FOREIGN KEY (id_tipificacao_b) REFERENCES zepra_pec.tipificacao_gado (id_tipificacao_gado),
  FOREIGN KEY (id_tipificacao_carcaca) REFERENCES zepra_pec.tipificacao_carcaca (id_tipificacao_carcaca),
  FOREIGN KEY (id_qualidade) REFERENCES zepra_pec.qualidade_carcaca (id_qualidade_carcaca),
  FOREIGN KEY (id_qualidade_b) REFERENCES zepra_pec.qualidade_carcaca (id_qualidade_carcaca),
  FOREIGN KEY (id_idade) REFERENCES zepra_pec.idade (id_idade),
  FOREIGN KEY (id_raca) REFERENCES zepra_pec.raca (id_raca),
  FOREIGN KEY (id_destino_abate) REFERENCES zepra_pec.destino_abate (id_destino_abate),
  FOREIGN KEY (id_ocorrencia_abate) REFERENCES zepra_pec.ocorrencia_abate (id_ocorrencia_abate),
  FOREIGN KEY (id_nomenclatura_abate) REFERENCES zepra_pec.nomenclatura_abate (id_nomenclatura_abate)
);
-- The next-animal query (by date and classification order), the link to the
-- carcass, the lot's register and the rendering badge lookup.
CREATE INDEX ix_registro_abate_data ON zepra_pec.registro_abate (data_abate, classificado, id_carcaca_pesagem);
CREATE INDEX ix_registro_abate_lote ON zepra_pec.registro_abate (id_lote_abate, sequencia_abate);
CREATE INDEX ix_registro_abate_carcaca ON zepra_pec.registro_abate (id_carcaca_pesagem);
CREATE INDEX ix_registro_abate_cracha ON zepra_pec.registro_abate (data_abate, cracha);

CREATE TABLE zepra_pcp.tag_rfid (
  id_tag_rfid NUMERIC(12) NOT NULL,
  id_registro_abate NUMERIC(12) NOT NULL,
  banda NUMERIC(1) NOT NULL,
  identificacao VARCHAR(100) NOT NULL,
  PRIMARY KEY (id_tag_rfid),
  FOREIGN KEY (id_registro_abate) REFERENCES zepra_pec.registro_abate (id_registro_abate)
);
CREATE INDEX ix_tag_rfid_registro ON zepra_pcp.tag_rfid (id_registro_abate, banda);

CREATE TABLE zepra_pec.carcaca_pesagem_log_balanca (
  id_carcaca_pesagem_log_balanca NUMERIC(12) NOT NULL,
  id_carcaca_pesagem NUMERIC(12) NOT NULL,
  string_balanca CLOB,
  banda NUMERIC(1),
  PRIMARY KEY (id_carcaca_pesagem_log_balanca)
);
CREATE INDEX ix_carcaca_log_balanca_carcaca ON zepra_pec.carcaca_pesagem_log_balanca (id_carcaca_pesagem, banda);

CREATE TABLE zepra_pec.carcaca_pesagem_ecotrace (
  id_carcaca_pesagem NUMERIC(12) NOT NULL,
  numero_lado NUMERIC(1) NOT NULL,
  codigo_barra VARCHAR(100),
  data_abate TIMESTAMP,
  sequencial NUMERIC(10),
  numero_lote_abate VARCHAR(30),
  tipo_selo VARCHAR(30),
  peso_vivo NUMERIC(12,3),
  peso_carcaca NUMERIC(12,3),
  peso_pagadoria NUMERIC(12,3),
  PRIMARY KEY (id_carcaca_pesagem, numero_lado)
);

-- ---------------------------------------------------------------------------
-- Weighing and company parameters
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_pec.parametro_pesagem (
  id_parametro_pesagem NUMERIC(10) NOT NULL,
  ativo NUMERIC(1) DEFAULT 0,
  habilita_processo NUMERIC(1) DEFAULT 0,
  tipo_fator VARCHAR(1),
  fator NUMERIC(5),
  k NUMERIC(12,4),
  fator_macho NUMERIC(12,4),
  fator_femea NUMERIC(12,4),
  PRIMARY KEY (id_parametro_pesagem)
);

CREATE TABLE zepra_pec.parametro_pesagem_assessor (
  id_parametro_pesagem_assessor NUMERIC(10) NOT NULL,
  id_entidade NUMERIC(10) NOT NULL,
  ativo NUMERIC(1) DEFAULT 0,
  habilita_processo NUMERIC(1) DEFAULT 0,
  tipo_fator VARCHAR(1),
  fator NUMERIC(5),
  k NUMERIC(12,4),
  fator_macho NUMERIC(12,4),
  fator_femea NUMERIC(12,4),
  PRIMARY KEY (id_parametro_pesagem_assessor),
  FOREIGN KEY (id_entidade) REFERENCES zepra_ven.entidade (id_entidade)
);
CREATE INDEX ix_parametro_pesagem_assessor ON zepra_pec.parametro_pesagem_assessor (id_entidade);

CREATE TABLE zepra_pec.parametros (
  codigo_empresa NUMERIC(5) NOT NULL,
  exibir_media_pesagem_carcaca NUMERIC(1) DEFAULT 0,
  tara_pesagem_carcaca NUMERIC(12,3) DEFAULT 0,
  codigo_almoxarifado_padrao NUMERIC(10),
  codigo_tipo_movimentacao NUMERIC(10),
  utiliza_end_class_final NUMERIC(1) DEFAULT 0,
  grava_dados_porta NUMERIC(1) DEFAULT 0,
  imprime_romaneio_final NUMERIC(1) DEFAULT 0,
  aguarda_estabilizacao NUMERIC(1) DEFAULT 0,
  etq_abate_sem_rastreabilidade NUMERIC(1) DEFAULT 0,
  porta_impressao_etq_abate VARCHAR(100),
  id_layout_etq_abate NUMERIC(10),
  quando_imp_etq_carcaca_abate VARCHAR(1),
  porta_impressao_romaneio_abate VARCHAR(100),
  perc_desconto_acerto_preco NUMERIC(12,4) DEFAULT 0,
  utiliza_desconto_default_preco NUMERIC(1) DEFAULT 0,
  modo_classificacao_final NUMERIC(1) DEFAULT 0,
  exibir_resumo_abate_destino NUMERIC(1) DEFAULT 0,
  exibir_resumo_abate_sexo NUMERIC(1) DEFAULT 0,
  exibir_resumo_abate_peso NUMERIC(1) DEFAULT 0,
  exibir_resumo_abate_especie NUMERIC(1) DEFAULT 0,
  exibir_resumo_abate_classif NUMERIC(1) DEFAULT 0,
  local_imp_etq_rastreabilidade NUMERIC(1) DEFAULT 0,
  layout_etiqueta_classificacao NUMERIC(10),
  utiliza_etiquetas_simultaneas NUMERIC(1) DEFAULT 0,
  imprimir_p1_traseiro NUMERIC(3) DEFAULT 0,
  imprimir_p2_traseiro NUMERIC(3) DEFAULT 0,
  imprimir_p1_ponta_agulha NUMERIC(3) DEFAULT 0,
  imprimir_p2_ponta_agulha NUMERIC(3) DEFAULT 0,
  imprimir_p1_dianteiro NUMERIC(3) DEFAULT 0,
  imprimir_p2_dianteiro NUMERIC(3) DEFAULT 0,
  utiliza_class_auto_carcaca NUMERIC(1) DEFAULT 0,
  utiliza_desclassificacao_banda NUMERIC(1) DEFAULT 0,
  valida_classif_final_banda NUMERIC(1) DEFAULT 0,
  exibir_carcaca_fora_sequencia NUMERIC(1) DEFAULT 0,
  abate_genero_nao_negociado NUMERIC(1) DEFAULT 0,
  fechamento_escala_abate NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (codigo_empresa),
  FOREIGN KEY (codigo_empresa) REFERENCES zepra_fis.empresa (codigo_empresa)
);

-- The company's purchase-order parameters.
CREATE TABLE zepra_pec.parametro_ordem_compra (
  codigo_empresa NUMERIC(5) NOT NULL,
  exibicao_assessor_recebimento VARCHAR(1),
  PRIMARY KEY (codigo_empresa),
  FOREIGN KEY (codigo_empresa) REFERENCES zepra_fis.empresa (codigo_empresa)
);

-- ---------------------------------------------------------------------------
-- Stock: products, the product current account, quartering, production
-- tables and entry lots
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_ven.produto (
  sequencial_produto NUMERIC(10) NOT NULL,
  descricao VARCHAR(200),
  codigo_produto VARCHAR(50),
  ativo NUMERIC(1) DEFAULT 1,
  PRIMARY KEY (sequencial_produto)
);

CREATE TABLE zepra_ven.conta_corrente_produto (
  sequencial_conta_corrente NUMERIC(12) NOT NULL,
  sequencial_produto NUMERIC(10),
  codigo_empresa NUMERIC(5),
  codigo_almoxarifado NUMERIC(10),
  id_endereco_almoxarifado NUMERIC(10),
  data_movimento TIMESTAMP,
  tipo_movimento VARCHAR(1),
  quantidade NUMERIC(12,3),
  peso NUMERIC(12,3),
  banda NUMERIC(1),
  id_carcaca_pesagem NUMERIC(12),
  usuario VARCHAR(100),
  PRIMARY KEY (sequencial_conta_corrente),
  FOREIGN KEY (sequencial_produto) REFERENCES zepra_ven.produto (sequencial_produto)
);
CREATE INDEX ix_conta_corrente_carcaca ON zepra_ven.conta_corrente_produto (id_carcaca_pesagem);
CREATE SEQUENCE zepra_ven.sq_conta_corrente_produto START WITH 1;

-- Quarters put in stock for a carcass (virtual quartering).
CREATE TABLE zepra_pcp.quarteio_carcaca (
  id_quarteio_carcaca NUMERIC(12) NOT NULL,
  id_carcaca_pesagem NUMERIC(12) NOT NULL,
  banda NUMERIC(1),
  tipo_quarto VARCHAR(1),
  peso NUMERIC(12,3),
  estornado NUMERIC(1) DEFAULT 0,
  data_estorno TIMESTAMP,
  PRIMARY KEY (id_quarteio_carcaca)
);
CREATE INDEX ix_quarteio_carcaca_carcaca ON zepra_pcp.quarteio_carcaca (id_carcaca_pesagem);

CREATE TABLE zepra_pcp.tabela_pcp (
  id_tabela_pcp NUMERIC(10) NOT NULL,
  codigo_empresa NUMERIC(5),
  id_linha_producao NUMERIC(10),
  origem VARCHAR(1),
  descricao VARCHAR(100),
  PRIMARY KEY (id_tabela_pcp),
  FOREIGN KEY (id_linha_producao) REFERENCES zepra_pcp.linha_producao (id_linha_producao)
);

CREATE TABLE zepra_pcp.item_tabela_pcp (
  id_item_tabela_pcp NUMERIC(10) NOT NULL,
  id_tabela_pcp NUMERIC(10) NOT NULL,
  sequencial_produto NUMERIC(10),
  PRIMARY KEY (id_item_tabela_pcp),
  FOREIGN KEY (id_tabela_pcp) REFERENCES zepra_pcp.tabela_pcp (id_tabela_pcp)
);

CREATE TABLE zepra_pcp.historico_horas_tabela_pcp (
  id_historico_horas_tabela_pcp NUMERIC(10) NOT NULL,
  id_tabela_pcp NUMERIC(10) NOT NULL,
  situacao VARCHAR(1),
  data_inicio TIMESTAMP,
  data_fim TIMESTAMP,
  PRIMARY KEY (id_historico_horas_tabela_pcp),
  FOREIGN KEY (id_tabela_pcp) REFERENCES zepra_pcp.tabela_pcp (id_tabela_pcp)
);
-- The active hour history of a production table (the "Tendal" order check).
CREATE INDEX ix_historico_horas_tabela_pcp ON zepra_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao);

CREATE TABLE zepra_pcp.lote_entrada (
  id_lote_entrada NUMERIC(12) NOT NULL,
  codigo_empresa NUMERIC(5),
  id_tabela_pcp NUMERIC(10),
  id_item_tabela_pcp NUMERIC(10),
  data TIMESTAMP,
  cancelado NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (id_lote_entrada)
);
CREATE SEQUENCE zepra_pcp.sq_lote_entrada START WITH 1;

CREATE TABLE zepra_pcp.lote_entrada_lote_abate (
  id_lote_entrada_lote_abate NUMERIC(12) NOT NULL,
  id_lote_entrada NUMERIC(12) NOT NULL,
  id_lote_abate NUMERIC(10) NOT NULL,
  PRIMARY KEY (id_lote_entrada_lote_abate),
  FOREIGN KEY (id_lote_entrada) REFERENCES zepra_pcp.lote_entrada (id_lote_entrada),
  FOREIGN KEY (id_lote_abate) REFERENCES zepra_pec.lote_abate (id_lote_abate)
);
CREATE SEQUENCE zepra_pcp.sq_lote_entrada_lote_abate START WITH 1;
CREATE SEQUENCE zepra_pcp.sq_numero_caixa START WITH 1;

CREATE TABLE zepra_pcp.item_prateleira (
  id_item_prateleira NUMERIC(12) NOT NULL,
  id_lote_entrada NUMERIC(12),
  numero_caixa NUMERIC(12),
  PRIMARY KEY (id_item_prateleira)
);

-- ---------------------------------------------------------------------------
-- Storage address blocking and label positions
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_mat.motivo_bloqueio_endereco (
  id_motivo_bloqueio_endereco NUMERIC(10) NOT NULL,
  descricao VARCHAR(200),
  PRIMARY KEY (id_motivo_bloqueio_endereco)
);

CREATE TABLE zepra_mat.historico_bloqueio_endereco (
  id_historico_bloqueio_endereco NUMERIC(12) NOT NULL,
  id_endereco_almoxarifado NUMERIC(10) NOT NULL,
  id_motivo_bloqueio_endereco NUMERIC(10),
  tipo VARCHAR(1),
  data TIMESTAMP,
  PRIMARY KEY (id_historico_bloqueio_endereco),
  FOREIGN KEY (id_endereco_almoxarifado) REFERENCES zepra_mat.endereco_almoxarifado (id_endereco_almoxarifado),
  FOREIGN KEY (id_motivo_bloqueio_endereco) REFERENCES zepra_mat.motivo_bloqueio_endereco (id_motivo_bloqueio_endereco)
);
CREATE INDEX ix_hist_bloqueio_endereco ON zepra_mat.historico_bloqueio_endereco (id_endereco_almoxarifado, data);

-- Label positions of stored pieces (carcass sides: TIPO 'G', ID the carcass).
CREATE TABLE zepra.posicao_etiqueta (
  id_posicao_etiqueta NUMERIC(12) NOT NULL,
  id NUMERIC(12) NOT NULL,
  tipo VARCHAR(1) NOT NULL,
  banda_carcaca NUMERIC(1),
  id_endereco_almoxarifado NUMERIC(10),
  data_abate TIMESTAMP,
  cancelado NUMERIC(1) DEFAULT 0,
  liberado_saida NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (id_posicao_etiqueta)
);
CREATE INDEX ix_posicao_etiqueta_id ON zepra.posicao_etiqueta (id, tipo);

CREATE VIEW zepra.v_posicao_etiqueta AS
  SELECT id_posicao_etiqueta, id, tipo, banda_carcaca, id_endereco_almoxarifado, data_abate, cancelado, liberado_saida
  FROM zepra.posicao_etiqueta;

-- ---------------------------------------------------------------------------
-- Label layouts and printer graphics
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_ven.layout_exp (
  id_layout_exp NUMERIC(10) NOT NULL,
  descricao VARCHAR(200),
  prefixo VARCHAR(50),
  extensao VARCHAR(10),
  tipo VARCHAR(10),
  id_idioma NUMERIC(5),
  sql CLOB,
  ativo NUMERIC(1) DEFAULT 1,
  novo_layout NUMERIC(1) DEFAULT 0,
  layout_etiqueta CLOB,
  layout_etiqueta_300dpi CLOB,
  layout_etiqueta_600dpi CLOB,
  data_utilizacao TIMESTAMP,
  PRIMARY KEY (id_layout_exp)
);

CREATE TABLE zepra_ven.layout_exp_registro (
  id_layout_exp_registro NUMERIC(10) NOT NULL,
  id_layout_exp NUMERIC(10) NOT NULL,
  ordem NUMERIC(5),
  fixo NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (id_layout_exp_registro),
  FOREIGN KEY (id_layout_exp) REFERENCES zepra_ven.layout_exp (id_layout_exp)
);

CREATE TABLE zepra_ven.layout_exp_campo (
  id_layout_exp_campo NUMERIC(10) NOT NULL,
  id_layout_exp_registro NUMERIC(10) NOT NULL,
  ordem NUMERIC(5),
  tipo VARCHAR(1),
  formato VARCHAR(50),
  tamanho NUMERIC(5),
  conteudo VARCHAR(4000),
  nome VARCHAR(100),
  elimina_espaco_vazio NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (id_layout_exp_campo),
  FOREIGN KEY (id_layout_exp_registro) REFERENCES zepra_ven.layout_exp_registro (id_layout_exp_registro)
);

CREATE TABLE zepra_pcp.pacote_grf (
  id_pacote_grf NUMERIC(10) NOT NULL,
  descricao VARCHAR(200),
  PRIMARY KEY (id_pacote_grf)
);

CREATE TABLE zepra_pcp.arquivos_grf (
  id_arquivos_grf NUMERIC(10) NOT NULL,
  id_pacote_grf NUMERIC(10) NOT NULL,
  nome_arquivo VARCHAR(200),
  arquivo CLOB,
  PRIMARY KEY (id_arquivos_grf),
  FOREIGN KEY (id_pacote_grf) REFERENCES zepra_pcp.pacote_grf (id_pacote_grf)
);

CREATE TABLE zepra_ven.layout_exp_grf (
  id_layout_exp NUMERIC(10) NOT NULL,
  id_pacote_grf NUMERIC(10) NOT NULL,
  PRIMARY KEY (id_layout_exp, id_pacote_grf),
  FOREIGN KEY (id_layout_exp) REFERENCES zepra_ven.layout_exp (id_layout_exp),
  FOREIGN KEY (id_pacote_grf) REFERENCES zepra_pcp.pacote_grf (id_pacote_grf)
);

CREATE TABLE zepra_pcp.arquivos_grf_impressao (
  id_arquivos_grf_impressao NUMERIC(12) NOT NULL,
  id_arquivos_grf NUMERIC(10),
  descricao_pacote VARCHAR(200),
  nome_arquivo VARCHAR(200),
  data_impressao TIMESTAMP,
  usuario_impressao VARCHAR(100),
  estacao_trabalho VARCHAR(100),
  porta_impressao VARCHAR(100),
  PRIMARY KEY (id_arquivos_grf_impressao),
  FOREIGN KEY (id_arquivos_grf) REFERENCES zepra_pcp.arquivos_grf (id_arquivos_grf)
);
CREATE SEQUENCE zepra_pcp.sq_arquivos_grf_impressao START WITH 1;

-- ---------------------------------------------------------------------------
-- Accounting inconsistencies, screen rights and company permissions
-- ---------------------------------------------------------------------------

CREATE TABLE zepra_fis.inconsistencia_contabilizacao (
  id_inconsistencia_contabilizacao NUMERIC(12) NOT NULL,
  codigo_empresa NUMERIC(5),
  data TIMESTAMP,
  chave VARCHAR(100),
  especie VARCHAR(100),
  documento VARCHAR(100),
  descricao VARCHAR(4000),
  quantidade NUMERIC(10),
  PRIMARY KEY (id_inconsistencia_contabilizacao)
);
CREATE SEQUENCE zepra_fis.sq_inconsistencia_contabilizacao START WITH 1;

-- Accounting inconsistencies raised by online posting, waiting to be shown.
CREATE TABLE zepra_fis.inconsistencia_pendente (
  id_inconsistencia_pendente NUMERIC(12) NOT NULL,
  codigo_empresa NUMERIC(5),
  data TIMESTAMP,
  chave VARCHAR(100),
  especie VARCHAR(100),
  documento VARCHAR(100),
  descricao VARCHAR(4000),
  PRIMARY KEY (id_inconsistencia_pendente)
);

-- Changes a user may not make on the module's screens (1 = forbidden).
CREATE TABLE zepra.direito_tela (
  username VARCHAR(100) NOT NULL,
  no_insert NUMERIC(1) DEFAULT 0,
  no_update NUMERIC(1) DEFAULT 0,
  no_delete NUMERIC(1) DEFAULT 0,
  PRIMARY KEY (username)
);

-- The companies a user may use.
CREATE TABLE zepra.usuario_empresa (
  username VARCHAR(100) NOT NULL,
  codigo_empresa NUMERIC(5) NOT NULL,
  PRIMARY KEY (username, codigo_empresa)
);

-- ---------------------------------------------------------------------------
-- The weighing journal: one append-only hash chain per station
-- ---------------------------------------------------------------------------

-- One entry per event a station records (a side stored, a reversal, a factor
-- change, a rendering entry, the seal).  HASH is SHA-256 over the canonical
-- encoding of the entry's fields and HASH_ANTERIOR, the HASH of the entry
-- before it in the station's chain (DiarioPesagem, EntradaDiario).
CREATE TABLE zepra_pec.diario_pesagem (
  estacao VARCHAR(100) NOT NULL,
  sequencia BIGINT NOT NULL,
  data_hora TIMESTAMP NOT NULL,
  evento VARCHAR(20) NOT NULL,
  id_carcaca_pesagem NUMERIC(12),
  banda NUMERIC(1),
  id_lote_abate NUMERIC(10),
  carcaca1 NUMERIC(10),
  carcaca2 NUMERIC(10),
  peso1 NUMERIC(12,3),
  peso2 NUMERIC(12,3),
  bruto NUMERIC(12,3),
  tara NUMERIC(12,3),
  tipo_fator VARCHAR(1),
  fator1 NUMERIC(10,3),
  fator2 NUMERIC(10,3),
  resumo_balanca VARCHAR(64),
  dados VARCHAR(4000),
  hash_anterior VARCHAR(64) NOT NULL,
  hash VARCHAR(64) NOT NULL,
  PRIMARY KEY (estacao, sequencia)
);
CREATE INDEX ix_diario_pesagem_carcaca ON zepra_pec.diario_pesagem (id_carcaca_pesagem);
-- The plant panel reads the entries of the day's lots, lot by lot.
CREATE INDEX ix_diario_pesagem_lote ON zepra_pec.diario_pesagem (id_lote_abate, data_hora, evento);

-- The head of each chain: its last sequence and hash, the row a station's
-- appends lock, so two processes of one station never fork its chain.
CREATE TABLE zepra_pec.diario_pesagem_cabeca (
  estacao VARCHAR(100) NOT NULL,
  sequencia BIGINT NOT NULL,
  hash VARCHAR(64) NOT NULL,
  PRIMARY KEY (estacao)
);

-- The carcass rows as they were when the journal was sealed (the baseline);
-- the seal entry holds their digest.
CREATE TABLE zepra_pec.diario_pesagem_base (
  id_carcaca_pesagem NUMERIC(12) NOT NULL,
  id_lote_abate NUMERIC(10),
  carcaca1 NUMERIC(10),
  carcaca2 NUMERIC(10),
  peso1 NUMERIC(12,3),
  peso2 NUMERIC(12,3),
  tara NUMERIC(12,3),
  sequencia1 NUMERIC(10,3),
  sequencia2 NUMERIC(10,3),
  PRIMARY KEY (id_carcaca_pesagem)
);
