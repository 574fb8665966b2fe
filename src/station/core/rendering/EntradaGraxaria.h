#pragma once

struct ContextoEstacao;

// "Gra&xaria": the rendering entry of the lot.  Nothing opens once every
// head is weighed; with traceability in use the destination chosen must be
// a rendering destination and the rendering weighing opens, otherwise the
// rendering heads of the lot are edited and the summaries refreshed.
class EntradaGraxaria
{
public:
    explicit EntradaGraxaria(ContextoEstacao &contexto);

    void executa();

private:
    bool destinoEhGraxaria() const;
    void focaDestino();

    ContextoEstacao &m_contexto;
};
