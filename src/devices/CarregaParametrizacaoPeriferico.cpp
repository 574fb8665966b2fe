/*
 * Loads the settings of a weighing station's peripherals with a single query and copies them,
 * column by column, into a TParametrizacaoPeriferico. The query joins the station to one of its
 * items and to that item's scale model, and settles by COALESCE which level's value counts. Linha
 * then turns each column of the row found into the type its field needs. Callers that name no item
 * go through the shorter overload, which passes 0 for the default one; a station without a row
 * gives back a result with Parametrizado not set by this code.
 */
#include "CarregaParametrizacaoPeriferico.h"

#include "Query.h"

#include <cmath>

namespace {

// The station row, its item (the default one, or the one asked for) and the
// item's scale model.  Item columns fall back on the station's, the
// sequence-number columns on the model's.
const char *const sqlParametrizacao = R"(/*ROTINASBALANCA*/
SELECT p.id_parametro_balanca,
       pbi.id_parametro_balanca_item,
       COALESCE(pbi.armazena_buffer, p.armazena_buffer) AS armazena_buffer,
       COALESCE(b.nome_modelo_balanca, p.balanca) AS nome_modelo_balanca,
       COALESCE(b.rotina, 'G') AS rotina,
       COALESCE(pbi.porta, p.porta) AS porta,
       COALESCE(pbi.sleep, p.sleep) AS sleep,
       COALESCE(pbi.caracter_estab, p.caracter_estab) AS caracter_estab,
       COALESCE(pbi.caracter_zerada, p.caracter_zerada) AS caracter_zerada,
       COALESCE(pbi.mascara_string_peso, p.mascara_string_peso) AS mascara_string_peso,
       COALESCE(pbi.utiliza_estabilizacao_balanca, p.utiliza_estabilizacao_balanca) AS utiliza_estabilizacao_balanca,
       p.utiliza_estabilizacao_balancao,
       COALESCE(pbi.tamanho_buffer, 0) AS tamanho_buffer,
       COALESCE(pbi.tamanho_string, p.tamanho_string) AS tamanho_string,
       COALESCE(pbi.numero_decimais, p.numero_decimais) AS numero_decimais,
       COALESCE(pbi.inicio_string, p.inicio_string) AS inicio_string,
       COALESCE(pbi.fim_string, p.fim_string) AS fim_string,
       COALESCE(pbi.posicoes_peso, p.posicoes_peso) AS posicoes_peso,
       COALESCE(pbi.posicoes_estab, p.posicoes_estab) AS posicoes_estab,
       COALESCE(pbi.quantidade_verificacao_peso, p.quantidade_verificacao_peso) AS quantidade_verificacao_peso,
       COALESCE(pbi.variacao_verificacao_peso, p.variacao_verificacao_peso) AS variacao_verificacao_peso,
       COALESCE(pbi.bits_segundos, p.bits_segundos) AS bits_segundos,
       COALESCE(pbi.bits_dados, p.bits_dados) AS bits_dados,
       COALESCE(pbi.bits_parada, p.bits_parada) AS bits_parada,
       COALESCE(pbi.paridade, p.paridade) AS paridade,
       COALESCE(pbi.controle_fluxo, p.controle_fluxo) AS controle_fluxo,
       COALESCE(pbi.intervalo_peso, p.intervalo_peso) AS intervalo_peso,
       p.porta_leitor, p.tipo_leitor, p.string_inicio_leitor, p.string_fim_leitor,
       p.bits_segundos_leitor, p.bits_dados_leitor, p.bits_parada_leitor,
       p.paridade_leitor, p.controle_fluxo_leitor, p.enviar_feedback_leitor_serial,
       COALESCE(pbi.forma_envio_peso, b.forma_envio_peso) AS forma_envio_peso,
       COALESCE(pbi.posicao_inicio_seq_pesagem, b.posicao_inicio_seq_pesagem) AS posicao_inicio_seq_pesagem,
       COALESCE(pbi.tamanho_seq_pesagem, b.tamanho_seq_pesagem) AS tamanho_seq_pesagem,
       p.ativa_leitor_2, p.porta_leitor_2, p.tipo_leitor_2, p.string_inicio_leitor_2, p.string_fim_leitor_2,
       p.bits_segundos_leitor_2, p.bits_dados_leitor_2, p.bits_parada_leitor_2,
       p.paridade_leitor_2, p.controle_fluxo_leitor_2, p.env_feedback_leitor_serial_2,
       p.porta_leitor_ph, p.tipo_leitor_ph, p.bits_segundos_leitor_ph, p.bits_dados_leitor_ph,
       p.bits_parada_leitor_ph, p.paridade_leitor_ph, p.controle_fluxo_leitor_ph, p.utiliza_leitor_ph,
       p.string_inicio_leitor_ph, p.string_fim_leitor_ph, p.tamanho_medicao_ph,
       p.posicao_inicio_medicao_ph, p.numero_decimais_medicao_ph,
       p.usa_spool_impressao_etiqueta, p.terminal_sem_porta_serial, p.utiliza_rfid,
       p.equip_clas_confirmacao_auto, p.equip_clas_carc_ini_str, p.equip_clas_carc_fim_str,
       p.equip_clas_porta, p.equip_clas_bits_segundos, p.equip_clas_bits_dados, p.equip_clas_bits_parada,
       p.equip_clas_paridade, p.equip_clas_controle_fluxo,
       p.equip_clas_inicio_toucinho, p.equip_clas_tamanho_toucinho,
       p.equip_clas_inicio_lombo, p.equip_clas_tamanho_lombo,
       p.equip_clas_inicio_pcm, p.equip_clas_tamanho_pcm,
       pbi.comando_leitura_balanca, pbi.protocolo_captura_peso,
       p.trocar_prod_balanca_zerada, p.porta_impressora_1, p.porta_impressora_2,
       pbi.comunicacao, pbi.ip, pbi.ip_porta, p.terminal_dif, pbi.detectar_porta_serial
  FROM zepra_pcp.parametro_balanca p
  LEFT JOIN zepra_pcp.parametro_balanca_item pbi
    ON pbi.id_parametro_balanca = p.id_parametro_balanca
   AND ((:item = 0 AND COALESCE(pbi.padrao, 1) = 1) OR pbi.id_parametro_balanca_item = :item)
  LEFT JOIN zepra_pcp.balanca b ON b.id_balanca = pbi.id_balanca
 WHERE p.estacao = :estacao
   AND p.codigo_empresa = :empresa
 ORDER BY p.id_parametro_balanca, pbi.id_parametro_balanca_item)";

