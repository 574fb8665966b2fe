/*
 * Keeps the classification lists of the two carcass sides in step with the operator's scans and
 * selector changes, and settles the values that go into the record. Scans and focus changes move
 * the current rows of the shared lookup lists, and the side-2 copy is simply a locate of the
 * side-1 key in the side-2 list. Before a post, verificaCapacidade checks the address, and
 * classificacaoFinal may overwrite the record's fields from the slaughter register. The context
 * and the record object are held by reference and must outlive this one.
 */
#include "ClassificacaoCarcaca.h"

#include "CachedUpdateDataSet.h"
#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "EnderecamentoEstacao.h"
#include "EstacaoTela.h"
#include "OperatorUi.h"
#include "Query.h"
#include "RegistroCarcaca.h"
#include "SeletoresClassificacao.h"
#include "TDataModule_Library.h"

namespace C = ControlesEstacao;
namespace S = SeletoresClassificacao;

namespace {

// The first row whose key starts with the text (case-insensitive); the list
// stays where it is when none does.
void localizaParcial(LookupDataSet &lista, const QString &chave, const QString &texto)
{
    if (!lista.isOpen() || texto.isEmpty())
        return;
    for (int linha = 0; linha < lista.recordCount(); ++linha) {
        const QVariant valor = lista.value(linha, chave);
        bool numero = false;
        const double n = valor.toDouble(&numero);
        // Whole-number keys are compared as plain integers, so a key delivered as 12.0 becomes
        // "12" and is found by "1" or "12". Where several keys match, the order of the rows
        // decides.
        const QString textoChave = numero && n == qint64(n) ? QString::number(qint64(n)) : valor.toString();
        if (textoChave.startsWith(texto, Qt::CaseInsensitive)) {
            lista.setCurrentRow(linha);
            return;
        }
    }
}

void copia(const LookupDataSet &de, LookupDataSet &para, const QString &chave)
{
    // Without a current side-1 row there is no key to look for, and side 2 keeps its choice.
    if (de.isOpen() && para.isOpen() && de.currentRow() >= 0)
        para.locate(chave, de.value(chave));
}

} // namespace

ClassificacaoCarcaca::ClassificacaoCarcaca(ContextoEstacao &contexto, RegistroCarcaca &registro)
    : m_contexto(contexto), m_registro(registro), m_endereco(contexto.dataModule),
      m_classificacaoRegistro(std::make_unique<Query>(contexto.dataModule, classificacaoRegistroSql())),
      m_faixaEspecie(std::make_unique<Query>(contexto.dataModule, faixaEspecieSql()))
{
}

// Defined here because the header only forward-declares Query, and unique_ptr needs the complete
// type to delete it.
ClassificacaoCarcaca::~ClassificacaoCarcaca() = default;

QString ClassificacaoCarcaca::mensagemSemFaixa()
{
    return QStringLiteral("Não existe faixa cadastrada para a espécie selecinada! Cadastre antes de dar continuidade ao "
                          "processo!");
}

// The parameters are those of the company on the purchase order, reached through the lot. All
// joins are inner, so a break in that chain gives no row and classificacaoFinal leaves the record
// alone. A null mode reads as 0, the value for which the register's classification is applied; a
// null address flag also reads as 0, which leaves the address out.
QString ClassificacaoCarcaca::classificacaoRegistroSql()
{
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ R.ID_TIPIFICACAO, R.ID_TIPIFICACAO_B, R.ID_QUALIDADE, R.ID_QUALIDADE_B,\n"
        "  R.ID_ENDERECO_ALMOXARIFADO, R.ID_ENDERECO_ALMOXARIFADO_B,\n"
        "  COALESCE(P.MODO_CLASSIFICACAO_FINAL, 0) AS MODO_CLASSIFICACAO_FINAL,\n"
        "  COALESCE(P.UTILIZA_END_CLASS_FINAL, 0) AS UTILIZA_END_CLASS_FINAL\n"
        "FROM zepra_pec.registro_abate R\n"
        "INNER JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
        "INNER JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
        "INNER JOIN zepra_pec.parametros P ON P.CODIGO_EMPRESA = OC.CODIGO_EMPRESA\n"
        "WHERE R.ID_CARCACA_PESAGEM = :id_carcaca_pesagem");
}

