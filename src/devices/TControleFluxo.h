#pragma once

#include <QString>

// Flow control of a station's serial device.
enum TControleFluxo { cfNenhum, cfHardware, cfSoftware };

// The flow control of a settings text, compared after upper-casing:
// "NENHUM", "HARDWARE", "SOFTWARE".  Any other text leaves `atual`.
TControleFluxo ControleFluxo(const QString &texto, TControleFluxo atual = cfNenhum);

// The same for the raw parameter row, compared as stored: "Nenhum",
// "Hardware", "Software"; anything else leaves `atual`.
TControleFluxo ControleFluxoComoGravado(const QString &texto, TControleFluxo atual);
