#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QString>

#include <memory>

class DiarioPesagem;
class ParametrosPesagem;
class TDataModule_Library;

// The weighing factor controls of the station: hidden menu items reached
// only by their shortcut keys, acting only for an operator allowed to follow
// the weight (permite_peso 1).  Atalho1..Atalho10 (Ctrl+F1..Ctrl+F10) set
// the factor 1..10, Atalho11 (Ctrl+F11) switches the factor off, Atalho12
// (Ctrl+F12) on, Atalho13 (Ctrl+A) shows the factor indicator and
// Atalho14 (Ctrl+Z) hides it.  Every change of the factor is committed at
// once in every row of both parameter tables, so every station that
// refreshes its settings afterwards sees it.
class AtalhosFator : public QObject
{
    Q_OBJECT
public:
    explicit AtalhosFator(ParametrosPesagem &parametros, QObject *parent = nullptr);
    AtalhosFator(TDataModule_Library &dataModule, ParametrosPesagem &parametros, QObject *parent = nullptr);
    ~AtalhosFator() override;

    // The station whose weighing journal records every factor change (none
    // until it is set: nothing is journalled).
    void setEstacao(const QString &estacao) { m_estacao = estacao; }

    static constexpr int quantidade = 14;
    // "Atalho1" .. "Atalho14" and their keys.
    static QString nomeAtalho(int atalho);
    static QKeyCombination teclaAtalho(int atalho);
    // The indicator text for a factor: one "." per unit (1 to 10), else empty.
    static QString pontos(int fator);

    // Runs a shortcut (1..14); false when it had no effect.
    bool executa(int atalho);

    // Sets the factor n (1..10); false when the factor process is not enabled and active.
    bool AplicaAtalhoFator(int fator);
    bool desligaFator();
    bool ligaFator();

    // Start-up and after every stored side 1: the indicator shows the factor
    // in force (for an operator allowed to follow the weight).
    void mostraFatorAtual();

    bool indicadorVisivel() const { return m_visivel; }
    const QString &textoIndicador() const { return m_texto; }

Q_SIGNALS:
    // Label28: visible or not, and its text.
    void indicadorAlterado(bool visivel, const QString &texto);

private:
    bool permitido() const;
    bool processoHabilitado(int filtroAtivo) const;
    void executaBloco(const QString &atribuicoes, const QVariantList &valores);
    void setIndicador(bool visivel, const QString &texto);

    TDataModule_Library &m_dataModule;
    ParametrosPesagem &m_parametros;
    bool m_visivel = false;
    QString m_texto;
    QString m_estacao;
    std::unique_ptr<DiarioPesagem> m_diario;
};
