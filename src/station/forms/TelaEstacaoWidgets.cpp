/*
 * Lets the station work its screen by control name instead of by widget pointer. Each name is
 * looked up under one form, then handled according to what the object turns out to be: an action,
 * a tab page or an ordinary widget. An unknown name raises ModuleError, while a control of an
 * unsuitable kind is ignored or reads as empty or false. The same class opens the station's
 * dialogs and lookups.
 */
#include "TelaEstacaoWidgets.h"

#include "EstadoEstacao.h"
#include "TF_PesagemAbateDetalheParametro.h"

#include "CachedUpdateDataSet.h"
#include "DBLookupComboBox.h"
#include "DialogoPortaSerial.h"
#include "ModuleError.h"
#include "TF_ConfirmaCarcacaForaSequencia.h"
#include "TF_PesquisaGlobal5.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// The page control and index of a tab page.
QTabWidget *abasDe(QWidget *pagina, int *indice)
{
    // A page's direct parent is the stack inside the QTabWidget, so the search climbs through the
    // ancestors. indexOf gives -1 for a control that merely lies within a page, and the climb
    // continues; such a control ends with null and is treated as an ordinary widget.
    for (QWidget *w = pagina ? pagina->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *abas = qobject_cast<QTabWidget *>(w)) {
            *indice = abas->indexOf(pagina);
            if (*indice >= 0)
                return abas;
        }
    }
    return nullptr;
}

} // namespace

TelaEstacaoWidgets::TelaEstacaoWidgets(QWidget *formulario) : m_formulario(formulario) {}

// The search covers all levels below the form, so object names must be unique there or the wrong
// control may be found. A null form fails just like a missing control.
QObject *TelaEstacaoWidgets::objeto(const QString &nome) const
{
    QObject *o = m_formulario ? m_formulario->findChild<QObject *>(nome) : nullptr;
    if (!o)
        throw ModuleError(QStringLiteral("Controle %1 não existe na tela.").arg(nome));
    return o;
}

// Null when the name belongs to an object that is not a widget, such as an action; callers must
// test for it.
QWidget *TelaEstacaoWidgets::widget(const QString &nome) const
{
    return qobject_cast<QWidget *>(objeto(nome));
}

void TelaEstacaoWidgets::habilita(const QString &controle, bool habilitado)
{
    QObject *o = objeto(controle);
    if (auto *acao = qobject_cast<QAction *>(o))
        acao->setEnabled(habilitado);
    else if (auto *w = qobject_cast<QWidget *>(o)) {
        int indice = -1;
        // For a page, the tab itself is switched, so that a disabled page cannot be selected
        // either.
        if (QTabWidget *abas = abasDe(w, &indice))
            abas->setTabEnabled(indice, habilitado);
        else
            w->setEnabled(habilitado);
    }
}

bool TelaEstacaoWidgets::habilitado(const QString &controle) const
{
    QObject *o = objeto(controle);
    if (auto *acao = qobject_cast<QAction *>(o))
        return acao->isEnabled();
    auto *w = qobject_cast<QWidget *>(o);
    // isEnabled also takes the parents into account: a control enabled by name still reads false
    // while the panel around it is disabled.
    return w && w->isEnabled();
}

void TelaEstacaoWidgets::mostra(const QString &controle, bool visivel)
{
    QObject *o = objeto(controle);
    if (auto *acao = qobject_cast<QAction *>(o)) {
        acao->setVisible(visivel);
        return;
    }
    auto *w = qobject_cast<QWidget *>(o);
    int indice = -1;
    // The tab widget decides which page is showing, so a page is hidden through its tab and not
    // with setVisible.
    if (QTabWidget *abas = abasDe(w, &indice))
        abas->setTabVisible(indice, visivel);
    else if (w)
        w->setVisible(visivel);
}

bool TelaEstacaoWidgets::visivel(const QString &controle) const
{
    QObject *o = objeto(controle);
    if (auto *acao = qobject_cast<QAction *>(o))
        return acao->isVisible();
    auto *w = qobject_cast<QWidget *>(o);
    int indice = -1;
    if (QTabWidget *abas = abasDe(w, &indice))
        return abas->isTabVisible(indice);
    // isHidden reports the control's own hidden state. A control on a tab page that is not in
    // front therefore counts as visible here, whereas podeFocar, which uses isVisible, rejects it.
    return w && !w->isHidden();
}

