#pragma once

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// What the station reads from and does to the weighing list that opened it.
// The station has no lot of its own: it works on the list's current lot, and
// changing the lot from the station moves the list's current row.  The
// weighing list implements this; tests give a small fake.
class ListaLotesEstacao
{
public:
    virtual ~ListaLotesEstacao() = default;

    // The production line chosen in the list.
    virtual int codigoEmpresa() const = 0;
    virtual QVariant idLinhaProducao() const = 0;
    virtual QVariant codigoAlmoxarifadoProducao() const = 0;
    virtual int utilizaPlanoArmazenagem() const = 0;
    // The slaughter date of the list's date edit.
    virtual QDate dataAbate() const = 0;
    // The station's terminal name as the list shows it.
    virtual QString nomeEstacao() const = 0;

    // The current lot: its key (null when the list has none), heads,
    // slaughter sequence and livestock agent.
    virtual QVariant lote() const = 0;
    virtual int cabecas() const = 0;
    virtual QVariant sequencia() const = 0;
    virtual QVariant idEntidadeAcessor() const = 0;

    // A column of the current lot's row as the list shows it (the lot
    // slips' and report's header: "Pecuarista", "NUMERO_LOTE", DATA_INICIO
    // as "dd/MM/yyyy", HORA_INICIO as "HH:mm", ...), and a column of the
    // chosen production line (DESCRICAO); null when the list has none.
    virtual QVariant campoLote(const QString &coluna) const
    {
        (void)coluna;
        return {};
    }
    virtual QVariant campoLinhaProducao(const QString &coluna) const
    {
        (void)coluna;
        return {};
    }

    // The station's raw scale parameter row (empty when the station has
    // none) and whether it has one.
    virtual QSqlRecord parametroBalanca() const = 0;
    virtual bool parametrizado() const = 0;

    // Whether the list shows a lot (it holds only the chosen line's lots,
    // and may hold only those of closed schedules), and whether a row
    // follows the current one: a lot change the list cannot follow is
    // refused before anything changes.
    virtual bool mostraLote(const QVariant &idLoteAbate) const = 0;
    virtual bool temProximoLote() const = 0;
    // Makes a lot of the list current; false when the list does not show it.
    virtual bool moveParaLote(const QVariant &idLoteAbate) = 0;
    // Moves to the list's next row; false on the last row (it stays there).
    virtual bool proximoLote() = 0;
};
