/*
 * Keeps the package dialog's rows in memory and passes id lists to its queries through
 * ZEPRA.CLAUSULA_IN. preparaLayouts has to fill the layout key before abre, which reads packages
 * and layouts and sets the first checks. The marking methods then change memory only, until
 * arquivos writes the checked ids under the package key and selects files by them. sai empties the
 * layout key, so opening again starts from preparaLayouts.
 */
#include "PacotesGrf.h"

#include "DatabaseRoutines.h"
#include "ModuleError.h"
#include "OperatorUi.h"
#include "PortaImpressaoGrf.h"
#include "Query.h"

#include <QSet>

namespace {
constexpr int ChaveLayouts = 99;
constexpr int ChavePacotes = 1;

// A function-local static is built on first use, so installing a dialog does not depend on the
// initialisation order of other files.
std::function<void()> &dialogoInstalado()
{
    static std::function<void()> dialogo;
    return dialogo;
}
} // namespace

void PacotesGrf::instalaDialogo(std::function<void()> dialogo)
{
    dialogoInstalado() = std::move(dialogo);
}

void PacotesGrf::abreDialogo()
{
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (dialogoInstalado())
        dialogoInstalado()();
}

void PacotesGrf::preparaLayouts(const QList<QVariant> &layouts)
{
    LimpaClausulaIn(ChaveLayouts);
    for (const QVariant &layout : layouts)
        if (!layout.isNull())
            InsereClausulaIn(ChaveLayouts, layout.toDouble());
}

void PacotesGrf::abre()
{
    m_pacotes.clear();
    m_layouts.clear();

    Query grf(QStringLiteral("/*PRG# 7201*/ SELECT ID_PACOTE_GRF, DESCRICAO FROM ZEPRA_PCP.PACOTE_GRF ORDER BY ID_PACOTE_GRF"));
    grf.exec();
    while (grf.next())
        m_pacotes.append({grf.value(QStringLiteral("ID_PACOTE_GRF")), grf.value(QStringLiteral("DESCRICAO")).toString(), false});

    Query layout(QStringLiteral("/*PRG# 7201*/ SELECT ID_LAYOUT_EXP, DESCRICAO FROM ZEPRA_VEN.LAYOUT_EXP "
                                "WHERE ID_LAYOUT_EXP IN (SELECT NUMERO FROM ZEPRA.CLAUSULA_IN WHERE CHAVE = :chave) "
                                "ORDER BY ID_LAYOUT_EXP"));
    layout.bind(QStringLiteral("chave"), ChaveLayouts).exec();
    while (layout.next())
        m_layouts.append({layout.value(QStringLiteral("ID_LAYOUT_EXP")), layout.value(QStringLiteral("DESCRICAO")).toString()});

    // A package is checked when any listed layout uses it.
    Query usados(QStringLiteral("/*PRG# 7201*/ SELECT DISTINCT ID_PACOTE_GRF FROM ZEPRA_VEN.LAYOUT_EXP_GRF "
                                "WHERE ID_LAYOUT_EXP IN (SELECT NUMERO FROM ZEPRA.CLAUSULA_IN WHERE CHAVE = :chave) "
                                "ORDER BY ID_PACOTE_GRF"));
    usados.bind(QStringLiteral("chave"), ChaveLayouts).exec();
    // Ids are compared as integers, so the match does not depend on the type each query's variant
    // holds. With packages 1, 2 and 3 and layouts that use only 2, just the second row is checked.
    QSet<qlonglong> ids;
    while (usados.next())
        ids.insert(usados.value(QStringLiteral("ID_PACOTE_GRF")).toLongLong());
    for (Pacote &pacote : m_pacotes)
        pacote.selecionado = ids.contains(pacote.id.toLongLong());
}

void PacotesGrf::marca(int linha, bool selecionado)
{
    // A row outside the list, such as -1 for no current row, is ignored.
    if (linha >= 0 && linha < m_pacotes.size())
        m_pacotes[linha].selecionado = selecionado;
}

void PacotesGrf::marcaTodos()
{
    for (Pacote &pacote : m_pacotes)
        pacote.selecionado = true;
}

void PacotesGrf::desmarcaTodos()
{
    for (Pacote &pacote : m_pacotes)
        pacote.selecionado = false;
}

void PacotesGrf::inverteSelecao()
{
    for (Pacote &pacote : m_pacotes)
        pacote.selecionado = !pacote.selecionado;
}

QList<ArquivoGrf> PacotesGrf::arquivos(const QString &porta) const
{
    // Emptied before the port is tested, so even a refused call leaves no earlier selection
    // behind. With no package checked the key stays empty, the query finds no file and the warning
    // below appears.
    LimpaClausulaIn(ChavePacotes);
    if (porta.trimmed().isEmpty())
        throw ModuleError(PortaImpressaoGrf::semPorta());
    for (const Pacote &pacote : m_pacotes)
        if (pacote.selecionado)
            InsereClausulaIn(ChavePacotes, pacote.id.toDouble());

    Query itens(QStringLiteral("/*PRG# 7201*/ SELECT A.ID_ARQUIVOS_GRF, A.NOME_ARQUIVO, P.DESCRICAO AS DESCRICAO_PACOTE "
                               "FROM ZEPRA_PCP.ARQUIVOS_GRF A "
                               "JOIN ZEPRA_PCP.PACOTE_GRF P ON P.ID_PACOTE_GRF = A.ID_PACOTE_GRF "
                               "WHERE A.ID_PACOTE_GRF IN (SELECT NUMERO FROM ZEPRA.CLAUSULA_IN WHERE CHAVE = :chave) "
                               "ORDER BY A.ID_PACOTE_GRF, A.ID_ARQUIVOS_GRF"));
    itens.bind(QStringLiteral("chave"), ChavePacotes).exec();
    QList<ArquivoGrf> lista;
    // The values follow the field order of ArquivoGrf (checked, id, name, package, status);
    // reordering that struct would shift them without an error wherever the types allow it.
    while (itens.next())
        lista.append({true, itens.value(QStringLiteral("ID_ARQUIVOS_GRF")), itens.value(QStringLiteral("NOME_ARQUIVO")).toString(),
                      itens.value(QStringLiteral("DESCRICAO_PACOTE")).toString(), QString()});
    if (lista.isEmpty())
        OperatorUi::current().message(QStringLiteral("É Necessário selecionar ao menos um pacote com arquivo!"),
                                      QStringLiteral("Aviso"), OperatorUi::Icon::Warning);
    return lista;
}

void PacotesGrf::sai()
{
    // Only the layout key is emptied here; the package key keeps its ids until arquivos runs
    // again.
    LimpaClausulaIn(ChaveLayouts);
}
