#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class PortaSerial;
struct EstadoEstacao;

// The weighing station's screen as its controller sees it.  Controls are
// named as on the form (SpeedButton1, bSelecionaLote, DBEdit2, ...); a
// menu item's name (SelecionaLote1) reaches its action.  Messages and
// questions go through OperatorUi, as everywhere in the module.  The form
// implements this; tests use a recording fake.
class EstacaoTela
{
public:
    virtual ~EstacaoTela() = default;

    virtual void habilita(const QString &controle, bool habilitado) = 0;
    virtual bool habilitado(const QString &controle) const = 0;
    virtual void mostra(const QString &controle, bool visivel) = 0;
    virtual bool visivel(const QString &controle) const = 0;
    virtual void somenteLeitura(const QString &controle, bool somenteLeitura) = 0;
    // The caption of a button, label, tab or menu item, the text of an edit.
    virtual void escreve(const QString &controle, const QString &texto) = 0;
    // The text of an edit or of an editable combo box (a port typed or chosen).
    virtual QString texto(const QString &controle) const = 0;
    // A colour by name ("red", "green", "black", ...), for the text of a label.
    virtual void colore(const QString &controle, const QString &cor) = 0;

    // A check box or switch.
    virtual bool marcado(const QString &controle) const = 0;
    virtual void marca(const QString &controle, bool marcado) = 0;

    virtual void foca(const QString &controle) = 0;
    // Makes a tab of the page control the shown one.
    virtual void mostraAba(const QString &aba) = 0;
    // The tab of the classification page control that is shown (empty when
    // the screen cannot tell).
    virtual QString abaAtiva() const { return {}; }
    // Whether the control is shown on the screen (with every parent of it)
    // and enabled: it can take the focus.
    virtual bool podeFocar(const QString &controle) const = 0;
    virtual QString controleFocado() const = 0;

    // An input box; ok false when cancelled.
    virtual QString pedeTexto(const QString &titulo, const QString &rotulo, bool *ok) = 0;
    // The lookup dialog over a statement with values bound by name: the
    // chosen row's campoResultado-th column (from 1), null when cancelled.
    // The rows are ordered by campoOrdem; the dialog is widened by
    // alargamento pixels while shown.
    virtual QVariant pesquisa(const QString &sql, const QVariantMap &valores,
                              const std::function<void(QSqlRecord &)> &calculo, int campoResultado,
                              const QString &campoOrdem, int alargamento) = 0;
    // The serial port's own set-up dialog; false when cancelled.
    virtual bool configuraPortaSerial(PortaSerial &porta) = 0;

    // The confirmation of a carcass out of the register's sequence (the
    // expected sequence and the one on the scale): true to weigh it anyway,
    // false to correct the order (also when the dialog could not be shown).
    virtual bool confirmaCarcacaForaSequencia(const QString &carcacaEsperada, const QString &carcacaNaBalanca)
    {
        (void)carcacaEsperada;
        (void)carcacaNaBalanca;
        return false;
    }
    // "Informe a Quantidade de Cabeças": how many of the lot's last carcasses
    // the reprint of the lot report covers; the dialog keeps the count in
    // the station's state (`qde_cabeca`, ReimpressaoCabecas).  0 when the
    // screen shows no dialog.
    virtual int pedeQuantidadeCabecas(EstadoEstacao &estado)
    {
        (void)estado;
        return 0;
    }
    // Closes the station's screen once the running step has ended.
    virtual void fechaEstacao() {}
};