// Typed access to the row the query stands on. It keeps a reference and copies nothing, so the
// query must outlive it and must not move on while fields are being read. Columns are found by
// name at run time: a name here that differs from its alias in the SELECT is not caught by the
// compiler.
class Linha
{
public:
    explicit Linha(const Query &q) : m_q(q) {}
    // NULL and text that is not a number both come out as 0, so a 0 in the result may also mean
    // that the setting was left blank.
    qint32 inteiro(const char *coluna) const { return m_q.value(QString::fromLatin1(coluna)).toInt(); }
    // Narrows to 16 bits, which hold -32768 to 32767; a stored 40000 would come out as -25536.
    qint16 curto(const char *coluna) const { return qint16(inteiro(coluna)); }
    double real(const char *coluna) const { return m_q.value(QString::fromLatin1(coluna)).toDouble(); }
    // A floating setting the station keeps as a whole number.
    double realInteiro(const char *coluna) const { return double(std::lround(real(coluna))); }
    QString texto(const char *coluna) const { return m_q.value(QString::fromLatin1(coluna)).toString(); }
    // Upper case lets later comparisons ignore how the name was typed: "com1" and "COM1" give the
    // same text.
    QString maiusculas(const char *coluna) const { return texto(coluna).toUpper(); }
    // A longer text is cut to its first character, and an empty one stays empty.
    QString primeiroCaracter(const char *coluna) const { return texto(coluna).left(1); }
    // Only 1 counts as marked; NULL, 0 and other numbers such as 2 are false.
    bool marcado(const char *coluna) const { return inteiro(coluna) == 1; }
    TParidadePeriferico paridade(const char *coluna) const { return ParidadePeriferico(texto(coluna)); }
    TControleFluxo controle(const char *coluna) const { return ControleFluxo(texto(coluna), cfNenhum); }
    // For identifiers: read as 64 bits, since the item is also asked for as a qint64, and NULL is
    // turned into 0 so that the field never holds a null variant.
    QVariant numero(const char *coluna) const
    {
        const QVariant v = m_q.value(QString::fromLatin1(coluna));
        return v.isNull() ? QVariant(0) : QVariant(v.toLongLong());
    }

private:
    const Query &m_q;
};

} // namespace

