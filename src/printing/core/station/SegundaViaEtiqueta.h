#pragma once

#include "TEtiqueta.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

class TGeraEtiquetaTesteira;

// The second copy of a carcass's labels, by its slaughter sequence: the
// dialog's lookup, its details and what OK prints (the final-classification
// labels of the station when it prints them simultaneously, otherwise the
// slaughter label through the production label generator).
class SegundaViaEtiqueta
{
public:
    // What the dialog takes from the station.
    struct Estacao
    {
        bool simultanea = false;
        QVariant idLayoutEtqAbate;
        QString portaEtqAbate;
        std::function<void(const QVariant &idCarcacaPesagem)> classificacaoFinal;
    };
    struct Detalhes
    {
        QString peso = QStringLiteral("0.0");
        QString genero, destino, sequenciaLote, ordemCompra, pecuarista, tipificacao, qualidade;
    };

    SegundaViaEtiqueta(const QVariant &codigoEmpresa, const QDate &dataAbate, Estacao estacao);

    static QString caption() { return QStringLiteral("Informe a Sequencia de abate para a Impressão da Segunda Via"); }

    // Showing: details and request cleared, OK disabled.
    void FormShow();
    // The lookup of a typed sequence (Enter, or leaving the box with a
    // text): true when found; a text that is not a number throws.
    bool procura(const QString &sequencia);
    // OK (and F8): prints the last carcass found.
    void ok();
    // Cancel: details and request cleared.
    void cancela();

    bool okHabilitado() const { return m_okHabilitado; }
    const Detalhes &detalhes() const { return m_detalhes; }
    const TEtiqueta &etq() const { return m_etq; }

    static QString etiquetaSql();

private:
    void limpa();

    QVariant codigoEmpresa;
    QDate dataAbate;
    Estacao m_estacao;
    TEtiqueta m_etq;
    Detalhes m_detalhes;
    QVariant m_idCarcaca;
    bool m_okHabilitado = false;
};
