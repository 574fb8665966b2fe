#pragma once

#include "ConexaoPerdida.h"

// The connection went while a unit's COMMIT was on its way: the server may
// have stored the unit or not, and only a look at the data once the
// connection is back tells which.
class CommitIncerto : public ConexaoPerdida
{
public:
    using ConexaoPerdida::ConexaoPerdida;
};
