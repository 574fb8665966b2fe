#pragma once

// The totals of a lot or of one of its species: total weight of both sides,
// number of carcasses, the average and the average in arrobas (15 kg), both
// rounded to 2 decimals.
struct TotalRomaneio
{
    double totalFinal = 0;
    int quantidade = 0;
    double media = 0;
    double mediaArroba = 0;
};
