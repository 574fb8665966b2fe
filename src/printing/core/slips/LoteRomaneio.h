#pragma once

#include <QString>
#include <QVariant>

class ListaLotesEstacao;

// What the lot slips and the text report print of the weighing list's lot
// in their headers, taken from the list when printing is asked for: a slip
// printed later (the tape-2 slip in the background) prints this lot even
// when the list has moved on or the station has closed.
struct LoteRomaneio
{
    QVariant id;                 // the slaughter lot (ID_LOTE_ABATE)
    QString numeroLote;
    QString sequencia;
    QString dataInicio;          // "dd/MM/yyyy"
    QString horaInicio;          // "HH:mm"
    QString razaoSocialEmpresa;
    QString pecuarista;
    QString propriedadeRural;
    QString cidade;
    QString uf;
    QString cabecas;
    QString especie;
    QString descricaoDestino;
    QString observacoes;
    QString linhaProducao;       // DESCRICAO of the production line

    static LoteRomaneio daLista(const ListaLotesEstacao &lista);
};
