/*
 * Adapts one Qt form to the EstacaoTela interface, so that code written against that interface
 * names its controls by string and holds no widget pointers. The form is the only state kept here,
 * and the two private helpers are declared for turning a name into an object or a widget. Since a
 * control is known only by its name, renaming it in the form breaks the link without a compile
 * error.
 */
#pragma once

#include "EstacaoTela.h"

#include <QPointer>
#include <QWidget>

class QObject;

// The station's screen over the form's own controls, found by name.  Tabs
// of a page control are pages of a QTabWidget; menu items are actions.
class TelaEstacaoWidgets final : public EstacaoTela
{
public:
    explicit TelaEstacaoWidgets(QWidget *formulario);

    void habilita(const QString &controle, bool habilitado) override;
    bool habilitado(const QString &controle) const override;
    void mostra(const QString &controle, bool visivel) override;
    bool visivel(const QString &controle) const override;
    void somenteLeitura(const QString &controle, bool somenteLeitura) override;
    void escreve(const QString &controle, const QString &texto) override;
    QString texto(const QString &controle) const override;
    void colore(const QString &controle, const QString &cor) override;
    bool marcado(const QString &controle) const override;
    void marca(const QString &controle, bool marcado) override;
    void foca(const QString &controle) override;
    void mostraAba(const QString &aba) override;
    QString abaAtiva() const override;
    bool podeFocar(const QString &controle) const override;
    QString controleFocado() const override;
    QString pedeTexto(const QString &titulo, const QString &rotulo, bool *ok) override;
    QVariant pesquisa(const QString &sql, const QVariantMap &valores, const std::function<void(QSqlRecord &)> &calculo,
                      int campoResultado, const QString &campoOrdem, int alargamento) override;
    bool configuraPortaSerial(PortaSerial &porta) override;
    bool confirmaCarcacaForaSequencia(const QString &carcacaEsperada, const QString &carcacaNaBalanca) override;
    int pedeQuantidadeCabecas(EstadoEstacao &estado) override;
    void fechaEstacao() override;

private:
    // Returns a QObject because menu items are actions, and a QAction is not a QWidget; widget()
    // can only stand for real controls.
    QObject *objeto(const QString &nome) const;
    QWidget *widget(const QString &nome) const;

    // QPointer becomes null when the form is destroyed, so it holds no ownership and must be
    // tested before use.
    QPointer<QWidget> m_formulario;
};
