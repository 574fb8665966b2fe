#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class DestinoLeitura;
class EstacaoPesagem;

// The file mode of the scale: an outside weighing program writes the
// current weight into the file named by the configuration
// (arquivo_balanca); with the switch b_Liga on, the file is read once a
// second (Timer2) and deleted after each reading and after any error.  The
// weight is characters 4 to 9 of its first line, in tenths.  Two readings
// within 0.2 kg at or above the minimum make a stable weight, which goes
// into the next side without a field of its own (GravaPesoArquivo).  Just
// after the switch is turned on the scale must show empty first: heavier
// readings count as 0 until one at or below the minimum.
class ArquivoBalanca : public QObject
{
    Q_OBJECT
public:
    ArquivoBalanca(EstacaoPesagem &estacao, DestinoLeitura &destino, QObject *parent = nullptr);

    // b_LigaOn / b_LigaOff (the switch is marked accordingly).
    void liga();
    void desliga();
    bool ligado() const { return m_ligado; }

    // One tick of Timer2 (the timer runs it as timer work of the station).
    void tick();

    // The weight of the file's first line (characters 4 to 9, tenths).
    static std::optional<double> pesoDaLinha(const QString &linha);
    // The file-mode minimum: the smallest active initial weight of the
    // weight classes of the company and species (0 when there is none).
    double pesoMinimoArquivo() const;

    QTimer Timer2;
    double nPeso1 = 1;
    double nPeso2 = 2;
    double nPeso3 = 3;
    int contador = 0;
    int ligou = 0;

private:
    void reiniciaLeituras();
    void leArquivo();
    void GravaPesoArquivo();
    double deduz(double peso) const;

    EstacaoPesagem &m_estacao;
    DestinoLeitura &m_destino;
    bool m_ligado = false;
};
