-- PostgreSQL only.  Statements end with a line holding '/'.
-- A new weighing record takes the slaughter register's next free animal of
-- its lot (classified animals first, in classification order).
CREATE FUNCTION zepra_pec.fn_carcaca_pesagem_registro() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE zepra_pec.registro_abate SET id_carcaca_pesagem = NEW.id_carcaca_pesagem
  WHERE id_registro_abate = (
    SELECT r.id_registro_abate FROM zepra_pec.registro_abate r
    WHERE r.id_lote_abate = NEW.id_lote_abate AND r.id_carcaca_pesagem IS NULL
    ORDER BY CASE WHEN r.classificado = 1 THEN 0 ELSE 1 END,
             COALESCE(r.data_classificacao, TIMESTAMP '9999-12-31 00:00:00'), COALESCE(r.sequencia_classificacao, 0),
             r.sequencia_abate
    LIMIT 1 FOR UPDATE);
  RETURN NULL;
END
$$
/
CREATE TRIGGER trg_carcaca_pesagem_registro AFTER INSERT ON zepra_pec.carcaca_pesagem
  FOR EACH ROW EXECUTE FUNCTION zepra_pec.fn_carcaca_pesagem_registro()
/
-- A lot's weighing begins when its first carcass is stored.
CREATE FUNCTION zepra_pec.fn_carcaca_pesagem_inicio() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE zepra_pec.lote_abate SET data_inicio = LOCALTIMESTAMP(0)
  WHERE id_lote_abate = NEW.id_lote_abate AND data_inicio IS NULL;
  RETURN NULL;
END
$$
/
CREATE TRIGGER trg_carcaca_pesagem_inicio AFTER INSERT ON zepra_pec.carcaca_pesagem
  FOR EACH ROW EXECUTE FUNCTION zepra_pec.fn_carcaca_pesagem_inicio()
/
-- A stored side gets its stock current-account entry (product of the species).
CREATE FUNCTION zepra_pec.fn_carcaca_pesagem_estoque() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  seq NUMERIC;
BEGIN
  IF NEW.peso1 > 0 AND NEW.sequencial_conta_corrente1 IS NULL THEN
    seq := nextval('zepra_ven.sq_conta_corrente_produto');
    INSERT INTO zepra_ven.conta_corrente_produto (sequencial_conta_corrente, sequencial_produto, codigo_almoxarifado,
      id_endereco_almoxarifado, data_movimento, tipo_movimento, quantidade, peso, banda, id_carcaca_pesagem, usuario)
    SELECT seq, e.sequencial_produto, NEW.codigo_almoxarifado, NEW.id_endereco_almoxarifado, LOCALTIMESTAMP(0), 'E', 1,
      NEW.peso1, 1, NEW.id_carcaca_pesagem, upper(SESSION_USER)
    FROM (SELECT 1) one LEFT JOIN zepra_pec.especie_gado e ON e.id_especie_gado = NEW.id_especie_gado;
    UPDATE zepra_pec.carcaca_pesagem SET sequencial_conta_corrente1 = seq WHERE id_carcaca_pesagem = NEW.id_carcaca_pesagem;
  END IF;
  IF NEW.peso2 > 0 AND NEW.sequencial_conta_corrente2 IS NULL THEN
    seq := nextval('zepra_ven.sq_conta_corrente_produto');
    INSERT INTO zepra_ven.conta_corrente_produto (sequencial_conta_corrente, sequencial_produto, codigo_almoxarifado,
      id_endereco_almoxarifado, data_movimento, tipo_movimento, quantidade, peso, banda, id_carcaca_pesagem, usuario)
    SELECT seq, e.sequencial_produto, NEW.codigo_almoxarifado, COALESCE(NEW.id_endereco_almoxarifado_b, NEW.id_endereco_almoxarifado),
      LOCALTIMESTAMP(0), 'E', 1, NEW.peso2, 2, NEW.id_carcaca_pesagem, upper(SESSION_USER)
    FROM (SELECT 1) one LEFT JOIN zepra_pec.especie_gado e ON e.id_especie_gado = NEW.id_especie_gado;
    UPDATE zepra_pec.carcaca_pesagem SET sequencial_conta_corrente2 = seq WHERE id_carcaca_pesagem = NEW.id_carcaca_pesagem;
  END IF;
  RETURN NULL;
END
$$
/
CREATE TRIGGER trg_carcaca_pesagem_estoque AFTER INSERT OR UPDATE OF peso1, peso2 ON zepra_pec.carcaca_pesagem
  FOR EACH ROW EXECUTE FUNCTION zepra_pec.fn_carcaca_pesagem_estoque()
/
