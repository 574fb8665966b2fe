#pragma once

struct EstadoEstacao;

// How many of the lot's last carcasses the reprint of the lot slip covers,
// as the operator closes the count dialog ("Imprimir as" N "últimas cabeças").
namespace ReimpressaoCabecas {

// Closing the dialog: the count goes to `qde_cabeca` and `conta_cabeca`.
void fecha(EstadoEstacao &estado, int numero);

} // namespace ReimpressaoCabecas
