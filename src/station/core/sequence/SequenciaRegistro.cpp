/*
 * Reads the next animals of the slaughter register and lets them steer the weighing of side 1. In
 * classification mode 0 the gate follows the register into its lot, preloads the selectors and
 * counts the pending rows. A refusal pauses the readings, shows the waiting panel and starts a
 * timer, whose tick moves the focus back to side 1 so that the gate runs again. The display, the
 * lot following and the out-of-sequence check share one query and read its current row through
 * proximo().
 */
#include "SequenciaRegistro.h"

#include "ConexoesEstacao.h"
#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "EnderecamentoEstacao.h"
#include "EstacaoTela.h"
#include "EstadoEstacao.h"
#include "EtapaEstacao.h"
#include "LiberaMemoria.h"
#include "ListaLotesEstacao.h"
#include "LoteEstacao.h"
#include "OperatorUi.h"
#include "PrincipalPesagem.h"
#include "TemporizadorEstacao.h"

namespace C = ControlesEstacao;
using namespace RegrasSequencia;

namespace {

// Selects a key in a selector's list; a null key or a closed list changes nothing.
void seleciona(LookupDataSet &lista, const QString &campo, const QVariant &valor)
{
    if (lista.isOpen() && !valor.isNull())
        lista.locate(campo, valor);
}

} // namespace

// Members initialise in declaration order, so m_temporizadorProprio has to stay declared before
// m_temporizador, which takes its pointer here.
SequenciaRegistro::SequenciaRegistro(ContextoEstacao &contexto, LoteEstacao &lote, EtapaEstacao &etapa)
    : m_contexto(contexto), m_lote(lote), m_etapa(etapa), m_consultas(contexto.dataModule),
      m_temporizadorProprio(std::make_unique<TemporizadorEstacao>()), m_temporizador(m_temporizadorProprio.get())
{
}

SequenciaRegistro::~SequenciaRegistro()
{
    // The tick's callback captures this object, and a timer set from outside can outlive it, so
    // the timer is stopped here.
    m_temporizador->para();
}

void SequenciaRegistro::setTemporizador(TemporizadorEstacao *temporizador)
{
    // The old timer is stopped before it is let go, since fechaAguardaClassificacao reaches only
    // the current one. A wait in progress is not started again on the new timer.
    m_temporizador->para();
    m_temporizador = temporizador ? temporizador : m_temporizadorProprio.get();
}

int SequenciaRegistro::parametro(const QString &coluna) const
{
    // A null value converts to 0, so an unset MODO_CLASSIFICACAO_FINAL behaves as mode 0, the one
    // where the register is followed.
    return m_contexto.consultas.Q_Parametro.value(coluna).toInt();
}

int SequenciaRegistro::classificadoDif() const
{
    return m_contexto.estado.terminalDIF ? 1 : 0;
}

std::optional<ProximoRegistro> SequenciaRegistro::proximo() const
{
    const LookupDataSet &q = m_consultas.Q_ProxRegistroAbate;
    if (!q.isOpen() || q.currentRow() < 0)
        return std::nullopt;
    ProximoRegistro p;
    p.sequenciaAbate = q.value(QStringLiteral("sequencia_abate")).toLongLong();
    p.idLoteAbate = q.value(QStringLiteral("id_lote_abate"));
    p.sequenciaLote = q.value(QStringLiteral("sequencia"));
    p.ultimaSequenciaPesada = q.value(QStringLiteral("ultima_sequencia_abate_pesada")).toLongLong();
    p.primeiraSequenciaLote = q.value(QStringLiteral("primeira_sequencia_lote")).toLongLong();
    p.linhaProducao = q.value(QStringLiteral("linha_producao_registro_abate"));
    p.descricaoLinha = q.value(QStringLiteral("descricao_linha_registro_abate")).toString();
    return p;
}

// --- The next animal --------------------------------------------------------

