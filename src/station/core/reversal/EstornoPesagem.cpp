/*
 * Undoes the station's last weighing and returns the screen to where that side can be weighed
 * again. estorna first offers the working record to estornaMemoria; if nothing is cleared there,
 * estornaGravado removes the stored side in one write transaction and returns an Estornado. From
 * it cancelaRastreabilidade takes the side and slaughter sequence to cancel, and reabre decides
 * between editing the carcass and starting a new record. The flag gerando_Estorno is raised in
 * reabre and lowered in estorna, on failure too.
 */
#include "EstornoPesagem.h"

#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "EnderecamentoEstacao.h"
#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "DiarioPesagem.h"
#include "ErpServerRoutines.h"
#include "EstacaoTela.h"
#include "EstadoEstacao.h"
#include "ListaLotesEstacao.h"
#include "OperatorUi.h"
#include "PrincipalPesagem.h"
#include "Query.h"
#include "RastreabilidadeEstacao.h"
#include "RegistroCarcaca.h"
#include "TDataModule_Library.h"
#include "Transaction.h"

namespace C = ControlesEstacao;

namespace {

// The first columns of the first row of an executed query (nulls when it
// has none).
QVariantList leUnico(Query &query, int colunas)
{
    // Holds `colunas` entries even when the query gave no row, so callers can use constFirst or
    // at(1) without a row check.
    QVariantList valores;
    const bool achou = query.next();
    for (int coluna = 0; coluna < colunas; ++coluna)
        valores << (achou ? query.value(coluna) : QVariant());
    return valores;
}

} // namespace

EstornoPesagem::EstornoPesagem(ContextoEstacao &contexto, RegistroCarcaca &registro)
    : m_contexto(contexto), m_registro(registro), m_diario(std::make_unique<DiarioPesagem>(contexto.dataModule))
{
    TDataModule_Library &dm = contexto.dataModule;
    m_contaCorrente = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ MAX(SEQUENCIAL_CONTA_CORRENTE) AS SEQUENCIAL\n"
                           "  FROM zepra_ven.conta_corrente_produto WHERE ID_CARCACA_PESAGEM = :id_carcaca_pesagem"));
    // The NOT EXISTS test makes the order of steps matter: unless the carcass row is already
    // deleted or its reference cleared, the entry counts as in use and stays.
    m_apagaContaCorrente = std::make_unique<Query>(
        dm, QStringLiteral("DELETE /*PRG# 7184*/ FROM zepra_ven.conta_corrente_produto\n"
                           " WHERE SEQUENCIAL_CONTA_CORRENTE = :sequencial\n"
                           "   AND NOT EXISTS (SELECT 1 FROM zepra_pec.carcaca_pesagem C\n"
                           "                    WHERE C.SEQUENCIAL_CONTA_CORRENTE1 = :sequencial\n"
                           "                       OR C.SEQUENCIAL_CONTA_CORRENTE2 = :sequencial)"));
    m_apagaCarcaca = std::make_unique<Query>(
        dm, QStringLiteral("DELETE /*PRG# 7184*/ FROM zepra_pec.carcaca_pesagem\n"
                           " WHERE ID_CARCACA_PESAGEM = :id_carcaca_pesagem AND UPPER(NOME_TERMINAL) = UPPER(:nome_terminal)"));
    m_limpaLado2 = std::make_unique<Query>(
        dm, QStringLiteral("UPDATE /*PRG# 7184*/ zepra_pec.carcaca_pesagem SET PESO2 = 0, SEQUENCIAL_CONTA_CORRENTE2 = NULL\n"
                           " WHERE ID_CARCACA_PESAGEM = :id_carcaca_pesagem AND UPPER(NOME_TERMINAL) = UPPER(:nome_terminal)"));
    // The outer joins keep the carcass row when a typification or register row is missing; the
    // sequence is then NULL. The typification of either half is enough to set the flag to 1.
    m_dadosCarcaca = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ R.SEQUENCIA_ABATE,\n"
                           "  CASE WHEN T.GERA_QUARTEIO_VIRTUAL = 1 OR TB.GERA_QUARTEIO_VIRTUAL = 1 THEN 1 ELSE 0 END AS GERA_QUARTEIO_VIRTUAL\n"
                           "  FROM zepra_pec.carcaca_pesagem C\n"
                           "  LEFT OUTER JOIN zepra_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO\n"
                           "  LEFT OUTER JOIN zepra_pec.tipificacao_gado TB ON TB.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO_B\n"
                           "  LEFT OUTER JOIN zepra_pec.registro_abate R ON R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM\n"
                           "    AND R.ID_LOTE_ABATE = C.ID_LOTE_ABATE\n"
                           " WHERE C.ID_CARCACA_PESAGEM = :id_carcaca_pesagem"));
    m_ordemCompra = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ ID_ORDEM_COMPRA_GADO FROM zepra_pec.lote_abate WHERE ID_LOTE_ABATE = :id_lote_abate"));
}

