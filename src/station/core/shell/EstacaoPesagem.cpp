/*
 * Builds the station's parts, joins them through one shared context and turns the form's events
 * into calls on them. The constructor fills the service table, and the setters can swap an entry
 * later, since callers go through the table. FormShow loads the parameters and devices that later
 * calls read, and FormClose shuts them down. Work is mostly run as named steps of m_etapa: executa
 * for commands and keys, emSequencia for events that must keep their order, quandoLivre for timer
 * work. Readings are refused while a step runs or pausa_leitura is set.
 */
#include "EstacaoPesagem.h"

#include "CarregaParametrizacaoPeriferico.h"
#include "ConfiguraParserBalanca.h"
#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "DecimaisGlobais.h"
#include "ErpServerRoutines.h"
#include "ExceptionGuard.h"
#include "EstacaoTela.h"
#include "ListaLotesEstacao.h"
#include "ModuleError.h"
#include "OperatorUi.h"
#include "Query.h"
#include "TDataModule_Library.h"

#include <QCoreApplication>

#include <utility>


namespace C = ControlesEstacao;

namespace {

template <typename Parte>
Parte *ouVazia(Parte *parte, Parte &vazia)
{
    return parte ? parte : &vazia;
}

} // namespace

// m_servicos starts with null for the opening, the summaries and the reversal, which have no empty
// part, so the body has to fill these three before anything uses them.
EstacaoPesagem::EstacaoPesagem(TDataModule_Library &dataModule, EstacaoTela &tela, ListaLotesEstacao &lista,
                               QObject *parent)
    : QObject(parent), m_dataModule(dataModule), m_tela(tela), m_lista(lista), m_consultas(dataModule),
      m_principal(dataModule, this), m_parametros(m_consultas, lista), m_atalhos(dataModule, m_parametros, this),
      m_totais(dataModule),
      m_servicos{nullptr, &m_aquisicaoVazia, &m_classificacaoVazia, &m_impressaoVazia,
                 nullptr,  nullptr,  &m_sequenciaVazia,    &m_graxariaVazia},
      m_contexto{dataModule,  m_estado,     tela,           lista,      m_consultas, m_principal,
                 m_parametros, m_enderecamento, m_conexoes, m_atalhos, m_totais,    m_servicos}
{
    m_lote = std::make_unique<LoteEstacao>(m_contexto);
    m_carcaca = std::make_unique<RegistroCarcaca>(m_contexto, m_totais);
    m_registro = std::make_unique<RegistroPesagem>(m_contexto, *m_carcaca, m_totais, *m_lote);
    m_servicos.abertura = m_registro.get();
    m_resumos = std::make_unique<ResumosEstacao>(m_contexto);
    m_servicos.resumos = m_resumos.get();
    m_estorno = std::make_unique<EstornoPesagem>(m_contexto, *m_carcaca);
    m_servicos.reversao = m_estorno.get();
    m_entradaGraxaria = std::make_unique<EntradaGraxaria>(m_contexto);
    m_aquisicao = std::make_unique<AquisicaoBalanca>(*this, *m_registro);
    m_servicos.aquisicao = m_aquisicao.get();
    // Receives m_etapa so that its timer's re-check can wait for a running step.
    m_sequenciaRegistro = std::make_unique<SequenciaRegistro>(m_contexto, *m_lote, m_etapa);
    m_servicos.sequencia = m_sequenciaRegistro.get();
    m_classificacao = std::make_unique<ClassificacaoCarcaca>(m_contexto, *m_carcaca);
    m_servicos.classificacao = m_classificacao.get();
    m_leitor = std::make_unique<LeitorEstacao>(m_contexto, m_etapa);
    // The species list refreshes the tare and the factor when it opens and
    // whenever its current row moves (an opening tells its current row too).
    connect(&m_consultas.Q_Especie, &LookupDataSet::currentRowChanged, this,
            [this] { m_parametros.Evento_AtualizaParametrosPesagem(m_consultas.Q_Especie); });
}

