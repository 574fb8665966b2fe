#pragma once

#include <QChar>
#include <QList>
#include <QString>

// The decisions of the weight acquisition about one reading, apart from the
// routine that reads the frames and the station that applies them.

// The stability indication of the net weight and its lamp: red below the
// minimum, yellow at or above it but not stable (always in manual mode),
// green with the lamp lit when stable.
struct IndicacaoEstabilidade
{
    QString cor;
    bool lampada = false;
    bool abaixoDoMinimo = false; // the scale returned to zero: arms the station

    bool operator==(const IndicacaoEstabilidade &) const = default;
};
IndicacaoEstabilidade IndicaEstabilidade(double pesoBruto, double pesoMinimo, bool estavel, bool automatico);

// Where a weight goes in the working record.
enum class DestinoPeso {
    Nenhum,        // no field to write: the weight is consumed
    Lado1,         // Peso, the focus then moves to side 2
    Lado2,         // Peso2, the focus then moves back to side 1
    Lado2Inteira,  // species weighed whole: Peso2 := 0
    VoltaLado1,    // manual mode, side 2 focused with no side 1: back to side 1
};

struct SituacaoCampos
{
    bool emEdicao = false;      // the working record is being inserted or edited
    bool leuPeso1 = false;      // side 1 came from the scale
    QString focado;             // the control with the focus
    bool pesagemUnica = false;  // the species is weighed whole
    double peso1 = 0;           // the record's side-1 weight
};

// Automatic mode: a stable, qualifying weight of an armed station.
DestinoPeso DestinoAutomatico(const SituacaoCampos &s);
// Manual mode: the current reading, on every frame.
DestinoPeso DestinoManual(const SituacaoCampos &s);

// Whether an armed station takes a net weight (automatic mode).
bool PesoQualifica(double liquido, double pesoMinimo, bool armado);

// The model routines' stability: the frame's character says so, or, unless
// the station waits for the indicator's own stability, the integer parts of
// the last readings agree or the net weight already shows stable.
bool EstavelPorLeituras(QChar caracter, QChar caracterEstavel, bool aguardaEstabilizacao,
                        const QList<double> &leituras, bool jaEstavel);
