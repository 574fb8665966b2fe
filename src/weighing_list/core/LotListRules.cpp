/*
 * Pure decisions on the figures of one lot, with no database or screen access; WeighingList fills
 * LotFigures and applies the results.
 */
#include "LotListRules.h"

namespace LotListRules {

LotColour colour(const LotFigures &lot)
{
    // With 10 heads, 6 weighed and 2 + 1 rendered, 9 are covered and the lot is Started; one more
    // makes it AllSlaughtered.
    const int covered = lot.pesadas + lot.graxaBoi + lot.graxaVaca;
    if (lot.pesadas != 0 && covered < lot.cabecas && !lot.encerrado)
        return LotColour::Started;
    if (covered >= lot.cabecas && !lot.encerrado)
        return LotColour::AllSlaughtered;
    if (lot.encerrado)
        return LotColour::Closed;
    return LotColour::Default;
}

bool openable(const LotFigures &lot, int u)
{
    if (lot.encerrado)
        return false;
    // A u other than 0 or 1 opens no lot.
    return (u == 1 && lot.lidosRastreabilidade > 0) || u == 0 || (u == 1 && lot.rastreado == 0);
}

CloseButton closeButtonAfterSearch(const LotFigures &lot)
{
    if (!lot.encerrado)
        return {captionEncerrar(), true};
    return {captionLiberar(), lot.acertoEncerrado == 0};
}

CloseButton closeButtonOnScroll(const LotFigures &lot, int u)
{
    if (openable(lot, u))
        return {captionEncerrar(), true};
    return {captionLiberar(), lot.acertoEncerrado == 0};
}

} // namespace LotListRules
