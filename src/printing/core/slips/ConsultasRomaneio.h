#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class Query;
class TDataModule_Library;

// The statements of the lot weighing report and the tape slips: the lot's
// carcass id range, its totals (all species or one), the summaries by
// weight class, typification, quality and their combinations, the
// carcasses still to print and the marking of a printed carcass.
//
// Every figure is of one lot and of the carcass ids from `primeira` to
// `ultima` (both included; a null end matches nothing).  A species of 0
// means all species.  Totals are sums of PESO1 + PESO2 over carcass rows;
// averages are rounded to two decimals here, so every database prints the
// same figures.  Each statement is prepared once.
class ConsultasRomaneio
{
public:
    // Q_PegaTotal: the lowest and highest carcass id of the lot (null when
    // the lot has none).
    struct Faixa
    {
        QVariant primeira;
        QVariant ultima;
    };
    // Q_Totalizacao: "Total Final", "Qtde Cabeças", "Média", "Média Arroba".
    struct Total
    {
        double totalFinal = 0;
        int quantidade = 0;
        double media = 0;
        double mediaArroba = 0;
    };
    // Q_TotalEspecie: one species of the range.
    struct Especie
    {
        qlonglong id = 0;
        QString descricao;
    };
    // A summary row: Q_CalcTotalClassif, Q_TotalTipificacao and
    // Q_TotalQualidade fill `descricao`; Q_TotalTodos also `especie` and
    // `classificacao` with `tipificacao` in `descricao`; Q_TotalLayout_D
    // also `qualidade`.
    struct Linha
    {
        QString especie;
        QString classificacao;
        QString descricao;
        QString qualidade;
        int quantidade = 0;
        double peso = 0;
        double media = 0;
    };
    // Q_TotalLayout_D: its rows with `quantidade_total` and `peso_total`.
    struct Resumo
    {
        QList<Linha> linhas;
        int quantidadeTotal = 0;
        double pesoTotal = 0;
    };
    // Q_Auxiliar: a classified carcass of the lot.
    struct Carcaca
    {
        qlonglong id = 0;
        QVariant carcaca1;
        double peso1 = 0;
        QVariant carcaca2;
        double peso2 = 0;
        double total = 0;
        QString especie;
        QString pesagemUnica;
    };
    // A typification's abbreviation and description (empty when it has no row).
    struct Tipificacao
    {
        QString sigla;
        QString descricao;
        bool existe = false; // the typification has a row
    };

    explicit ConsultasRomaneio(TDataModule_Library &dataModule);
    ~ConsultasRomaneio();
    ConsultasRomaneio(const ConsultasRomaneio &) = delete;
    ConsultasRomaneio &operator=(const ConsultasRomaneio &) = delete;

    Faixa PegaTotal(const QVariant &lote);
    Total Totalizacao(const QVariant &lote, qlonglong especie, const QVariant &primeira, const QVariant &ultima);
    QList<Especie> TotalEspecie(const QVariant &lote, const QVariant &primeira, const QVariant &ultima);
    // Per weight class, ordered by its description.
    QList<Linha> CalcTotalClassif(const QVariant &lote, qlonglong especie, const QVariant &primeira, const QVariant &ultima);
    // Per typification (side 1), ordered by its description.
    QList<Linha> TotalTipificacao(const QVariant &lote, qlonglong especie, const QVariant &primeira, const QVariant &ultima);
    // Per carcass quality, ordered by its description.
    QList<Linha> TotalQualidade(const QVariant &lote, qlonglong especie, const QVariant &primeira, const QVariant &ultima);
    // Per species, weight class and typification.
    QList<Linha> TotalTodos(const QVariant &lote, const QVariant &primeira, const QVariant &ultima);
    // Per species, weight class, typification and quality, with the totals.
    Resumo TotalLayout_D(const QVariant &lote, const QVariant &primeira, const QVariant &ultima);
    // Q_VerificaQtdeCabecas: the ids of the lot's last `quantidade`
    // carcasses, highest first.
    QList<qlonglong> VerificaQtdeCabecas(const QVariant &lote, int quantidade);
    // Q_VerificaQtdeCabecasNImpressas: the ids of the lot's carcasses not
    // yet printed (IMPRESSO = 0), lowest first, at most `limite` of them.
    QList<qlonglong> VerificaQtdeCabecasNImpressas(const QVariant &lote, int limite);
    // Q_Auxiliar: the lot's classified carcasses by side-1 number.
    QList<Carcaca> Auxiliar(const QVariant &lote);
    // The number of carcass rows of the lot.
    int QuantidadeCarcacas(const QVariant &lote);
    // The typification of a carcass (its sigla decides the slips' column);
    // each is read once for the life of this object.
    Tipificacao tipificacao(const QVariant &idTipificacaoGado);
    // updt_impresso_carcaca: IMPRESSO of one carcass of the lot, written
    // only when it differs.
    void marcaImpresso(int impresso, const QVariant &lote, const QVariant &idCarcacaPesagem);

    // round(valor, 2), as the report prints an average.
    static double arredonda2(double valor);

private:
    // The first `limite` keys a statement of the lot lists.
    static QList<qlonglong> ids(Query &q, const QVariant &lote, int limite);
    QList<Linha> linhas(Query &q, const QVariant &lote, qlonglong especie, const QVariant &primeira,
                        const QVariant &ultima, bool comEspecie);

    std::unique_ptr<Query> m_pegaTotal;
    std::unique_ptr<Query> m_totalizacao;
    std::unique_ptr<Query> m_totalEspecie;
    std::unique_ptr<Query> m_calcTotalClassif;
    std::unique_ptr<Query> m_totalTipificacao;
    std::unique_ptr<Query> m_totalQualidade;
    std::unique_ptr<Query> m_totalTodos;
    std::unique_ptr<Query> m_totalLayoutD;
    std::unique_ptr<Query> m_ultimas;
    std::unique_ptr<Query> m_naoImpressas;
    std::unique_ptr<Query> m_auxiliar;
    std::unique_ptr<Query> m_quantidade;
    std::unique_ptr<Query> m_tipificacao;
    std::unique_ptr<Query> m_marcaImpresso;
    QHash<qlonglong, Tipificacao> m_tipificacoes;
};
