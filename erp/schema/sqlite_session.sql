-- SQLite only, run on every connection once the schema exists: what spans
-- two schemas must be a TEMP trigger, since a trigger kept in an attached
-- file may only touch that file.  Statements end with a line holding '/'.
-- @EVENT@ and @NAME@ are filled in for each event the trigger answers.
--
-- A stored side gets its stock current-account entry (product of the species).
CREATE TEMP TRIGGER IF NOT EXISTS @NAME@ AFTER @EVENT@ ON zepra_pec.carcaca_pesagem
BEGIN
  UPDATE sequencia SET valor = valor + incremento
   WHERE nome = 'zepra_ven.sq_conta_corrente_produto' AND NEW.peso1 > 0 AND NEW.sequencial_conta_corrente1 IS NULL;
  INSERT INTO conta_corrente_produto (sequencial_conta_corrente, sequencial_produto, codigo_almoxarifado,
    id_endereco_almoxarifado, data_movimento, tipo_movimento, quantidade, peso, banda, id_carcaca_pesagem, usuario)
  SELECT (SELECT valor FROM zepra.sequencia WHERE nome = 'zepra_ven.sq_conta_corrente_produto'),
         (SELECT e.sequencial_produto FROM zepra_pec.especie_gado e WHERE e.id_especie_gado = NEW.id_especie_gado),
         NEW.codigo_almoxarifado, NEW.id_endereco_almoxarifado, strftime('%Y-%m-%d %H:%M:%S','now','localtime'), 'E', 1,
         NEW.peso1, 1, NEW.id_carcaca_pesagem, (SELECT usuario FROM temp.sessao_erp)
   WHERE NEW.peso1 > 0 AND NEW.sequencial_conta_corrente1 IS NULL;
  UPDATE carcaca_pesagem
     SET sequencial_conta_corrente1 = (SELECT valor FROM zepra.sequencia WHERE nome = 'zepra_ven.sq_conta_corrente_produto')
   WHERE id_carcaca_pesagem = NEW.id_carcaca_pesagem AND NEW.peso1 > 0 AND NEW.sequencial_conta_corrente1 IS NULL;

  UPDATE sequencia SET valor = valor + incremento
   WHERE nome = 'zepra_ven.sq_conta_corrente_produto' AND NEW.peso2 > 0 AND NEW.sequencial_conta_corrente2 IS NULL;
  INSERT INTO conta_corrente_produto (sequencial_conta_corrente, sequencial_produto, codigo_almoxarifado,
    id_endereco_almoxarifado, data_movimento, tipo_movimento, quantidade, peso, banda, id_carcaca_pesagem, usuario)
  SELECT (SELECT valor FROM zepra.sequencia WHERE nome = 'zepra_ven.sq_conta_corrente_produto'),
         (SELECT e.sequencial_produto FROM zepra_pec.especie_gado e WHERE e.id_especie_gado = NEW.id_especie_gado),
         NEW.codigo_almoxarifado, COALESCE(NEW.id_endereco_almoxarifado_b, NEW.id_endereco_almoxarifado),
         strftime('%Y-%m-%d %H:%M:%S','now','localtime'), 'E', 1,
         NEW.peso2, 2, NEW.id_carcaca_pesagem, (SELECT usuario FROM temp.sessao_erp)
   WHERE NEW.peso2 > 0 AND NEW.sequencial_conta_corrente2 IS NULL;
  UPDATE carcaca_pesagem
     SET sequencial_conta_corrente2 = (SELECT valor FROM zepra.sequencia WHERE nome = 'zepra_ven.sq_conta_corrente_produto')
   WHERE id_carcaca_pesagem = NEW.id_carcaca_pesagem AND NEW.peso2 > 0 AND NEW.sequencial_conta_corrente2 IS NULL;
END
/
