#pragma once

#include <QString>
#include <QVariant>

class TDataModule_Library;

// A side whose unit lost its connection while the COMMIT was on its way:
// the server may hold it or not.  The station remembers what it wrote (the
// carcass, the side, the weight) and, once the server answers again, looks
// the carcass up: the side is stored when its column holds that weight.
class LadoEmDuvida
{
public:
    void anota(const QVariant &idCarcaca, int lado, double peso, double carcaca1, double carcaca2);
    bool pendente() const { return m_lado != 0; }
    void esquece() { m_lado = 0; }

    const QVariant &idCarcaca() const { return m_id; }
    int lado() const { return m_lado; }
    double carcaca1() const { return m_carcaca1; }
    double carcaca2() const { return m_carcaca2; }

    // Whether the side is stored with its weight; throws ConexaoPerdida
    // while the server is still away.
    bool confere(TDataModule_Library &dataModule) const;
    // The weight read back against the one written, at the column's scale
    // (three decimals).
    static bool mesmoPeso(const QVariant &gravado, double peso);

    QString mensagemEmDuvida() const;
    QString mensagemGravado() const;
    QString mensagemNaoGravado() const;

private:
    QString nomeLado() const;

    QVariant m_id;
    int m_lado = 0;
    double m_peso = 0;
    double m_carcaca1 = 0;
    double m_carcaca2 = 0;
};
