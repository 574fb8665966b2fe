/*
 * Drives the weighing of a carcass side by side: it opens the lot's working set, picks the record
 * to work on, and registers side 1, then side 2. Scale readings land in the working record through
 * pesoLido. In manual mode Enter in a weight field registers the side; in automatic mode the
 * reading moves the focus on, and leaving the field registers it. The record itself is stored by
 * RegistroCarcaca, while the order of steps, the focus, the pause of readings and the handling of
 * failures are decided here. Both registrations share the state flags for readings taken, and
 * abrePesagem has to succeed before they have a record.
 */
#include "RegistroPesagem.h"

#include "AtalhosFator.h"
#include "AvisosGravacao.h"
#include "ConferenciaDuvida.h"
#include "ConexaoPerdida.h"
#include "ConexoesEstacao.h"
#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "DecimaisGlobais.h"
#include "Dispositivo.h"
#include "EnderecamentoEstacao.h"
#include "EstacaoTela.h"
#include "EstadoEstacao.h"
#include "LadoEmDuvida.h"
#include "LiberaMemoria.h"
#include "ListaLotesEstacao.h"
#include "LoteEstacao.h"
#include "ModuleError.h"
#include "OperatorUi.h"
#include "ParametrosPesagem.h"
#include "PrincipalPesagem.h"
#include "RegistroCarcaca.h"
#include "TotaisLote.h"

namespace C = ControlesEstacao;

