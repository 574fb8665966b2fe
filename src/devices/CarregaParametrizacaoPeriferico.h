#pragma once

#include "TParametrizacaoPeriferico.h"

#include <QString>

// The peripheral settings of one station (terminal name, exact as passed) of
// a company.  With a scale item of 0 the station's default item is taken
// (PADRAO null or 1), otherwise exactly that item.  A station without a row
// gives the defaults with Parametrizado false.  Throws DatabaseError.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int empresa, const QString &estacao, qint64 itemBalanca);
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int empresa, const QString &estacao);
