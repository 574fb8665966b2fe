/*
 * Takes a carcass record from its creation to its stored row, labels and next record. novoRegistro
 * or editaRegistro prepares the current row of the principal data set; posta then fills the
 * derived fields, posts the row and hands it to depoisDePostar, which writes it through grava. The
 * flag ImprimindoEtiquetaPrimeirabanda, set by gravaPrimeiraBanda, separates storing side 1 alone
 * from completing the carcass. The current rows of the lookup lists are shared state: fields are
 * copied from them at post time, so moving a list changes what is stored. Errors before the commit
 * stop the registration, while steps after it go through m_avisos.
 */
#include "RegistroCarcaca.h"

#include "CommitIncerto.h"
#include "ConexaoPerdida.h"
#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "EnderecamentoEstacao.h"
#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "DiarioPesagem.h"
#include "EstacaoTela.h"
#include "EstadoEstacao.h"
#include "ListaLotesEstacao.h"
#include "LookupDataSet.h"
#include "ModuleError.h"
#include "NumeracaoLote.h"
#include "OperatorUi.h"
#include "ParametrosPesagem.h"
#include "PrincipalPesagem.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "TotaisLote.h"
#include "Transaction.h"

namespace C = ControlesEstacao;

namespace {

// A station with this layout prints through ImprimePesosCarcaca2Fita1 after a carcass and does not
// open the next record in depoisDePostar.
const QString layoutFita = QStringLiteral("LAYOUT_F");

// Null, zero and text that is not a number count as not positive, so an id of 0 is treated as no
// id.
bool positivo(const QVariant &v)
{
    return !v.isNull() && v.toDouble() > 0;
}

// A field of a list's current row; null while the list is closed or empty.
QVariant daLista(const LookupDataSet &lista, const char *campo)
{
    if (!lista.isOpen() || lista.currentRow() < 0)
        return {};
    return lista.value(QString::fromLatin1(campo));
}

} // namespace

RegistroCarcaca::RegistroCarcaca(ContextoEstacao &contexto, TotaisLote &totais)
    : m_contexto(contexto), m_totais(totais), m_diario(std::make_unique<DiarioPesagem>(contexto.dataModule))
{
    TDataModule_Library &dm = contexto.dataModule;
    // MIN without GROUP BY returns a row even for a lot without carcasses; its value is then null.
    m_primeiraCabeca = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ MIN(ID_CARCACA_PESAGEM) AS PRIMEIRA_CABECA\n"
                           "  FROM zepra_pec.carcaca_pesagem WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE"));
    // The register row of a carcass, of a company that does not classify
    // finally at the station.
    m_registroAbate = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ RA.ID_IDADE, RA.SEQUENCIA_ABATE, RA.CLASSIFICADO, RA.ID_ESPECIE,\n"
                           "       E.DESCRICAO AS DESCRICAO_ESPECIE, COALESCE(P.MODO_CLASSIFICACAO_FINAL, 0) AS MODO\n"
                           "  FROM zepra_pec.registro_abate RA\n"
                           "  JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = RA.ID_LOTE_ABATE\n"
                           "  JOIN zepra_pec.ordem_compra_gado OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
                           "  LEFT JOIN zepra_pec.parametros P ON P.CODIGO_EMPRESA = OC.CODIGO_EMPRESA\n"
                           "  LEFT JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = RA.ID_ESPECIE\n"
                           " WHERE RA.ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM"));
    // Takes classified register rows not yet linked to a carcass, lowest slaughter sequence first;
    // novoRegistro reads the first one, the next animal expected.
    m_qualidadeAutomatica = std::make_unique<Query>(
        dm, QStringLiteral("SELECT /*PRG# 7184*/ RA.ID_CLASSIFICACAO_AUTO FROM zepra_pec.registro_abate RA\n"
                           " WHERE RA.ID_LOTE_ABATE = :ID_LOTE_ABATE AND RA.ID_CLASSIFICACAO_AUTO IS NOT NULL\n"
                           "   AND RA.ID_CARCACA_PESAGEM IS NULL\n"
                           " ORDER BY RA.SEQUENCIA_ABATE"));
}

RegistroCarcaca::~RegistroCarcaca() = default;

QString RegistroCarcaca::mensagemSemClassificacao()
{
    return QStringLiteral("Classificação Pesagem não cadastrada para a empresa selecionada.");
}

QString RegistroCarcaca::mensagemCamaraEsgotada(const QString &endereco)
{
    return QStringLiteral("A Capacidade da Câmara ") + endereco + QStringLiteral(" está Esgotada! ");
}

// A null or non-numeric parameter reads as 0, so the tests against 0 in this class also hold for a
// parameter left empty.
int RegistroCarcaca::parametro(const QString &coluna) const
{
    return m_contexto.consultas.Q_Parametro.value(coluna).toInt();
}

// Keeps null, text and decimals, which parametro() would reduce to an integer.
QVariant RegistroCarcaca::valorParametro(const QString &coluna) const
{
    return m_contexto.consultas.Q_Parametro.value(coluna);
}

int RegistroCarcaca::operadorImprime() const
{
    return m_contexto.consultas.Q_Veri_Permissao.value(QStringLiteral("IMPRIMIR_PESAGEM_CARCACA")).toInt();
}

