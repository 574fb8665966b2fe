#include "ConferenciaDuvida.h"

#include "AvisosGravacao.h"
#include "ConexaoPerdida.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "EstacaoTela.h"
#include "EstadoEstacao.h"
#include "LadoEmDuvida.h"
#include "ListaLotesEstacao.h"
#include "OperatorUi.h"
#include "PrincipalPesagem.h"
#include "RegistroCarcaca.h"

namespace C = ControlesEstacao;

namespace {

const QString layoutFita = QStringLiteral("LAYOUT_F");

} // namespace

ConferenciaDuvida::ConferenciaDuvida(ContextoEstacao &contexto, RegistroCarcaca &registro)
    : m_contexto(contexto), m_registro(registro)
{
}

std::optional<QString> ConferenciaDuvida::confereAgora()
{
    LadoEmDuvida &duvida = m_registro.duvida();
    bool gravado = false;
    try {
        gravado = duvida.confere(m_contexto.dataModule);
    } catch (const ConexaoPerdida &) {
        // Still away: the weighing closes and the side is looked up as soon
        // as the server answers, before the next side.
        return duvida.mensagemEmDuvida();
    }
    if (!gravado) {
        const QString naoGravado = duvida.mensagemNaoGravado();
        duvida.esquece();
        return naoGravado;
    }
    concluiGravado(true);
    return std::nullopt;
}

void ConferenciaDuvida::confereNaAbertura()
{
    LadoEmDuvida &duvida = m_registro.duvida();
    if (!duvida.pendente())
        return;
    bool gravado = false;
    try {
        gravado = duvida.confere(m_contexto.dataModule);
    } catch (const ConexaoPerdida &erro) {
        throw ConexaoPerdida(erro.message() + QLatin1Char('\r') + duvida.mensagemEmDuvida());
    }
    if (!gravado) {
        const QString naoGravado = duvida.mensagemNaoGravado();
        duvida.esquece();
        OperatorUi::current().message(naoGravado, QStringLiteral("Atenção"), OperatorUi::Icon::Warning);
        return;
    }
    concluiGravado(false);
}

void ConferenciaDuvida::concluiGravado(bool continua)
{
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &estado = x.estado;
    PrincipalPesagem &principal = x.principal;
    LadoEmDuvida &duvida = m_registro.duvida();
    const QVariant id = duvida.idCarcaca();
    const int lado = duvida.lado();
    const QString gravado = duvida.mensagemGravado();
    const double carcaca1 = duvida.carcaca1();
    const double carcaca2 = duvida.carcaca2();
    duvida.esquece();

    // The working record still holds what the unit wrote: it is stored.
    // Otherwise (the working set was opened again meanwhile) the stored
    // row, as the server holds it, is the working record now.
    bool achada = principal.isOpen() && principal.currentRow() >= 0
        && principal.value(QStringLiteral("ID_CARCACA_PESAGEM")) == id;
    if (achada) {
        principal.commitUpdates();
    } else {
        principal.abre(x.lista.lote(), x.lista.nomeEstacao());
        for (int linha = 0; linha < principal.recordCount() && !achada; ++linha) {
            principal.setCurrentRow(linha);
            achada = principal.value(QStringLiteral("ID_CARCACA_PESAGEM")) == id;
        }
    }
    if (lado == 2) {
        estado.ultima_cabeca = id;
        estado.conta_cabeca += 1;
    }
    AvisosGravacao &avisos = m_registro.avisos();
    avisos.inicia();
    avisos.gravou(carcaca1, carcaca2);
    // What follows a stored side, once.
    ImpressaoEstacao &impressao = *x.servicos.impressao;
    avisos.depoisDeGravar(AvisosGravacao::etapaEtiqueta(), [&] { m_registro.etiquetaDoLado(lado, id); });
    avisos.depoisDeGravar(AvisosGravacao::etapaTotais(), [&] { x.AtualizaGrids(); });
    avisos.depoisDeGravar(AvisosGravacao::etapaRomaneio(), [&] {
        // The slip prints the working record's figures: none for a carcass
        // the working set does not show.
        const bool fita = estado.layout_pesagem == layoutFita;
        if (!achada)
            return;
        if (!fita && (m_registro.parametro(QStringLiteral("IMPRIME_ROMANEIO_FINAL")) != 0 || m_registro.operadorImprime() != 1))
            return;
        if (lado == 1)
            fita ? impressao.ImprimePesosCarcaca1Fita1() : impressao.ImprimePesosCarcaca1();
        else
            fita ? impressao.ImprimePesosCarcaca2Fita1() : impressao.ImprimePesosCarcaca2();
    });
    avisos.depoisDeGravar(AvisosGravacao::etapaLogBalanca(), [&] { x.servicos.aquisicao->GravaLogBalanca(id, lado); });
    avisos.depoisDeGravar(AvisosGravacao::etapaRastreabilidade(), [&] { x.EnviaPesoRastreabilidade(id, lado); });
    if (lado == 2 && !m_registro.UsaEtiquetaAbate() && m_registro.ImprimirEtiquetaRastreadaSimultanea())
        avisos.depoisDeGravar(AvisosGravacao::etapaClassificacaoFinal(),
                              [&] { impressao.imprimirEtiquetaClassificacaoFinal(id); });
    x.servicos.aquisicao->limpaTextoBalanca();
    if (!continua && lado == 1 && achada && principal.value(QStringLiteral("PESAGEM_UNICA")).toString() == QLatin1String("U"))
        m_unicaACompletar = id;
    if (continua) {
        // The weighing goes on: side 2 of this carcass (a species weighed
        // once is completed by the trigger that follows its side 1, as any
        // stored side 1 of it), or the next carcass.
        avisos.depoisDeGravar(AvisosGravacao::etapaProximaCarcaca(), [&] {
            if (lado == 1 && achada) {
                m_registro.editaRegistro();
                estado.leu_peso1 = true;
                if (!m_registro.pesagemUnica())
                    x.tela.foca(C::Peso2);
            } else {
                m_registro.novoRegistro();
                x.tela.foca(C::Peso1);
            }
        });
        estado.pausa_leitura = false;
    }
    if (!avisos.conclui())
        OperatorUi::current().message(gravado, QStringLiteral("Atenção"), OperatorUi::Icon::Information);
}
