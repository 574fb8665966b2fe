#pragma once

#include "ModuleError.h"

// The database connection went away (the server stopped or restarted, the
// network was cut).  What the unit in course wrote was not stored; the data
// module reopens the connection before the next statement outside a unit.
class ConexaoPerdida : public ModuleError
{
public:
    using ModuleError::ModuleError;
};