EstornoPesagem::~EstornoPesagem() = default;

QString EstornoPesagem::mensagemSemPesagem()
{
    return QStringLiteral("Atenção! Não foi possível localizar pesagens realizadas por esta Estação de Trabalho ou não "
                          "foi realizada nenhuma pesagem.");
}

double EstornoPesagem::recupera_conta_corrente(const QVariant &idCarcacaPesagem)
{
    m_contaCorrente->bind(QStringLiteral("id_carcaca_pesagem"), idCarcacaPesagem).exec();
    const QVariant valor = leUnico(*m_contaCorrente, 1).constFirst();
    return valor.isNull() ? 0 : valor.toDouble();
}

void EstornoPesagem::atualiza_estoque_estornos(double sequencialContaCorrente)
{
    m_apagaContaCorrente->bind(QStringLiteral("sequencial"), sequencialContaCorrente).exec();
}

void EstornoPesagem::estorna()
{
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &estado = x.estado;
    EstacaoTela &tela = x.tela;

    if (!estado.automatico) {
        tela.foca(C::GradeCarcacas);
        if (m_registro.emEdicao() && m_registro.peso2() > 0)
            tela.habilita(C::Peso1, false);
    }
    if (x.servicos.aquisicao->arquivoLigado())
        x.servicos.aquisicao->desligaArquivo();

    // In every case, also when a step fails, the refresh flag is cleared
    // and the next register row refreshed (a failure of that refresh after
    // a failed step does not hide the step's error).
    try {
        // When the operator declines, estornaMemoria is not called and no weight changes. When it
        // clears a side it returns true and the database steps are skipped, so one click does not
        // undo two sides.
        if (OperatorUi::current().ask(pergunta(), QStringLiteral("Confirmação")) && !estornaMemoria()) {
            const Estornado estornado = estornaGravado();
            // Also reached when no stored weighing was found: the null idCarcaca makes this call
            // return at once, while reabre still reloads the working set and starts a new record.
            cancelaRastreabilidade(estornado);
            reabre(estornado);
        }
    } catch (...) {
        x.estado.gerando_Estorno = false;
        try {
            x.servicos.sequencia->atualizaDisplay();
        } catch (...) {
        }
        throw;
    }
    estado.gerando_Estorno = false;
    x.servicos.sequencia->atualizaDisplay();
}