// An aggregate without GROUP BY returns one row even when nothing matches, so a species without
// weight classes shows up as a count of 0, not as an empty result.
QString ClassificacaoCarcaca::faixaEspecieSql()
{
    return QStringLiteral("SELECT /*PRG# 7184*/ COUNT(*) AS QUANTIDADE\n"
                          "FROM zepra_pec.classificacao_pesagem\n"
                          "WHERE ID_ESPECIE_GADO = :id_especie");
}

// The selector table names its lists as pointers to members; this resolves one against the
// station's own set of queries.
LookupDataSet &ClassificacaoCarcaca::lista(LookupDataSet ConsultasEstacao::*membro)
{
    return m_contexto.consultas.*membro;
}

// --- The scanned classification ------------------------------------------------

void ClassificacaoCarcaca::ClassificaPorCodigoBarras(const QString &codigo)
{
    EstacaoTela &tela = m_contexto.tela;
    QString texto = codigo;
    int inicio = 0;
    if (const S::Seletor *seletor = S::doCodigo(codigo, &inicio)) {
        const bool aba2 = tela.abaAtiva() == C::Aba2 && tela.visivel(C::Aba2);
        const QString controle = aba2 ? seletor->controle2 : seletor->controle1;
        tela.mostra(controle, true);
        // The leading part that names the selector is cut off only if its control can take the
        // focus. Otherwise the whole code is looked up in the selector that already has the focus,
        // if there is one.
        if (tela.podeFocar(controle)) {
            tela.foca(controle);
            texto = codigo.mid(inicio);
        }
    }
    int lado = 0;
    // The side comes from the control focused now, not from the tab, so a code that names no
    // selector also reaches the right list.
    const S::Seletor *focado = S::doControle(tela.controleFocado(), &lado);
    if (!focado)
        return;
    localizaParcial(lista(lado == 1 ? focado->lista1 : focado->lista2), focado->chave, S::valorLido(texto));
}

// --- Side 2 -----------------------------------------------------------------------

