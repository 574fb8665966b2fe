/*
 * Prints the station's labels by translating the station's parameters, lot list and screen into
 * settings of a single printer object that lives as long as this one. Slaughter labels travel as a
 * filled TEtiqueta, built anew for each request. Classification labels instead rely on fields set
 * on the printer object beforehand, so the simultaneous setup has to run before they are printed.
 * The second copy gets a snapshot of the parameters and a callback that leads back into the
 * classification path.
 */
#include "ImpressaoEtiquetasEstacao.h"

#include "AberturaSegundaVia.h"
#include "PacotesGrf.h"
#include "ConexoesEstacao.h"
#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "EstacaoTela.h"
#include "ListaLotesEstacao.h"
#include "OperatorUi.h"
#include "Query.h"
#include "SegundaViaEtiqueta.h"
#include "TEtiqueta.h"

namespace C = ControlesEstacao;

// The context is held by reference and must outlive this object.
ImpressaoEtiquetasEstacao::ImpressaoEtiquetasEstacao(ContextoEstacao &contexto)
    : m_contexto(contexto), m_impressora(std::make_unique<TImprimeEtqClass>(QStringLiteral("Data_Base")))
{
}

ImpressaoEtiquetasEstacao::~ImpressaoEtiquetasEstacao() = default;

QVariant ImpressaoEtiquetasEstacao::parametro(const QString &coluna) const
{
    return m_contexto.consultas.Q_Parametro.value(coluna);
}

bool ImpressaoEtiquetasEstacao::ImprimirEtiquetaRastreadaSimultanea() const
{
    // All three parameters must agree. A null value reads as 0, so a null MODO_CLASSIFICACAO_FINAL
    // still passes, while a null in either of the others turns the simultaneous mode off.
    return parametro(QStringLiteral("LOCAL_IMP_ETQ_RASTREABILIDADE")).toInt() == 1
        && parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")).toInt() == 0
        && parametro(QStringLiteral("UTILIZA_ETIQUETAS_SIMULTANEAS")).toInt() == 1;
}

void ImpressaoEtiquetasEstacao::configuraImpressoraEtiqueta()
{
    // The panel and its ports were set by the station; the printer object
    // takes its configuration from them.
    ConfiguraImpressaoSimultanea();
}

TEtiqueta ImpressaoEtiquetasEstacao::etiquetaAbate(const PedidoEtiqueta &pedido) const
{
    TEtiqueta e;
    e.geraLoteEntrada = false;
    e.validaTesteira = false;
    e.atualizaPrateleira = false;
    e.usaSpoolImpressora = false;
    e.imprimeTesteira = pedido.imprimeCabecalho;
    e.qtdEtiquetas = pedido.quantidade;
    e.numeroCaixa = pedido.numeroCaixa;
    e.idCarcacaPesagem = pedido.idCarcacaPesagem;
    // An invalid date is passed on as a null variant rather than as an invalid date-time; a valid
    // one becomes the start of that day.
    e.dataAbate = pedido.dataAbate.isValid() ? QVariant(pedido.dataAbate.startOfDay()) : QVariant();
    e.idLayoutImpressao = pedido.idLayout.toDouble();
    e.idLayoutImpressaoSecundaria = 0;
    e.portaImpressora = pedido.porta;
    e.banda = pedido.banda;
    // The same database name that the constructor gives to the printer object.
    e.dataBaseName = QStringLiteral("Data_Base");
    return e;
}

void ImpressaoEtiquetasEstacao::imprimirEtiqueta(const PedidoEtiqueta &pedido)
{
    m_impressora->imprimirEtiqueta(etiquetaAbate(pedido));
}

