#pragma once

#include "AberturaPesagem.h"
#include "AquisicaoEstacao.h"
#include "ClassificacaoEstacao.h"
#include "ImpressaoEstacao.h"
#include "ResumosLote.h"
#include "ReversaoPesagem.h"
#include "SequenciaAbate.h"
#include "TelasGraxaria.h"

// The parts of the station that other subsystems and later work plug in.
// Each pointer is never null: the station starts with parts that do nothing
// and replaces them as they are installed.
struct ServicosEstacao
{
    AberturaPesagem *abertura = nullptr;
    AquisicaoEstacao *aquisicao = nullptr;
    ClassificacaoEstacao *classificacao = nullptr;
    ImpressaoEstacao *impressao = nullptr;
    ResumosLote *resumos = nullptr;
    ReversaoPesagem *reversao = nullptr;
    SequenciaAbate *sequencia = nullptr;
    TelasGraxaria *graxaria = nullptr;
};