// Applies to line edits and lookup combos; for other kinds the call has no effect.
void TelaEstacaoWidgets::somenteLeitura(const QString &controle, bool somenteLeitura)
{
    QObject *o = objeto(controle);
    if (auto *edit = qobject_cast<QLineEdit *>(o))
        edit->setReadOnly(somenteLeitura);
    else if (auto *lookup = qobject_cast<DBLookupComboBox *>(o))
        lookup->setReadOnly(somenteLeitura);
}

// The kind of control decides what its text is: a group box gets a title, a tab page its tab
// caption. A combo box that is not editable changes only if it has an item with that text.
void TelaEstacaoWidgets::escreve(const QString &controle, const QString &texto)
{
    QObject *o = objeto(controle);
    if (auto *label = qobject_cast<QLabel *>(o))
        label->setText(texto);
    else if (auto *edit = qobject_cast<QLineEdit *>(o))
        edit->setText(texto);
    else if (auto *botao = qobject_cast<QAbstractButton *>(o))
        botao->setText(texto);
    else if (auto *combo = qobject_cast<QComboBox *>(o))
        combo->setCurrentText(texto);
    else if (auto *grupo = qobject_cast<QGroupBox *>(o))
        grupo->setTitle(texto);
    else if (auto *acao = qobject_cast<QAction *>(o))
        acao->setText(texto);
    else if (auto *w = qobject_cast<QWidget *>(o)) {
        int indice = -1;
        if (QTabWidget *abas = abasDe(w, &indice))
            abas->setTabText(indice, texto);
    }
}

// Reads fewer kinds than escreve writes: group boxes, actions and tab pages give an empty string.
QString TelaEstacaoWidgets::texto(const QString &controle) const
{
    QObject *o = objeto(controle);
    if (auto *label = qobject_cast<QLabel *>(o))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(o))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(o))
        return combo->currentText();
    if (auto *botao = qobject_cast<QAbstractButton *>(o))
        return botao->text();
    return QString();
}

void TelaEstacaoWidgets::colore(const QString &controle, const QString &cor)
{
    if (QWidget *w = widget(controle)) {
        // Starting from the control's current palette keeps its other colours; only the text
        // colour is replaced.
        QPalette paleta = w->palette();
        paleta.setColor(QPalette::WindowText, QColor(cor));
        w->setPalette(paleta);
    }
}

bool TelaEstacaoWidgets::marcado(const QString &controle) const
{
    QObject *o = objeto(controle);
    // A lamp's state lives in its "aceso" property, and the style sheet set by marca merely shows
    // it. A lamp never marked has no such property and reads as false.
    if (auto *lampada = qobject_cast<QLabel *>(o))
        return lampada->property("aceso").toBool();
    auto *botao = qobject_cast<QAbstractButton *>(o);
    return botao && botao->isChecked();
}

void TelaEstacaoWidgets::marca(const QString &controle, bool marcado)
{
    QObject *o = objeto(controle);
    if (auto *botao = qobject_cast<QAbstractButton *>(o)) {
        // Set from the station: not an operator's click.
        const QSignalBlocker bloqueio(botao);
        botao->setChecked(marcado);
    } else if (auto *lampada = qobject_cast<QLabel *>(o)) {
        // A lamp (LedConfirma): lit or dark.
        lampada->setProperty("aceso", marcado);
        lampada->setStyleSheet(marcado ? QStringLiteral("border-radius: 11px; background: #20e020;")
                                       : QStringLiteral("border-radius: 11px; background: #404040;"));
    }
}

void TelaEstacaoWidgets::foca(const QString &controle)
{
    if (QWidget *w = widget(controle))
        w->setFocus(Qt::OtherFocusReason);
}

// A name that is not a tab page leaves the current tab unchanged.
void TelaEstacaoWidgets::mostraAba(const QString &aba)
{
    int indice = -1;
    if (QTabWidget *abas = abasDe(widget(aba), &indice))
        abas->setCurrentIndex(indice);
}

