/*
 * Parses load scripts into commands and models the load that such commands describe. LeRoteiro
 * passes each line with content to LeComando and collects the results. CargaBalanca neither parses
 * nor waits: the caller supplies the time, coloca fixes the target and the end of settling, and
 * leitura derives the reading from them. LinhaAutomatica builds the same kind of commands from
 * random weights instead of text.
 */
#include "RoteiroBalanca.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

bool numero(const QString &texto, double &valor)
{
    bool ok = false;
    valor = QLocale::c().toDouble(texto, &ok);
    return ok && std::isfinite(valor);
}

} // namespace

std::optional<Comando> LeComando(const QString &linha, QString *erro)
{
    const auto falha = [erro](const QString &texto) -> std::optional<Comando> {
        if (erro)
            *erro = texto;
        return std::nullopt;
    };
    const QStringList p = linha.section(QLatin1Char('#'), 0, 0).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (p.isEmpty())
        return falha(QStringLiteral("empty"));
    Comando c;
    double v = 0;
    // Index of the first option word: 1 after a bare weight or remove, 2 after "place W".
    int i = 1;
    const QString nome = p[0].toLower();
    if (numero(p[0], v)) {
        c.tipo = Comando::Coloca;
        c.peso = v;
        c.milissegundos = 800;
    } else if (nome == QLatin1String("place") || nome == QLatin1String("remove")) {
        c.tipo = nome == QLatin1String("place") ? Comando::Coloca : Comando::Retira;
        c.milissegundos = 800;
        if (c.tipo == Comando::Coloca) {
            if (p.size() < 2 || !numero(p[1], c.peso))
                return falha(QStringLiteral("place needs a weight"));
            i = 2;
        }
    } else if (nome == QLatin1String("hold") || nome == QLatin1String("wait")) {
        c.tipo = Comando::Segura;
        if (p.size() != 2 || !numero(p[1], v) || v < 0)
            return falha(QStringLiteral("hold needs milliseconds"));
        c.milissegundos = int(v);
        return c;
    } else if (nome == QLatin1String("garbage") || nome == QLatin1String("burst")) {
        c.tipo = nome == QLatin1String("garbage") ? Comando::Lixo : Comando::Rajada;
        if (p.size() != 2 || !numero(p[1], v) || v < 0 || v > 100000)
            return falha(nome + QStringLiteral(" needs a count"));
        c.quantidade = int(v);
        return c;
    } else if (nome == QLatin1String("cut")) {
        c.tipo = Comando::Corta;
        return c;
    } else {
        return falha(QStringLiteral("unknown command: ") + p[0]);
    }
    // Options come in pairs and the last of a repeated one stays. In "place 80 settle" the loop
    // stops at the lone word, which the test after it reports.
    for (; i + 1 < p.size(); i += 2) {
        if (!numero(p[i + 1], v) || v < 0)
            return falha(QStringLiteral("bad value: ") + p[i + 1]);
        if (p[i] == QLatin1String("settle"))
            c.milissegundos = int(v);
        else if (p[i] == QLatin1String("noise"))
            c.ruido = v;
        else
            return falha(QStringLiteral("unknown option: ") + p[i]);
    }
    if (i < p.size())
        return falha(QStringLiteral("option without value: ") + p[i]);
    return c;
}

std::optional<QList<Comando>> LeRoteiro(const QString &texto, QString *erro)
{
    QList<Comando> comandos;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int n = 0; n < linhas.size(); ++n) {
        // LeComando would refuse such a line as empty. Skipped lines still count in n, so an error
        // names the line as numbered in the script.
        if (linhas[n].section(QLatin1Char('#'), 0, 0).trimmed().isEmpty())
            continue;
        QString motivo;
        const std::optional<Comando> c = LeComando(linhas[n], &motivo);
        if (!c) {
            if (erro)
                *erro = QStringLiteral("line %1: %2").arg(n + 1).arg(motivo);
            return std::nullopt;
        }
        comandos << *c;
    }
    return comandos;
}

void CargaBalanca::coloca(double peso, qint64 agora, int assentaMs, double ruido)
{
    m_alvo = peso;
    m_fimAssentamento = agora + assentaMs;
    m_ruido = std::max(ruido, 1.5);
}

Leitura CargaBalanca::leitura(qint64 agora)
{
    if (!assentando(agora))
        return {m_alvo, true};
    // Swinging: alternately above and below the load, by at least 1.5 kg,
    // so that two readings never share their whole kilograms.
    std::uniform_real_distribution<double> parte(0.5, 1.0);
    // The side changes with every call, not with time. For a load of 80 and noise 6 the deviation
    // is 3 to 6, so the first reading lies between 74 and 77 and the next between 83 and 86. Near
    // an empty scale the low side is cut to 0.
    m_sinal = -m_sinal;
    const double desvio = std::max(1.5, m_ruido * parte(m_aleatorio));
    return {std::max(0.0, m_alvo + m_sinal * desvio), false};
}

QList<Comando> LinhaAutomatica::proximoLado(std::mt19937 &aleatorio) const
{
    std::uniform_real_distribution<double> faixa(minimo, maximo);
    // Rounds to half kilograms: 137.26 doubles to 274.52, rounds to 275 and gives 137.5.
    const double peso = std::round(faixa(aleatorio) * 2) / 2;
    Comando coloca{Comando::Coloca, peso, assentaMs, ruido, 0};
    // One of the two times is enough to choose this pace; the other may then be 0. The removal has
    // no settling time.
    if (estavelMs > 0 || vazioMs > 0)
        return {coloca, Comando{Comando::Segura, 0, estavelMs, 0, 0}, Comando{Comando::Retira, 0, 0, ruido, 0},
                Comando{Comando::Segura, 0, vazioMs, 0, 0}};
    // With the defaults this holds 3600 ms, then 400 ms of removal and a 1600 ms pause. The floors
    // of 500 and 300 keep a short interval from giving negative times.
    const int segura = std::max(500, intervaloMs - 3 * assentaMs);
    Comando retira{Comando::Retira, 0, assentaMs / 2, ruido, 0};
    return {coloca, Comando{Comando::Segura, 0, segura, 0, 0}, retira,
            Comando{Comando::Segura, 0, std::max(300, intervaloMs - segura - assentaMs), 0, 0}};
}