void SequenciaRegistro::AtualizaProximoRegistro()
{
    const ContextoEstacao &x = m_contexto;
    // Without a working record the query is left untouched, so proximo() can still answer with the
    // row of an earlier read.
    if (!x.principal.isOpen() || x.principal.recordCount() == 0)
        return;
    m_consultas.abreProxRegistroAbate(x.lista.dataAbate(), x.lista.lote(), x.lista.codigoEmpresa(),
                                      x.principal.value(QStringLiteral("ID_CARCACA_PESAGEM")), classificadoDif());
}

void SequenciaRegistro::configuraDisplay()
{
    m_contexto.tela.escreve(C::ProximaSequencia, QString());
    m_contexto.tela.mostra(C::AguardaClassificacao, false);
}

void SequenciaRegistro::atualizaDisplay()
{
    AtualizaProximoRegistro();
    const auto p = proximo();
    m_contexto.tela.escreve(C::ProximaSequencia, p ? QString::number(p->sequenciaAbate) : QString());
}

QVariant SequenciaRegistro::proximaSequenciaAbate()
{
    const auto p = proximo();
    return p ? QVariant(p->sequenciaAbate) : QVariant();
}

bool SequenciaRegistro::SegueLoteDoRegistro()
{
    if (parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")) != 0)
        return true;
    AtualizaProximoRegistro();
    LookupDataSet &q = m_consultas.Q_ProxRegistroAbate;
    if (!q.isOpen() || q.isEmpty())
        return true;
    const auto primeira = proximo();
    // The row to follow is picked from the first row's sequence, the last weighed one and the
    // number of rows. The call to proximo() below then reads the picked row, which need not be the
    // first.
    q.setCurrentRow(linhaASeguir(primeira->sequenciaAbate, primeira->ultimaSequenciaPesada, q.recordCount()));
    const ListaLotesEstacao &lista = m_contexto.lista;
    if (const auto sequencia = loteASeguir(*proximo(), lista.lote(), lista.idLinhaProducao())) {
        EstadoEstacao &estado = m_contexto.estado;
        const bool novaPesagem = estado.Nova_Pesagem;
        // Lowered before the lot changes and put back only when EscolheLote refuses, so a refusal
        // leaves the flag as it was found.
        estado.Nova_Pesagem = false;
        if (!m_lote.EscolheLote(*sequencia, LoteEstacao::Origem::Registro)) {
            estado.Nova_Pesagem = novaPesagem;
            return false;
        }
    }
    return true;
}

// --- The register data of the lot and the preload ---------------------------

void SequenciaRegistro::AtualizaDadosPesagem()
{
    ContextoEstacao &x = m_contexto;
    ConsultasEstacao &c = x.consultas;
    EnderecamentoEstacao &enderecamento = x.enderecamento;
    const QVariant lote = x.lista.lote();
    enderecamento.existe_registro_abate = c.quantidadeRegistroAbate(lote, x.lista.dataAbate()) > 0;
    // The species list is read again; the chosen species stays chosen.
    c.releEspecie(lote);

    // Reset first, so that a lot without a register row does not keep the side-2 values of the
    // animal before.
    m_enderecoB = 0;
    m_destinoB = 0;
    const bool encontrado = m_consultas.abreDadosRegistro(lote, classificadoDif());
    const LookupDataSet &r = m_consultas.Q_DadosRegistro;
    // Without address tracing, or with no register for the lot, only the side-2 destination and
    // the selectors are filled; m_enderecoB stays 0.
    if (!enderecamento.utiliza_endereco_rastr || !enderecamento.existe_registro_abate) {
        if (encontrado) {
            m_destinoB = r.value(QStringLiteral("ID_TIPIFICACAO_B"));
            preCarrega();
        }
        return;
    }
    // Tracing is on and the lot has a register, but no row was found: the addresses of the
    // production warehouse are offered and no classification is preloaded.
    if (!encontrado) {
        enderecosDoAlmoxarifado();
        return;
    }
    // The list is opened for the row's warehouse before seleciona looks for the address, since a
    // closed list would change nothing. The 1 is what enderecosDoAlmoxarifado also passes when
    // tracing is on.
    c.abreEnderecamentos(r.value(QStringLiteral("CODIGO_ALMOXARIFADO")), x.lista.dataAbate(), 1);
    seleciona(c.Q_Enderecamento, QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), r.value(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")));
    m_enderecoB = r.value(QStringLiteral("ID_ENDERECO_ALMOXARIFADO_B"));
    m_destinoB = r.value(QStringLiteral("ID_TIPIFICACAO_B"));
    preCarrega();
}

// Needs a found row in Q_DadosRegistro, which both callers check. A null column leaves its
// selector on the present choice, as seleciona ignores it.
void SequenciaRegistro::preCarrega()
{
    ConsultasEstacao &c = m_contexto.consultas;
    const LookupDataSet &r = m_consultas.Q_DadosRegistro;
    const auto campo = [&r](const char *nome) { return r.value(QString::fromLatin1(nome)); };
    seleciona(c.Q_QualidadeCarcaca, QStringLiteral("ID_QUALIDADE_CARCACA"), campo("ID_QUALIDADE"));
    seleciona(c.Q_SiglaTipificacao, QStringLiteral("ID_TIPIFICACAO_GADO"), campo("ID_TIPIFICACAO"));
    seleciona(c.Q_Raca, QStringLiteral("ID_RACA"), campo("ID_RACA"));
    seleciona(c.Q_Idade, QStringLiteral("ID_IDADE"), campo("ID_IDADE"));
    seleciona(c.Q_Mercado, QStringLiteral("ID_DESTINO_ABATE"), campo("ID_DESTINO_ABATE"));
    seleciona(c.Q_Ocorrencia, QStringLiteral("ID_OCORRENCIA_ABATE"), campo("ID_OCORRENCIA_ABATE"));
    // seleciona skips only nulls, so a species of 0 has to be stopped here; a null also converts
    // to 0 and fails the test.
    if (campo("ID_ESPECIE").toDouble() > 0)
        seleciona(c.Q_Especie, QStringLiteral("ID_ESPECIE_GADO"), campo("ID_ESPECIE"));
    seleciona(c.Q_TipificacaoCarcaca, QStringLiteral("ID_TIPIFICACAO_CARCACA"), campo("ID_TIPIFICACAO_CARCACA"));
}

void SequenciaRegistro::enderecosDoAlmoxarifado()
{
    ContextoEstacao &x = m_contexto;
    ConsultasEstacao &c = x.consultas;
    const QVariant almoxarifado = x.lista.codigoAlmoxarifadoProducao();
    if (almoxarifado.isNull()) {
        OperatorUi::current().message(EnderecamentoEstacao::mensagemSemAlmoxarifado(), QStringLiteral("Erro"),
                                      OperatorUi::Icon::Error);
        return;
    }
    c.abreEnderecamentos(almoxarifado, x.lista.dataAbate(), x.enderecamento.utiliza_endereco_rastr ? 1 : 0);
    for (LookupDataSet *lista : {&c.Q_Enderecamento, &c.Q_EnderecamentoBD2})
        lista->setCurrentRow(lista->isEmpty() ? -1 : 0);
    if (c.Q_Enderecamento.currentRow() >= 0)
        EnderecamentoEstacao::mostraCamara(x);
    else
        OperatorUi::current().message(EnderecamentoEstacao::mensagemSemEnderecamento(almoxarifado), QStringLiteral("Aviso"),
                                      OperatorUi::Icon::Warning);
}

// --- The gate and its re-check ----------------------------------------------

bool SequenciaRegistro::verificaSequencia()
{
    ContextoEstacao &x = m_contexto;
    // Readings are released first. Each refusal below sets the pause again, while a return with
    // true leaves them running.
    x.estado.pausa_leitura = false;
    // Leaving the wait (F6 or a tick): the re-check stops with the panel, so
    // no later tick moves the focus back to side 1 while a carcass is weighed.
    fechaAguardaClassificacao();
    const int modo = parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL"));
    if (modo != 0)
        return true;
    // Following the register reads its next animals first (once: they are
    // what the check below reads too).
    if (!SegueLoteDoRegistro()) {
        // The register's next animal is of a lot this list cannot weigh.
        x.estado.pausa_leitura = true;
        return false;
    }
    // Must come before the next line, because it sets existe_registro_abate. It also reloads the
    // selectors for the lot.
    AtualizaDadosPesagem();
    const bool existe = x.enderecamento.existe_registro_abate;
    const int pendentes =
        existe ? m_consultas.registrosPendentes(x.lista.dataAbate(), x.lista.codigoEmpresa(), classificadoDif()) : 0;
    if (liberaPesagem(modo, existe, pendentes))
        return true;
    aguardaClassificacao();
    return false;
}

void SequenciaRegistro::aguardaClassificacao()
{
    ContextoEstacao &x = m_contexto;
    // The station refuses readings while this is set; the next entry into side 1 clears it.
    x.estado.pausa_leitura = true;
    x.tela.mostra(C::AguardaClassificacao, true);
    LiberaMemoria();
    ConexoesEstacao &conexoes = x.conexoes;
    if (conexoes.parametroPeriferico().balancaComunicacao == QLatin1String("S") && conexoes.ComPort.isOpen())
        conexoes.ComPort.clear();
    x.estado.vIgnorarInteracoesBufferBalanca = 0;
    x.tela.foca(C::OkAguardaClassificacao);
    // The tick's work never runs inside a step: it waits for the step's end.
    m_temporizador->inicia(intervaloRecheck, [this] {
        m_etapa.quandoLivre(QStringLiteral("TimerRegistroSemClassificacao"), [this] { recheca(); });
    });
}

void SequenciaRegistro::recheca()
{
    AtualizaProximoRegistro();
    // Stops the timer, so each wait has a single tick: when the gate refuses again,
    // aguardaClassificacao starts another 2000 ms.
    fechaAguardaClassificacao();
    // Entering the side-1 field again runs the gate.
    m_contexto.tela.foca(C::Peso2);
    // Side 2 was focused first so that this is a change of focus, and so an entry, even if side 1
    // already had it.
    m_contexto.tela.foca(C::Peso1);
}

void SequenciaRegistro::fechaAguardaClassificacao()
{
    m_contexto.tela.mostra(C::AguardaClassificacao, false);
    // After the operator's Ok pausa_leitura stays set, so readings wait until side 1 is entered
    // again.
    m_temporizador->para();
}

// --- The out-of-sequence check ----------------------------------------------

bool SequenciaRegistro::verificaForaSequencia()
{
    ContextoEstacao &x = m_contexto;
    if (parametro(QStringLiteral("EXIBIR_CARCACA_FORA_SEQUENCIA")) != 1)
        return true;
    AtualizaProximoRegistro();
    const auto p = proximo();
    // The two other cases read p without a test, so confere has to answer Segue when there is no
    // next row.
    switch (confere(1, p, x.lista.idLinhaProducao())) {
    case Conferencia::Segue:
        return true;
    case Conferencia::OutraLinha:
        x.estado.Nova_Pesagem = false;
        x.estado.ativarBalanca = false;
        OperatorUi::current().standardMessage(mensagemOutraLinha(*p), 15, true);
        x.tela.fechaEstacao();
        return false;
    case Conferencia::ForaSequencia:
        break;
    }
    bool prossegue = false;
    try {
        prossegue = x.tela.confirmaCarcacaForaSequencia(QString::number(sequenciaEsperada(*p)),
                                                        QString::number(p->sequenciaAbate));
    } catch (const std::exception &) {
        // The answer the dialog held: not confirmed.
        prossegue = false;
    }
    if (!prossegue) {
        x.estado.pausa_leitura = true;
        // Moving to side 2 makes the return to side 1 a new entry, which runs the checks again.
        x.tela.foca(C::Peso2);
        OperatorUi::current().message(mensagemCorrigeSequencia(), QStringLiteral("Informação"),
                                      OperatorUi::Icon::Information);
    }
    return prossegue;
}