EstacaoPesagem::~EstacaoPesagem() = default;

// Null restores the station's own part. Only the pointer in m_servicos changes, so callers that go
// through the services use the new part from their next call.
void EstacaoPesagem::setAbertura(AberturaPesagem *p) { m_servicos.abertura = p ? p : m_registro.get(); }
void EstacaoPesagem::setAquisicao(AquisicaoEstacao *p) { m_servicos.aquisicao = p ? p : m_aquisicao.get(); }
void EstacaoPesagem::setClassificacao(ClassificacaoEstacao *p) { m_servicos.classificacao = p ? p : m_classificacao.get(); }
// A null here falls back to the empty part, not to one of the station's own; the constructor makes
// none for printing or graxaria.
void EstacaoPesagem::setImpressao(ImpressaoEstacao *p) { m_servicos.impressao = ouVazia(p, m_impressaoVazia); }
void EstacaoPesagem::setResumos(ResumosLote *p) { m_servicos.resumos = p ? p : m_resumos.get(); }
void EstacaoPesagem::setReversao(ReversaoPesagem *p) { m_servicos.reversao = p ? p : m_estorno.get(); }
void EstacaoPesagem::setSequencia(SequenciaAbate *p) { m_servicos.sequencia = p ? p : m_sequenciaRegistro.get(); }
void EstacaoPesagem::setGraxaria(TelasGraxaria *p) { m_servicos.graxaria = ouVazia(p, m_graxariaVazia); }

// The name returned is used both to ask the screen about the button and to name the step, so each
// new command needs a case here; without one the name is empty.
QString EstacaoPesagem::controleDoComando(Comando comando)
{
    switch (comando) {
    case Comando::AbrirPesagem: return C::AbrirPesagem;
    case Comando::SelecionaLote: return C::SelecionaLote;
    case Comando::DigitarLote: return C::DigitarLote;
    case Comando::ProximoLote: return C::ProximoLote;
    case Comando::TotalizarLote: return C::TotalizarLote;
    case Comando::Estornar: return C::Estornar;
    case Comando::Graxaria: return C::Graxaria;
    case Comando::ConfigurarBalanca: return C::ConfigurarBalanca;
    case Comando::ConfigurarLeitor: return C::ConfigurarLeitor;
    case Comando::SegundaVia: return C::SegundaVia;
    case Comando::ImprimirRomaneio: return C::ImprimirRomaneio;
    case Comando::CarregarGRF: return C::CarregarGRF;
    }
    return {};
}

// A null column converts to 0, so a parameter that is not filled in reads as off.
int EstacaoPesagem::parametro(const QString &coluna) const
{
    return m_consultas.Q_Parametro.value(coluna).toInt();
}

// All three parameters have to be 1. Both the address set-up and the tabs ask here, so the side-2
// address selector and its tab follow the same rule. The answer is good only after abreParametro.
bool EstacaoPesagem::aba2Visivel() const
{
    return parametro(QStringLiteral("ETQ_ABATE_SEM_RASTREABILIDADE")) == 1
        && parametro(QStringLiteral("UTILIZA_DESCLASSIFICACAO_BANDA")) == 1
        && parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")) == 1;
}

// --- The form's life ------------------------------------------------------

void EstacaoPesagem::FormCreate()
{
    m_stringbalanca.clear();
    m_stringbalancaLog.clear();
    m_estado.integracaoRorerade = 0;
    m_estado.UltimaTag = QStringLiteral("0");
    m_estado.TagAtual = QStringLiteral("0");
    m_estado.gravou_rfid = false;
    DecimaisGlobais::setarDecimaisGlobal();
    m_estado.vIgnorarInteracoesBufferBalanca = 5;
}

void EstacaoPesagem::FormActivate()
{
    // The default locale belongs to the whole process, so a change made elsewhere while the
    // station was inactive is undone here.
    DecimaisGlobais::setarDecimaisGlobal();
}

