#pragma once

#include "AquisicaoBalanca.h"
#include "AtalhosFator.h"
#include "ClassificacaoCarcaca.h"
#include "ConexoesEstacao.h"
#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "EnderecamentoEstacao.h"
#include "EntradaGraxaria.h"
#include "EstadoEstacao.h"
#include "EstornoPesagem.h"
#include "EtapaEstacao.h"
#include "LeitorCodigoBarrasTeclado.h"
#include "LeitorEstacao.h"
#include "LoteEstacao.h"
#include "ParametrosPesagem.h"
#include "PrincipalPesagem.h"
#include "RastreabilidadeEstacao.h"
#include "RegistroCarcaca.h"
#include "RegistroPesagem.h"
#include "ResumosEstacao.h"
#include "SequenciaRegistro.h"
#include "ServicosEstacao.h"
#include "SonsEstacao.h"
#include "TBalanca.h"
#include "TotaisLote.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class EstacaoTela;
class ListaLotesEstacao;
class TDataModule_Library;

// The weighing station of one lot, widget-free.  It owns the station's
// state, record sets, parameters and devices, and routes the screen's events
// to the parts that handle them (lot handling, connections, factor
// shortcuts, and the parts plugged in through ServicosEstacao) in the order
// the station's flows require.  The form TF_PesagemAbateDetalhe builds the
// controls and wires them here; it decides nothing.
//
// Every entry point from outside (a command, a shortcut, a key, a timer, a
// device) passes one gate: while a step runs, another command is refused,
// timer work waits for the step to end and scale readings are dropped.
class EstacaoPesagem : public QObject
{
    Q_OBJECT
public:
    enum class Comando {
        AbrirPesagem,
        SelecionaLote,
        DigitarLote,
        ProximoLote,
        TotalizarLote,
        Estornar,
        Graxaria,
        ConfigurarBalanca,
        ConfigurarLeitor,
        SegundaVia,
        ImprimirRomaneio,
        CarregarGRF,
    };

    EstacaoPesagem(TDataModule_Library &dataModule, EstacaoTela &tela, ListaLotesEstacao &lista,
                   QObject *parent = nullptr);
    ~EstacaoPesagem() override;

    static QString caption() { return QStringLiteral("Detalhes da Pesagem da Carcaça "); }
    // The control a command acts through.
    static QString controleDoComando(Comando comando);
    // Plugging in the parts other work builds (not owned; null restores the
    // station's own part, or the part that does nothing).
    void setAbertura(AberturaPesagem *abertura);
    void setAquisicao(AquisicaoEstacao *aquisicao);
    void setClassificacao(ClassificacaoEstacao *classificacao);
    void setImpressao(ImpressaoEstacao *impressao);
    void setResumos(ResumosLote *resumos);
    void setReversao(ReversaoPesagem *reversao);
    void setGraxaria(TelasGraxaria *graxaria);
    void setSequencia(SequenciaAbate *sequencia);

    // The form's life.
    void FormCreate();
    void FormActivate();
    void FormShow();
    // Whether the station may close now (never in the middle of a step); it
    // then stops the scale port and the indicator thread.
    bool FormCloseQuery();
    void FormClose();

    // A button: runs its command when the button is enabled and no step
    // runs; false when refused.
    bool comando(Comando comando);
    // A menu item with its key: F9 and F10 act when their button is
    // enabled, F12 and F11 when theirs is visible.
    bool atalho(Comando comando);
    // A port of the simultaneous label printers changed (typed or chosen).
    void impressoraSimultaneaAlterada();
    // The hidden factor items Atalho1..Atalho14.
    bool atalhoFator(int atalho);
    // A key that moves the focus to a control (F2..F8, Alt+F6..F9): only
    // when the control can take it.
    void vaiPara(const QString &controle);
    // A key of the form's key preview (Enter as '\r').
    LeitorCodigoBarrasTeclado::Tecla FormKeyPress(QChar caracter);

    // The weight fields and the tare field: the focus entering and leaving
    // them and their keys (Enter as '\r').  Focus events are never lost:
    // during a step they wait and run after it, in order.  A key is true when
    // it was used or discarded.
    void entraCampo(const QString &controle);
    void saiCampo(const QString &controle);
    bool teclaCampo(const QString &controle, QChar tecla);
    // The window lost the activation (a dialog, another window) and got it
    // back, with `focado` holding the window's focus each time.  Activation
    // moves no field, so the form passes on no focus event it causes; but a
    // control focused while the window was inactive delivers no focus
    // events, so a different control at re-activation is a real change:
    // the field of before is left and the one of now entered, in one step.
    void janelaDesativada(const QString &focado);
    void janelaAtivada(const QString &focado);
    void saiTara(double tara);
    // "Gera Peso" (Shift+F12) and "&Pesagem Automática".
    void geraPeso();
    void setPesagemAutomatica(bool automatico);
    // The scale's stable (or, in manual mode, current) weight for a side;
    // dropped while the station may not take readings.
    bool pesoLido(int lado, double peso, qint32 fator);

