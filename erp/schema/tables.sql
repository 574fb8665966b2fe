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
  logotipo BLOB,
  PRIMARY KEY (codigo_empresa)
);

CREATE SEQUENCE zepra_pec.sq_carcaca_pesagem START WITH 1;
CREATE SEQUENCE zepra_pec.sq_carcaca_pesagem_log_balanca START WITH 1;
