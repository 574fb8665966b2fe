/*
 * Passes every screen call on to a recording screen and adds one thing, focus events. When the
 * focus really moves, foca() records the move and then calls the leave and enter callbacks, which
 * the test connects to the station. Everything else, including answers to prompts and searches, is
 * read from or set on gravada directly.
 */
#pragma once

#include "EstacaoTela.h"
#include "TelaGravada.h"

#include <functional>

// The recording screen, whose focus moves reach the station as the form's
// do: leaving one control and entering another (the station's focus events
// of the weight fields).
class TelaFocoEventos final : public EstacaoTela
{
public:
    // Both callbacks are optional; an unset one is skipped, so the screen can be used before the
    // station is connected.
    std::function<void(const QString &)> sai;
    std::function<void(const QString &)> entra;
    TelaGravada gravada;

    void habilita(const QString &c, bool v) override { gravada.habilita(c, v); }
    bool habilitado(const QString &c) const override { return gravada.habilitado(c); }
    void mostra(const QString &c, bool v) override { gravada.mostra(c, v); }
    bool visivel(const QString &c) const override { return gravada.visivel(c); }
    void somenteLeitura(const QString &c, bool v) override { gravada.somenteLeitura(c, v); }
    void escreve(const QString &c, const QString &t) override { gravada.escreve(c, t); }
    QString texto(const QString &c) const override { return gravada.texto(c); }
    void colore(const QString &c, const QString &cor) override { gravada.colore(c, cor); }
    bool marcado(const QString &c) const override { return gravada.marcado(c); }
    void marca(const QString &c, bool v) override { gravada.marca(c, v); }
    void foca(const QString &c) override
    {
        // The old control is read first, because the recorded move overwrites it.
        const QString antes = gravada.focado;
        // Focusing the control that already has the focus raises no events, so a field is not left
        // and entered again.
        if (antes == c)
            return;
        // The move is recorded before the callbacks, which therefore run against the screen as it
        // is after the move. Going from Peso1 to Peso2 calls sai with Peso1, then entra with
        // Peso2.
        gravada.foca(c);
        // The first focus of all has no control to leave, so only entra is called.
        if (sai && !antes.isEmpty())
            sai(antes);
        if (entra)
            entra(c);
    }
    void mostraAba(const QString &aba) override { gravada.mostraAba(aba); }
    bool podeFocar(const QString &c) const override { return gravada.podeFocar(c); }
    QString controleFocado() const override { return gravada.controleFocado(); }
    QString pedeTexto(const QString &titulo, const QString &rotulo, bool *ok) override
    {
        return gravada.pedeTexto(titulo, rotulo, ok);
    }
    QVariant pesquisa(const QString &sql, const QVariantMap &valores, const std::function<void(QSqlRecord &)> &calculo,
                      int campoResultado, const QString &campoOrdem, int alargamento) override
    {
        return gravada.pesquisa(sql, valores, calculo, campoResultado, campoOrdem, alargamento);
    }
    bool configuraPortaSerial(PortaSerial &porta) override { return gravada.configuraPortaSerial(porta); }
};
