#pragma once

#include "EstacaoTest.h"
#include "RecordingOperatorUi.h"
#include "TEtiqueta.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

// The small plant of the station tests, this station (ESTACAO01) with
// its printer resolution, two label printers whose ports ("LPT1", "LPT2")
// collect one file per label in folders of the test, and the count of the
// layouts' stamps of use.
class EtiquetasTest : public EstacaoTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The labels a port's folder received, in the order they came.
    QList<QByteArray> etiquetas(int impressora = 1) const;
    void limpaEtiquetas();
    // The times a layout's use was stamped since the test began.
    int marcasDeUso() const { return m_marcas; }
    void resolucao(const QString &codigo);

    // A label request of a carcass as the station makes it.
    static TEtiqueta pedido(double layout, const QVariant &idCarcaca, const QString &porta = QStringLiteral("LPT1"));

    // The final-classification layout 2 ("Quartos"): a register layout of
    // one line a quarter (ORIGEM 1, 2, 3) of the animal with the badge
    // CRACHA; layout 3 the same in Unicode output (its one field "AB").
    void layoutQuartos();
    void layoutQuartosUnicode();
    // A request for the quarters of a badge that marks the register, as
    // the label printer of the simultaneous labels builds it for printer 1.
    TEtiqueta pedidoQuartos(double layout, const QString &cracha, const QString &porta,
                            const QString &origens = QStringLiteral("1, 3"));

    // Carcasses 1 and 2 of lot 500 (BOI), sides weighed.
    void duasCarcacas();

    RecordingOperatorUi operadorUi;
    QTemporaryDir pasta1;
    QTemporaryDir pasta2;

private:
    int m_marcas = 0;
    QByteArray m_portasAntes;
};
