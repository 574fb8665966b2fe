#pragma once

#include <QString>

// Parity of a station's serial device, in the order the settings keep it.
enum TParidadePeriferico { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };

// The parity of a settings text, compared after upper-casing: "NENHUM",
// "PAR", "ÍMPAR", "MARCA"; any other text, an empty one included, is space
// parity.
TParidadePeriferico ParidadePeriferico(const QString &texto);

// The same for the raw parameter row, compared as stored: "Nenhum", "Par",
// "Ímpar", "Marca"; anything else is space parity.
TParidadePeriferico ParidadePerifericoComoGravada(const QString &texto);