void EstacaoPesagem::FormShow()
{
    m_etapa.executa(QStringLiteral("FormShow"), [this] {
        const int empresa = m_lista.codigoEmpresa();
        // Company parameters.
        m_consultas.abreParametro(empresa);

        m_estado.ativarBalanca = true;
        m_estado.utiliza_rfid = false;
        m_parametros.leConfiguracaoEstoque();

        // This station's devices.
        const TParametrizacaoPeriferico periferico = CarregaParametrizacaoPeriferico(empresa, m_lista.nomeEstacao());
        m_estado.terminalDIF = periferico.terminalDIF == 1;
        if (periferico.TipoRotinaBalanca == QLatin1String("G"))
            ConfiguraParserBalanca(m_objBalanca, periferico);
        m_conexoes.carrega(periferico, m_lista.parametroBalanca());

        m_estado.Nova_Pesagem = true;
        // No reading is accepted after the opening until this is lowered, as the sequence gate
        // does when side 1 is entered.
        m_estado.pausa_leitura = true;
        // An empty path means that no scale file is used; configuraModoBalanca, vaiPara and
        // FormClose test it.
        m_estado.arquivo_balanca = LeConfiguracao(QStringLiteral("arquivo_balanca")).toString();
        m_estado.layout_pesagem = LeConfiguracao(QStringLiteral("layout_pesagem_carcaca")).toString();

        // The traceability service, once per opening of the station.
        m_rastreabilidade = std::make_unique<RastreabilidadeEstacao>(
            m_dataModule, empresa, m_estado.terminalDIF, parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")));
        // The context holds a plain pointer to what m_rastreabilidade owns, so it has to be set
        // again whenever that object is replaced.
        m_contexto.rastreabilidade = m_rastreabilidade.get();
        // A client its configuration refused: the station works without the
        // service, and the operator is told once, as an error.
        if (!m_rastreabilidade->falhaCriacao().isEmpty())
            OperatorUi::current().showError(ModuleError(m_rastreabilidade->falhaCriacao()));

        m_parametros.setCodigoEmpresa(empresa);
        m_parametros.carregaFator();
        m_atalhos.setEstacao(m_lista.nomeEstacao());

        m_estado.reimpressao = 0;
        m_estado.qde_cabeca = 0;
        for (const QString &botao : {C::SelecionaLote, C::DigitarLote, C::ProximoLote})
            m_tela.habilita(botao, false);

        configuraBotoesBalanca();
        m_sons.abre();
        configuraModoBalanca();
        m_tela.mostra(C::SegundaVia, parametro(QStringLiteral("ETQ_ABATE_SEM_RASTREABILIDADE")) == 1);
        m_tela.mostra(C::GradeMedias, parametro(QStringLiteral("MEDIA")) != 0);

        // Tare.
        m_parametros.valorTara = m_consultas.Q_Parametro.value(QStringLiteral("TARA_PESAGEM_CARCACA")).toDouble();
        // Shown with one decimal: a tare of 2.5 gives "2.5" and a null parameter gives "0.0".
        m_tela.escreve(C::TaraEditor, DecimaisGlobais::formataPeso(m_parametros.valorTara));
        m_tela.habilita(C::TaraEditor, false);
        m_tela.escreve(C::TaraCampo, DecimaisGlobais::formataPeso(m_parametros.valorTara));
        m_parametros.taraInformada = 0;

        aplicaEnderecamento();

        m_consultas.abreVeriPermissao();
        m_parametros.permite_peso =
            m_consultas.Q_Veri_Permissao.value(QStringLiteral("PERMITE_ACOMPANHAR_PESO_ABATE")).toInt();

        m_estado.totalizou_lote = true;
        m_estado.pesoBruto = 0;
        m_estado.pesoLiquido = 0;
        mostraPesos();
        // Lets the screen repaint in the middle of the opening. Events handled here find the step
        // still running, so readings are refused and queued work waits.
        QCoreApplication::processEvents();

        m_tela.habilita(C::ImprimirRomaneio, false);
        m_tela.habilita(C::TotalizarLote, false);

        // Opens the species list before abreListas, which needs its current row to choose the
        // ages.
        atualiza_especie_combo(0);
        abreListas();
        travaSeletores();

        m_tela.habilita(C::Estornar, false);
        m_tela.habilita(C::Graxaria, false);
        m_estado.nSequencia1 = 0;
        m_estado.nSequencia2 = 0;

        // The scale and the reader.
        m_conexoes.ConfiguraConexoes();
        m_conexoes.abreLeitorDaParametrizacao();
        m_servicos.aquisicao->inicia();

        if (m_parametros.permite_peso == 1)
            m_atalhos.mostraFatorAtual();

        configuraPaineis();
        m_servicos.impressao->configuraImpressoraEtiqueta();
        // Clears the sequence label, so it has to run before atualizaDisplay writes the next
        // sequence near the end.
        m_servicos.sequencia->configuraDisplay();
        preparaGraficos();
        configuraAbas();

        // The side-2 lists, the check box and the sequence display.
        m_consultas.Q_SiglaTipificacaoBD2.open();
        m_consultas.Q_QualidadeCarcacaBD2.open();
        // Read again only if it is already open, so a list that the address set-up left closed
        // stays closed.
        if (m_consultas.Q_EnderecamentoBD2.isOpen())
            m_consultas.Q_EnderecamentoBD2.open();
        m_servicos.classificacao->aplicaMesmaClassificacao();
        m_servicos.sequencia->atualizaDisplay();
        m_estado.atualizar_parametros_pesagem = 1;
    });
}

void EstacaoPesagem::configuraBotoesBalanca()
{
    // The role or the user name is enough, and the name is compared without regard to case.
    // Communication "I" shows the scale button to other users too, while the reader button stays
    // with administrators.
    const bool administrador =
        PossuiPapel(QStringLiteral("ZEPRA_ADMIN")) || UsuarioAtual().toUpper() == QLatin1String("ZEPRA");
    m_tela.mostra(C::ConfigurarBalanca,
                  administrador || m_conexoes.parametroPeriferico().balancaComunicacao == QLatin1String("I"));
    m_tela.mostra(C::ConfigurarLeitor, administrador);
}

void EstacaoPesagem::configuraModoBalanca()
{
    const bool arquivo = !m_estado.arquivo_balanca.isEmpty();
    for (const QString &controle : {C::LigaArquivo, C::LigaArquivoRotulo, C::LigaArquivoCampo})
        m_tela.mostra(controle, arquivo);
    for (const QString &controle : {C::BalancaRotulo, C::BalancaCampo})
        m_tela.mostra(controle, !arquivo);
    if (arquivo)
        m_tela.escreve(C::LigaArquivoCampo, m_estado.arquivo_balanca);
    else
        m_tela.escreve(C::BalancaCampo, m_conexoes.parametroPeriferico().Balanca);
    m_tela.mostra(C::PainelBalanca, true);
}

void EstacaoPesagem::aplicaEnderecamento()
{
    m_enderecamento.carregaFlags(m_consultas, m_parametros.v_gerar_abate_estoque, m_lista.idLinhaProducao(),
                                 m_lista.lote(), m_lista.dataAbate());
    const EnderecamentoEstacao::Decisao decisao =
        m_enderecamento.ConfiguraEnderecamento(m_consultas, m_lista.dataAbate(), aba2Visivel());
    // These answers can be absent, and then the control keeps its present visibility; absent is
    // not the same as false.
    if (decisao.mostraEndereco1) {
        m_tela.mostra(C::Enderecamento, *decisao.mostraEndereco1);
        m_tela.mostra(C::GrupoCamara, *decisao.mostraEndereco1);
    }
    if (decisao.mostraEndereco2)
        m_tela.mostra(C::EnderecamentoB, *decisao.mostraEndereco2);
    if (decisao.listasAbertas)
        m_tela.escreve(C::Camara, decisao.camara);
    if (!decisao.erro.isEmpty())
        OperatorUi::current().message(decisao.erro, QStringLiteral("Erro"), OperatorUi::Icon::Error);
    if (!decisao.aviso.isEmpty())
        OperatorUi::current().message(decisao.aviso, QStringLiteral("Aviso"), OperatorUi::Icon::Warning);
}

void EstacaoPesagem::mostraPesos()
{
    // With a net of 120.5, a tare of 2.5 and a gross of 123, the labels read "120.5", "-2.5" and
    // "123.0". No weight is calculated here; the values are shown as they are stored.
    m_tela.escreve(C::PesoLiquido, DecimaisGlobais::formataPeso(m_estado.pesoLiquido));
    m_tela.escreve(C::Tara, QStringLiteral("-") + DecimaisGlobais::formataPeso(m_parametros.valorTara));
    m_tela.escreve(C::PesoBruto, DecimaisGlobais::formataPeso(m_estado.pesoBruto));
    m_tela.colore(C::PesoBruto, QStringLiteral("red"));
}

void EstacaoPesagem::abreListas()
{
    m_consultas.abreListas();
    // The ages depend on the species: the description of the current row gives the id, and the id
    // opens the age list.
    const QVariant idEspecie = m_consultas.idEspecie(m_consultas.Q_Especie.value(QStringLiteral("DESCRICAO")).toString());
    m_consultas.abreIdade(idEspecie);
}

void EstacaoPesagem::travaSeletores()
{
    // Only the side-1 selectors are locked here. They are made read-only as well as disabled, so
    // unlocking has to undo both.
    for (const QString &seletor : {C::Especie, C::Destino, C::Qualidade, C::Enderecamento, C::TipificacaoCarcaca}) {
        m_tela.somenteLeitura(seletor, true);
        m_tela.habilita(seletor, false);
    }
    for (const QString &campo : {C::NumeroCarcaca1, C::Peso1, C::NumeroCarcaca2, C::Peso2}) {
        m_tela.escreve(campo, QString());
        m_tela.habilita(campo, false);
    }
}

void EstacaoPesagem::configuraPaineis()
{
    const bool classificacaoFinal = parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")) == 1;
    // Mode 0 shows the next sequence and mode 1 the traceability panel; with any other value, such
    // as 2, neither shows.
    m_tela.mostra(C::ProximaSequencia, parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")) == 0);
    m_tela.mostra(C::PainelRastreabilidade, classificacaoFinal);
    m_servicos.resumos->configuraPaineis();

    // Final-classification labels on two printers at once.
    const bool simultanea = parametro(QStringLiteral("LOCAL_IMP_ETQ_RASTREABILIDADE")) == 1
        && parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")) == 0
        && parametro(QStringLiteral("UTILIZA_ETIQUETAS_SIMULTANEAS")) == 1;
    m_tela.mostra(C::PainelImpressaoSimultanea, simultanea);
    if (simultanea) {
        m_tela.escreve(C::Impressora1, m_conexoes.parametroPeriferico().portaImpressora1);
        m_tela.escreve(C::Impressora2, m_conexoes.parametroPeriferico().portaImpressora2);
    }
}

void EstacaoPesagem::preparaGraficos()
{
    // The graphics of both label layouts, listed under key 33.
    LimpaClausulaIn(33);
    // The list was emptied first, so ids of an earlier opening do not stay. A null layout is
    // skipped: with one of the two filled in, the list gets a single id.
    for (const QString &coluna : {QStringLiteral("ID_LAYOUT_ETQ_ABATE"), QStringLiteral("LAYOUT_ETIQUETA_CLASSIFICACAO")}) {
        const QVariant layout = m_consultas.Q_Parametro.value(coluna);
        if (!layout.isNull())
            InsereClausulaIn(33, layout.toDouble());
    }
    m_servicos.impressao->abreGraficos();
}

void EstacaoPesagem::configuraAbas()
{
    m_tela.mostraAba(C::Aba1);
    const bool aba2 = aba2Visivel();
    m_tela.mostra(C::Aba2, aba2);
    m_tela.mostra(C::MesmaClassificacao, aba2);
    m_tela.escreve(C::Aba1, aba2 ? QStringLiteral("Carcaça #1") : QStringLiteral("Carcaça #1/#2"));
}

// With p 0 the species list is read again for the lot. With any other p the choice moves to the
// species that the database routine answers, unless the current one is flagged to stay.
void EstacaoPesagem::atualiza_especie_combo(int p)
{
    const QVariant lote = m_lista.lote();
    if (p == 0) {
        m_consultas.abreEspecie(lote);
        return;
    }
    if (m_consultas.Q_Especie.value(QStringLiteral("ABATE_GENERO_NAO_NEGOCIADO")).toInt() != 0)
        return;
    const QVariant proxima = m_dataModule.routines().atualizaGeneroAbate(lote.toDouble());
    // Moving the row fires currentRowChanged, which refreshes the tare and the factor. A null
    // answer leaves the row where it is.
    if (!proxima.isNull())
        m_consultas.Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), proxima);
}

