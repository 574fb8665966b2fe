#pragma once

#include "TDataModule_Library.h"

#include <QString>
#include <QVariant>

// A lot of the plant's day with `carcacas` complete carcasses weighed at a
// terminal, spread over the plant's species, weight classes,
// typifications and qualities, each with its slaughter register row (in
// reverse order) and some with a weight discount; returns the lot.
QVariant carregaLoteCarcacas(TDataModule_Library &dm, int carcacas, const QString &terminal);
