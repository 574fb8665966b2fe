#pragma once

#include "EstacaoPesagem.h"
#include "ListaLotesFalsa.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "TelaGravada.h"

#include <QDate>

#include <memory>

// A station of the plant shown on one lot of today, without a scale (its
// port is one the machine does not have), as the benchmarks drive it.  The
// benchmark's sources include the recording screen and the fake list.
class EstacaoBench
{
public:
    EstacaoBench(TDataModule_Library &dm, const QVariant &lote)
    {
        Query(dm, "UPDATE zepra_pcp.parametro_balanca_item SET comunicacao = 'S', porta = 'COM99'").exec();
        lista.carrega(1, QDate::currentDate());
        lista.setLoteAtual(lote);
        estacao = std::make_unique<EstacaoPesagem>(dm, tela, lista);
        estacao->FormCreate();
        estacao->FormShow();
    }

    TelaGravada tela;
    ListaLotesFalsa lista;
    std::unique_ptr<EstacaoPesagem> estacao;
};