bool EstacaoPesagem::FormCloseQuery()
{
    // A running step may still use the devices, so closing is refused until it ends, and the
    // caller has to ask again.
    if (m_etapa.ocupada())
        return false;
    m_conexoes.fechaPortaBalanca();
    m_servicos.aquisicao->finaliza();
    return true;
}

void EstacaoPesagem::FormClose()
{
    // A step of the gate: while the operator is asked to total the lot no
    // reading is applied, and readings of the network scale or the reader
    // wait.  A failure while totalling or switching a device off is told,
    // and what follows still closes, so the station never stays open with
    // its closing half done.
    m_etapa.executa(QStringLiteral("FormClose"), [this] {
        // Each guard covers one action, so a failure in totalling does not keep the file or the
        // reader from being switched off.
        ExceptionGuard::run([this] { m_lote->totalizaAoFechar(); });
        if (!m_estado.arquivo_balanca.isEmpty())
            ExceptionGuard::run([this] { m_servicos.aquisicao->desligaArquivo(); });
        ExceptionGuard::run([this] { m_conexoes.fechaLeitor(); });
        // Set after totalling and before the scale closes, so no reading is accepted from here on.
        m_estado.pausa_leitura = true;
        m_conexoes.fechaBalanca();
    });
}

// --- Commands -------------------------------------------------------------

