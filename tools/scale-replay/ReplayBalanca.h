#pragma once

#include <QString>

#include <cstdio>

class TBalanca;

// Gives frames or received chunks to the scale parser the way the station
// does and prints one line per parsed frame:
//   frame (escaped) TAB StringProcessada (1/0) TAB Peso TAB PesoEstavel (1/0)
class ReplayBalanca
{
public:
    ReplayBalanca(TBalanca &balanca, std::FILE *saida, bool descarregaCadaLinha)
        : m_balanca(balanca), m_saida(saida), m_descarrega(descarregaCadaLinha)
    {
    }

    // One frame, as from the serial packet component.
    void quadro(const QString &quadro);
    // One received chunk, as from the network socket: through the frame
    // assembler, one frame at most per chunk.
    void pedaco(const QString &pedaco);

    static QString formataPeso(double peso);

private:
    TBalanca &m_balanca;
    std::FILE *m_saida;
    bool m_descarrega;
};
