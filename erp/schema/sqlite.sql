-- SQLite only: what PostgreSQL has built in.  Statements end with a line holding '/'.
CREATE TABLE zepra.sequencia (
  nome VARCHAR(200) NOT NULL PRIMARY KEY,
  valor BIGINT NOT NULL,
  incremento BIGINT NOT NULL DEFAULT 1
)
/
CREATE TABLE zepra.papel_usuario (
  usuario VARCHAR(100) NOT NULL,
  papel VARCHAR(100) NOT NULL,
  PRIMARY KEY (usuario, papel)
)
/