bool EstacaoPesagem::comando(Comando c)
{
    // A button must be enabled and visible to act. A refused command returns false without
    // starting a step.
    if (!m_tela.habilitado(controleDoComando(c)) || !m_tela.visivel(controleDoComando(c)))
        return false;
    return m_etapa.executa(controleDoComando(c), [this, c] { executaComando(c); });
}

bool EstacaoPesagem::atalho(Comando c)
{
    const QString botao = controleDoComando(c);
    bool permitido = false;
    // A shortcut tests less than the button: SelecionaLote and ProximoLote need only be enabled,
    // DigitarLote and SegundaVia only visible. So DigitarLote, shown but disabled, runs from its
    // key and not from its button. The other commands follow the button's rule.
    switch (c) {
    case Comando::SelecionaLote:
    case Comando::ProximoLote:
        permitido = m_tela.habilitado(botao);
        break;
    case Comando::DigitarLote:
    case Comando::SegundaVia:
        permitido = m_tela.visivel(botao);
        break;
    default:
        return comando(c);
    }
    return permitido && m_etapa.executa(botao, [this, c] { executaComando(c); });
}

void EstacaoPesagem::executaComando(Comando c)
{
    // No test is made here; comando and atalho decide first. Commands reached through m_servicos
    // follow a swapped part, while the lot and graxaria ones stay with the station's own.
    switch (c) {
    case Comando::AbrirPesagem: m_servicos.abertura->abrePesagem(); break;
    case Comando::SelecionaLote: m_lote->bSelecionaLoteClick(); break;
    case Comando::DigitarLote: m_lote->bDigitarLoteClick(); break;
    case Comando::ProximoLote: m_lote->SpeedButton8Click(); break;
    case Comando::TotalizarLote: m_lote->SpeedButton4Click(); break;
    case Comando::Estornar: m_servicos.reversao->estorna(); break;
    case Comando::Graxaria: m_entradaGraxaria->executa(); break;
    case Comando::ConfigurarBalanca:
        if (m_conexoes.configuraBalanca(m_tela, m_lista.parametrizado()))
            m_estado.pausa_leitura = true;
        break;
    case Comando::ConfigurarLeitor: m_conexoes.configuraLeitor(m_tela); break;
    case Comando::SegundaVia: m_servicos.impressao->segundaVia(); break;
    case Comando::ImprimirRomaneio: m_servicos.impressao->imprimirRomaneio(); break;
    case Comando::CarregarGRF: m_servicos.impressao->carregaGraficos(); break;
    }
}

