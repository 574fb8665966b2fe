/*
 * Holds the weighing settings in force, the tare and the factor with its type and percentages, and
 * loads them from the database. leLinhaFator runs one kept query for a filter, and its readers
 * take the first row. AtualizaParametrosPesagem sets tare and factor together,
 * Evento_AtualizaParametrosPesagem does so for the current row of a species list, and
 * recarregaFator refreshes the numbers after a factor change. The check for a Tendal order is
 * separate and relies on leConfiguracaoEstoque having run before it.
 */
#include "ParametrosPesagem.h"

#include "ConsultasEstacao.h"
#include "DatabaseRoutines.h"
#include "ListaLotesEstacao.h"
#include "LookupDataSet.h"
#include "ModuleError.h"
#include "Query.h"
#include "TDataModule_Library.h"

#include <QSqlRecord>

namespace {

// The column names a caller may ask for; exigeColuna refuses others. A column added to the SELECT
// below has to be added here too before leParametrosPesagem can return it.
const QStringList &colunasParametro()
{
    static const QStringList colunas{QStringLiteral("ativo"),     QStringLiteral("habilita_processo"),
                                     QStringLiteral("tipo_fator"), QStringLiteral("fator"),
                                     QStringLiteral("k"),          QStringLiteral("fator_macho"),
                                     QStringLiteral("fator_femea")};
    return colunas;
}

// General rows (priority 3) and the agent's rows (priority 1), enabled,
// with ativo equal to the filter or any ativo for filter 0.
QString parametroPesagemSql()
{
    // Priority 1 sorts before 3, so when both tables match, the first row is the agent's. An
    // agent's row that is not enabled drops out, and a general row takes its place.
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ X.* FROM (\n"
        "  SELECT 3 AS PRIORIDADE, P.ativo, P.habilita_processo, P.tipo_fator, P.fator, P.k, P.fator_macho, P.fator_femea\n"
        "  FROM zepra_pec.parametro_pesagem P\n"
        "  WHERE P.habilita_processo = 1 AND (:FILTRO_ATIVO = 0 OR P.ativo = :FILTRO_ATIVO)\n"
        "  UNION ALL\n"
        "  SELECT 1 AS PRIORIDADE, A.ativo, A.habilita_processo, A.tipo_fator, A.fator, A.k, A.fator_macho, A.fator_femea\n"
        "  FROM zepra_pec.parametro_pesagem_assessor A\n"
        "  WHERE A.id_entidade = :ID_ENTIDADE AND A.habilita_processo = 1\n"
        "    AND (:FILTRO_ATIVO = 0 OR A.ativo = :FILTRO_ATIVO)\n"
        ") X\n"
        "ORDER BY X.PRIORIDADE");
}

QString ordemTendalSql()
{
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ T.ID_TABELA_PCP\n"
        "FROM zepra_pcp.tabela_pcp T\n"
        "INNER JOIN zepra_pcp.historico_horas_tabela_pcp H ON H.ID_TABELA_PCP = T.ID_TABELA_PCP\n"
        "INNER JOIN zepra_pcp.linha_producao LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO\n"
        "WHERE T.ORIGEM = 'T'\n"
        "  AND LP.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "  AND H.SITUACAO = 'A'\n"
        "  AND H.DATA_FIM IS NULL\n"
        "ORDER BY T.ID_TABELA_PCP");
}

} // namespace

ParametrosPesagem::ParametrosPesagem(ConsultasEstacao &consultas, const ListaLotesEstacao &lista)
    : m_consultas(consultas), m_lista(lista), m_dataModule(consultas.dataModule()),
      m_parametroPesagem(std::make_unique<Query>(m_dataModule, parametroPesagemSql())),
      m_ordemTendal(std::make_unique<Query>(m_dataModule, ordemTendalSql()))
{
}

ParametrosPesagem::~ParametrosPesagem() = default;

void ParametrosPesagem::exigeColuna(const QString &coluna) const
{
    for (const QString &c : colunasParametro()) {
        if (c.compare(coluna, Qt::CaseInsensitive) == 0)
            return;
    }
    throw ModuleError(QStringLiteral("Campo %1 não encontrado.").arg(coluna));
}

// Leaves the result open before its first row: the caller has to call next and, when done, finish.
void ParametrosPesagem::leLinhaFator(int filtroAtivo)
{
    m_parametroPesagem->bind(QStringLiteral("FILTRO_ATIVO"), filtroAtivo)
        .bind(QStringLiteral("ID_ENTIDADE"), m_lista.idEntidadeAcessor())
        .exec();
}

QVariant ParametrosPesagem::LeParametroPesagem(const QString &coluna, int filtroAtivo)
{
    return leParametrosPesagem({coluna}, filtroAtivo).constFirst();
}

QVariantList ParametrosPesagem::leParametrosPesagem(const QStringList &colunas, int filtroAtivo)
{
    // Names are checked before the query runs, so a wrong one throws even when no row would match.
    for (const QString &coluna : colunas)
        exigeColuna(coluna);
    leLinhaFator(filtroAtivo);
    // Without a matching row each requested value stays 0, which AtalhosFator reads as not enabled
    // and the loaders as no factor.
    QVariantList valores(colunas.size(), QVariant(0));
    if (m_parametroPesagem->next()) {
        for (qsizetype i = 0; i < colunas.size(); ++i)
            valores[i] = m_parametroPesagem->value(colunas.at(i));
    }
    m_parametroPesagem->sqlQuery().finish();
    return valores;
}

