/*
 * Copies one count, unchecked, into two fields of the station's state.
 */
#include "ReimpressaoCabecas.h"

#include "EstadoEstacao.h"

void ReimpressaoCabecas::fecha(EstadoEstacao &estado, int numero)
{
    estado.qde_cabeca = numero;
    estado.conta_cabeca = numero;
}