// Handles only a record still being inserted; one opened for editing is already stored and goes to
// estornaGravado. Side 2 is tested first: with Peso 120 and Peso2 115, the first click clears 115
// and leaves side 1 as read, the second clears 120. With neither above 0 it returns false, and the
// last stored weighing is reversed instead.
bool EstornoPesagem::estornaMemoria()
{
    PrincipalPesagem &principal = m_contexto.principal;
    EstadoEstacao &estado = m_contexto.estado;
    if (!principal.isOpen() || principal.state() != CachedUpdateDataSet::State::Insert)
        return false;
    if (m_registro.peso2() > 0) {
        principal.setValue(QStringLiteral("Peso2"), 0);
        principal.setValue(QStringLiteral("TAG_PESO2"), QVariant());
        estado.leu_peso1 = true;
        estado.leu_peso2 = false;
        return true;
    }
    if (m_registro.peso() > 0) {
        principal.setValue(QStringLiteral("Peso"), 0);
        principal.setValue(QStringLiteral("TAG_PESO1"), QVariant());
        estado.leu_peso1 = false;
        estado.leu_peso2 = false;
        return true;
    }
    return false;
}

EstornoPesagem::Estornado EstornoPesagem::estornaGravado()
{
    ContextoEstacao &x = m_contexto;
    ConsultasEstacao &c = x.consultas;
    const QString terminal = x.lista.nomeEstacao();
    Estornado estornado;
    if (!c.abreUltimoPeso(x.lista.lote(), terminal)) {
        OperatorUi::current().message(mensagemSemPesagem(), QStringLiteral("Erro"), OperatorUi::Icon::Error);
        return estornado;
    }
    const QVariant id = c.Q_UltimoPeso.value(QStringLiteral("ID_CARCACA_PESAGEM"));
    // Chooses between update and delete: a stored PESO2 of 118 means side 2 is cleared and the row
    // stays, while 0 or NULL means the whole carcass row is deleted.
    const bool lado2 = c.Q_UltimoPeso.value(QStringLiteral("PESO2")).toDouble() > 0;

    // What the working set shows of the carcass (its slaughter sequence and
    // whether its destination generates virtual quartering), read from the
    // database so a row the working set holds unrefreshed reads the same.
    m_dadosCarcaca->bind(QStringLiteral("id_carcaca_pesagem"), id).exec();
    const QVariantList dados = leUnico(*m_dadosCarcaca, 2);
    // Has to be read before the delete: afterwards the query has no carcass row to start from, and
    // cancelaRastreabilidade needs the sequence after the commit.
    const QVariant sequenciaAbate = dados.at(0);
    const QVariant geraQuarteioVirtual = dados.at(1);

    {
        Transaction unit(x.dataModule, Transaction::Intent::Write);
        // The journal keeps what the reversal removes, in the same unit.
        m_diario->registraEstorno(terminal, id, lado2 ? 2 : 1);
        double sequencial = 0;
        if (!lado2) {
            // With "P" the quartering is reversed for the carcass in any case, with "E" only when
            // one of its typifications generates virtual quartering; other values skip it. A NULL
            // flag converts to 0.
            const QString gerar = LeConfiguracao(QStringLiteral("gerar_estoque_abate")).toString();
            if (gerar == QLatin1String("P") || (gerar == QLatin1String("E") && geraQuarteioVirtual.toInt() == 1))
                x.dataModule.routines().estornaQuartPesagemCarcaca(id.toDouble(), 0);
            sequencial = recupera_conta_corrente(id);
            // The register row that named the carcass is released by the
            // ERP's database when the row goes: the station never writes it.
            m_apagaCarcaca->bind(QStringLiteral("id_carcaca_pesagem"), id)
                .bind(QStringLiteral("nome_terminal"), terminal)
                .exec();
        } else {
            // Takes the highest entry of the carcass. With entries 501 and 502 it is 502, deleted
            // below once reference 2 is NULL. If 501 is the only entry and side 1 refers to it,
            // the NOT EXISTS test keeps it.
            sequencial = recupera_conta_corrente(id);
            m_limpaLado2->bind(QStringLiteral("id_carcaca_pesagem"), id)
                .bind(QStringLiteral("nome_terminal"), terminal)
                .exec();
        }
        if (sequencial > 0)
            atualiza_estoque_estornos(sequencial);
        // An exception before this point leaves the block without a commit and goes to the catch
        // in estorna, so neither the traceability cancellation nor reabre runs.
        unit.commit();
    }
    estornado.idCarcaca = id;
    estornado.lado2 = lado2;
    estornado.sequenciaAbate = sequenciaAbate;
    return estornado;
}

