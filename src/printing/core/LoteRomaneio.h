#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The heading of a lot weighing report: the lot as the weighing list shows
// it, with the purchase order it came from (contract and buyer's agent).
struct LoteRomaneio
{
    QVariant idLoteAbate;
    QString numeroLote;
    QString pecuarista;
    QString propriedadeRural;
    QString cidade;
    QString uf;
    int cabecas = 0;
    QString especie;
    QString destino;          // destination sigla " - " description
    QString observacoes;
    QString dataInicio;       // "dd/MM/yyyy", empty when the weighing has not begun
    QString horaInicio;       // "HH:mm"
    QDate dataAbate;
    QString razaoSocialEmpresa;
    QString comprador;        // the purchase order's buyer's agent
    QVariant contrato;        // the purchase order
};
