#pragma once

#include <benchmark/benchmark.h>

#include <string>

// The "LAYOUT_A" page report of a lot of 1,000 complete carcasses of the
// demo plant's day, written as a PDF file to the report port's folder
// (reading its data, drawing its pages, writing the file): median wall and
// CPU time per report.  Needs a QGuiApplication (fonts).
void LayoutAPagina(benchmark::State &state, const std::string &backend);
