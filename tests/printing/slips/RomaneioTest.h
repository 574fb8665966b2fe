#pragma once

#include "EstacaoTest.h"
#include "ListaLotesFalsa.h"
#include "RecordingOperatorUi.h"
#include "TelaGravada.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

class EstacaoPesagem;
class ImpressaoRomaneioEstacao;

// Lot 500 of the station tests as the lot slips and the lot report print
// it: 56 carcasses weighed earlier at ESTACAO01 (BOI in two sides, every
// tenth from the 7th a single-weighed BEZERRO; typification "Normal",
// sigla "N", on every third), the header columns of the weighing list, an
// operator who prints, and the printers as files of the test: the tapes
// "LPT1" and "LPT2", the report port "LPT3" (PORTA_IMPRESSAO_ROMANEIO_ABATE).
class RomaneioTest : public EstacaoTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The company's layout and IMPRIME_ROMANEIO_FINAL.
    void layout(const QString &nome, int final);
    // The carcasses 55 and 56 not yet printed.
    void naoImpressas();
    // Opens the station and the weighing of the lot.
    void abre();
    // Weighs a carcass through the station's fields: two sides, or one for
    // a species weighed once.
    void pesa(int especie, double peso1, double peso2 = 0);
    void fecha();
    // Lets queued work (the tape-2 slip) run.
    static void processaEventos();

    // What a port received (its file), and forgetting it.
    QByteArray recebido(const QString &porta) const;
    void limpa();
    QString arquivo(const QString &porta) const;
    // The bytes of a data file, as the session user prints them.
    QByteArray esperado(const QString &nome, const QByteArray &recebido) const;

    RecordingOperatorUi operadorUi;
    QTemporaryDir pasta;
    TelaGravada tela;
    ListaLotesFalsa lista;
    std::unique_ptr<EstacaoPesagem> estacao;
    std::unique_ptr<ImpressaoRomaneioEstacao> impressao;

private:
    QByteArray m_portasAntes;
};
