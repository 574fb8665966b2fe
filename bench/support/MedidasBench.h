#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

// The CPU time of the calling thread, in milliseconds.
inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores.empty() ? 0 : valores[valores.size() / 2];
}

// The value below which the given share of the values lies (0.95: the 95th percentile).
inline double percentil(std::vector<double> valores, double parte)
{
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const auto indice = std::min(valores.size() - 1, static_cast<std::size_t>(parte * double(valores.size())));
    return valores[indice];
}
