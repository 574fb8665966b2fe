#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class AcompanhamentoEtiquetas;

// A label request: what the label printers receive from their callers,
// copied by value.  Callers of this module fill the carcass fields; the
// production fields (entry lots, boxes, shelves, pallets) are kept so the
// data queries of shared layouts find their parameters, and stay zero.
struct TEtiqueta
{
    // The calling screen's progress bar, status bar and confirmation panel
    // (null: none), updated on the user-interface thread.
    AcompanhamentoEtiquetas *BarraProgressao = nullptr;
    AcompanhamentoEtiquetas *BarraStatus = nullptr;
    AcompanhamentoEtiquetas *pnlConfirmaPesagem = nullptr;

    int iteracaoEtiquetas = 0;
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    QVariant idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    bool usaSpoolImpressora = false;
    bool imprimeTesteira = false;
    bool retornoValidacaoTesteira = false;
    int qtdEtiquetas = 0;

    QString codigoProduto;
    QString portaImpressora;
    int qtdPC = 0;
    double tara = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    QDateTime dataProducao;
    QDateTime dataImpressa;
    QDateTime dataValidade;
    QVariant dataAbate;
    QString numeroCaixa;
    double numeroLote = 0;
    double sequencialProduto = 0;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QString cracha;
    QVariant idCarcacaPesagem;
    QVariant idLoteEntrada;
    int banda = 0;
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    QVariant idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;
    QVariant codigoCliente;
    QVariant codigoProdutoSimilar;
    QVariant sequencialProdutoSimilar;
    QVariant idPallet;
    QVariant idGancheira;
    QString nomeTerminal;
    QString rastreabilidade;
    // Q_ParametrosAdicionais: rows of (parametro, valor); none when unset.
    std::optional<QList<QPair<QString, QString>>> parametrosAdicionais;
    bool etiquetaInterna = false;
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;
    QString dataBaseName;
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;
};