    // An address selector (side 1 or side 2) closed its list: with an
    // address chosen, the chamber line shows the occupation of the address
    // in use.  Never lost: during a step it waits for the step's end.
    void listaEnderecoFechada(const QString &controle);

    // "Ok" of the panel waiting for a classified animal of the register.
    void okAguardaClassificacao();

    // Work of a timer: runs now, or when the step that runs ends.
    void trabalhoTemporizado(const QString &tipo, std::function<void()> trabalho);
    // Whether a scale reading may be applied now.
    bool aceitaLeitura() const;

    // atualiza_especie_combo: 0 reopens the lot's species; 1 selects the
    // species the server proposes for the lot's next animal.
    void atualiza_especie_combo(int p);

    // Whether the traceability integration is configured (Q_TestaMetodo).
    // Whether the side-2 tab is in use.
    bool aba2Visivel() const;

    EstadoEstacao &estado() { return m_estado; }
    const EstadoEstacao &estado() const { return m_estado; }
    ConsultasEstacao &consultas() { return m_consultas; }
    PrincipalPesagem &Q_Principal() { return m_principal; }
    ParametrosPesagem &parametros() { return m_parametros; }
    EnderecamentoEstacao &enderecamento() { return m_enderecamento; }
    ConexoesEstacao &conexoes() { return m_conexoes; }
    AtalhosFator &atalhosFator() { return m_atalhos; }
    LoteEstacao &lote() { return *m_lote; }
    RegistroPesagem &registro() { return *m_registro; }
    ResumosEstacao &resumos() { return *m_resumos; }
    RegistroCarcaca &carcaca() { return *m_carcaca; }
    TotaisLote &totais() { return m_totais; }
    EtapaEstacao &etapa() { return m_etapa; }
    const SonsEstacao &sons() const { return m_sons; }
    TBalanca &objBalanca() { return m_objBalanca; }
    ContextoEstacao &contexto() { return m_contexto; }
    RastreabilidadeEstacao *rastreabilidade() { return m_rastreabilidade.get(); }
    // The station's own weight acquisition (installed unless replaced).
    AquisicaoBalanca &aquisicao() { return *m_aquisicao; }
    SequenciaRegistro &sequenciaRegistro() { return *m_sequenciaRegistro; }
    ServicosEstacao &servicos() { return m_servicos; }
    LeitorEstacao &leitor() { return *m_leitor; }
    const QStringList &stringbalanca() const { return m_stringbalanca; }

private:
    void executaComando(Comando comando);
    // The registration's side of a weight field's focus moving.
    void entra(const QString &controle);
    void sai(const QString &controle);
    int parametro(const QString &coluna) const;
    void configuraBotoesBalanca();
    void configuraModoBalanca();
    void aplicaEnderecamento();
    void mostraPesos();
    void abreListas();
    void travaSeletores();
    void configuraPaineis();
    void preparaGraficos();
    void configuraAbas();

    TDataModule_Library &m_dataModule;
    EstacaoTela &m_tela;
    ListaLotesEstacao &m_lista;

    EstadoEstacao m_estado;
    EtapaEstacao m_etapa;
    ConsultasEstacao m_consultas;
    PrincipalPesagem m_principal;
    ParametrosPesagem m_parametros;
    EnderecamentoEstacao m_enderecamento;
    ConexoesEstacao m_conexoes;
    AtalhosFator m_atalhos;
    TotaisLote m_totais;
    TBalanca m_objBalanca;
    SonsEstacao m_sons;
    LeitorCodigoBarrasTeclado m_scanner;
    QStringList m_stringbalanca;
    QStringList m_stringbalancaLog;

    // The parts that do nothing, until others are plugged in (opening the
    // weighing is the station's own RegistroPesagem, the summaries its own
    // ResumosEstacao, the reversal its own EstornoPesagem, the slaughter
    // sequence its own SequenciaRegistro).
    AquisicaoEstacao m_aquisicaoVazia;
    ClassificacaoEstacao m_classificacaoVazia;
    ImpressaoEstacao m_impressaoVazia;
    SequenciaAbate m_sequenciaVazia;
    TelasGraxaria m_graxariaVazia;
    ServicosEstacao m_servicos;

    ContextoEstacao m_contexto;
    std::unique_ptr<LoteEstacao> m_lote;
    std::unique_ptr<RegistroCarcaca> m_carcaca;
    std::unique_ptr<RegistroPesagem> m_registro;
    std::unique_ptr<ResumosEstacao> m_resumos;
    std::unique_ptr<EstornoPesagem> m_estorno;
    std::unique_ptr<EntradaGraxaria> m_entradaGraxaria;
    std::unique_ptr<SequenciaRegistro> m_sequenciaRegistro;
    std::unique_ptr<ClassificacaoCarcaca> m_classificacao;
    std::unique_ptr<LeitorEstacao> m_leitor;
    std::unique_ptr<RastreabilidadeEstacao> m_rastreabilidade;
    std::unique_ptr<AquisicaoBalanca> m_aquisicao;
    // The control that held the focus when the window was deactivated;
    // none while the window is active.  The window starts inactive, with no
    // control focused.
    std::optional<QString> m_focoAoDesativar = QString();
};
