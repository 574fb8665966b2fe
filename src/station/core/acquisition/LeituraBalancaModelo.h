#pragma once

#include "LeituraBalanca.h"
#include "QuadroModelo.h"

#include <QChar>
#include <QList>
#include <QSqlRecord>

#include <memory>
#include <optional>

// A scale model whose frames the station reads itself (LIDER, TOLEDO): the
// settings come from the scale's parameter row (SLEEP, Inicio_String,
// Fim_String, Caracter_Estab, Numero_Decimais, INTERVALO_PESO); the last
// readings at or above the minimum are kept in a cycle, and a frame is
// stable by its character or, unless the company waits for the scale's own
// stability (aguarda_estabilizacao), when their integer parts agree.  With
// that wait, an unstable frame is dropped whole.
class LeituraBalancaModelo final : public LeituraBalanca
{
public:
    // How the model's frame gives its stability character and weight.
    using LeitorQuadro = std::optional<LeituraQuadro> (*)(const QString &quadro, int inicio, int fim, int decimais);

    LeituraBalancaModelo(EstacaoPesagem &estacao, DestinoLeitura &destino, const QSqlRecord &parametroBalanca, LeitorQuadro leitor,
                         int leiturasComparadas);

    // LeituraBalancaLider: the last complete frame of the packet, its last
    // character the stability mark; two readings compared.
    static std::unique_ptr<LeituraBalancaModelo> Lider(EstacaoPesagem &estacao, DestinoLeitura &destino, const QSqlRecord &parametroBalanca);
    // LeituraBalancaToledo: the continuous output's status bytes, weight and
    // tare; three readings compared.
    static std::unique_ptr<LeituraBalancaModelo> Toledo(EstacaoPesagem &estacao, DestinoLeitura &destino, const QSqlRecord &parametroBalanca);

    int espera() const override;
    void interpreta(const QString &quadro) override;

    // The readings kept (1, 2, 3 after a return to zero: never equal).
    const QList<double> &leituras() const { return m_leituras; }

protected:
    void reiniciaLeituras() override;
    int decimais() const override;
    int intervalo() const override;

private:
    QVariant bruto(const QString &campo) const;
    bool aguardaEstabilizacao() const;

    QSqlRecord m_bruto;
    LeitorQuadro m_leitor;
    QList<double> m_leituras;
    int m_contador = 0;
};
