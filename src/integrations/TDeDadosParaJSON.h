#pragma once

#include "TJSONTipoCampo.h"

#include <QString>

// One entry of a column mapping list: a dataset column, the JSON key it
// becomes and how its value is written.
struct TDeDadosParaJSON
{
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON = TJSONTipoCampo::tpString;
};
