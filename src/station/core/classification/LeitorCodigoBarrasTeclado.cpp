#include "LeitorCodigoBarrasTeclado.h"

LeitorCodigoBarrasTeclado::Tecla LeitorCodigoBarrasTeclado::tecla(QChar caracter)
{
    Tecla resultado;
    const bool enter = caracter == QLatin1Char('\r') || caracter == QLatin1Char('\n');
    if (caracter == QLatin1Char('x') || caracter == QLatin1Char('X')) {
        m_codigo = caracter;
        resultado.engolida = true;
    } else if (!m_codigo.isEmpty() && !enter) {
        m_codigo += caracter;
        resultado.engolida = true;
    } else if (enter && !m_codigo.isEmpty()) {
        // A scanned code never moves the focus: leaving a weight field would
        // register its side.  (Codes typed with a lower-case x included.)
        resultado.semEnterDoFormulario = true;
        resultado.engolida = true;
        resultado.codigo = m_codigo.toUpper();
        m_codigo.clear();
    }
    return resultado;
}
