#pragma once

#include "EstacaoTela.h"
#include "PortaSerial.h"

#include <QHash>
#include <optional>
#include <vector>
#include <QStringList>

#include <deque>

// The station's screen for tests: keeps what the controller set on each
// control (a control never touched is enabled, visible and editable) and
// answers the input box and the lookup dialog from queues.
class TelaGravada final : public EstacaoTela
{
public:
    struct Controle {
        bool habilitado = true;
        bool visivel = true;
        bool somenteLeitura = false;
        QString texto;
        QString cor;
        bool marcado = false;
    };
    struct Pesquisa {
        QString sql;
        QVariantMap valores;
        int campoResultado = 0;
        QString campoOrdem;
        int alargamento = 0;
        QList<QSqlRecord> linhas; // the rows the dialog showed, calculated
    };

    void habilita(const QString &c, bool v) override { controles[c].habilitado = v; }
    bool habilitado(const QString &c) const override { return controles.value(c).habilitado; }
    void mostra(const QString &c, bool v) override { controles[c].visivel = v; }
    bool visivel(const QString &c) const override { return controles.value(c).visivel; }
    void somenteLeitura(const QString &c, bool v) override { controles[c].somenteLeitura = v; }
    void escreve(const QString &c, const QString &t) override { controles[c].texto = t; }
    QString texto(const QString &c) const override { return controles.value(c).texto; }
    void colore(const QString &c, const QString &cor) override { controles[c].cor = cor; }
    bool marcado(const QString &c) const override { return controles.value(c).marcado; }
    void marca(const QString &c, bool v) override { controles[c].marcado = v; }
    void foca(const QString &c) override
    {
        focado = c;
        focos << c;
    }
    void mostraAba(const QString &aba) override { abaAtual = aba; }
    QString abaAtiva() const override { return abaAtual; }
    bool podeFocar(const QString &c) const override { return habilitado(c) && visivel(c); }
    QString controleFocado() const override { return focado; }

    QString pedeTexto(const QString &titulo, const QString &rotulo, bool *ok) override;
    QVariant pesquisa(const QString &sql, const QVariantMap &valores, const std::function<void(QSqlRecord &)> &calculo,
                      int campoResultado, const QString &campoOrdem, int alargamento) override;
    bool configuraPortaSerial(PortaSerial &porta) override
    {
        ++configuracoesPorta;
        if (!portaEscolhida.isEmpty())
            porta.setPorta(portaEscolhida);
        return true;
    }

    bool confirmaCarcacaForaSequencia(const QString &esperada, const QString &naBalanca) override
    {
        foraSequencia << QStringList{esperada, naBalanca};
        if (confirmacoes.empty())
            return false;
        const bool resposta = confirmacoes.front();
        confirmacoes.pop_front();
        return resposta;
    }
    void fechaEstacao() override { ++fechamentos; }
    // "Informe a Quantidade de Cabeças" answered with `quantidadeCabecas`.
    int pedeQuantidadeCabecas(EstadoEstacao &estado) override;

    QHash<QString, Controle> controles;
    QString focado;
    QStringList focos;
    QString abaAtual;
    int configuracoesPorta = 0;
    // The port the operator chooses in the serial set-up dialog (none: kept).
    QString portaEscolhida;
    int quantidadeCabecas = 0;
    int pedidosQuantidade = 0;

    // Answers of the input box (an empty optional: cancelled).
    std::deque<std::optional<QString>> respostas;
    QStringList perguntas;
    // The dialog picks the row whose last column equals this (null: cancelled).
    QVariant escolha;
    std::vector<Pesquisa> pesquisas;
    // The out-of-sequence confirmations shown (expected, on the scale) and
    // their answers ("Prosseguir" true; none left: "Corrigir").
    QList<QStringList> foraSequencia;
    std::deque<bool> confirmacoes;
    int fechamentos = 0;
};
