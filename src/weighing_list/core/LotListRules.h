#pragma once

#include <QString>

// The weighing list's decisions about one lot, from the figures of its row.
namespace LotListRules {

// How a lot is drawn in the list.
enum class LotColour {
    Default,        // nothing weighed, not closed
    Started,        // red: weighing begun, heads left
    AllSlaughtered, // blue: weighed and rendering heads cover the heads
    Closed,         // green
};

struct LotFigures {
    int cabecas = 0;        // Cabeças
    int pesadas = 0;        // Pesadas
    int graxaBoi = 0;       // QTDE_GRAXA_BOI
    int graxaVaca = 0;      // QTDE_GRAXA_VACA
    bool encerrado = false; // DATA_ENCERRAMENTO set
    int rastreado = 0;      // RASTREADO
    int lidosRastreabilidade = 0; // LIDOS_RASTREABILIDADE
    int acertoEncerrado = 0;      // ACERTO_ENCERRADO
};

LotColour colour(const LotFigures &lot);

// Whether a lot may be opened at the station, with UTILIZA_RASTREABILIDADE = u.
bool openable(const LotFigures &lot, int u);

// The close button of the list: caption and whether it is enabled.
struct CloseButton {
    QString caption;
    bool enabled = false;
};

// After a search: "&Encerrar" for a lot not closed, else "Li&berar"
// (enabled only without a closed settlement).
CloseButton closeButtonAfterSearch(const LotFigures &lot);
// When the operator moves to another lot: "&Encerrar" for an openable lot,
// else "Li&berar".
CloseButton closeButtonOnScroll(const LotFigures &lot, int u);

inline const QString captionEncerrar() { return QStringLiteral("&Encerrar"); }
inline const QString captionLiberar() { return QStringLiteral("Li&berar"); }

} // namespace LotListRules