void EstacaoPesagem::impressoraSimultaneaAlterada()
{
    m_servicos.impressao->ConfiguraImpressaoSimultanea();
}

bool EstacaoPesagem::atalhoFator(int atalho)
{
    // Stays false if the step does not run. The capture by reference relies on executa finishing
    // the work before it returns.
    bool efeito = false;
    m_etapa.executa(AtalhosFator::nomeAtalho(atalho), [&] { efeito = m_atalhos.executa(atalho); });
    return efeito;
}

void EstacaoPesagem::vaiPara(const QString &controle)
{
    // Moves asked for during a step are dropped, not queued.
    if (m_etapa.ocupada())
        return;
    // The classification part may answer with another control; when the name comes back unchanged,
    // the key acts on side 1.
    const QString alvo = m_servicos.classificacao->controleDoAtalho(controle);
    // The selectors' keys on the side-1 tab stop the file-based scale.
    const bool seletorLado1 = alvo == controle
        && (controle == C::Especie || controle == C::Destino || controle == C::TipificacaoCarcaca
            || controle == C::Qualidade || controle == C::Enderecamento);
    if (seletorLado1 && !m_estado.arquivo_balanca.isEmpty())
        m_servicos.aquisicao->desligaArquivo();
    if (m_tela.podeFocar(alvo))
        m_tela.foca(alvo);
}

