#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

// The one gate of the station's steps.
//
// A step (a command of the operator, the opening of the weighing, a side
// registration) may wait in a local event loop: an HTTP exchange, a
// deliberate pause, a connection check.  Timers, scale frames, reader
// packets and keys then arrive in the middle of it.  While a step runs,
// nothing else may change the station: another command is refused, work of
// timers waits until the step ends (once per kind of work), and device
// readings are dropped (see aceitaLeitura()).
class EtapaEstacao
{
public:
    EtapaEstacao() = default;
    EtapaEstacao(const EtapaEstacao &) = delete;
    EtapaEstacao &operator=(const EtapaEstacao &) = delete;

    bool ocupada() const { return m_profundidade > 0; }
    // The step that is running (empty when none).
    const QString &etapaAtual() const { return m_nome; }

    // Runs a step; false, without running it, while another step runs.
    // What the step throws goes on to the caller, after the gate is free.
    template <typename Passo>
    bool executa(const QString &nome, Passo &&passo)
    {
        if (ocupada())
            return false;
        try {
            Ocupacao ocupacao(*this, nome);
            std::forward<Passo>(passo)();
        } catch (...) {
            // The work that waited for this step still runs.
            executaAdiados();
            throw;
        }
        executaAdiados();
        return true;
    }

    // Work that can wait (a timer's): runs at once when no step runs,
    // otherwise after the step ends.  Work of the same kind that is already
    // waiting is not queued twice.
    void quandoLivre(const QString &tipo, std::function<void()> trabalho);

    // An event that must not be lost nor reordered (the focus moving between
    // the weight fields): runs at once when no step runs, otherwise after
    // the step ends, in the order the events came.
    void emSequencia(const QString &nome, std::function<void()> trabalho);

    // Number of kinds of work waiting (for the screen's status and tests).
    int adiados() const { return int(m_adiados.size()); }

private:
    class Ocupacao
    {
    public:
        Ocupacao(EtapaEstacao &etapa, const QString &nome) : m_etapa(etapa)
        {
            ++m_etapa.m_profundidade;
            m_etapa.m_nome = nome;
        }
        ~Ocupacao()
        {
            if (--m_etapa.m_profundidade == 0)
                m_etapa.m_nome.clear();
        }

    private:
        EtapaEstacao &m_etapa;
    };

    struct Adiado {
        QString tipo;
        std::function<void()> trabalho;
        bool unico = true; // one of its kind waits at most
    };

    void executaAdiados();

    int m_profundidade = 0;
    QString m_nome;
    QList<Adiado> m_adiados;
};