void EstornoPesagem::cancelaRastreabilidade(const Estornado &estornado)
{
    ContextoEstacao &x = m_contexto;
    if (estornado.idCarcaca.isNull() || !x.rastreabilidade || !x.rastreabilidade->IntegracaoConfigurada())
        return;
    m_ordemCompra->bind(QStringLiteral("id_lote_abate"), x.lista.lote()).exec();
    const QVariant ordemCompra = leUnico(*m_ordemCompra, 1).constFirst();
    x.rastreabilidade->CancelaPesoRastreabilidade(estornado.lado2 ? 2 : 1, estornado.sequenciaAbate, ordemCompra,
                                                  x.lista.sequencia(), x.lista.dataAbate());
}

// Compares the ids as 64-bit integers, so the variant types of the two sides need not match. When
// the carcass is not in the working set, the current row stays as it was.
void EstornoPesagem::posicionaEm(const QVariant &idCarcaca)
{
    PrincipalPesagem &principal = m_contexto.principal;
    const int colunaId = principal.fieldIndex(QStringLiteral("ID_CARCACA_PESAGEM"));
    for (int linha = 0; linha < principal.recordCount(); ++linha) {
        if (principal.value(linha, colunaId).toLongLong() == idCarcaca.toLongLong()) {
            principal.setCurrentRow(linha);
            return;
        }
    }
}

void EstornoPesagem::reabre(const Estornado &estornado)
{
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &estado = x.estado;
    ConsultasEstacao &c = x.consultas;
    PrincipalPesagem &principal = x.principal;

    // A pending edit is dropped before the working set is loaded again, since it may still hold
    // the weight just reversed.
    if (principal.isOpen() && m_registro.emEdicao())
        principal.cancel();
    principal.abre(x.lista.lote(), x.lista.nomeEstacao());
    if (estornado.lado2) {
        posicionaEm(estornado.idCarcaca);
    } else if (x.tela.visivel(C::Enderecamento)) {
        // Only after a side 1 reversal, when a new record follows, are the addresses loaded again;
        // -1 leaves an empty list without a current row.
        c.abreEnderecamentos(x.lista.codigoAlmoxarifadoProducao(), x.lista.dataAbate(),
                             c.Q_Parametro.value(QStringLiteral("UTILIZA_END_CLASS_FINAL")).toInt());
        c.Q_Enderecamento.setCurrentRow(c.Q_Enderecamento.isEmpty() ? -1 : 0);
        c.Q_EnderecamentoBD2.setCurrentRow(c.Q_EnderecamentoBD2.isEmpty() ? -1 : 0);
        if (!c.Q_Enderecamento.isEmpty())
            EnderecamentoEstacao::mostraCamara(x);
    }

    estado.ultimo_numero_carcaca = m_registro.maiorNumeroCarcaca();
    // Stays raised through the grid refresh and the record change below; estorna lowers it once
    // this method returns or throws.
    estado.gerando_Estorno = true;
    x.AtualizaGrids();

    if (estornado.lado2) {
        // Side 1 still stands, so the station waits for side 2 of the same carcass. The record
        // must be in edit before setValue; the tag is cleared here because the m_limpaLado2
        // statement does not touch TAG_PESO2.
        estado.leu_peso1 = true;
        estado.leu_peso2 = false;
        m_registro.editaRegistro();
        principal.setValue(QStringLiteral("TAG_PESO2"), QVariant());
        x.tela.foca(C::Peso2);
    } else {
        estado.leu_peso1 = false;
        estado.leu_peso2 = false;
        m_registro.novoRegistro();
    }
}