LeitorCodigoBarrasTeclado::Tecla EstacaoPesagem::FormKeyPress(QChar caracter)
{
    LeitorCodigoBarrasTeclado::Tecla tecla = m_scanner.tecla(caracter);
    if (!tecla.codigo.isEmpty()) {
        // Copied because the queued work can run after tecla has gone back to the caller.
        const QString codigo = tecla.codigo;
        // Never dropped: while a step runs the code waits for its end, in
        // order with the reader's messages.
        m_etapa.emSequencia(QStringLiteral("ClassificaPorCodigoBarras"),
                            [this, codigo] { m_servicos.classificacao->ClassificaPorCodigoBarras(codigo); });
    }
    return tecla;
}

void EstacaoPesagem::okAguardaClassificacao()
{
    m_etapa.executa(ControlesEstacao::OkAguardaClassificacao, [this] { m_servicos.sequencia->fechaAguardaClassificacao(); });
}

void EstacaoPesagem::listaEnderecoFechada(const QString &controle)
{
    m_etapa.emSequencia(QStringLiteral("fecha lista ") + controle, [this, controle] {
        // Any name other than EnderecamentoB means the side-1 list. The chamber is refreshed only
        // when that list has a row chosen.
        const LookupDataSet &lista =
            controle == C::EnderecamentoB ? m_consultas.Q_EnderecamentoBD2 : m_consultas.Q_Enderecamento;
        if (lista.isOpen() && lista.currentRow() >= 0)
            EnderecamentoEstacao::mostraCamara(m_contexto);
    });
}