bool TelaEstacaoWidgets::podeFocar(const QString &controle) const
{
    // Shown on the screen: the control and every parent of it (a panel
    // hidden by the parameters, a tab page not shown).
    QWidget *w = widget(controle);
    return w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

QString TelaEstacaoWidgets::controleFocado() const
{
    QWidget *focado = QApplication::focusWidget();
    // isAncestorOf requires both widgets to be in the same window, so the answer is empty while a
    // dialog has the focus, even one whose parent is the form.
    return focado && m_formulario && m_formulario->isAncestorOf(focado) ? focado->objectName() : QString();
}

QString TelaEstacaoWidgets::pedeTexto(const QString &titulo, const QString &rotulo, bool *ok)
{
    // ok tells a cancelled dialog from an empty text that was confirmed; the returned string is
    // empty in both cases.
    return QInputDialog::getText(m_formulario, titulo, rotulo, QLineEdit::Normal, QString(), ok);
}

QVariant TelaEstacaoWidgets::pesquisa(const QString &sql, const QVariantMap &valores,
                                      const std::function<void(QSqlRecord &)> &calculo, int campoResultado,
                                      const QString &campoOrdem, int alargamento)
{
    return pesquisaVinculada(sql, valores, calculo, campoResultado, campoOrdem, alargamento);
}

QVariant TelaEstacaoWidgets::pesquisaVinculada(const QString &sql, const QVariantMap &valores,
                                               const std::function<void(QSqlRecord &)> &calculo, int campoResultado,
                                               const QString &campoOrdem, int alargamento, TF_PesquisaGlobal5::pgStyle estilo,
                                               int campoPadrao, int operadorPadrao)
{
    // The search dialog is a shared global that has to be created beforehand.
    if (!F_PesquisaGlobal5)
        throw ModuleError(QStringLiteral("A tela de pesquisa não foi criada."));
    TF_PesquisaGlobal5 &dialogo = *F_PesquisaGlobal5;
    CachedUpdateDataSet &consulta = *dialogo.Query;
    // The values are bound by name; afterwards they are cleared so that no
    // other lookup inherits them.
    struct Limpeza {
        CachedUpdateDataSet &consulta;
        const QVariantMap &valores;
        TF_PesquisaGlobal5 &dialogo;
        int largura;
        // Runs after Open has returned its result, and also when an exception leaves the function.
        // The width goes back to the one saved before widening: a dialog 600 wide with an
        // alargamento of 100 opens at 700 and returns to 600. The height stays as the operator
        // left it.
        ~Limpeza()
        {
            for (auto it = valores.cbegin(); it != valores.cend(); ++it)
                consulta.setParam(it.key(), QVariant());
            consulta.setOnCalcFields(nullptr);
            dialogo.resize(largura, dialogo.height());
        }
    } limpeza{consulta, valores, dialogo, dialogo.width()};
    // The cleanup object already exists at this point, so a failure halfway through the binding
    // still clears the parameters.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        consulta.setParam(it.key(), it.value());
    consulta.setOnCalcFields(calculo);
    dialogo.resize(dialogo.width() + alargamento, dialogo.height());
    return dialogo.Open(sql, campoResultado, campoPadrao, operadorPadrao, estilo, campoOrdem);
}

bool TelaEstacaoWidgets::configuraPortaSerial(PortaSerial &porta)
{
    return DialogoPortaSerial::configura(porta, m_formulario);
}

bool TelaEstacaoWidgets::confirmaCarcacaForaSequencia(const QString &carcacaEsperada, const QString &carcacaNaBalanca)
{
    return TF_ConfirmaCarcacaForaSequencia::confirma(carcacaEsperada, carcacaNaBalanca, m_formulario);
}

int TelaEstacaoWidgets::pedeQuantidadeCabecas(EstadoEstacao &estado)
{
    // Zeroed first so that a count from an earlier reprint cannot be returned. The dialog's done()
    // passes the new number on together with this same state, which is read after exec() comes
    // back.
    estado.qde_cabeca = 0;
    TF_PesagemAbateDetalheParametro dialogo(estado, m_formulario);
    dialogo.exec();
    return estado.qde_cabeca;
}

void TelaEstacaoWidgets::fechaEstacao()
{
    // Queued: the station does not close in the middle of a step.
    if (m_formulario)
        QMetaObject::invokeMethod(m_formulario, "close", Qt::QueuedConnection);
}

QString TelaEstacaoWidgets::abaAtiva() const
{
    // Looked up directly and not through objeto, so a form without this page control gives an
    // empty name instead of an exception.
    auto *abas = m_formulario ? m_formulario->findChild<QTabWidget *>(QStringLiteral("pgcClassificacao")) : nullptr;
    return abas && abas->currentWidget() ? abas->currentWidget()->objectName() : QString();
}