void RegistroCarcaca::define(const QString &campo, const QVariant &valor)
{
    m_contexto.principal.setValue(campo, valor);
}

// Gives 0 when there is no current row, so callers can compare weights without testing the data
// set first.
double RegistroCarcaca::peso() const
{
    const PrincipalPesagem &p = m_contexto.principal;
    return p.isOpen() && p.currentRow() >= 0 ? p.value(QStringLiteral("Peso")).toDouble() : 0;
}

double RegistroCarcaca::peso2() const
{
    const PrincipalPesagem &p = m_contexto.principal;
    return p.isOpen() && p.currentRow() >= 0 ? p.value(QStringLiteral("Peso2")).toDouble() : 0;
}

bool RegistroCarcaca::emEdicao() const
{
    const auto estado = m_contexto.principal.state();
    return estado == CachedUpdateDataSet::State::Insert || estado == CachedUpdateDataSet::State::Edit;
}

// Needs the Edit state and a stored Peso above zero. A row still being inserted answers false,
// because its weight may still change.
bool RegistroCarcaca::lado1Gravado() const
{
    const PrincipalPesagem &p = m_contexto.principal;
    return p.state() == CachedUpdateDataSet::State::Edit && p.oldValue(QStringLiteral("Peso")).toDouble() > 0;
}

// Puts the stored weight back when the edit holds another one: with 120.5 stored and 121 in the
// record, Peso returns to 120.5.
void RegistroCarcaca::mantemLado1Gravado()
{
    if (!lado1Gravado())
        return;
    const double gravado = m_contexto.principal.oldValue(QStringLiteral("Peso")).toDouble();
    if (gravado != peso())
        define(QStringLiteral("Peso"), gravado);
}

bool RegistroCarcaca::pesagemUnica() const
{
    return m_contexto.consultas.Q_Especie.value(QStringLiteral("PESAGEM")).toString() == QLatin1String("U");
}

// A hidden check box counts as checked: where the operator cannot choose, side 2 follows side 1.
bool RegistroCarcaca::mesmaClassificacaoBanda2() const
{
    const EstacaoTela &tela = m_contexto.tela;
    return !tela.visivel(C::MesmaClassificacao) || tela.marcado(C::MesmaClassificacao);
}

// Asks the database for the lot's highest number instead of using the counter in the station's
// state, which other stations do not update.
double RegistroCarcaca::maiorNumeroCarcaca()
{
    return double(NumeracaoLote::maiorNumero(m_contexto.dataModule, m_contexto.lista.lote()));
}

QVariant RegistroCarcaca::primeiraCabeca()
{
    m_primeiraCabeca->bind(QStringLiteral("ID_LOTE_ABATE"), m_contexto.lista.lote()).exec();
    return m_primeiraCabeca->next() ? m_primeiraCabeca->value(0) : QVariant();
}

// --- New record and edit --------------------------------------------------

