#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One reading of the simulated scale.
struct Leitura
{
    double peso = 0;
    bool estavel = true;
};

// The ways a real indicator writes its readings:
//  generic   fixed positions as a station's settings describe them: start
//            character, stability character, weight digits with implied
//            decimals, end character.  Positions count from the start
//            character on a serial line; on the network they count from
//            the character after it, and each frame is the start character
//            and 25 characters (the station's frame assembler takes 25);
//  toledo    continuous output: STX, status words A, B, C (B's bit 3 set
//            while in motion), 6 weight digits, 6 tare digits, CR;
//  lider     start character, 6 weight digits, the stability character
//            (another while in motion), end character;
//  indicator "[w]", "[Uw]" while in motion, sent only when "{RW}" is asked;
//  file      the weighing file's line: 3 characters, 6 digits in tenths.
enum class Formato { Generico, Toledo, Lider, Indicador, Arquivo };

struct ConfiguracaoQuadro
{
    Formato formato = Formato::Generico;
    int inicio = 2;
    int fim = 13;
    int posicaoEstabilidade = 2;
    char estavel = 'E';
    char instavel = 'M';
    int posicaoPeso = 4;
    int tamanhoPeso = 6;
    int decimais = 1;
    bool rede = false;
    int tamanhoRede = 25;
    double tara = 0;
};

std::optional<Formato> FormatoPorNome(const QString &nome);
QByteArray FormataQuadro(const Leitura &leitura, const ConfiguracaoQuadro &c);
// Digits of a weight with implied decimals, zero-padded (a minus in front).
QByteArray Digitos(double peso, int decimais, int tamanho);
