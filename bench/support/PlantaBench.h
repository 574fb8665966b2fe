#pragma once

#include "TDataModule_Library.h"
#include "TestDatabase.h"

#include <string>

// The demo plant on a fresh database of a backend, optionally with a big
// day: 200 more lots of today, each with a pen and 40 weighed carcasses.
struct PlantaBench {
    PlantaBench(const std::string &backend, bool diaGrande);

    // Lots of today on the first purchase order of the line the list shows
    // first, each with a pen and `pesadas` carcasses.
    void acrescentaLotes(int lotes, int pesadas);

    TestDatabase database;
    TDataModule_Library dataModule;
};
