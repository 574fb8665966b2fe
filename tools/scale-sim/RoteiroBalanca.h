#pragma once

#include "FormatoQuadro.h"

#include <QList>
#include <QString>

#include <optional>
#include <random>

// A script of loads for the simulated scale, one command a line ('#'
// starts a comment):
//   place W [settle MS] [noise KG]   put W kg on the scale; it swings by
//                                    about KG kg (never twice on the same
//                                    whole kilogram) for MS ms, then holds
//   remove [settle MS] [noise KG]    take the load off (the same swinging)
//   hold MS                          keep sending the current reading
//   garbage N                        N random bytes
//   cut                              half a frame
//   burst N                          N frames at once
//   W                                short for "place W"
struct Comando
{
    enum Tipo { Coloca, Retira, Segura, Lixo, Corta, Rajada } tipo = Segura;
    double peso = 0;
    int milissegundos = 0;
    double ruido = 5;
    int quantidade = 0;
};

// A command of a script line; an error text when the line is not one.
std::optional<Comando> LeComando(const QString &linha, QString *erro = nullptr);
// A whole script; stops at the first bad line (its number in the error).
std::optional<QList<Comando>> LeRoteiro(const QString &texto, QString *erro = nullptr);

// The load on the scale over time (milliseconds of a clock the caller
// keeps): while a placed or removed load settles, readings swing around
// it and are unstable; then they are the load, stable.
class CargaBalanca
{
public:
    explicit CargaBalanca(quint32 semente = 1) : m_aleatorio(semente) {}

    void coloca(double peso, qint64 agora, int assentaMs, double ruido);
    Leitura leitura(qint64 agora);
    double alvo() const { return m_alvo; }
    bool assentando(qint64 agora) const { return agora < m_fimAssentamento; }

private:
    double m_alvo = 0;
    qint64 m_fimAssentamento = 0;
    double m_ruido = 0;
    int m_sinal = 1;
    std::mt19937 m_aleatorio;
};

// The automatic line: a carcass side every few seconds, its weight drawn
// from a range, settling, held, removed, a pause.  With a stable or an
// empty time given, a side is exactly: settling (in motion), stable, then
// taken off at once and the scale empty, so a line's pace can be played
// as a plant's rail runs.
struct LinhaAutomatica
{
    double minimo = 120;
    double maximo = 160;
    int intervaloMs = 6000;
    int assentaMs = 800;
    double ruido = 6;
    int estavelMs = 0; // 0: what the interval leaves
    int vazioMs = 0;   // 0: what the interval leaves
    int lados = 0;     // sides to play; 0: no end

    // The commands of the next side.
    QList<Comando> proximoLado(std::mt19937 &aleatorio) const;
};
