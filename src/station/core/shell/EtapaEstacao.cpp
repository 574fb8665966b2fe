#include "EtapaEstacao.h"

#include "ExceptionGuard.h"

void EtapaEstacao::quandoLivre(const QString &tipo, std::function<void()> trabalho)
{
    if (!ocupada()) {
        executa(tipo, std::move(trabalho));
        return;
    }
    for (const Adiado &adiado : std::as_const(m_adiados))
        if (adiado.unico && adiado.tipo == tipo)
            return;
    m_adiados.append({tipo, std::move(trabalho), true});
}

void EtapaEstacao::emSequencia(const QString &nome, std::function<void()> trabalho)
{
    if (!ocupada()) {
        executa(nome, std::move(trabalho));
        return;
    }
    m_adiados.append({nome, std::move(trabalho), false});
}

void EtapaEstacao::executaAdiados()
{
    // Each waiting work is a step of its own; its errors reach the operator
    // here, not the step that happened to be running when it arrived.
    while (!m_adiados.isEmpty() && !ocupada()) {
        Adiado adiado = m_adiados.takeFirst();
        ExceptionGuard::run([&] {
            Ocupacao ocupacao(*this, adiado.tipo);
            adiado.trabalho();
        });
    }
}