void ParametrosPesagem::carregaFator()
{
    const QVariantList v = leParametrosPesagem({QStringLiteral("fator"), QStringLiteral("tipo_fator"), QStringLiteral("k"),
                                                QStringLiteral("fator_macho"), QStringLiteral("fator_femea")},
                                               1);
    fator = v.at(0).toInt();
    tipo_fator = v.at(1).toString();
    // The 0 that stands for a missing row turns into the text "0" here, which is no factor type,
    // so it becomes empty.
    if (tipo_fator == QLatin1String("0"))
        tipo_fator.clear();
    k = v.at(2).toDouble();
    fator_macho = v.at(3).toDouble();
    fator_femea = v.at(4).toDouble();
}

void ParametrosPesagem::recarregaFator()
{
    // tipo_fator is not asked for and keeps its value. With no active row, as after desligaFator,
    // the four numbers become 0.
    const QVariantList v = leParametrosPesagem(
        {QStringLiteral("fator"), QStringLiteral("k"), QStringLiteral("fator_macho"), QStringLiteral("fator_femea")}, 1);
    fator = v.at(0).toInt();
    k = v.at(1).toDouble();
    fator_macho = v.at(2).toDouble();
    fator_femea = v.at(3).toDouble();
}

void ParametrosPesagem::AtualizaParametrosPesagem(bool)
{
    // Tare: the species group's for the company, else the typed one, else
    // the company's default.
    if (const auto tara = m_consultas.taraGrupoEspecie(m_idGrupoEspecie, m_codigoEmpresa)) {
        // The group's tare wins even over a typed one: with 3 for the group and 5 typed, valorTara
        // is 3.
        valorTara = *tara;
    } else if (taraInformada <= 0) {
        LookupDataSet &parametro = m_consultas.Q_Parametro;
        if (!parametro.isOpen())
            m_consultas.abreParametro(m_codigoEmpresa);
        valorTara = parametro.value(QStringLiteral("tara_pesagem_carcaca")).toDouble();
    } else {
        valorTara = taraInformada;
    }

    // Factor: the first active, enabled row by priority.  A failing
    // statement leaves kilograms with factor 0, which deducts nothing.
    try {
        // A ModuleError is absorbed for this block alone; the tare lookup sits outside the try, so
        // its errors reach the caller.
        leLinhaFator(1);
        if (m_parametroPesagem->next()) {
            tipo_fator = m_parametroPesagem->value(QStringLiteral("tipo_fator")).toString();
            fator = m_parametroPesagem->value(QStringLiteral("fator")).toInt();
            k = m_parametroPesagem->value(QStringLiteral("k")).toDouble();
            fator_macho = m_parametroPesagem->value(QStringLiteral("fator_macho")).toDouble();
            fator_femea = m_parametroPesagem->value(QStringLiteral("fator_femea")).toDouble();
        } else {
            // Having no active row is not a failure: the type becomes empty instead of "K", and
            // DeduzFator deducts nothing for an empty type.
            tipo_fator.clear();
            fator = 0;
            k = fator_macho = fator_femea = 0;
        }
        m_parametroPesagem->sqlQuery().finish();
    } catch (const ModuleError &) {
        tipo_fator = QStringLiteral("K");
        fator = 0;
        k = fator_macho = fator_femea = 0;
    }
}

void ParametrosPesagem::Evento_AtualizaParametrosPesagem(const LookupDataSet &especie)
{
    // The group is set before the reload because the tare lookup depends on it. With no current
    // row it is null, and since SQL equality does not match null, the tare falls to the typed or
    // default one.
    setGrupoEspecie(especie.currentRow() < 0 ? QVariant() : especie.value(QStringLiteral("id_grupo_especie")));
    AtualizaParametrosPesagem(false);
}

void ParametrosPesagem::leConfiguracaoEstoque()
{
    v_gerar_abate_estoque = LeConfiguracao(QStringLiteral("gerar_estoque_abate")).toString();
}

QString ParametrosPesagem::mensagemSemOrdemTendal()
{
    return QStringLiteral("Atenção! Está configurado para gerar o Estoque de Quartos no Abate e não existe Ordem de "
                          "Produção \"Tendal\" Ativa. Por favor, verifique!");
}

bool ParametrosPesagem::VerificaOrdemProducaoTendal()
{
    // Any other setting needs no Tendal order. The method answers true or throws; it never returns
    // false.
    if (v_gerar_abate_estoque != QLatin1String("P"))
        return true;
    m_ordemTendal->bind(QStringLiteral("CODIGO_EMPRESA"), m_codigoEmpresa).exec();
    // A row with a blank id counts as not found.
    const bool found = m_ordemTendal->next() && !m_ordemTendal->value(0).toString().trimmed().isEmpty();
    m_ordemTendal->sqlQuery().finish();
    if (!found)
        throw ModuleError(mensagemSemOrdemTendal());
    return true;
}
