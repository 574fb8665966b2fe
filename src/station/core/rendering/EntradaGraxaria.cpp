/*
 * Decides which of two rendering screens opens for the current lot. executa makes its checks in
 * order, and a failed check ends the step with an error message. The work itself is handed to the
 * rendering service of the context, of which this object keeps only a reference.
 */
#include "EntradaGraxaria.h"

#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "EstacaoTela.h"
#include "OperatorUi.h"
#include "PrincipalPesagem.h"
#include "ServicosEstacao.h"
#include "TelasGraxaria.h"
#include "TotaisLote.h"

namespace C = ControlesEstacao;

namespace {

void erro(const QString &texto)
{
    OperatorUi::current().message(texto, QStringLiteral("Erro"), OperatorUi::Icon::Error);
}

} // namespace

EntradaGraxaria::EntradaGraxaria(ContextoEstacao &contexto) : m_contexto(contexto) {}

void EntradaGraxaria::executa()
{
    if (m_contexto.totais.restantes() < 1) {
        erro(QStringLiteral("Atenção! Todas as carcaças ja foram pesadas. Por favor, verifique."));
        return;
    }
    // Any value but 0 takes the traceability path; a setting that is empty or not a number
    // converts to 0 and takes the quantities path.
    if (LeConfiguracao(QStringLiteral("utiliza_rastreabilidade")).toInt() != 0) {
        if (!destinoEhGraxaria()) {
            erro(QStringLiteral("ATENÇÃO: O destino informado não é do tipo graxaria, por favor verifique !"));
            focaDestino();
            return;
        }
        focaDestino();
        m_contexto.servicos.graxaria->pesagemGraxaria();
        return;
    }
    m_contexto.servicos.graxaria->quantidadesGraxaria();
    m_contexto.AtualizaGrids();
}

bool EntradaGraxaria::destinoEhGraxaria() const
{
    // The destination chosen in the "Destino" list: the one the rendering
    // weighing then stores.
    const LookupDataSet &destinos = m_contexto.consultas.Q_SiglaTipificacao;
    // The column is read only once the list is known to be open and on a row. A null GRAXARIA
    // converts to 0 and so counts as another kind of destination.
    return destinos.isOpen() && destinos.currentRow() >= 0 && destinos.value(QStringLiteral("GRAXARIA")).toInt() == 1;
}

void EntradaGraxaria::focaDestino()
{
    EstacaoTela &tela = m_contexto.tela;
    if (tela.habilitado(C::Destino) && tela.podeFocar(C::Destino))
        tela.foca(C::Destino);
}