void RegistroCarcaca::novoRegistro()
{
    EstadoEstacao &estado = m_contexto.estado;
    ConsultasEstacao &c = m_contexto.consultas;
    PrincipalPesagem &principal = m_contexto.principal;
    // The append comes first because define() writes to the current row.
    principal.append();
    estado.leu_peso1 = false;
    estado.leu_peso2 = false;
    // The id is drawn now, before the row is stored, so the register look-up and the label request
    // can use it.
    define(QStringLiteral("ID_CARCACA_PESAGEM"), ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM")));
    define(QStringLiteral("ID_LOTE_ABATE"), m_contexto.lista.lote());
    // These numbers are provisional: with 40 as the last one the record shows 41 and 42 and the
    // counter moves to 42. grava() replaces them with numbers taken under the lot's lock.
    estado.ultimo_numero_carcaca += 1;
    define(QStringLiteral("Número Carcaça1"), estado.ultimo_numero_carcaca);
    estado.ultimo_numero_carcaca += 1;
    define(QStringLiteral("Número Carcaça2"), estado.ultimo_numero_carcaca);
    for (const char *campo : {"Peso", "Peso2", "Total"})
        define(QString::fromLatin1(campo), 0);

    // The choices of the lookups; the quality from the register's automatic
    // classification when the company uses it.
    define(QStringLiteral("ID_ESPECIE_GADO"), daLista(c.Q_Especie, "ID_ESPECIE_GADO"));
    QVariant qualidade;
    if (parametro(QStringLiteral("UTILIZA_CLASS_AUTO_CARCACA")) != 0) {
        m_qualidadeAutomatica->bind(QStringLiteral("ID_LOTE_ABATE"), m_contexto.lista.lote()).exec();
        if (m_qualidadeAutomatica->next()) {
            qualidade = m_qualidadeAutomatica->value(0);
            // The list is moved too, because antesDePostar copies the quality from the list's
            // current row and would otherwise replace the automatic one.
            c.Q_QualidadeCarcaca.locate(QStringLiteral("ID_QUALIDADE_CARCACA"), qualidade);
        }
    }
    // Without an automatic classification, or with the parameter off, the quality last chosen in
    // the list carries over to the new carcass.
    define(QStringLiteral("ID_QUALIDADE_CARCACA"),
           qualidade.isNull() ? daLista(c.Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA") : qualidade);
    define(QStringLiteral("ID_TIPIFICACAO_GADO"), daLista(c.Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO"));
    define(QStringLiteral("ID_TIPIFICACAO_CARCACA"), daLista(c.Q_TipificacaoCarcaca, "ID_TIPIFICACAO_CARCACA"));
    define(QStringLiteral("ID_RACA"), daLista(c.Q_Raca, "ID_RACA"));
    define(QStringLiteral("ID_IDADE"), daLista(c.Q_Idade, "ID_IDADE"));
    define(QStringLiteral("ID_DESTINO_ABATE"), daLista(c.Q_Mercado, "ID_DESTINO_ABATE"));
    define(QStringLiteral("ID_OCORRENCIA_ABATE"), daLista(c.Q_Ocorrencia, "ID_OCORRENCIA_ABATE"));
    if (m_contexto.tela.visivel(C::Enderecamento))
        define(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), daLista(c.Q_Enderecamento, "ID_ENDERECO_ALMOXARIFADO"));
    define(QStringLiteral("IMPRESSO"), operadorImprime() == 1 ? 1 : 0);
    m_contexto.parametros.recarregaFator();
    m_contexto.tela.habilita(C::Peso1, true);
}

// Opens the current row for editing and moves each list to the record's value. antesDePostar
// copies fields back from those lists, so a list left on another row would overwrite the stored
// choice at the next post.
void RegistroCarcaca::editaRegistro()
{
    PrincipalPesagem &principal = m_contexto.principal;
    ConsultasEstacao &c = m_contexto.consultas;
    principal.edit();
    // A null field leaves its list where it is.
    const auto mostra = [&](LookupDataSet &lista, const char *campoLista, const char *campoRegistro) {
        const QVariant valor = principal.value(QString::fromLatin1(campoRegistro));
        if (!valor.isNull())
            lista.locate(QString::fromLatin1(campoLista), valor);
    };
    // The species is also skipped when it is 0, which the null test in mostra would let through.
    if (positivo(principal.value(QStringLiteral("ID_ESPECIE_GADO"))))
        mostra(c.Q_Especie, "ID_ESPECIE_GADO", "ID_ESPECIE_GADO");
    mostra(c.Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA");
    mostra(c.Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO");
    mostra(c.Q_TipificacaoCarcaca, "ID_TIPIFICACAO_CARCACA", "ID_TIPIFICACAO_CARCACA");
    mostra(c.Q_Raca, "ID_RACA", "ID_RACA");
    mostra(c.Q_Idade, "ID_IDADE", "ID_IDADE");
    mostra(c.Q_Mercado, "ID_DESTINO_ABATE", "ID_DESTINO_ABATE");
    mostra(c.Q_Ocorrencia, "ID_OCORRENCIA_ABATE", "ID_OCORRENCIA_ABATE");
    if (m_contexto.tela.visivel(C::Enderecamento))
        mostra(c.Q_Enderecamento, "ID_ENDERECO_ALMOXARIFADO", "ID_ENDERECO_ALMOXARIFADO");
    // The side-2 lists use the plain key column but are matched against the record's fields ending
    // in _B.
    mostra(c.Q_SiglaTipificacaoBD2, "ID_TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO_B");
    mostra(c.Q_QualidadeCarcacaBD2, "ID_QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA_B");
    if (m_contexto.tela.visivel(C::EnderecamentoB))
        mostra(c.Q_EnderecamentoBD2, "ID_ENDERECO_ALMOXARIFADO", "ID_ENDERECO_ALMOXARIFADO_B");
}

// --- Weight class ---------------------------------------------------------

void RegistroCarcaca::classificaPeso(double total, bool comDesconto)
{
    // The discount affects the weight used to find the class, not the Total field: 2 percent of
    // 250 is 5, so the class is looked up for 245.
    const double percentual = valorParametro(QStringLiteral("PERC_DESCONTO_ACERTO_PRECO")).toDouble();
    double desconto = 0;
    if (comDesconto && parametro(QStringLiteral("UTILIZA_DESCONTO_DEFAULT_PRECO")) == 1 && percentual > 0)
        desconto = percentual * total / 100;
    ConsultasEstacao &c = m_contexto.consultas;
    // The record's species is that of its last post; the list may have moved
    // since (the operator, the register's preload).
    const QVariant classe = c.classificacaoDoPeso(m_contexto.lista.codigoEmpresa(), especieAGravar(), total - desconto);
    // Thrown before the class fields are touched, with the focus on the second weight; the post
    // that called this goes no further.
    if (classe.isNull()) {
        m_contexto.tela.foca(C::Peso2);
        throw ModuleError(mensagemSemClassificacao());
    }
    define(QStringLiteral("Classificação"), daLista(c.Q_ClassifPeso, "DESCRICAO"));
    define(QStringLiteral("ID_CLASSIFICACAO_PESAGEM"), classe);
    // The percentage is recorded even when no discount was applied to the weight.
    define(QStringLiteral("PERCENTUAL_DESCONTO_PESO"), valorParametro(QStringLiteral("PERC_DESCONTO_ACERTO_PRECO")));
}

// Gives the register's species when that row is marked CLASSIFICADO, else the list's, the same
// rule antesDePostar applies to the stored field. It runs m_registroAbate again, so a caller that
// is reading that query must be done with it before calling classificaPeso.
QVariant RegistroCarcaca::especieAGravar()
{
    leRegistroAbate(m_contexto.principal.value(QStringLiteral("ID_CARCACA_PESAGEM")));
    if (m_registroAbate->next() && m_registroAbate->value(QStringLiteral("CLASSIFICADO")).toInt() == 1)
        return m_registroAbate->value(QStringLiteral("ID_ESPECIE"));
    return daLista(m_contexto.consultas.Q_Especie, "ID_ESPECIE_GADO");
}

// --- Post -----------------------------------------------------------------

void RegistroCarcaca::posta()
{
    // The order matters: an exception while the fields are being prepared leaves the record
    // unposted and nothing written.
    antesDePostar();
    m_contexto.principal.post();
    depoisDePostar();
}

// Runs the query without fetching; the caller must call next(). The query object is shared, so a
// new call discards the previous row.
void RegistroCarcaca::leRegistroAbate(const QVariant &idCarcaca)
{
    m_registroAbate->bind(QStringLiteral("ID_CARCACA_PESAGEM"), idCarcaca).exec();
}

void RegistroCarcaca::antesDePostar()
{
    ContextoEstacao &x = m_contexto;
    ConsultasEstacao &c = x.consultas;
    PrincipalPesagem &principal = x.principal;
    // A row posted earlier but not yet written to the database also counts as new, although its
    // state is no longer Insert.
    const bool inserindo = principal.state() == CachedUpdateDataSet::State::Insert
        || principal.rowStatus(principal.currentRow()) == CachedUpdateDataSet::RowStatus::Inserted;

    define(QStringLiteral("Espécie"), daLista(c.Q_Especie, "DESCRICAO"));
    define(QStringLiteral("Qualidade"), daLista(c.Q_QualidadeCarcaca, "DESCRICAO"));
    define(QStringLiteral("ID_QUALIDADE_CARCACA"), daLista(c.Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA"));
    define(QStringLiteral("ID_ESPECIE_GADO"), daLista(c.Q_Especie, "ID_ESPECIE_GADO"));
    define(QStringLiteral("ID_TIPIFICACAO_CARCACA"), daLista(c.Q_TipificacaoCarcaca, "ID_TIPIFICACAO_CARCACA"));
    define(QStringLiteral("SEQUENCIA1"), x.estado.nSequencia1);
    define(QStringLiteral("SEQUENCIA2"), x.estado.nSequencia2);
    define(QStringLiteral("NOME_TERMINAL"), x.lista.nomeEstacao());
    define(QStringLiteral("TARA"), x.parametros.valorTara);
    define(QStringLiteral("CODIGO_ALMOXARIFADO"), daLista(c.Q_Enderecamento, "CODIGO_ALMOXARIFADO"));

    // With a second weight the address and destination of side 1 are left as they were, and just
    // the address of side 2 is taken. Without one, this is a side-1 post and both come from the
    // lists.
    if (peso2() != 0) {
        const QVariant enderecoB = x.servicos.sequencia->vIdEnderecoAlmoxarifadoB();
        if (positivo(enderecoB))
            define(QStringLiteral("ID_ENDERECO_ALMOXARIFADO_B"), enderecoB);
    } else {
        define(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), daLista(c.Q_Enderecamento, "ID_ENDERECO_ALMOXARIFADO"));
        define(QStringLiteral("ID_TIPIFICACAO_GADO"), daLista(c.Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO"));
        define(QStringLiteral("Tipificação"), daLista(c.Q_SiglaTipificacao, "DESCRICAO"));
    }
    // An address of 0 stands for no address and is stored as null.
    for (const char *campo : {"ID_ENDERECO_ALMOXARIFADO", "ID_ENDERECO_ALMOXARIFADO_B"}) {
        const QVariant v = principal.value(QString::fromLatin1(campo));
        if (!v.isNull() && v.toDouble() == 0)
            define(QString::fromLatin1(campo), QVariant());
    }
    if (parametro(QStringLiteral("ETQ_ABATE_SEM_RASTREABILIDADE")) == 0) {
        const QVariant destinoB = x.servicos.sequencia->vIdtipificacaoGadoB();
        // locate() moves the side-1 destination list to the destination of side 2. The later
        // locate() on ID_TIPIFICACAO_GADO brings it back to the record's own value, so that step
        // must stay after this one.
        if (positivo(destinoB) && c.Q_SiglaTipificacao.locate(QStringLiteral("ID_TIPIFICACAO_GADO"), destinoB)) {
            define(QStringLiteral("ID_TIPIFICACAO_GADO_B"), destinoB);
            define(QStringLiteral("DESCRICAO_DESTINO_B"), daLista(c.Q_SiglaTipificacao, "DESCRICAO"));
        } else {
            define(QStringLiteral("ID_TIPIFICACAO_GADO_B"), daLista(c.Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO"));
            define(QStringLiteral("DESCRICAO_DESTINO_B"), daLista(c.Q_SiglaTipificacao, "DESCRICAO"));
        }
    }

    const QVariant id = principal.value(QStringLiteral("ID_CARCACA_PESAGEM"));
    // Read once for the two places below that use the row; both come before classificaPeso, which
    // runs the query again.
    leRegistroAbate(id);
    const bool registro = m_registroAbate->next();
    // With the traceability panel shown the operator's choices are stored. Without it the age
    // comes from the register row, if that company's MODO is 0, and breed, market and occurrence
    // are cleared.
    if (x.tela.visivel(C::PainelRastreabilidade)) {
        define(QStringLiteral("ID_RACA"), daLista(c.Q_Raca, "ID_RACA"));
        define(QStringLiteral("ID_IDADE"), daLista(c.Q_Idade, "ID_IDADE"));
        define(QStringLiteral("ID_DESTINO_ABATE"), daLista(c.Q_Mercado, "ID_DESTINO_ABATE"));
        define(QStringLiteral("ID_OCORRENCIA_ABATE"), daLista(c.Q_Ocorrencia, "ID_OCORRENCIA_ABATE"));
    } else {
        // MODO is 0 as well when the company has no parameters row, through the LEFT JOIN and
        // COALESCE of the query.
        const bool doRegistro = registro && m_registroAbate->value(QStringLiteral("MODO")).toInt() == 0;
        define(QStringLiteral("ID_IDADE"), doRegistro ? m_registroAbate->value(QStringLiteral("ID_IDADE")) : QVariant());
        if (doRegistro && !m_registroAbate->isNull(QStringLiteral("SEQUENCIA_ABATE")))
            define(QStringLiteral("Rastreabilidade"), m_registroAbate->value(QStringLiteral("SEQUENCIA_ABATE")));
        for (const char *campo : {"ID_RACA", "ID_DESTINO_ABATE", "ID_OCORRENCIA_ABATE"})
            define(QString::fromLatin1(campo), QVariant());
    }

    // A stored side 1 is never changed by a later post.
    if (!x.estado.automatico)
        mantemLado1Gravado();
    // Checked for new rows alone: a carcass already stored is not tested against the chamber
    // again. It comes before the write, so an exception here keeps the row out of the database.
    if (inserindo && x.tela.visivel(C::Enderecamento))
        x.servicos.classificacao->verificaCapacidade(principal.value(QStringLiteral("ID_ESPECIE_GADO")),
                                                     principal.value(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")));
    // A species classified in the register wins over the list, and must be set before the weight
    // class is looked up and the record is posted.
    if (registro && m_registroAbate->value(QStringLiteral("CLASSIFICADO")).toInt() == 1) {
        define(QStringLiteral("ID_ESPECIE_GADO"), m_registroAbate->value(QStringLiteral("ID_ESPECIE")));
        define(QStringLiteral("Espécie"), m_registroAbate->value(QStringLiteral("DESCRICAO_ESPECIE")));
    }
    // Covers new records that reach the post without a class. A side 1 with weight has been
    // classified by gravaPrimeiraBanda with the discount, so it is skipped here and keeps that
    // class.
    if (inserindo && principal.value(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).isNull()) {
        const double total = peso() + peso2();
        define(QStringLiteral("Total"), total);
        if (total >= 0)
            classificaPeso(total, false);
    }
    // Comes before the blocks that read the side-2 lists, so a current row in one of those has the
    // last word on its fields.
    if (mesmaClassificacaoBanda2())
        x.servicos.classificacao->CopiaClassificacaoBanda2();
    // Replaces the side-2 destination derived above, but just when the side-2 list is open on a
    // row; otherwise the earlier value stands.
    if (c.Q_SiglaTipificacaoBD2.isOpen() && c.Q_SiglaTipificacaoBD2.currentRow() >= 0) {
        define(QStringLiteral("DESCRICAO_DESTINO_B"), daLista(c.Q_SiglaTipificacaoBD2, "DESCRICAO"));
        define(QStringLiteral("ID_TIPIFICACAO_GADO_B"), daLista(c.Q_SiglaTipificacaoBD2, "ID_TIPIFICACAO_GADO"));
    }
    if (c.Q_QualidadeCarcacaBD2.isOpen() && c.Q_QualidadeCarcacaBD2.currentRow() >= 0) {
        define(QStringLiteral("DESCRICAO_QUALIDADE_B"), daLista(c.Q_QualidadeCarcacaBD2, "DESCRICAO"));
        define(QStringLiteral("ID_QUALIDADE_CARCACA_B"), daLista(c.Q_QualidadeCarcacaBD2, "ID_QUALIDADE_CARCACA"));
    }
    if (c.Q_EnderecamentoBD2.isOpen() && c.Q_EnderecamentoBD2.currentRow() >= 0)
        define(QStringLiteral("ID_ENDERECO_ALMOXARIFADO_B"),
               daLista(c.Q_EnderecamentoBD2, "ID_ENDERECO_ALMOXARIFADO"));
    // Takes the description from the id actually held in the record, so that text and id agree
    // even if the list had moved.
    if (c.Q_SiglaTipificacao.locate(QStringLiteral("ID_TIPIFICACAO_GADO"), principal.value(QStringLiteral("ID_TIPIFICACAO_GADO"))))
        define(QStringLiteral("Tipificação"), daLista(c.Q_SiglaTipificacao, "DESCRICAO"));
    if (c.Q_QualidadeCarcaca.locate(QStringLiteral("ID_QUALIDADE_CARCACA"),
                                    principal.value(QStringLiteral("ID_QUALIDADE_CARCACA"))))
        define(QStringLiteral("Qualidade"), daLista(c.Q_QualidadeCarcaca, "DESCRICAO"));
    // Last, so that it receives the record with its fields already filled in.
    x.servicos.classificacao->classificacaoFinal(principal);
}

// Writes the posted record and its journal entry in one transaction. A new row also gets its final
// side numbers here, while a row already stored keeps the ones it has. Exceptions are rethrown, so
// the steps after storing do not run for a failed write.
void RegistroCarcaca::grava()
{
    ContextoEstacao &x = m_contexto;
    PrincipalPesagem &principal = x.principal;
    try {
        const int linha = principal.currentRow();
        if (linha >= 0 && principal.rowStatus(linha) == CachedUpdateDataSet::RowStatus::Inserted) {
            // The side numbers are the lot's next ones, taken under the lot's
            // lock in the unit that inserts the row.
            NumeracaoLote unidade(x.dataModule, x.lista.lote());
            // The last number is read under the lock, so two stations on the same lot cannot take
            // the same pair: if it is 42 by now, this carcass becomes 43 and 44 whatever the
            // screen showed.
            const double ultimo = unidade.ultimoNumero();
            const bool editando = emEdicao();
            // After posta() the row is no longer in edit and must be reopened to take the numbers.
            // The direct post() below skips antesDePostar and depoisDePostar, which would
            // otherwise lead back here.
            if (!editando)
                principal.edit();
            define(QStringLiteral("Número Carcaça1"), ultimo + 1);
            define(QStringLiteral("Número Carcaça2"), ultimo + 2);
            principal.post();
            principal.applyUpdates();
            // Written before the commit, so the weighing and its journal entry are stored together
            // or not at all.
            registraNoDiario(true);
            unidade.commit();
            // Updated after the commit alone; a failed write leaves the counter as it was.
            x.estado.ultimo_numero_carcaca = ultimo + 2;
            if (editando)
                principal.edit();
        } else {
            Transaction unidade(x.dataModule, Transaction::Intent::Write);
            // Compared before the updates are applied, while the pending values can still be set
            // against the stored ones.
            const bool alteraPesagem = principal.currentRow() >= 0 && pesagemAlterada();
            principal.applyUpdates();
            if (alteraPesagem)
                registraNoDiario(false);
            unidade.commit();
        }
        // The cached changes are accepted once the database has committed; a failure before that
        // leaves them pending.
        principal.commitUpdates();
        // From here on m_avisos.gravado() tells the error handling that a side of this
        // registration is already stored.
        m_avisos.gravou(principal.value(QStringLiteral("Número Carcaça1")).toDouble(),
                        principal.value(QStringLiteral("Número Carcaça2")).toDouble());
    } catch (const SilentAbort &) {
        throw;
    } catch (const CommitIncerto &erro) {
        // The server may hold the row: what was written is kept for the
        // look-up (a side this registration stored already is not in doubt).
        const int lado = peso2() > 0 ? 2 : 1;
        // Noted before erroDeGravacao, which may cancel the edit and with it these values, and
        // which leaves out the subtotal when a doubt is pending.
        if (!m_avisos.gravado())
            m_duvida.anota(principal.value(QStringLiteral("ID_CARCACA_PESAGEM")), lado, lado == 2 ? peso2() : peso(),
                           principal.value(QStringLiteral("Número Carcaça1")).toDouble(),
                           principal.value(QStringLiteral("Número Carcaça2")).toDouble());
        erroDeGravacao(erro);
        throw;
    } catch (const std::exception &erro) {
        erroDeGravacao(erro);
        throw;
    }
}

// Tells whether a change touches the weighing itself; a change of quality or address alone gives
// no journal entry. Null and 0 count as different, so a TARA going from null to 0 is a change.
bool RegistroCarcaca::pesagemAlterada() const
{
    const PrincipalPesagem &p = m_contexto.principal;
    for (const char *campo : {"ID_LOTE_ABATE", "Número Carcaça1", "Número Carcaça2", "Peso", "Peso2", "TARA", "SEQUENCIA1",
                              "SEQUENCIA2"}) {
        // These names contain accented letters, so they are read as UTF-8; fromLatin1, used
        // elsewhere for plain ASCII names, would not match "Número Carcaça1".
        const QVariant agora = p.value(QString::fromUtf8(campo));
        const QVariant antes = p.oldValue(QString::fromUtf8(campo));
        if (agora.isNull() != antes.isNull() || agora.toDouble() != antes.toDouble())
            return true;
    }
    return false;
}

void RegistroCarcaca::registraNoDiario(bool nova)
{
    ContextoEstacao &x = m_contexto;
    DiarioPesagem::Leitura leitura;
    // A gross weight of zero or less is not passed on, and the reading keeps its default for that
    // field.
    if (x.estado.pesoBruto > 0)
        leitura.bruto = x.estado.pesoBruto;
    leitura.tipoFator = x.parametros.tipo_fator;
    leitura.textoBalanca = x.servicos.aquisicao->textoBalanca();
    m_diario->registraGravacao(x.lista.nomeEstacao(), x.principal.value(QStringLiteral("ID_CARCACA_PESAGEM")), nova, leitura);
}

// Brings the station back to a stable state after a failed write: cancels an open edit, closes the
// report, pauses the scale reading and tells the operator. It does not rethrow; grava() does.
void RegistroCarcaca::erroDeGravacao(const std::exception &erro)
{
    ContextoEstacao &x = m_contexto;
    if (emEdicao())
        x.principal.cancel();
    // A side in doubt may be stored: the report's subtotal, which closes
    // the report of a write that failed, is left out for it.
    if (parametro(QStringLiteral("IMPRIME_ROMANEIO_FINAL")) == 0 && !m_duvida.pendente())
        x.servicos.impressao->SubTotal(false);
    // When a scale file is set, the reading is not paused and neither sound nor dialog follows.
    if (!x.estado.arquivo_balanca.isEmpty())
        return;
    x.estado.pausa_leitura = true;
    x.servicos.aquisicao->SomErro();
    // A lost connection is told once, by the registration that met it; so
    // is a write after the side was stored, in the warning naming what
    // failed then.
    if (dynamic_cast<const ConexaoPerdida *>(&erro) || m_avisos.gravado())
        return;
    OperatorUi::current().message(QString::fromUtf8(erro.what()), QStringLiteral("Erro"), OperatorUi::Icon::Error);
}

void RegistroCarcaca::depoisDePostar()
{
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &estado = x.estado;
    PrincipalPesagem &principal = x.principal;
    // In this mode the post stays in the data set: nothing is written, printed or renumbered here.
    if (estado.integracaoRorerade == 1)
        return;
    if (!estado.ImprimindoEtiquetaPrimeirabanda) {
        if (peso() == 0) {
            // Nothing is stored; the two numbers are handed out again.
            principal.cancelUpdates();
            // novoRegistro adds two again, so a counter of 42 goes to 40 and the new record shows
            // 41 and 42 once more.
            estado.ultimo_numero_carcaca -= 2;
            novoRegistro();
            // Ends the registration without a message; the fresh record is already in place, and
            // the refresh of the parameters at the end is skipped.
            throw SilentAbort();
        }
        grava();
        // Kept in the state because novoRegistro, further down, makes another row the current one.
        estado.ultima_cabeca = principal.value(QStringLiteral("ID_CARCACA_PESAGEM"));
        estado.conta_cabeca += 1;
        // The carcass is stored: what follows cannot undo it, and each step
        // runs whatever the one before it met.
        const auto depois = [this](const QString &etapa, const std::function<void()> &passo) {
            m_avisos.depoisDeGravar(etapa, passo);
        };
        // The label comes before the next record is opened, since etiquetaDoLado reads the second
        // weight from the current row.
        depois(AvisosGravacao::etapaEtiqueta(), [&] { etiquetaDoLado(2, estado.ultima_cabeca); });
        depois(AvisosGravacao::etapaTotais(), [&] {
            m_totais.abre(x.lista.lote(), x.lista.cabecas());
            x.servicos.resumos->AtualizaGrids();
        });
        if (estado.layout_pesagem != layoutFita) {
            // An operator without the print permission goes straight to the next carcass. With it,
            // the weights are printed if no final report is used, and no new record is opened
            // here.
            if (operadorImprime() != 1) {
                for (const QString &campo : {C::NumeroCarcaca1, C::Peso1, C::NumeroCarcaca2, C::Peso2})
                    x.tela.escreve(campo, QString());
                depois(AvisosGravacao::etapaProximaCarcaca(), [&] { novoRegistro(); });
                x.tela.foca(!estado.automatico && estado.arquivo_balanca.isEmpty() ? C::Especie : C::Peso1);
            } else if (parametro(QStringLiteral("IMPRIME_ROMANEIO_FINAL")) == 0) {
                depois(AvisosGravacao::etapaRomaneio(), [&] { x.servicos.impressao->ImprimePesosCarcaca2(); });
            }
        } else {
            depois(AvisosGravacao::etapaRomaneio(), [&] { x.servicos.impressao->ImprimePesosCarcaca2Fita1(); });
        }
        estado.xleu_peso1 = true;
        estado.xleu_peso2 = true;
        estado.gravou = true;
        // Runs after the carcass is stored, so a full chamber is reported without undoing this
        // weighing; it prepares the address for the next one.
        depois(AvisosGravacao::etapaEnderecamento(), [&] { verificaCamara(); });
        if (!estado.automatico)
            x.tela.foca(C::Peso1);
    } else {
        // A side-1 registration: the row is written now, so that the side-1
        // label's layout can read it.
        grava();
    }
    // Reached both after side 1 and after a complete carcass, but not when grava() threw.
    m_avisos.depoisDeGravar(AvisosGravacao::etapaParametros(), [&] { x.parametros.AtualizaParametrosPesagem(true); });
}

void RegistroCarcaca::verificaCamara()
{
    ContextoEstacao &x = m_contexto;
    ConsultasEstacao &c = x.consultas;
    if (!x.tela.visivel(C::Enderecamento) || c.Q_Enderecamento.currentRow() < 0)
        return;
    // The address in use: side 2's while its tab is shown.
    const EnderecamentoEstacao::OcupacaoCamara ocupacao = EnderecamentoEstacao::mostraCamara(x);
    // Nothing changes while the chamber has room left or its occupation is not found.
    if (!ocupacao.encontrada || ocupacao.restante > 0)
        return;
    // The first free address of the production warehouse, for both sides.
    c.abreEnderecamentos(x.lista.codigoAlmoxarifadoProducao(), x.lista.dataAbate(),
                         parametro(QStringLiteral("UTILIZA_END_CLASS_FINAL")));
    // Selects the first row, or no row when the reopened list is empty, so that daLista gives null
    // instead of a stale address.
    c.Q_Enderecamento.setCurrentRow(c.Q_Enderecamento.isEmpty() ? -1 : 0);
    c.Q_EnderecamentoBD2.setCurrentRow(c.Q_EnderecamentoBD2.isEmpty() ? -1 : 0);
    x.tela.foca(C::Enderecamento);
    EnderecamentoEstacao::mostraCamara(x);
    // The occupation was read before the lists were reopened, so the message names the chamber
    // that filled up, not the new one. Thrown last, once lists, focus and display are already
    // updated.
    throw ModuleError(mensagemCamaraEsgotada(ocupacao.endereco));
}

// Stores side 1 by itself and leaves the same row open for side 2. A second weight of 0 makes
// antesDePostar take the side-1 branch for address and destination.
void RegistroCarcaca::gravaPrimeiraBanda()
{
    ContextoEstacao &x = m_contexto;
    EstadoEstacao &estado = x.estado;
    define(QStringLiteral("Peso2"), 0);
    const double total = peso();
    define(QStringLiteral("Total"), total);
    if (total > 0)
        classificaPeso(total, true);
    estado.ImprimindoEtiquetaPrimeirabanda = true;
    // The destructor clears the flag even when posta() throws; left set, the next complete carcass
    // would be handled as a side 1, without its label and totals.
    struct Fim {
        EstadoEstacao &e;
        ~Fim() { e.ImprimindoEtiquetaPrimeirabanda = false; }
    } fim{estado};
    posta();
    // Back in the Edit state, the row can take the second weight, and lado1Gravado() recognises
    // the first as stored, since it requires that state.
    x.principal.edit();
    m_avisos.depoisDeGravar(AvisosGravacao::etapaEtiqueta(),
                            [&] { etiquetaDoLado(1, x.principal.value(QStringLiteral("ID_CARCACA_PESAGEM"))); });
}

void RegistroCarcaca::etiquetaDoLado(int lado, const QVariant &idCarcaca)
{
    ContextoEstacao &x = m_contexto;
    // The parameters are opened again before they are tested, so the choice of label follows the
    // settings as they are now.
    x.consultas.abreParametro(x.lista.codigoEmpresa());
    if (!UsaEtiquetaAbate())
        return;
    // With "C", side 1 prints a label for side 1 and side 2 one for side 2. With another value,
    // side 1 prints just for a single-weighing species, and a carcass with a second weight prints
    // one label with side 0.
    const bool porBanda = valorParametro(QStringLiteral("QUANDO_IMP_ETQ_CARCACA_ABATE")).toString() == QLatin1String("C");
    if (lado == 1 && (porBanda || pesagemUnica()))
        x.servicos.impressao->imprimirEtiqueta(pedidoEtiqueta(idCarcaca, 1));
    else if (lado == 2 && peso2() > 0)
        x.servicos.impressao->imprimirEtiqueta(pedidoEtiqueta(idCarcaca, porBanda ? 2 : 0));
}

// --- Labels -----------------------------------------------------------------

bool RegistroCarcaca::UsaEtiquetaAbate() const
{
    // Labels need simultaneous labels off and no reversal in progress. Then
    // ETQ_ABATE_SEM_RASTREABILIDADE at 1 is enough; otherwise the print location must be 1 and the
    // final classification mode 0.
    return parametro(QStringLiteral("UTILIZA_ETIQUETAS_SIMULTANEAS")) == 0 && !m_contexto.estado.gerando_Estorno
        && (parametro(QStringLiteral("ETQ_ABATE_SEM_RASTREABILIDADE")) == 1
            || (parametro(QStringLiteral("LOCAL_IMP_ETQ_RASTREABILIDADE")) == 1
                && parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")) == 0));
}

// Cannot hold together with UsaEtiquetaAbate: this one requires UTILIZA_ETIQUETAS_SIMULTANEAS at
// 1, the other at 0.
bool RegistroCarcaca::ImprimirEtiquetaRastreadaSimultanea() const
{
    return parametro(QStringLiteral("LOCAL_IMP_ETQ_RASTREABILIDADE")) == 1
        && parametro(QStringLiteral("MODO_CLASSIFICACAO_FINAL")) == 0
        && parametro(QStringLiteral("UTILIZA_ETIQUETAS_SIMULTANEAS")) == 1;
}

// Gathers what the printing service needs without touching the record. From etiquetaDoLado banda
// is 1 or 2 for one side, or 0 for the whole carcass; layout and port come from the parameters
// opened last.
PedidoEtiqueta RegistroCarcaca::pedidoEtiqueta(const QVariant &idCarcacaPesagem, int banda) const
{
    PedidoEtiqueta pedido;
    pedido.idCarcacaPesagem = idCarcacaPesagem;
    pedido.banda = banda;
    pedido.dataAbate = m_contexto.lista.dataAbate();
    pedido.idLayout = valorParametro(QStringLiteral("ID_LAYOUT_ETQ_ABATE"));
    pedido.porta = valorParametro(QStringLiteral("PORTA_IMPRESSAO_ETQ_ABATE")).toString();
    return pedido;
}