namespace {

const QString layoutFita = QStringLiteral("LAYOUT_F");
const QString layoutPagina = QStringLiteral("LAYOUT_A");

bool enter(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

RegistroPesagem::RegistroPesagem(ContextoEstacao &contexto, RegistroCarcaca &registro, TotaisLote &totais,
                                 LoteEstacao &lote)
    : m_contexto(contexto), m_registro(registro), m_totais(totais), m_lote(lote),
      m_espera([](int ms) { AguardaProcessando(ms); }), m_duvida(contexto, registro)
{
}

RegistroPesagem::~RegistroPesagem() = default;

// With a scale file configured the weight checks do not ask for the leu_peso1 and leu_peso2 flags:
// the weight alone decides.
bool RegistroPesagem::arquivo() const
{
    return !m_contexto.estado.arquivo_balanca.isEmpty();
}

void RegistroPesagem::atualizaGrids()
{
    m_contexto.AtualizaGrids();
}

// Caches the minimum weight and the weighing mode of the species list's current row. It must run
// again whenever that row may have changed, since the weight checks and the value stored in
// PESAGEM_UNICA use the cached copies. The mode "U" is a species weighed once.
void RegistroPesagem::leEspecie()
{
    const LookupDataSet &especie = m_contexto.consultas.Q_Especie;
    m_contexto.estado.PesoMinimo = especie.value(QStringLiteral("PESO_MINIMO")).toDouble();
    m_pesagemEspecie = especie.value(QStringLiteral("PESAGEM")).toString();
}

void RegistroPesagem::configuraSeBalancaRede()
{
    // A working connection is kept: only a network scale whose socket is
    // not connected is set up again.
    ConexoesEstacao &conexoes = m_contexto.conexoes;
    if (conexoes.parametroPeriferico().balancaComunicacao == QLatin1String("I") && !conexoes.ssClientBalanca.ativo())
        conexoes.ConfiguraConexoes();
}

// --- Opening the weighing ---------------------------------------------------

void RegistroPesagem::abrePesagem()
{
    // The weight fields are enabled first, since the later steps focus
    // them; an opening that stops leaves the weighing closed again.
    for (const QString &controle : {C::Peso1, C::Peso2, C::Estornar, C::Graxaria})
        m_contexto.tela.habilita(controle, true);
    // A refused opening (false) and a failed one (an exception) both end with the controls closed;
    // the exception still goes on to the caller.
    try {
        if (!abre())
            fechaPesagem();
    } catch (...) {
        fechaPesagem();
        throw;
    }
}

// Only the controls change here: the working set and the record in edit stay as they are. The
// disabled side-2 field also tells saiPeso2 that the weighing is closed, so losing the focus
// registers nothing.
void RegistroPesagem::fechaPesagem()
{
    EstacaoTela &tela = m_contexto.tela;
    for (const QString &controle : {C::Estornar, C::Graxaria, C::Peso1, C::Peso2})
        tela.habilita(controle, false);
    tela.habilita(C::AbrirPesagem, true);
}

// Returns false only for a negative tare, before the working set is opened. The order matters
// further on: the set is opened, then a record is selected, then the report header is handled,
// then the scale is set up, and readings are let through last.
bool RegistroPesagem::abre()
{
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &estado = x.estado;
    EstacaoTela &tela = x.tela;
    // A side left in doubt by a lost connection is looked up first.
    m_duvida.confereNaAbertura();
    x.servicos.sequencia->AtualizaDadosPesagem();
    x.parametros.VerificaOrdemProducaoTendal();
    if (x.parametros.valorTara < 0) {
        OperatorUi::current().message(QStringLiteral("O valor da tara não pode ser menor que zero."),
                                      QStringLiteral("Erro"), OperatorUi::Icon::Error);
        tela.foca(C::TaraEditor);
        return false;
    }
    m_lote.atualizaSelecaoLote();
    m_lote.atualizaProximoLote();

    x.servicos.impressao->reiniciaRomaneio();
    estado.totalizou_lote = false;
    estado.conta_cabeca = 0;

    x.principal.abre(x.lista.lote(), x.lista.nomeEstacao());
    // Taken before selecionaRegistro, which may append a record: cabecalhoRomaneio needs to know
    // whether the lot had stored rows.
    estado.vazio = x.principal.isEmpty();
    atualizaGrids();
    estado.ultimo_numero_carcaca = m_registro.maiorNumeroCarcaca();
    selecionaRegistro();

    // The disabled open button doubles as the sign of an open weighing: entraPeso1 starts a new
    // record only while it is disabled.
    tela.habilita(C::AbrirPesagem, false);
    habilitaSeletores();
    // The side-2 field keeps the focus when selecionaRegistro resumed a half-weighed carcass
    // there.
    if (!estado.automatico && tela.controleFocado() != C::Peso2)
        tela.foca(C::Especie);

    cabecalhoRomaneio();

    tela.habilita(C::TaraEditor, false);
    estado.Nova_Pesagem = true;
    ConexoesEstacao &conexoes = x.conexoes;
    // Only a network scale with a live socket is left alone; any other connection is configured
    // again, with readings paused until the controls below are settled.
    if (!conexoes.balancaRede() || !conexoes.ssClientBalanca.ativo()) {
        conexoes.ConfiguraConexoes();
        estado.pausa_leitura = true;
    }
    // This has the last word on the button, over what cabecalhoRomaneio set. With the parameter at
    // 2 and no right to print, for example, the header step enables it and this line disables it
    // again.
    tela.habilita(C::ImprimirRomaneio, m_registro.parametro(QStringLiteral("IMPRIME_ROMANEIO_FINAL")) == 1 || m_registro.operadorImprime() == 1);

    if (estado.automatico && m_registro.parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")) != 0
        && tela.controleFocado() != C::Peso2)
        tela.foca(C::Peso1);
    const EnderecamentoEstacao &enderecamento = x.enderecamento;
    tela.habilita(C::Enderecamento, !(enderecamento.utiliza_endereco_rastr && enderecamento.existe_registro_abate));
    tela.habilita(C::Aba1, true);
    tela.habilita(C::Aba2, true);
    if (m_registro.parametro(QStringLiteral("LOCAL_IMP_ETQ_RASTREABILIDADE")) == 1)
        tela.mostra(C::SegundaVia, true);
    estado.pausa_leitura = false;
    // A carcass weighed once is complete after its only weighing, as the
    // trigger that stored its side 1 would have completed it.
    const QVariant unica = m_duvida.tomaUnicaACompletar();
    // The key is compared because selecionaRegistro may have settled on another record; completing
    // that one would close the wrong carcass.
    if (!unica.isNull() && m_registro.lado1Gravado()
        && x.principal.value(QStringLiteral("ID_CARCACA_PESAGEM")) == unica) {
        RegistraSegundoPeso();
        tela.foca(C::Peso1);
    }
    return true;
}

// Chooses the working record in order of urgency: one already in edit is kept, then a carcass
// weighed once that still has to be completed, then this station's half-weighed carcass, and only
// then a new record. The first two searches put a stored row in edit, so no second record is
// started for the same carcass.
void RegistroPesagem::selecionaRegistro()
{
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &estado = x.estado;
    PrincipalPesagem &principal = x.principal;
    if (m_registro.emEdicao())
        return;
    // The key is only looked at here; abre takes it later, once the record is selected. A null key
    // skips the loop.
    const QVariant &unica = m_duvida.unicaACompletar();
    for (int linha = 0; !unica.isNull() && linha < principal.recordCount(); ++linha) {
        if (principal.value(linha, principal.fieldIndex(QStringLiteral("ID_CARCACA_PESAGEM"))) == unica) {
            principal.setCurrentRow(linha);
            m_registro.editaRegistro();
            estado.primeira_cabeca = m_registro.primeiraCabeca();
            leEspecie();
            // The side-1 weight is already stored, so it counts as read although no scale reading
            // came in during this opening.
            estado.leu_peso1 = true;
            return;
        }
    }
    // This station's latest carcass with side 1 only is resumed at side 2,
    // whatever was stored after it (other stations' carcasses, carcasses
    // weighed once, condemned ones).
    const QString estacao = x.lista.nomeEstacao().toUpper();
    // Reads a field of a given row without moving the current row, so the search leaves the set in
    // place until a match is found.
    const auto campo = [&principal](int linha, const char *nome) {
        return principal.value(linha, principal.fieldIndex(QString::fromLatin1(nome)));
    };
    // Searches from the newest row back. Given row 0 of this station with weights 120 and 0, row 1
    // of another station with 118 and 0, and row 2 of this station with 121 and 119, row 2 is
    // passed over as complete, row 1 for its station, and row 0 is resumed.
    for (int linha = principal.recordCount() - 1; linha >= 0; --linha) {
        if (campo(linha, "Peso").toDouble() > 0 && campo(linha, "Peso2").toDouble() == 0
            && campo(linha, "PESAGEM_UNICA").toString() != QLatin1String("U")
            && campo(linha, "NOME_TERMINAL").toString().toUpper() == estacao) {
            principal.setCurrentRow(linha);
            m_registro.editaRegistro();
            estado.primeira_cabeca = m_registro.primeiraCabeca();
            x.tela.foca(C::Peso2);
            leEspecie();
            estado.leu_peso1 = m_pesagemEspecie != QLatin1String("U");
            return;
        }
    }
    m_registro.novoRegistro();
    estado.primeira_cabeca = principal.value(QStringLiteral("ID_CARCACA_PESAGEM"));
}

// Opens the classification selectors for the operator. A MODO_CLASSIFICACAO_FINAL of 0 or less
// leaves them exactly as they were.
void RegistroPesagem::habilitaSeletores()
{
    EstacaoTela &tela = m_contexto.tela;
    if (m_registro.parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")) <= 0)
        return;
    for (const QString &seletor : {C::Especie, C::Destino, C::TipificacaoCarcaca, C::Qualidade})
        tela.somenteLeitura(seletor, false);
    for (const QString &seletor : {C::Especie, C::Destino, C::TipificacaoCarcaca})
        tela.habilita(seletor, true);
    // Quality can be chosen by hand only when the company does not classify it automatically; its
    // read-only mark is lifted in both cases.
    tela.habilita(C::Qualidade, m_registro.parametro(QStringLiteral("UTILIZA_CLASS_AUTO_CARCACA")) == 0);
    if (tela.visivel(C::Enderecamento)) {
        tela.somenteLeitura(C::Enderecamento, false);
        tela.habilita(C::Enderecamento, true);
        if (m_contexto.consultas.Q_Enderecamento.currentRow() >= 0)
            EnderecamentoEstacao::mostraCamara(m_contexto);
    }
}

// Prepares the report for the chosen layout. Both buttons start disabled and each branch enables
// what it needs: layoutFita prints its headers at once, a final report only enables printing, and
// otherwise an operator with the right to print gets a header or, on a lot that already has rows,
// the offer of a reprint. It relies on estado.vazio, so the working set must have been opened
// first.
void RegistroPesagem::cabecalhoRomaneio()
{
    ContextoEstacao &x = m_contexto;
    EstacaoTela &tela = x.tela;
    ImpressaoEstacao &impressao = *x.servicos.impressao;
    tela.habilita(C::TotalizarLote, false);
    tela.habilita(C::ImprimirRomaneio, false);
    if (x.estado.layout_pesagem == layoutFita) {
        impressao.ImprimeCabecalhoFita1();
        impressao.ImprimeCabecalhoLoteFita1();
    } else if (m_registro.parametro(QStringLiteral("IMPRIME_ROMANEIO_FINAL")) != 0) {
        tela.habilita(C::ImprimirRomaneio, true);
    } else if (m_registro.operadorImprime() == 1) {
        tela.habilita(C::TotalizarLote, true);
        tela.habilita(C::ImprimirRomaneio, true);
        if (x.estado.vazio) {
            if (x.estado.layout_pesagem != layoutPagina)
                impressao.ImprimeCabecalho();
        } else if (OperatorUi::current().ask(QStringLiteral("Deseja reimprimir o romaneio?"), QStringLiteral("Confirmação"))) {
            impressao.reimprimeRomaneio();
        } else if (x.estado.layout_pesagem != layoutPagina) {
            impressao.ImprimeCabecalho();
        }
    }
}

// Not a plain query: when it returns true the operator has already been shown the warning. Callers
// therefore test for a weight first, so that the message appears only when there is something to
// register. With the totals or the working set closed it returns false and blocks nothing.
bool RegistroPesagem::LoteTodoPesado()
{
    if (!m_totais.aberto() || !m_contexto.principal.isOpen() || m_totais.restantes() > 0)
        return false;
    OperatorUi::current().message(mensagemTodoPesado(), QStringLiteral("Atenção"), OperatorUi::Icon::Warning);
    return true;
}

// --- The side-1 field -------------------------------------------------------

void RegistroPesagem::entraPeso1()
{
    ContextoEstacao &x = m_contexto;
    EstacaoTela &tela = x.tela;
    if (tela.visivel(C::Aba2))
        tela.mostraAba(C::Aba1);
    // A record is needed before a reading can be written, as pesoLido drops readings while nothing
    // is in edit. A resumed or already started record is kept.
    if (!m_registro.emEdicao() && !tela.habilitado(C::AbrirPesagem) && x.principal.isOpen())
        m_registro.novoRegistro();
    atualizaGrids();
    // The species and the scale file are taken up only when both sequence checks pass.
    if (x.servicos.sequencia->verificaSequencia() && x.servicos.sequencia->verificaForaSequencia()) {
        leEspecie();
        if (arquivo()) {
            tela.habilita(C::LigaArquivo, true);
            x.servicos.aquisicao->ligaArquivo();
        }
    }
    configuraSeBalancaRede();
}

// Registers side 1 in automatic mode, where pesoLido moves the focus to side 2 and so causes this
// leave. In manual mode teclaPeso1 does it on Enter. With the lot fully weighed the focus returns
// to side 1 and nothing is stored.
void RegistroPesagem::saiPeso1()
{
    m_contexto.estado.gerando_Estorno = false;
    if (!m_contexto.estado.automatico || m_registro.peso() <= 0)
        return;
    if (LoteTodoPesado()) {
        m_contexto.tela.foca(C::Peso1);
        return;
    }
    RegistraPrimeiroPeso();
}

// In automatic mode the answer is true for every key and nothing is registered, since leaving the
// field does that. In manual mode keys other than Enter get false.
bool RegistroPesagem::teclaPeso1(QChar tecla)
{
    if (m_contexto.estado.automatico)
        return true;
    if (!enter(tecla))
        return false;
    if (m_registro.peso() > 0 && !LoteTodoPesado() && !m_registro.lado1Gravado()) {
        // Kept before registering, because a failed side 1 reopens the working set and the current
        // record may then be another carcass.
        const QVariant id = m_contexto.principal.value(QStringLiteral("ID_CARCACA_PESAGEM"));
        RegistraPrimeiroPeso();
        // A species weighed once is completed at once, but only on the
        // carcass whose side 1 is now stored (a step that failed after the
        // row was written leaves it so): a side 1 that failed before has
        // reopened the working set on some other, stored carcass.
        const bool mesmaCarcaca = m_registro.lado1Gravado()
            && m_contexto.principal.value(QStringLiteral("ID_CARCACA_PESAGEM")) == id;
        if (mesmaCarcaca && m_registro.pesagemUnica() && m_registro.peso() > 0) {
            RegistraSegundoPeso();
            m_contexto.tela.foca(C::Peso1);
        }
    }
    return true;
}

// Checks the weight, stores the side, advances the counters, writes the record a second time and
// then runs the follow-up steps. True means the whole path was run; false means the side was
// already stored or an exception ended the path, which can also happen after the row was written.
// Callers that need to know whether the side is stored must ask lado1Gravado, as teclaPeso1 does.
bool RegistroPesagem::RegistraPrimeiroPeso()
{
    // A stored side 1 is registered once: not again by a second Enter, nor by
    // leaving its field after a resume or a queued leave.
    if (m_registro.lado1Gravado())
        return false;
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &estado = x.estado;
    PrincipalPesagem &principal = x.principal;
    estado.pausa_leitura = true;
    const QVariant id = principal.value(QStringLiteral("ID_CARCACA_PESAGEM"));
    estado.ImprimindoEtiquetaPrimeirabanda = false;
    AvisosGravacao &avisos = m_registro.avisos();
    // Starts the collection of notices for this registration; the normal end and every path of
    // terminaComFalha close it with conclui.
    avisos.inicia();
    try {
        x.tela.habilita(C::LigaArquivo, false);
        principal.setValue(QStringLiteral("Espécie"), x.consultas.Q_Especie.value(QStringLiteral("DESCRICAO")));
        const QVariant proxima = x.servicos.sequencia->proximaSequenciaAbate();
        // With no next sequence the traceability value already in the record is left alone.
        if (!proxima.isNull())
            principal.setValue(QStringLiteral("Rastreabilidade"), proxima);

        const double peso = m_registro.peso();
        // The limit itself is refused: with a minimum of 30, a weight of 30 fails and 30.5 passes.
        // Without a scale file the weight must also be marked as read, so a value merely present
        // in the field is not enough.
        const bool valido = arquivo() ? peso > estado.PesoMinimo : estado.leu_peso1 && peso > estado.PesoMinimo;
        if (!valido) {
            if (x.tela.habilitado(C::Especie))
                x.tela.foca(C::Especie);
            throw ModuleError(mensagemPesoMinimo1());
        }

        estado.peso = 1;
        ImpressaoEstacao &impressao = *x.servicos.impressao;
        impressao.alternaColuna();
        const bool enviaDados = m_registro.parametro(QStringLiteral("GRAVA_DADOS_PORTA")) == 1;
        // With a scale file the data is sent before the row is written, and a failure there ends
        // the registration. Otherwise the row comes first and a failed send becomes a notice. For
        // layoutFita without a file, the write is left to the post further down.
        if (arquivo()) {
            if (enviaDados)
                x.servicos.aquisicao->EnviaDados();
            m_registro.gravaPrimeiraBanda();
        } else {
            if (estado.layout_pesagem != layoutFita)
                m_registro.gravaPrimeiraBanda();
            if (enviaDados)
                avisos.depoisDeGravar(AvisosGravacao::etapaMostrador(), [&] { x.servicos.aquisicao->EnviaDados(); });
        }

        if (x.parametros.permite_peso == 1) {
            x.atalhos.mostraFatorAtual();
            // A reversal must not count as another half head. Totals and summaries advance
            // together so that they stay in step, and the flag is cleared right after, so it
            // covers one registration only.
            if (!estado.gerando_Estorno) {
                m_totais.avancaMeiaCabeca();
                x.servicos.resumos->avancaMeiaCabeca();
            }
        }
        estado.gerando_Estorno = false;
        x.servicos.aquisicao->SomOK();

        if (m_registro.emEdicao()) {
            avisos.depoisDeGravar(AvisosGravacao::etapaGravacao(), [&] {
                estado.integracaoRorerade = 1;
                // Resets the flag when the block is left, also by an exception from the post or
                // the write; otherwise it would stay at 1 for later registrations.
                struct Limpa {
                    EstadoEstacao &e;
                    ~Limpa() { e.integracaoRorerade = 0; }
                } limpa{estado};
                m_registro.posta();
                m_registro.grava();
                principal.edit();
            });
            // Stored, the carcass stays the working record whatever its
            // second write met: its side 2 follows.
            if (avisos.gravado() && !m_registro.emEdicao())
                principal.edit();
        }
        // The side is stored from here on: each step below runs whatever
        // the one before it met, and what failed is told once at the end.
        // The side's line is printed once the row is stored, with the side
        // numbers the lot gave it; a line the report port refuses stays
        // unprinted and prints with the next carcass.
        avisos.depoisDeGravar(AvisosGravacao::etapaRomaneio(), [&] {
            if (estado.layout_pesagem == layoutFita)
                impressao.ImprimePesosCarcaca1Fita1();
            else if (m_registro.parametro(QStringLiteral("IMPRIME_ROMANEIO_FINAL")) == 0 && m_registro.operadorImprime() == 1)
                impressao.ImprimePesosCarcaca1();
        });
        avisos.depoisDeGravar(AvisosGravacao::etapaLogBalanca(), [&] { x.servicos.aquisicao->GravaLogBalanca(id, 1); });
        avisos.depoisDeGravar(AvisosGravacao::etapaRastreabilidade(), [&] { x.EnviaPesoRastreabilidade(id, 1); });
        // The wait comes before the scale text is cleared and the pause lifted, so pausa_leitura
        // is still set while it lasts.
        if (estado.automatico)
            m_espera(300);
        x.servicos.aquisicao->limpaTextoBalanca();
        estado.pausa_leitura = false;
        if (estado.automatico)
            estado.vIgnorarInteracoesBufferBalanca = 0;
        avisos.conclui();
        return true;
    } catch (const SilentAbort &) {
        terminaComFalha(true, QString());
    } catch (const std::exception &erro) {
        terminaComFalha(true, QString::fromUtf8(erro.what()));
    }
    return false;
}

// Sorts an exception from either registration into three outcomes. A side left in doubt by a lost
// connection is looked up first, and counts as failed only when the lookup returns a text. A side
// known to be stored turns the error into a notice and the weighing goes on. Anything else is a
// real failure and goes to falha.
void RegistroPesagem::terminaComFalha(bool primeiro, const QString &texto)
{
    if (m_registro.duvida().pendente()) {
        m_registro.avisos().conclui();
        if (const std::optional<QString> falta = m_duvida.confereAgora())
            falha(primeiro, texto + QLatin1Char('\r') + *falta);
        return;
    }
    // A step that failed once the side was stored does not undo the side.
    AvisosGravacao &avisos = m_registro.avisos();
    if (avisos.gravado()) {
        // Throwing inside the step is how the text joins the other notices. An empty text, as from
        // a SilentAbort, adds none.
        if (!texto.isEmpty())
            avisos.depoisDeGravar(AvisosGravacao::etapaGravacao(), [&] { throw ModuleError(texto); });
        avisos.conclui();
        m_contexto.estado.pausa_leitura = false;
        return;
    }
    avisos.conclui();
    falha(primeiro, texto);
}

// Shows the side's message with the cause below it and closes the weighing, leaving readings
// paused until it is opened again. After side 1 the working set is also reopened, which drops the
// unstored record; after side 2 it is left as it stands. Only a lost connection is tolerated in
// that reopening, other errors go on to the caller.
void RegistroPesagem::falha(bool primeiro, const QString &texto)
{
    ContextoEstacao &x = m_contexto;
    EstacaoTela &tela = x.tela;
    x.estado.pausa_leitura = true;
    if (tela.podeFocar(C::Impressora1))
        tela.foca(C::Impressora1);
    OperatorUi::current().message((primeiro ? mensagemFalhaPrimeiro() : mensagemFalhaSegundo()) + QLatin1Char('\r') + texto,
                                  QStringLiteral("Erro"), OperatorUi::Icon::Error);
    fechaPesagem();
    if (!primeiro)
        return;
    try {
        x.principal.abre(x.lista.lote(), x.lista.nomeEstacao());
    } catch (const ConexaoPerdida &) {
        // The server is still away: the operator has the side's message,
        // and "&Abrir Pesagem" reopens the working set once it is back.
    }
}

// --- The side-2 field -------------------------------------------------------

void RegistroPesagem::entraPeso2()
{
    ContextoEstacao &x = m_contexto;
    EstacaoTela &tela = x.tela;
    if (tela.visivel(C::Aba2))
        tela.mostraAba(C::Aba2);
    // Side 2 starts from the classification of side 1 when both share it; RegistraSegundoPeso
    // copies it again, so a later change on side 1 is followed.
    if (m_registro.mesmaClassificacaoBanda2())
        x.servicos.classificacao->CopiaClassificacaoBanda2();
    atualizaGrids();
    leEspecie();
    // Side 2 cannot be weighed by hand before side 1 has a weight, and a species weighed once has
    // no side 2; both cases send the operator back to side 1.
    if (!x.estado.automatico && m_registro.peso() == 0)
        tela.foca(C::Peso1);
    if (m_pesagemEspecie == QLatin1String("U"))
        tela.foca(C::Peso1);
    configuraSeBalancaRede();
}

void RegistroPesagem::saiPeso2()
{
    ContextoEstacao &x = m_contexto;
    // A closed weighing registers nothing: its field is left only because
    // closing took the focus from it.
    if (x.estado.automatico && x.tela.habilitado(C::Peso2)) {
        // A carcass weighed once is judged by its side-1 weight, since its side 2 stays at 0. The
        // display update and the clearing of the reversal flag below run whether or not anything
        // was registered.
        if (m_registro.pesagemUnica()) {
            if (m_registro.peso() > 0 && !LoteTodoPesado())
                RegistraSegundoPeso();
        } else if (m_registro.peso2() > 0) {
            if (LoteTodoPesado())
                x.tela.foca(C::Peso2);
            else
                RegistraSegundoPeso();
        }
    }
    x.servicos.sequencia->atualizaDisplay();
    x.estado.gerando_Estorno = false;
}

bool RegistroPesagem::teclaPeso2(QChar tecla)
{
    ContextoEstacao &x = m_contexto;
    // For a carcass weighed once that has a weight, any key completes it, not just Enter.
    if (m_registro.pesagemUnica() && m_registro.peso() > 0) {
        RegistraSegundoPeso();
        return true;
    }
    // In automatic mode a weight present is registered by leaving the field; Enter without one
    // goes back to side 1.
    if (x.estado.automatico) {
        if (enter(tecla) && m_registro.peso2() == 0)
            x.tela.foca(C::Peso1);
        return true;
    }
    if (!enter(tecla))
        return false;
    if (m_registro.peso2() > 0 && !LoteTodoPesado()) {
        RegistraSegundoPeso();
        x.tela.foca(C::Peso1);
    }
    return true;
}

// Completes the carcass: classification, total and weight class go into the record before the
// post, so a missing weight class stops it with side 2 still unstored. A carcass weighed once
// follows its own branch, with side 2 at 0. The steps after the post are wrapped, where they can
// fail on their own, so that they end as notices.
void RegistroPesagem::RegistraSegundoPeso()
{
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &estado = x.estado;
    PrincipalPesagem &principal = x.principal;
    EstacaoTela &tela = x.tela;
    estado.pausa_leitura = true;
    // Kept now because the post may go on to the next record, while the log and the traceability
    // data below must name this carcass.
    const QVariant id = principal.value(QStringLiteral("ID_CARCACA_PESAGEM"));
    AvisosGravacao &avisos = m_registro.avisos();
    avisos.inicia();
    try {
        // Read before PESAGEM_UNICA is overwritten below with the species' current mode, so the
        // branch follows what the record held on entry.
        const bool unica = m_registro.pesagemUnica();
        if (m_registro.peso2() == 0 && !unica) {
            // Nothing to register.
            if (x.servicos.aquisicao->arquivoLigado())
                tela.foca(estado.automatico ? C::Peso2 : C::Especie);
            else if (principal.state() == CachedUpdateDataSet::State::Edit && m_registro.peso() > 0)
                tela.foca(C::Peso2);
        } else {
            ConsultasEstacao &c = x.consultas;
            if (tela.visivel(C::Aba2) && m_registro.peso2() > 0) {
                if (m_registro.mesmaClassificacaoBanda2())
                    x.servicos.classificacao->CopiaClassificacaoBanda2();
            }
            leEspecie();
            // The field values below can only be set on a record in edit.
            if (!m_registro.emEdicao())
                principal.edit();
            // The class is that of the stored weights.
            m_registro.mantemLado1Gravado();
            if (tela.visivel(C::Aba2) && m_registro.peso2() > 0) {
                principal.setValue(QStringLiteral("ID_TIPIFICACAO_GADO_B"), c.Q_SiglaTipificacaoBD2.value(QStringLiteral("ID_TIPIFICACAO_GADO")));
                principal.setValue(QStringLiteral("ID_QUALIDADE_CARCACA_B"), c.Q_QualidadeCarcacaBD2.value(QStringLiteral("ID_QUALIDADE_CARCACA")));
                principal.setValue(QStringLiteral("ID_ENDERECO_ALMOXARIFADO_B"),
                                   c.Q_EnderecamentoBD2.value(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")));
            }
            principal.setValue(QStringLiteral("PESAGEM_UNICA"), m_pesagemEspecie);
            const bool enviaDados = !arquivo() && m_registro.parametro(QStringLiteral("GRAVA_DADOS_PORTA")) == 1;
            if (!unica) {
                const double peso2 = m_registro.peso2();
                const bool valido = arquivo() ? !(peso2 > 0) || peso2 > estado.PesoMinimo
                                              : estado.leu_peso2 && peso2 > estado.PesoMinimo;
                if (!valido) {
                    if (tela.habilitado(C::Especie))
                        tela.foca(C::Especie);
                    throw ModuleError(arquivo() ? mensagemPesoMinimo1() : mensagemPesoMinimo2());
                }
                // Sides of 120.5 and 118 give a total of 238.5, which is what the weight class is
                // looked up for.
                const double total = m_registro.peso() + peso2;
                principal.setValue(QStringLiteral("Total"), total);
                if (total > 0)
                    m_registro.classificaPeso(total, true);
                estado.peso = 2;
                if (enviaDados)
                    x.servicos.aquisicao->EnviaDados();
                if (m_registro.emEdicao())
                    m_registro.posta();
            } else {
                // The single weight is the whole carcass: 240 on side 1 gives a total of 240, and
                // a stray side-2 value is wiped.
                principal.setValue(QStringLiteral("Peso2"), 0);
                const double total = m_registro.peso();
                principal.setValue(QStringLiteral("Total"), total);
                if (total > 0)
                    m_registro.classificaPeso(total, true);
                estado.peso = 2;
                if (enviaDados)
                    x.servicos.aquisicao->EnviaDados();
                if (m_registro.emEdicao())
                    m_registro.posta();
                tela.foca(!estado.automatico && !arquivo() ? C::Especie : C::Peso1);
            }
        }
        // Derived from whichever record is current after the post. A fresh record with zero
        // weights clears both flags, so its sides need new readings, while a record still holding
        // side 1 keeps that side marked as read.
        estado.leu_peso1 = m_registro.peso() > 0;
        estado.leu_peso2 = m_registro.peso2() > 0;
        estado.gerando_Estorno = false;
        avisos.depoisDeGravar(AvisosGravacao::etapaLogBalanca(), [&] { x.servicos.aquisicao->GravaLogBalanca(id, 2); });
        x.servicos.aquisicao->SomOK();
        // The final classification label is printed only when the slaughter label is not in use,
        // so the two do not both come out for one carcass.
        if (!m_registro.UsaEtiquetaAbate() && m_registro.ImprimirEtiquetaRastreadaSimultanea())
            avisos.depoisDeGravar(AvisosGravacao::etapaClassificacaoFinal(),
                                  [&] { x.servicos.impressao->imprimirEtiquetaClassificacaoFinal(estado.ultima_cabeca); });
        if (estado.automatico)
            m_espera(300);
        x.servicos.aquisicao->limpaTextoBalanca();
        estado.pausa_leitura = false;
        if (estado.automatico)
            estado.vIgnorarInteracoesBufferBalanca = 0;
        avisos.depoisDeGravar(AvisosGravacao::etapaRastreabilidade(), [&] { x.EnviaPesoRastreabilidade(id, 2); });
        LiberaMemoria();
        avisos.conclui();
    } catch (const SilentAbort &) {
        terminaComFalha(false, QString());
    } catch (const std::exception &erro) {
        terminaComFalha(false, QString::fromUtf8(erro.what()));
    }
}

// --- Tare, "Gera Peso", mode and the scale's hand-over ------------------------

void RegistroPesagem::saiTara(double tara)
{
    ContextoEstacao &x = m_contexto;
    x.parametros.valorTara = tara;
    if (tara < 0) {
        OperatorUi::current().message(QStringLiteral("O valor da tara não pode ser menor que zero!"), QStringLiteral("Atenção"),
                                      OperatorUi::Icon::Warning);
        x.tela.foca(C::TaraEditor);
        // The operator has been told already; the silent exception stops the caller without a
        // second text. taraInformada, set at the end, is thus never given a negative tare.
        throw SilentAbort();
    }
    if (arquivo()) {
        // With a scale file and nothing weighed yet, the net weight shown is the tare below zero:
        // a tare of 2.5 appears as a minus sign followed by the formatted 2.5.
        const QString texto = QStringLiteral("-") + DecimaisGlobais::formataPeso(tara);
        x.tela.escreve(C::Tara, texto);
        x.tela.escreve(C::PesoLiquido, texto);
    }
    if (x.tela.habilitado(C::Especie) && !x.estado.automatico)
        x.tela.foca(C::Especie);
    else
        x.tela.foca(C::Peso1);
    x.parametros.taraInformada = tara;
}

// Puts a fixed weight of 50 into the side whose field has the focus; a focus anywhere but side 1
// means side 2. It does not mark the side as read.
void RegistroPesagem::geraPeso()
{
    if (!m_registro.emEdicao())
        return;
    const bool lado1 = m_contexto.tela.controleFocado() == C::Peso1;
    if (lado1 && m_registro.lado1Gravado())
        return;
    m_contexto.principal.setValue(lado1 ? QStringLiteral("Peso") : QStringLiteral("Peso2"), 50);
}

void RegistroPesagem::setPesagemAutomatica(bool automatico)
{
    m_contexto.estado.automatico = automatico;
    // A weight read before the switch no longer counts for side 1: automatic mode needs a new
    // reading. Switching back to manual changes only the mode.
    if (automatico) {
        m_contexto.estado.Nova_Pesagem = true;
        m_contexto.estado.leu_peso1 = false;
    }
}

bool RegistroPesagem::emEdicao() const { return m_registro.emEdicao(); }

bool RegistroPesagem::emAlteracao() const
{
    return m_contexto.principal.state() == CachedUpdateDataSet::State::Edit;
}

bool RegistroPesagem::pesagemUnica() const { return m_registro.pesagemUnica(); }

double RegistroPesagem::peso() const { return m_registro.peso(); }

double RegistroPesagem::pesoDoLado(int lado) const
{
    return m_contexto.principal.value(lado == 1 ? QStringLiteral("Peso") : QStringLiteral("Peso2")).toDouble();
}

// Writes without the checks of pesoLido: it neither asks for a record in edit, nor protects a
// stored side 1, nor marks the side as read. Those are up to the caller. Side 1 also takes the
// weighing mode of the selected species.
void RegistroPesagem::escrevePeso(int lado, double peso)
{
    PrincipalPesagem &principal = m_contexto.principal;
    if (lado != 1) {
        principal.setValue(QStringLiteral("Peso2"), peso);
        return;
    }
    principal.setValue(QStringLiteral("Peso"), peso);
    principal.setValue(QStringLiteral("PESAGEM_UNICA"), m_contexto.consultas.Q_Especie.value(QStringLiteral("PESAGEM")));
}

void RegistroPesagem::pesoLido(int lado, double peso, qint32 fator)
{
    ContextoEstacao &x = m_contexto;
    // Readings keep arriving while the side-1 field has the focus (every
    // frame in manual mode); none of them changes a stored side 1.
    if (!m_registro.emEdicao() || (lado == 1 && m_registro.lado1Gravado()))
        return;
    EstadoEstacao &estado = x.estado;
    x.principal.setValue(lado == 1 ? QStringLiteral("Peso") : QStringLiteral("Peso2"), peso);
    if (lado == 1) {
        x.principal.setValue(QStringLiteral("PESAGEM_UNICA"), x.consultas.Q_Especie.value(QStringLiteral("PESAGEM")));
        estado.leu_peso1 = true;
        estado.nSequencia1 = fator;
    } else {
        estado.leu_peso2 = true;
        estado.nSequencia2 = fator;
    }
    // Must come last: moving the focus makes the field's leave handler register the side, and that
    // needs the weight and its read flag already in place.
    if (estado.automatico)
        x.tela.foca(lado == 1 ? C::Peso2 : C::Peso1);
}
