/*
 * Answers the station's questions about the weighing list by reading two datasets of WeighingList:
 * the production lines and the lots. Reads go through linha() and loteAtual(), which give an
 * invalid QVariant when there is no row, so the int getters then return 0. Moves go through
 * WeighingList::selectLot(), which also refreshes the list's button state and emits its signal.
 */
#include "ListaLotesPesagem.h"

#include "WeighingList.h"

QVariant ListaLotesPesagem::linha(const char *campo) const
{
    const CachedUpdateDataSet &linhas = m_lista.Q_Empresa();
    return linhas.isEmpty() ? QVariant() : linhas.value(QString::fromUtf8(campo));
}

QVariant ListaLotesPesagem::loteAtual(const char *campo) const
{
    const CachedUpdateDataSet &lotes = m_lista.Q_PesagemCarcaca();
    // currentRow() can be negative while rows exist, so an open, filled dataset is not enough to
    // read from.
    if (!lotes.isOpen() || lotes.isEmpty() || lotes.currentRow() < 0)
        return {};
    return lotes.value(QString::fromUtf8(campo));
}

int ListaLotesPesagem::codigoEmpresa() const { return linha("CODIGO_EMPRESA").toInt(); }
QVariant ListaLotesPesagem::idLinhaProducao() const { return linha("ID_LINHA_PRODUCAO"); }
QVariant ListaLotesPesagem::codigoAlmoxarifadoProducao() const { return linha("CODIGO_ALMOXARIFADO_PRODUCAO"); }
int ListaLotesPesagem::utilizaPlanoArmazenagem() const { return linha("UTILIZA_PLANO_ARMAZENAGEM").toInt(); }
QDate ListaLotesPesagem::dataAbate() const { return m_lista.dataAbate(); }
QString ListaLotesPesagem::nomeEstacao() const { return m_lista.nomeEstacao(); }
QVariant ListaLotesPesagem::lote() const { return loteAtual("Lote"); }
int ListaLotesPesagem::cabecas() const { return loteAtual("Cabeças").toInt(); }
QVariant ListaLotesPesagem::sequencia() const { return loteAtual("Sequência"); }
QVariant ListaLotesPesagem::idEntidadeAcessor() const { return loteAtual("ID_ENTIDADE_ACESSOR"); }
QVariant ListaLotesPesagem::campoLote(const QString &coluna) const { return loteAtual(coluna.toUtf8().constData()); }
QVariant ListaLotesPesagem::campoLinhaProducao(const QString &coluna) const { return linha(coluna.toUtf8().constData()); }
QSqlRecord ListaLotesPesagem::parametroBalanca() const { return m_lista.Q_Parametro_Balanca(); }
bool ListaLotesPesagem::parametrizado() const { return m_lista.parametrizado(); }

// Scans by row index and leaves the current row alone, so mostraLote() can ask without moving the
// list.
int ListaLotesPesagem::linhaDoLote(const QVariant &idLoteAbate) const
{
    const CachedUpdateDataSet &lotes = m_lista.Q_PesagemCarcaca();
    if (!lotes.isOpen() || idLoteAbate.isNull())
        return -1;
    const int coluna = lotes.fieldIndex(QStringLiteral("Lote"));
    for (int row = 0; row < lotes.recordCount(); ++row) {
        // Ids are compared as doubles because drivers may deliver the same number as different
        // QVariant types.
        if (lotes.value(row, coluna).toDouble() == idLoteAbate.toDouble())
            return row;
    }
    return -1;
}

bool ListaLotesPesagem::mostraLote(const QVariant &idLoteAbate) const
{
    return linhaDoLote(idLoteAbate) >= 0;
}

bool ListaLotesPesagem::temProximoLote() const
{
    const CachedUpdateDataSet &lotes = m_lista.Q_PesagemCarcaca();
    // With 3 lots and current row 2, 3 < 3 is false and there is no next lot; with current row -1
    // the next one is row 0.
    return lotes.isOpen() && lotes.currentRow() + 1 < lotes.recordCount();
}

bool ListaLotesPesagem::moveParaLote(const QVariant &idLoteAbate)
{
    const int row = linhaDoLote(idLoteAbate);
    if (row < 0)
        return false;
    // A lot that is not listed leaves the current row as it was; the move itself must go through
    // selectLot() so that the buttons follow.
    m_lista.selectLot(row);
    return true;
}

bool ListaLotesPesagem::proximoLote()
{
    if (!temProximoLote())
        return false;
    m_lista.selectLot(m_lista.Q_PesagemCarcaca().currentRow() + 1);
    return true;
}
