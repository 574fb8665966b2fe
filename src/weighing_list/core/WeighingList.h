#pragma once

#include "CachedUpdateDataSet.h"
#include "LotListRules.h"

#include <QDate>
#include <QObject>
#include <QSqlRecord>

#include <memory>

class TDataModule_Library;
class tRizuvediDuv;

// The weighing list, widget-free: the production lines, the lots of a line
// and a slaughter date with their state, and the commands that open a lot
// at the station, close its weighing and reopen it.  The form only wires
// its controls to this class.
class WeighingList : public QObject
{
    Q_OBJECT
public:
    explicit WeighingList(TDataModule_Library &dataBase, QObject *parent = nullptr);
    ~WeighingList() override;

    // Production lines the user may use (the current company's first).
    CachedUpdateDataSet &Q_Empresa() { return m_empresa; }
    // The lots of the chosen line and date.
    CachedUpdateDataSet &Q_PesagemCarcaca() { return m_lotes; }
    // The company parameters of the line's company (one row or none).
    const QSqlRecord &Q_Parametro() const { return m_parametro; }
    // This station's scale parameters, when it has a row.
    const QSqlRecord &Q_Parametro_Balanca() const { return m_parametroBalanca; }
    // The operator's employee row.
    const QSqlRecord &Q_Funcionario() const { return m_funcionario; }

    // Showing the screen.  False when the configuration forbids the
    // weighing (the operator has been told; the screen must close).
    bool show();

    // The line (row of Q_Empresa) and the date; changing either searches.
    void selectLine(int row);
    void setDataAbate(const QDate &date);
    QDate dataAbate() const { return m_dataAbate; }

    // B_LocalizaClick.
    void search();
    // The operator moved to another lot.
    void selectLot(int row);
    // The lots were read again in another order (a title click): the
    // buttons follow the lot that is now current, as on moving to it.
    void lotsReordered();

    QString ComputerName;
    bool parametrizado() const { return !m_parametroBalanca.isEmpty(); }
    int VerificaEstacaoDIF() const;
    QString nomeEstacao() const { return m_nomeEstacao; }
    bool detalhesEnabled() const { return m_detalhesEnabled; }
    LotListRules::CloseButton closeButton() const { return m_closeButton; }

    // The colour of a row of the lot list.
    LotListRules::LotColour colour(int row) const;

    // The grid's columns: field of Q_PesagemCarcaca and title, in order.
    struct GridColumn {
        QString field;
        QString title;
    };
    static const QList<GridColumn> &gridColumns();

    // Opening the lot: the checks before the station is shown.  False, with
    // the operator told, when the lot cannot be opened.
    bool prepareOpenLot();
    // The lot the station opens on.
    QVariant currentLot() const;

    // The close button: closes the weighing of the lot or reopens it.
    void closeOrRelease();
    void encerrar();
    void liberar();

    // The configuration's UTILIZA_RASTREABILIDADE, read at each decision.
    int utilizaRastreabilidade() const;

Q_SIGNALS:
    // The buttons, the label or the list changed.
    void stateChanged();

private:
    // The lot's times as text.
    void calculaLote(QSqlRecord &lote) const;
    LotListRules::LotFigures figures(int row) const;
    void openParametro();
    void openParametroBalanca();
    void openFuncionario();
    bool testaMetodo();
    void solicitaCodigoBarras(double lote, int empresa);
    QVariant linhaValue(const QString &field) const;

    TDataModule_Library &m_dataBase;
    CachedUpdateDataSet m_empresa;
    CachedUpdateDataSet m_lotes;
    QSqlRecord m_parametro;
    QSqlRecord m_parametroBalanca;
    QSqlRecord m_funcionario;
    std::unique_ptr<tRizuvediDuv> m_rizuvediDUV;
    QDate m_dataAbate;
    QString m_nomeEstacao;
    QVariant UltimaTag;
    int m_utilizaRastreabilidade = 0;
    bool m_detalhesEnabled = false;
    LotListRules::CloseButton m_closeButton{LotListRules::captionEncerrar(), false};
};
