#pragma once

#include "TDataModule_Library.h"

#include <QList>
#include <QVariant>
#include <QVariantList>

// A lot of the plant filled for a benchmark: the first open lot of today
// with a pen gets `carcacas` complete carcasses, weighed at the station
// `estacao`, spread over the plant's weight classes (with their species),
// typifications and qualities, every seventh of a species weighed once
// when the plant has one.  The pen is made big enough.  Returns the lot.
namespace LoteBench {

QVariant carcacas(TDataModule_Library &dm, int carcacas, const QString &estacao);

// The rows of a statement, each as its list of values.
QList<QVariantList> linhas(TDataModule_Library &dm, const QString &sql);

} // namespace LoteBench
