#pragma once

#include "LeituraBalanca.h"
#include "QuadroModelo.h"

#include <QChar>
#include <QList>
#include <QSqlRecord>

#include <optional>

// A scale model whose frames the station reads itself (LIDER, TOLEDO): the
// settings come from the scale's parameter row (SLEEP, Inicio_String,
// Fim_String, Caracter_Estab, Numero_Decimais, INTERVALO_PESO); the last
// readings at or above the minimum are kept in a cycle, and a frame is
// stable by its character or, unless the company waits for the scale's own
// stability (aguarda_estabilizacao), when their integer parts agree.  With
// that wait, an unstable frame is dropped whole.
class LeituraBalancaModelo : public LeituraBalanca
{
public:
    LeituraBalancaModelo(EstacaoPesagem &estacao, const QSqlRecord &parametroBalanca, int leiturasComparadas);

    int espera() const override;
    void interpreta(const QString &quadro) override;

    // The readings kept (1, 2, 3 after a return to zero: never equal).
    const QList<double> &leituras() const { return m_leituras; }

protected:
    virtual std::optional<LeituraQuadro> le(const QString &quadro, int inicio, int fim, int decimais) const = 0;
    void reiniciaLeituras() override;
    int decimais() const override;
    int intervalo() const override;

private:
    QVariant bruto(const QString &campo) const;
    bool aguardaEstabilizacao() const;

    QSqlRecord m_bruto;
    QList<double> m_leituras;
    int m_contador = 0;
};
