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
-- A new weighing record takes the slaughter register's next free animal of
-- its lot (classified animals first, in classification order).
CREATE TRIGGER zepra_pec.trg_carcaca_pesagem_registro AFTER INSERT ON carcaca_pesagem
BEGIN
  UPDATE registro_abate SET id_carcaca_pesagem = NEW.id_carcaca_pesagem
  WHERE id_registro_abate = (
    SELECT r.id_registro_abate FROM registro_abate r
    WHERE r.id_lote_abate = NEW.id_lote_abate AND r.id_carcaca_pesagem IS NULL
    ORDER BY CASE WHEN r.classificado = 1 THEN 0 ELSE 1 END,
             COALESCE(r.data_classificacao, '9999-12-31 00:00:00'), COALESCE(r.sequencia_classificacao, 0),
             r.sequencia_abate
    LIMIT 1);
END
/
-- A lot's weighing begins when its first carcass is stored.
CREATE TRIGGER zepra_pec.trg_carcaca_pesagem_inicio AFTER INSERT ON carcaca_pesagem
BEGIN
  UPDATE lote_abate SET data_inicio = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')
  WHERE id_lote_abate = NEW.id_lote_abate AND data_inicio IS NULL;
END
/