void ClassificacaoCarcaca::CopiaClassificacaoBanda2()
{
    ConsultasEstacao &c = m_contexto.consultas;
    copia(c.Q_SiglaTipificacao, c.Q_SiglaTipificacaoBD2, QStringLiteral("ID_TIPIFICACAO_GADO"));
    copia(c.Q_QualidadeCarcaca, c.Q_QualidadeCarcacaBD2, QStringLiteral("ID_QUALIDADE_CARCACA"));
    copia(c.Q_Enderecamento, c.Q_EnderecamentoBD2, QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
    // Species, typification, breed, age, market and occurrence of side 2
    // show the side-1 lists themselves.
}

// The copy depends on the record object's answer, the enabling on the check box alone. Clearing
// the box frees the three side-2 selectors, and nothing here restores what they held before a
// copy.
void ClassificacaoCarcaca::aplicaMesmaClassificacao()
{
    EstacaoTela &tela = m_contexto.tela;
    if (m_registro.mesmaClassificacaoBanda2())
        CopiaClassificacaoBanda2();
    const bool marcado = tela.marcado(C::MesmaClassificacao);
    for (const QString &controle : {C::DestinoB, C::QualidadeB, C::EnderecamentoB})
        tela.habilita(controle, !marcado);
}

void ClassificacaoCarcaca::mudaAba()
{
    const ConsultasEstacao &c = m_contexto.consultas;
    const auto vazio = [](const LookupDataSet &l, const char *chave) {
        // A null key converts to 0, so it counts as no choice, just like a missing current row.
        return l.currentRow() < 0 || l.value(QString::fromLatin1(chave)).toDouble() == 0;
    };
    // Only typification and quality are tested, but the copy that follows covers the address too.
    // If either of the two is missing, all three are taken from side 1 again.
    const bool aba2SemEscolha = m_contexto.tela.abaAtiva() == C::Aba2
        && (vazio(c.Q_SiglaTipificacaoBD2, "ID_TIPIFICACAO_GADO") || vazio(c.Q_QualidadeCarcacaBD2, "ID_QUALIDADE_CARCACA"));
    if (aba2SemEscolha || m_registro.mesmaClassificacaoBanda2())
        CopiaClassificacaoBanda2();
}

QString ClassificacaoCarcaca::controleDoAtalho(const QString &controle)
{
    const EstacaoTela &tela = m_contexto.tela;
    int lado = 0;
    const S::Seletor *seletor = S::doControle(controle, &lado);
    const bool aba2 = tela.abaAtiva() == C::Aba2 && tela.visivel(C::Aba2);
    // Only a known selector with tab 2 both active and visible gives the side-2 control; other
    // names come back unchanged.
    return seletor && aba2 ? seletor->controle2 : controle;
}

void ClassificacaoCarcaca::saiSeletor(const QString &controle)
{
    if (controle == C::Especie || controle == C::EspecieB) {
        saiEspecie();
        return;
    }
    // These three have a side-2 list of their own, so only they need copying when the focus leaves
    // them. The species selectors returned above because both sides share one list.
    const bool lado1 = controle == C::Destino || controle == C::Qualidade || controle == C::Enderecamento;
    if (lado1 && m_registro.mesmaClassificacaoBanda2())
        CopiaClassificacaoBanda2();
}

void ClassificacaoCarcaca::saiEspecie()
{
    ContextoEstacao &x = m_contexto;
    ConsultasEstacao &c = x.consultas;
    const QVariant especie = c.Q_Especie.isOpen() ? c.Q_Especie.value(QStringLiteral("ID_ESPECIE_GADO")) : QVariant();
    // The weight classes are counted only while the side-1 species selector is enabled, so the
    // operator can act on the message and the focus has somewhere to return to.
    if (x.tela.habilitado(C::Especie)) {
        m_faixaEspecie->bind(QStringLiteral("id_especie"), especie).exec();
        if (m_faixaEspecie->next() && m_faixaEspecie->value(QStringLiteral("QUANTIDADE")).toInt() == 0) {
            OperatorUi::current().message(mensagemSemFaixa(), QStringLiteral("Informação"), OperatorUi::Icon::Information);
            x.tela.foca(C::Especie);
        }
    }
    // Runs after the warning as well: the ages are reopened for the species read above, or for an
    // invalid value when the species list is closed.
    c.abreIdade(especie);
}

// --- The checks before a post ------------------------------------------------------

void ClassificacaoCarcaca::verificaCapacidade(const QVariant &idEspecieGado, const QVariant &idEndereco)
{
    // No address chosen: nothing to check where the line has no production
    // warehouse or the warehouse no carcass address at all (the station
    // warned of it when it started).  Where it has some, the list is empty
    // because every chamber is full, and the carcass is refused as one
    // without an address.
    if (idEndereco.toDouble() <= 0 && !m_endereco.temEnderecosCarcaca(m_contexto.enderecamento.almoxarifado_producao))
        return;
    m_endereco.valida(idEspecieGado, idEndereco);
}

void ClassificacaoCarcaca::classificacaoFinal(CachedUpdateDataSet &registro)
{
    // Fields are only written while the record is being inserted or edited; in other states the
    // register is not even queried.
    if (registro.state() != CachedUpdateDataSet::State::Insert && registro.state() != CachedUpdateDataSet::State::Edit)
        return;
    Query &r = *m_classificacaoRegistro;
    r.bind(QStringLiteral("id_carcaca_pesagem"), registro.value(QStringLiteral("ID_CARCACA_PESAGEM"))).exec();
    // A mode other than 0 keeps the operator's choices, as does a carcass with no register row.
    if (!r.next() || r.value(QStringLiteral("MODO_CLASSIFICACAO_FINAL")).toInt() != 0)
        return;
    const auto doRegistro = [&](const char *campo, const char *coluna, const char *colunaB, const char *campoB) {
        const QVariant lado1 = r.value(QString::fromLatin1(coluna));
        const QVariant lado2 = r.value(QString::fromLatin1(colunaB));
        registro.setValue(QString::fromLatin1(campo), lado1);
        // Side 2 falls back to side 1 when the register has no value of its own for it:
        // typification 7 with a null B gives 7 on both sides, with a B of 9 it gives 7 and 9.
        registro.setValue(QString::fromLatin1(campoB), lado2.isNull() ? lado1 : lado2);
    };
    doRegistro("ID_TIPIFICACAO_GADO", "ID_TIPIFICACAO", "ID_TIPIFICACAO_B", "ID_TIPIFICACAO_GADO_B");
    doRegistro("ID_QUALIDADE_CARCACA", "ID_QUALIDADE", "ID_QUALIDADE_B", "ID_QUALIDADE_CARCACA_B");
    // The address has its own switch, so the chosen address can stand while typification and
    // quality come from the register.
    if (r.value(QStringLiteral("UTILIZA_END_CLASS_FINAL")).toInt() == 1)
        doRegistro("ID_ENDERECO_ALMOXARIFADO", "ID_ENDERECO_ALMOXARIFADO", "ID_ENDERECO_ALMOXARIFADO_B",
                   "ID_ENDERECO_ALMOXARIFADO_B");
}
