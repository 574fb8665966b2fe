#pragma once

#include "Query.h"

class TDataModule_Library;

// The queries of the platform API client, prepared once on its database.
class TDMRizuvediDUV
{
public:
    explicit TDMRizuvediDUV(TDataModule_Library &dataBase);

    // Parameter data_abate (the day, at midnight): the largest
    // utiliza_integ_api_dravinor, modo_operacao_integracao and
    // id_linha_producao of the lines of the purchase orders known to the
    // platform with a lot on that day.
    Query Q_LinhaProducao;
    // Parameter id_linha_producao: its open contingency period.
    Query Q_RizuvediDuv_Contingencia;
    // Parameter id_lote_abate: the tax number (CGC) of the lot's company.
    Query q_lote_abate_cnpj;
    // Parameter id_lote_abate: the lot, when its order is known to the platform.
    Query q_carcaca_pesagem_lote;
    // Parameter id_lote_abate: the lot's weighing records.
    Query q_carcaca_pesagem;
};
