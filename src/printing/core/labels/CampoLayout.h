#pragma once

#include <QString>
#include <QVariant>

// A field of a register layout, with the register it belongs to.
struct CampoLayout
{
    enum class Tipo { Numero, DataHora, Texto, Outro };

    int ordemRegistro = 0;
    int fixo = 0;
    QVariant idCampo;
    int ordem = 0;
    QString tipo;      // "V" column, "U" hexadecimal Unicode column, else constant
    QString formato;   // format mask of numbers and dates
    QVariant tamanho;  // width in a fixed register
    QString conteudo;  // the constant, or the data query's column name
    QString nome;
    int eliminaEspacoVazio = 0;

    bool coluna() const { return tipo == QLatin1String("V") || tipo == QLatin1String("U"); }
    bool unicode() const { return tipo == QLatin1String("U"); }
};
