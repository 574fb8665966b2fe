#pragma once

#include <functional>

class SegundaViaEtiqueta;

// How the station opens the second-copy dialog without naming a form: the
// module installs the dialog at start; without one nothing opens.
class AberturaSegundaVia
{
public:
    using Abertura = std::function<void(SegundaViaEtiqueta &)>;
    static void instala(Abertura abertura);
    static void abre(SegundaViaEtiqueta &segundaVia);
};
