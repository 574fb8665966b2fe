#pragma once

#include "ListaLotesEstacao.h"

class WeighingList;

// The weighing list as the station sees it: the chosen line and date, the
// current lot, and moving the list's current row.
class ListaLotesPesagem final : public ListaLotesEstacao
{
public:
    explicit ListaLotesPesagem(WeighingList &lista) : m_lista(lista) {}

    int codigoEmpresa() const override;
    QVariant idLinhaProducao() const override;
    QVariant codigoAlmoxarifadoProducao() const override;
    int utilizaPlanoArmazenagem() const override;
    QDate dataAbate() const override;
    QString nomeEstacao() const override;
    QVariant lote() const override;
    int cabecas() const override;
    QVariant sequencia() const override;
    QVariant idEntidadeAcessor() const override;
    QVariant campoLote(const QString &coluna) const override;
    QVariant campoLinhaProducao(const QString &coluna) const override;
    QSqlRecord parametroBalanca() const override;
    bool parametrizado() const override;
    bool mostraLote(const QVariant &idLoteAbate) const override;
    bool temProximoLote() const override;
    bool moveParaLote(const QVariant &idLoteAbate) override;
    bool proximoLote() override;

private:
    QVariant linha(const char *campo) const;
    QVariant loteAtual(const char *campo) const;
    // The list's row of a lot, -1 when it does not show it.
    int linhaDoLote(const QVariant &idLoteAbate) const;

    WeighingList &m_lista;
};