// Item 0 makes the join take the items whose padrao is 1 or NULL, that is, an item counts as
// default unless it is marked otherwise.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int empresa, const QString &estacao)
{
    return CarregaParametrizacaoPeriferico(empresa, estacao, 0);
}

// The item is chosen in the join condition and not in the WHERE, so the station's row comes back
// even when no item matches. Asking for item 99 where there is none therefore still gives a
// parametrized result: the station's own values where there is a fallback, and 0 or empty text for
// columns that only the item or the model has.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int empresa, const QString &estacao, qint64 itemBalanca)
{
    TParametrizacaoPeriferico r;
    Query q(QString::fromUtf8(sqlParametrizacao));
    // The one value bound as item serves both places in the join: the test for 0 and the
    // comparison with the identifier.
    q.bind(QStringLiteral("item"), itemBalanca)
        .bind(QStringLiteral("estacao"), estacao)
        .bind(QStringLiteral("empresa"), empresa)
        .exec();
    // Only the first row is used. The ORDER BY makes that choice stable: lowest station
    // identifier, then lowest item identifier, so of two default items 7 and 9 the settings come
    // from 7.
    if (!q.next())
        return r;
    const Linha l(q);

    // Set only once a row was found; this is how a caller tells a configured station from an empty
    // result.
    r.Parametrizado = true;
    // COALESCE passes over NULL alone, so a 0 in the item wins over a 1 in the station: here that
    // gives false.
    r.ArmazenaBuffer = l.marcado("armazena_buffer");
    r.Balanca = l.maiusculas("nome_modelo_balanca");
    // The query supplies 'G' when no scale model is joined or the model names no routine, so this
    // is not blank for want of a model.
    r.TipoRotinaBalanca = l.maiusculas("rotina");
    r.PortaComunicacao = l.maiusculas("porta");
    r.TempoEspera = l.inteiro("sleep");
    r.CaracterEstab = l.primeiroCaracter("caracter_estab");
    // Filled from caracter_zerada although the field is named otherwise; searching for the column
    // by the field's name will not find it.
    r.CaracterOsc = l.primeiroCaracter("caracter_zerada");
    // Kept exactly as stored; unlike the names above, the mask is not put in upper case.
    r.MascaraStringPeso = l.texto("mascara_string_peso");
    r.UtilizaEstabilizacaoBalanca = l.inteiro("utiliza_estabilizacao_balanca");
    // This one comes from the station alone: an item cannot override it, unlike the setting before
    // it.
    r.UtilizaEstabilizacaoBalancao = l.inteiro("utiliza_estabilizacao_balancao");
    // Only the item has a buffer size; without an item, or with the column blank, the query gives
    // 0.
    r.TamanhoBuffer = l.inteiro("tamanho_buffer");
    r.TamanhoString = l.inteiro("tamanho_string");
    r.NumeroDecimais = l.inteiro("numero_decimais");
    // Start and end are read as numbers, not as text like the two characters above, so a letter
    // stored here would become 0.
    r.CaracterInicio = l.inteiro("inicio_string");
    r.CaracterFim = l.inteiro("fim_string");
    r.PosicoesInicioPeso = l.inteiro("posicoes_peso");
    r.PosicoesInicioEstab = l.inteiro("posicoes_estab");
    r.QuantidadeVerificacaoPeso = l.inteiro("quantidade_verificacao_peso");
    // Rounded to the nearest whole number, halves away from zero: 2.5 becomes 3 and 0.4 becomes 0.
    r.VariacaoVerificacaoPeso = l.realInteiro("variacao_verificacao_peso");
    r.BitsSegundos = l.inteiro("bits_segundos");
    r.BitsDados = l.inteiro("bits_dados");
    // Kept as a real number because a serial line may use 1.5 stop bits.
    r.BitsParada = l.real("bits_parada");
    r.Paridade = l.paridade("paridade");
    r.ControleFluxo = l.controle("controle_fluxo");
    r.IntervaloPeso = l.inteiro("intervalo_peso");
    // From here to StringFimLeitor the reader's settings come from the station alone, so they are
    // the same whichever item is asked for.
    r.PortaComunicacaoLeitor = l.maiusculas("porta_leitor");
    r.TipoLeitor = l.texto("tipo_leitor");
    r.StringInicioLeitor = l.texto("string_inicio_leitor");
    r.StringFimLeitor = l.texto("string_fim_leitor");
    r.BitsSegundosLeitor = l.inteiro("bits_segundos_leitor");
    r.BitsDadosLeitor = l.inteiro("bits_dados_leitor");
    r.BitsParadaLeitor = l.real("bits_parada_leitor");
    r.ParidadeLeitor = l.paridade("paridade_leitor");
    r.ControleFluxoLeitor = l.controle("controle_fluxo_leitor");
    r.EnviarFeedBackLeitorSerial = l.inteiro("enviar_feedback_leitor_serial");
    // This and the two position fields after it fall back on the scale model instead of the
    // station; without an item there is no model either, and all three are 0.
    r.FormaEnvioPeso = l.inteiro("forma_envio_peso");
    r.PosicaoInicioIndicadorPesagem = l.inteiro("posicao_inicio_seq_pesagem");
    r.TamanhoIndicadorPesagem = l.inteiro("tamanho_seq_pesagem");
    // The second reader has its own set of columns with the suffix _2. Nothing is inherited from
    // the first reader: a blank column stays 0 or empty.
    r.AtivaLeitor2 = l.inteiro("ativa_leitor_2");
    r.PortaComunicacaoLeitor2 = l.maiusculas("porta_leitor_2");
    r.TipoLeitor2 = l.texto("tipo_leitor_2");
    r.StringInicioLeitor2 = l.texto("string_inicio_leitor_2");
    r.StringFimLeitor2 = l.texto("string_fim_leitor_2");
    r.BitsSegundosLeitor2 = l.inteiro("bits_segundos_leitor_2");
    r.BitsDadosLeitor2 = l.inteiro("bits_dados_leitor_2");
    r.BitsParadaLeitor2 = l.real("bits_parada_leitor_2");
    r.ParidadeLeitor2 = l.paridade("paridade_leitor_2");
    r.ControleFluxoLeitor2 = l.controle("controle_fluxo_leitor_2");
    // The column name is shortened to env_ here, while the first reader's starts with enviar_.
    r.EnviarFeedBackLeitorSerial2 = l.inteiro("env_feedback_leitor_serial_2");
    r.PortaComunicacaoLeitorPH = l.maiusculas("porta_leitor_ph");
    r.TipoLeitorPH = l.texto("tipo_leitor_ph");
    r.BitsSegundosLeitorPH = l.inteiro("bits_segundos_leitor_ph");
    r.BitsDadosLeitorPH = l.inteiro("bits_dados_leitor_ph");
    r.BitsParadaLeitorPH = l.real("bits_parada_leitor_ph");
    r.ParidadeLeitorPH = l.paridade("paridade_leitor_ph");
    r.ControleFluxoLeitorPH = l.controle("controle_fluxo_leitor_ph");
    // Kept as a number and not reduced to true or false, so a value other than 0 and 1 reaches the
    // caller.
    r.TerminalPossuiLeitorPH = l.inteiro("utiliza_leitor_ph");
    r.StringInicioLeitorPH = l.texto("string_inicio_leitor_ph");
    r.StringFimLeitorPH = l.texto("string_fim_leitor_ph");
    r.TamanhoMedicaoPH = l.inteiro("tamanho_medicao_ph");
    r.PosicaoInicioMedicaoPH = l.inteiro("posicao_inicio_medicao_ph");
    r.NumeroDecimaisMedicaoPH = l.inteiro("numero_decimais_medicao_ph");
    r.UsaSpoolImpressaoEtiqueta = l.marcado("usa_spool_impressao_etiqueta");
    r.TerminalSemPortaSerial = l.inteiro("terminal_sem_porta_serial");
    r.utilizaRFID = l.inteiro("utiliza_rfid");
    r.EquipClasConfirmacaoAuto = l.marcado("equip_clas_confirmacao_auto");
    r.EquipClasCarcIniStr = l.texto("equip_clas_carc_ini_str");
    r.EquipClasCarcFimStr = l.texto("equip_clas_carc_fim_str");
    r.EquipClasPortaComunicacao = l.maiusculas("equip_clas_porta");
    r.EquipClasBitsSegundos = l.inteiro("equip_clas_bits_segundos");
    r.EquipClasBitsDados = l.inteiro("equip_clas_bits_dados");
    // Rounded, unlike the stop bits of the readers and the scale: a stored 1.5 arrives as 2.
    r.EquipClasBitsParada = l.realInteiro("equip_clas_bits_parada");
    r.EquipClasParidade = l.paridade("equip_clas_paridade");
    r.EquipClasControleFluxo = l.controle("equip_clas_controle_fluxo");
    // The positions and sizes from here on are 16-bit fields, hence curto; blank columns give
    // position 0 and size 0.
    r.PosicaoInicialToucinho = l.curto("equip_clas_inicio_toucinho");
    r.TamanhoToucinho = l.curto("equip_clas_tamanho_toucinho");
    r.PosicaoInicialLombo = l.curto("equip_clas_inicio_lombo");
    r.TamanhoLombo = l.curto("equip_clas_tamanho_lombo");
    r.PosicaoCarneMagra = l.curto("equip_clas_inicio_pcm");
    r.TamanhoCarneMagra = l.curto("equip_clas_tamanho_pcm");
    // Comes from the item with no fallback, so it is 0 when the item is missing.
    r.ComandoLeituraPrix = l.curto("comando_leitura_balanca");
    // The column protocolo_captura_peso fills two fields, this one and protocoloCapturaPeso below;
    // whoever changes the source of one has to look at the other.
    r.protocoloBalancaPrix = l.curto("protocolo_captura_peso");
    r.trocarProdBalancaZerada = l.curto("trocar_prod_balanca_zerada");
    r.protocoloCapturaPeso = l.curto("protocolo_captura_peso");
    r.portaImpressora1 = l.texto("porta_impressora_1");
    r.portaImpressora2 = l.texto("porta_impressora_2");
    // The connection settings belong to the item alone. Without one, the kind of communication and
    // the address are empty and the port is 0.
    r.balancaComunicacao = l.texto("comunicacao");
    r.balancaIP = l.texto("ip");
    r.balancaIpPorta = l.inteiro("ip_porta");
    r.terminalDIF = l.curto("terminal_dif");
    r.detectar_porta_serial = l.curto("detectar_porta_serial");
    // 0 when no item was joined, which lets a caller see that the scale settings above are the
    // station's own.
    r.id_parametro_balanca_item = l.numero("id_parametro_balanca_item");
    r.id_parametro_balanca = l.numero("id_parametro_balanca");
    return r;
}
