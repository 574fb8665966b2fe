#pragma once

class TBalanca;
struct TParametrizacaoPeriferico;

// Copies the scale settings of a station into the generic scale parser, as
// the station does once when it starts with routine "G".  The fixed frame
// length and the forced stability are not part of the settings and are left
// as they are.
void ConfiguraParserBalanca(TBalanca &balanca, const TParametrizacaoPeriferico &parametros);
