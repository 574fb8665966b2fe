#pragma once

// What the panel takes as wrong, set on zepra-panel's command line.
struct LimitesPainel {
    // A line whose lot is open and whose last side is older than this is stalled.
    double minutosParada = 10.0;
    // A carcass whose two sides differ by more than this percentage of the
    // larger one (a mis-hung side or a mix-up).
    double diferencaBandasPct = 8.0;
    // The weighing journal is verified at most this often.
    int segundosVerificacao = 300;
    // How many of the last carcasses a line shows.
    int ultimasCarcacas = 5;
    // How many of the day's closed lots each snapshot reads again (their
    // carcasses change only when the ERP edits them): all of them every
    // ceil(closed lots / this) snapshots.
    int lotesFechadosPorFoto = 10;
};