void EstacaoPesagem::trabalhoTemporizado(const QString &tipo, std::function<void()> trabalho)
{
    m_etapa.quandoLivre(tipo, std::move(trabalho));
}

void EstacaoPesagem::entra(const QString &controle)
{
    if (controle == C::Peso1)
        m_registro->entraPeso1();
    else if (controle == C::Peso2)
        m_registro->entraPeso2();
}

void EstacaoPesagem::sai(const QString &controle)
{
    if (controle == C::Peso1)
        m_registro->saiPeso1();
    else if (controle == C::Peso2)
        m_registro->saiPeso2();
}

void EstacaoPesagem::entraCampo(const QString &controle)
{
    // Queued so that leaving one field and entering the next are handled in the order they
    // happened, even during a step.
    m_etapa.emSequencia(QStringLiteral("entra ") + controle, [this, controle] { entra(controle); });
}

void EstacaoPesagem::saiCampo(const QString &controle)
{
    m_etapa.emSequencia(QStringLiteral("sai ") + controle, [this, controle] { sai(controle); });
}

void EstacaoPesagem::janelaDesativada(const QString &focado)
{
    m_focoAoDesativar = focado;
}

void EstacaoPesagem::janelaAtivada(const QString &focado)
{
    if (!m_focoAoDesativar)
        return;
    // Taking the value also clears it, so one deactivation is replayed at most once.
    const QString antes = *std::exchange(m_focoAoDesativar, std::nullopt);
    // Back on the same field, neither leaving nor entering is run, so the gate is not repeated.
    if (antes == focado)
        return;
    // One step: what leaving the field of before sets off (a failure moving
    // the focus on purpose) comes after entering the field of now.
    m_etapa.emSequencia(QStringLiteral("ativa ") + focado, [this, antes, focado] {
        // For example, if the window lost the focus on Peso1 and returns on Peso2, saiPeso1 runs
        // and then entraPeso2.
        sai(antes);
        entra(focado);
    });
}

bool EstacaoPesagem::teclaCampo(const QString &controle, QChar tecla)
{
    // Starts as true, so a key that arrives when the step cannot run is reported as used; keys of
    // other fields are reported as not used.
    bool usada = true;
    m_etapa.executa(QStringLiteral("tecla ") + controle, [&] {
        if (controle == C::Peso1)
            usada = m_registro->teclaPeso1(tecla);
        else if (controle == C::Peso2)
            usada = m_registro->teclaPeso2(tecla);
        else
            usada = false;
    });
    return usada;
}

void EstacaoPesagem::saiTara(double tara)
{
    m_etapa.emSequencia(QStringLiteral("sai tara"), [this, tara] { m_registro->saiTara(tara); });
}

void EstacaoPesagem::geraPeso()
{
    m_etapa.executa(QStringLiteral("Gera Peso"), [this] { m_registro->geraPeso(); });
}

void EstacaoPesagem::setPesagemAutomatica(bool automatico)
{
    m_registro->setPesagemAutomatica(automatico);
}

bool EstacaoPesagem::pesoLido(int lado, double peso, qint32 fator)
{
    // The caller learns from false that the weight was not taken; nothing is queued for later.
    if (!aceitaLeitura())
        return false;
    return m_etapa.executa(QStringLiteral("peso lido"), [&] { m_registro->pesoLido(lado, peso, fator); });
}

bool EstacaoPesagem::aceitaLeitura() const
{
    // Both conditions are needed: a step may be waiting for the operator with no pause set, and
    // the pause lasts between steps.
    return !m_etapa.ocupada() && !m_estado.pausa_leitura;
}

