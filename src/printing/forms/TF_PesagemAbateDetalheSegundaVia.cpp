/*
 * Asks for a slaughter sequence, shows the weighing found and has its label printed again. The
 * dialog holds no data of its own: lookups, details and the printing request belong to the
 * SegundaViaEtiqueta it refers to, and the labels and the OK button are refreshed from there.
 * Enter or leaving the box starts a lookup, and closing the dialog either prints or clears the
 * request. A closing flag separates leaving the box from closing the dialog.
 */
#include "TF_PesagemAbateDetalheSegundaVia.h"

#include "ExceptionGuard.h"
#include "SegundaViaEtiqueta.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Only a reference to segundaVia is kept, so that object must outlive the dialog.
TF_PesagemAbateDetalheSegundaVia::TF_PesagemAbateDetalheSegundaVia(SegundaViaEtiqueta &segundaVia, QWidget *parent)
    : TFilter5(parent), m_segundaVia(segundaVia)
{
    setObjectName(QStringLiteral("F_PesagemAbateDetalheSegundaVia"));
    setWindowTitle(SegundaViaEtiqueta::caption());
    auto *coluna = new QVBoxLayout(clientArea());
    auto *linha = new QFormLayout;
    edtEtiqueta = new QLineEdit(clientArea());
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    linha->addRow(QStringLiteral("Sequência Abate"), edtEtiqueta);
    coluna->addLayout(linha);
    auto *grupo = new QGroupBox(QStringLiteral("Detalhes da Pesagem"), clientArea());
    auto *detalhes = new QFormLayout(grupo);
    // Adds one titled row to the details and returns its label, which stays empty until mostra
    // fills it.
    auto rotulo = [&](const char *nome, const QString &titulo) {
        auto *l = new QLabel(grupo);
        l->setObjectName(QString::fromLatin1(nome));
        detalhes->addRow(titulo, l);
        return l;
    };
    lblPesoBruto = rotulo("lblPesoBruto", QStringLiteral("Peso"));
    lblGenero = rotulo("lblGenero", QStringLiteral("Gênero"));
    lblDestino = rotulo("lblDestino", QStringLiteral("Destino"));
    lblSequenciaLote = rotulo("lblSequenciaLote", QStringLiteral("Sequência do Lote"));
    lblOC = rotulo("lblOC", QStringLiteral("Ordem Compra"));
    lblPecuarista = rotulo("lblPecuarista", QStringLiteral("Pecuarista"));
    lbltipificacao = rotulo("lbltipificacao", QStringLiteral("Tipificação"));
    lblQualidade = rotulo("lblQualidade", QStringLiteral("Qualidade"));
    coluna->addWidget(grupo);

    B_OK->setText(QStringLiteral("<F5> &OK"));
    B_Cancela->setText(QStringLiteral("<F4> &Cancel"));
    auto *ok = new QAction(QStringLiteral("Ok"), this);
    ok->setShortcut(QKeySequence(Qt::Key_F5));
    auto *cancela = new QAction(QStringLiteral("Cancela"), this);
    cancela->setShortcut(QKeySequence(Qt::Key_F4));
    auto *pesquisa = new QAction(QStringLiteral("&Executa Pesquisa"), this);
    pesquisa->setShortcut(QKeySequence(Qt::Key_F9));
    Configurar1 = new QAction(QStringLiteral("Configurar"), this);
    Configurar1->setShortcut(QKeySequence(Qt::Key_F8));
    // A shortcut works only once its action belongs to a widget, hence the adding to the dialog
    // itself.
    addActions({ok, cancela, pesquisa, Configurar1});
    ExceptionGuard::connect(ok, &QAction::triggered, this, [this] {
        if (B_OK->isEnabled())
            B_OK->click();
    });
    ExceptionGuard::connect(cancela, &QAction::triggered, this, [this] { B_Cancela->click(); });
    ExceptionGuard::connect(Configurar1, &QAction::triggered, this, [this] { confirma(); });
    // OK and cancel close the dialog (TFilter5); then the label prints.
    ExceptionGuard::connect(this, &QDialog::accepted, this, [this] { m_segundaVia.ok(); });
    ExceptionGuard::connect(this, &QDialog::rejected, this, [this] {
        m_segundaVia.cancela();
        mostra();
    });
    // Losing the focus emits editingFinished, and closing the dialog can do that too. Say 120 was
    // found and the box now reads 125 when F5 is pressed: without the flag, 125 could be looked up
    // during closing and replace the request for 120.
    ExceptionGuard::connect(edtEtiqueta, &QLineEdit::editingFinished, this, [this] {
        if (!m_fechando && !edtEtiqueta->text().isEmpty())
            procura();
    });
    edtEtiqueta->installEventFilter(this);
}

void TF_PesagemAbateDetalheSegundaVia::abre(SegundaViaEtiqueta &segundaVia)
{
    TF_PesagemAbateDetalheSegundaVia dialogo(segundaVia);
    dialogo.exec();
}

// Each showing starts from an empty request. The flag is lowered here so that a dialog shown again
// reacts to the box once more; clearing the box by code does not emit editingFinished.
void TF_PesagemAbateDetalheSegundaVia::showEvent(QShowEvent *event)
{
    TFilter5::showEvent(event);
    m_fechando = false;
    ExceptionGuard::run([this] {
        m_segundaVia.FormShow();
        edtEtiqueta->clear();
        mostra();
    });
}

bool TF_PesagemAbateDetalheSegundaVia::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtEtiqueta && event->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            ExceptionGuard::run([this] { procura(); });
            // The key stops here. Passed on, it would make the box emit editingFinished and look
            // up a second time, and could also press the dialog's default button.
            return true;
        }
    }
    return TFilter5::eventFilter(watched, event);
}

// The result is not needed here, because mostra reads the details and the state of OK from
// m_segundaVia. If the lookup throws, mostra is skipped and the labels keep their former texts.
// Enter comes here even with an empty box; leaving the box does not.
void TF_PesagemAbateDetalheSegundaVia::procura()
{
    m_segundaVia.procura(edtEtiqueta->text());
    mostra();
}

// The labels and the OK button are set only here, so it has to follow each change of m_segundaVia
// that should be seen.
void TF_PesagemAbateDetalheSegundaVia::mostra()
{
    const SegundaViaEtiqueta::Detalhes &d = m_segundaVia.detalhes();
    lblPesoBruto->setText(d.peso);
    lblGenero->setText(d.genero);
    lblDestino->setText(d.destino);
    lblSequenciaLote->setText(d.sequenciaLote);
    lblOC->setText(d.ordemCompra);
    lblPecuarista->setText(d.pecuarista);
    lbltipificacao->setText(d.tipificacao);
    lblQualidade->setText(d.qualidade);
    B_OK->setEnabled(m_segundaVia.okHabilitado());
}

void TF_PesagemAbateDetalheSegundaVia::confirma()
{
    done(QDialog::Accepted);
}

void TF_PesagemAbateDetalheSegundaVia::done(int resultado)
{
    // Raised before the base class closes the dialog, since the focus is lost during that call.
    // QDialog's accept and reject both pass through done, so each way of closing is covered.
    m_fechando = true;
    TFilter5::done(resultado);
}
