#pragma once

#include <QChar>
#include <QString>

#include <optional>

// The frames of the two scale models read without the generic parser.
// Character codes of the frame's start and end come from the scale's
// parameter row (Inicio_String, Fim_String).
struct LeituraQuadro
{
    QChar estabilidade;             // the frame's stability character
    std::optional<double> peso;     // none when the weight text is no number
};

// The frame is accepted when its first start character stands before its
// first end character.
bool QuadroAceito(const QString &quadro, int inicio, int fim);

// The text between the start and end characters of the last complete
// start..end pair of the frame (end characters before a start are skipped);
// empty when there is none.
QString ExtraiUltimoQuadro(const QString &quadro, int inicio, int fim);

// LIDER: the last complete frame's text ends with the stability character;
// the weight is the text before the first occurrence of that character,
// commas read as points, divided by 10 to the decimals.
std::optional<LeituraQuadro> LeQuadroLider(const QString &quadro, int inicio, int fim, int decimais);

// TOLEDO (continuous output): the stability character is the status byte 2
// after the start; the weight the 6 characters from 4 after it, divided by
// 10 to the decimals.
std::optional<LeituraQuadro> LeQuadroToledo(const QString &quadro, int inicio, int fim, int decimais);