void ImpressaoEtiquetasEstacao::ConfiguraImpressaoSimultanea()
{
    // Outside the simultaneous mode the printer object keeps whatever settings it has.
    if (!ImprimirEtiquetaRastreadaSimultanea())
        return;
    TImprimeEtqClass &imp = *m_impressora;
    imp.ExecLayoutImpressaoDataUtilizacao = true;
    imp.ExecRegistraImpressao = true;
    imp.IDLayout = parametro(QStringLiteral("LAYOUT_ETIQUETA_CLASSIFICACAO")).toInt();
    imp.DataAbate = m_contexto.lista.dataAbate().startOfDay();
    imp.QtdeEtiqueta = 1;
    imp.Config[0].Porta = m_contexto.tela.texto(C::Impressora1);
    imp.Config[1].Porta = m_contexto.tela.texto(C::Impressora2);
    const TParametrizacaoPeriferico &periferico = m_contexto.conexoes.parametroPeriferico();
    auto aviso = [](const QString &texto) {
        OperatorUi::current().message(texto, QStringLiteral("Aviso"), OperatorUi::Icon::Warning);
    };
    // The checks run in a fixed order, and the first one that fails shows its warning and ends the
    // setup, so the operator sees one problem at a time. The piece lists further down are filled
    // only when all of them pass.
    if (periferico.portaImpressora1.isEmpty()) {
        aviso(QStringLiteral("Atenção! Porta Impressora#1 não informada nos parâmetros da Estação de Trabalho ")
              + m_contexto.lista.nomeEstacao());
        return;
    }
    if (periferico.portaImpressora2.isEmpty()) {
        aviso(QStringLiteral("Atenção! Porta Impressora#2 não informada nos parâmetros da Estação de Trabalho ")
              + m_contexto.lista.nomeEstacao());
        return;
    }
    const QVariant layout = parametro(QStringLiteral("LAYOUT_ETIQUETA_CLASSIFICACAO"));
    // Tested apart from the inactive layout below, since a null layout has no number to show in
    // that message.
    if (layout.isNull()) {
        aviso(QStringLiteral("É necessário informar o layout de etiqueta na aba \"Classificação Final\" no programa "
                             "\"Parâmetros Compra de Gado\" !"));
        return;
    }
    if (parametro(QStringLiteral("layout_ativo")).toInt() == 0) {
        aviso(QStringLiteral("O Layout (%1) parametrizado na aba \"Classificação Final\" no programa \"Parâmetros Compra "
                             "de Gado\", está \"Inativo\" ")
                  .arg(layout.toString()));
        return;
    }
    imp.ImpressaoSimultanea = parametro(QStringLiteral("UTILIZA_ETIQUETAS_SIMULTANEAS")).toInt() == 1;
    // Builds the comma-separated piece codes of one printer from its three parameters: 1 for
    // traseiro, 2 for ponta de agulha, 3 for dianteiro. With traseiro and dianteiro on, the text
    // grows to "1,3," and the chop leaves "1,3". With none on, the text is empty and the chop
    // changes nothing.
    auto pecas = [this](const char *traseiro, const char *pontaAgulha, const char *dianteiro) {
        QString lista;
        if (parametro(QString::fromLatin1(traseiro)).toInt() > 0)
            lista += QStringLiteral("1,");
        if (parametro(QString::fromLatin1(pontaAgulha)).toInt() > 0)
            lista += QStringLiteral("2,");
        if (parametro(QString::fromLatin1(dianteiro)).toInt() > 0)
            lista += QStringLiteral("3,");
        lista.chop(1);
        return lista;
    };
    imp.Config[0].Pecas = pecas("IMPRIMIR_P1_TRASEIRO", "IMPRIMIR_P1_PONTA_AGULHA", "IMPRIMIR_P1_DIANTEIRO");
    imp.Config[1].Pecas = pecas("IMPRIMIR_P2_TRASEIRO", "IMPRIMIR_P2_PONTA_AGULHA", "IMPRIMIR_P2_DIANTEIRO");
}

// Goes from the carcass to its cracha in registro_abate, because the printer object is asked by
// cracha. A carcass without a row there, or with an empty cracha, prints nothing and gives no
// message.
void ImpressaoEtiquetasEstacao::imprimirEtiquetaClassificacaoFinal(const QVariant &idCarcacaPesagem)
{
    Query q(QStringLiteral("SELECT /*PRG# 7184*/ cracha FROM zepra_pec.registro_abate WHERE id_carcaca_pesagem = :id"));
    q.bind(QStringLiteral("id"), idCarcacaPesagem).exec();
    if (!q.next())
        return;
    const QString cracha = q.value(0).toString();
    if (cracha.isEmpty())
        return;
    // Repeated for each carcass, so that the slaughter date, layout and ports are those in force
    // at this moment and not those of an earlier label.
    ConfiguraImpressaoSimultanea();
    m_impressora->imprimirEtiquetas(cracha, false, 0, QString(), 0);
}

void ImpressaoEtiquetasEstacao::carregaGraficos()
{
    PacotesGrf::preparaLayouts({parametro(QStringLiteral("ID_LAYOUT_ETQ_ABATE")), parametro(QStringLiteral("LAYOUT_ETIQUETA_CLASSIFICACAO"))});
    PacotesGrf::abreDialogo();
}

void ImpressaoEtiquetasEstacao::segundaVia()
{
    // These values are read once, when the dialog is prepared; a parameter that changes while it
    // is open does not reach it.
    SegundaViaEtiqueta::Estacao estacao;
    estacao.simultanea = ImprimirEtiquetaRastreadaSimultanea();
    estacao.idLayoutEtqAbate = parametro(QStringLiteral("ID_LAYOUT_ETQ_ABATE"));
    estacao.portaEtqAbate = parametro(QStringLiteral("PORTA_IMPRESSAO_ETQ_ABATE")).toString();
    // The callback captures this object, so it may be called only while this object exists.
    estacao.classificacaoFinal = [this](const QVariant &id) { imprimirEtiquetaClassificacaoFinal(id); };
    // The dialog is a local object passed on by reference, so the installed callback must be done
    // with it before returning.
    SegundaViaEtiqueta dialogo(m_contexto.lista.codigoEmpresa(), m_contexto.lista.dataAbate(), estacao);
    AberturaSegundaVia::abre(dialogo);
}
