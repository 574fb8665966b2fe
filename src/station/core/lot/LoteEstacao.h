#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class Query;
struct ContextoEstacao;

// Lot handling at the station: choosing another lot (F9), typing a
// slaughter sequence (F12), the next lot (F10), totalling the lot and the
// question to total it when the station closes.  Changing the lot moves the
// weighing list's current row and opens the weighing on the new lot.
class LoteEstacao
{
public:
    explicit LoteEstacao(ContextoEstacao &contexto);
    ~LoteEstacao();
    LoteEstacao(const LoteEstacao &) = delete;
    LoteEstacao &operator=(const LoteEstacao &) = delete;

    // The statements.
    static QString selecionaLoteSql();
    static QString proximoLoteSql();
    static QString listaLotesSql();
    static QString sequenciaLoteSql();
    static QString pegaTotalSql();
    static QString dataFimSql();

    // bSelecionaLoteClick (F9).
    void bSelecionaLoteClick();
    // bDigitarLoteClick (F12).
    void bDigitarLoteClick();
    // SpeedButton8Click (F10).
    void SpeedButton8Click();
    // SpeedButton4Click ("&Totalizar Lote").
    void SpeedButton4Click();
    // Closing the station: asks "Deseja Totalizar o Lote?" when the lot
    // must be totalled, and totals it on Yes.
    void totalizaAoFechar();

    // Who asks for a lot change: the operator (F9, F12) or the slaughter
    // register followed into the next lot, which tells the operator of a
    // lot the weighing list cannot show once, not at every check.
    enum class Origem { Operador, Registro };
    // Chooses a lot; with a sequence above 0, the lot of that sequence,
    // otherwise the operator's choice in the lot list.  False when the
    // chosen lot is not in the weighing list: refused before anything
    // prints or closes, the station left as it was.
    bool EscolheLote(int sequencia = 0, Origem origem = Origem::Operador);
    static QString mensagemLoteForaDaLista();
    // The lot key of a sequence among the lots the list offers (null when none).
    QVariant LotePorSequencia(int sequencia);
    // Checks a typed sequence; false, the operator told, when it is refused.
    bool ValidaSequenciaLote(const QString &texto, int *sequencia);

    // Q_SelecionaLote: the other lots that can still be weighed; enables
    // F9 and F12 when there is one.
    void atualizaSelecaoLote();
    // Q_ProximoLote: enables F10 when a lot follows the current one.
    void atualizaProximoLote();

    // The values the lot choice list is opened with.
    QVariantMap valoresLista() const;

private:
    // The two refusals of a lot change; true when refused (the operator told).
    bool recusaMudanca();
    // Ending the weighing of the lot being left.
    void imprimeAoSair(const QVariant &loteEscolhido);
    void fechaLote(bool todosOsCampos);
    void regraSeletores();
    void gravaDataFim();
    void pegaTotal();
    void calculaEspecie(class QSqlRecord &linha);
    int imprimirPesagemCarcaca() const;
    int parametro(const QString &coluna) const;
    void erro(const QString &texto) const;

    ContextoEstacao &m_contexto;
    // The lot the register led to that the list could not show, told once.
    QVariant m_loteForaDaLista;
    std::unique_ptr<Query> m_selecionaLote;
    std::unique_ptr<Query> m_proximoLote;
    std::unique_ptr<Query> m_listaLotes;
    std::unique_ptr<Query> m_sequencia;
    std::unique_ptr<Query> m_pegaTotal;
    std::unique_ptr<Query> m_dataFim;
    std::unique_ptr<Query> m_loteDaEspecie;
};
