/*
 * Edits the rendering species and quantities of one lot through DBEdit fields bound straight to
 * the lot's data set. Leaving a species field, or choosing a species in the lookup, calls
 * QuantidadeGraxaria, which works out the consequences in the same row. The form holds no copy of
 * the values, and edita() runs the modal edit on that same data set.
 */
#include "TF_PesagemAbateQuantidadeGraxaria.h"

#include "DBEdit.h"
#include "ExceptionGuard.h"
#include "LookupStatement.h"
#include "QuantidadeGraxaria.h"
#include "TelaEstacaoWidgets.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

using Sexo = QuantidadeGraxaria::Sexo;

// The QuantidadeGraxaria object is kept by reference and its data set by pointer, so it must
// outlive the form.
TF_PesagemAbateQuantidadeGraxaria::TF_PesagemAbateQuantidadeGraxaria(QuantidadeGraxaria &quantidades, QWidget *parent)
    : TF_DetailGrid5(parent), m_quantidades(quantidades)
{
    setObjectName(QStringLiteral("F_PesagemAbateQuantidadeGraxaria"));
    setWindowTitle(QStringLiteral("Quantidade Graxaria"));
    // The form works on the lot's existing row, so the command for a new one is hidden.
    setToolButtonVisible(B_Novo, false);

    CachedUpdateDataSet *lote = &quantidades.lote();
    auto edit = [this, lote](const char *nome, const QString &campo, bool leitura) {
        auto *e = new DBEdit(clientArea());
        e->setObjectName(QString::fromLatin1(nome));
        e->bind(lote, campo);
        // Descriptions follow from the species and are display only; without a focus policy, Tab
        // and the mouse pass them by.
        if (leitura) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        return e;
    };
    edtEspecieMacho = edit("edtEspecieMacho", QuantidadeGraxaria::colunaEspecie(Sexo::Macho), false);
    edtDescEspecieMacho = edit("edtDescEspecieMacho", QuantidadeGraxaria::colunaDescricao(Sexo::Macho), true);
    edtEspecieFemea = edit("edtEspecieFemea", QuantidadeGraxaria::colunaEspecie(Sexo::Femea), false);
    edtDescEspecieFemea = edit("edtDescEspecieFemea", QuantidadeGraxaria::colunaDescricao(Sexo::Femea), true);
    edtQuantidadeMacho = edit("edtQuantidadeMacho", QStringLiteral("QTDE_GRAXA_BOI"), false);
    edtQtdeFemea = edit("edtQtdeFemea", QStringLiteral("QTDE_GRAXA_VACA"), false);

    const auto botao = [this](const char *nome) {
        auto *b = new QToolButton(clientArea());
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("Pesquisar (F3)"));
        // A click must not take the focus from the fields; pesquisaEspecie places it itself.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnEspecieMacho = botao("btnEspecieMacho");
    btnEspecieFemea = botao("btnEspecieFemea");

    auto *grade = new QGridLayout(clientArea());
    // One tuple per grid row: label, field, search button, description. The quantity rows have
    // null for the last two, and the loop leaves those cells empty.
    const QList<std::tuple<QString, DBEdit *, QToolButton *, DBEdit *>> linhas = {
        {QStringLiteral("Espécie Macho"), edtEspecieMacho, btnEspecieMacho, edtDescEspecieMacho},
        {QStringLiteral("Espécie Fêmea"), edtEspecieFemea, btnEspecieFemea, edtDescEspecieFemea},
        {QStringLiteral("Quantidade Macho"), edtQuantidadeMacho, nullptr, nullptr},
        {QStringLiteral("Quantidade Fêmea"), edtQtdeFemea, nullptr, nullptr}};
    int linha = 0;
    for (const auto &[rotulo, campo, pesquisa, descricao] : linhas) {
        grade->addWidget(new QLabel(rotulo, clientArea()), linha, 0);
        grade->addWidget(campo, linha, 1);
        if (pesquisa)
            grade->addWidget(pesquisa, linha, 2);
        if (descricao)
            grade->addWidget(descricao, linha, 3);
        ++linha;
    }
    grade->setColumnStretch(3, 1);
    // After the loop linha is 4, the first row below the fields; stretching it keeps the four rows
    // together at the top.
    grade->setRowStretch(linha, 1);
    setTabOrder(edtEspecieMacho, edtEspecieFemea);
    setTabOrder(edtEspecieFemea, edtQuantidadeMacho);
    setTabOrder(edtQuantidadeMacho, edtQtdeFemea);
    // The field named to the base form is the male quantity, although the tab chain above begins
    // at the male species.
    FirstTabField = edtQuantidadeMacho;

    for (const auto &[campo, sexo] : {std::pair{edtEspecieMacho, Sexo::Macho}, std::pair{edtEspecieFemea, Sexo::Femea}})
        ExceptionGuard::connect(campo, &DBEdit::exited, this, [this, sexo](DBEdit *) { m_quantidades.saiEspecie(sexo); });
    ExceptionGuard::connect(btnEspecieMacho, &QToolButton::clicked, this, [this] { pesquisaEspecie(Sexo::Macho); });
    ExceptionGuard::connect(btnEspecieFemea, &QToolButton::clicked, this, [this] { pesquisaEspecie(Sexo::Femea); });
    // textEdited is emitted for the operator's typing and not for setText, so the correction does
    // not call itself. Typing "ab1" gives "AB1"; text already in upper case is left alone, since
    // setText would move the cursor to the end.
    for (DBEdit *campo : {edtEspecieMacho, edtEspecieFemea, edtQuantidadeMacho, edtQtdeFemea})
        ExceptionGuard::connect(campo, &QLineEdit::textEdited, this, [campo](const QString &texto) {
            if (texto != texto.toUpper())
                campo->setText(texto.toUpper());
        });
    resize(460, 200);
}

int TF_PesagemAbateQuantidadeGraxaria::edita()
{
    return AlteraRegistro(&m_quantidades.lote());
}

void TF_PesagemAbateQuantidadeGraxaria::pesquisaEspecie(Sexo sexo)
{
    QToolButton *botao = sexo == Sexo::Macho ? btnEspecieMacho : btnEspecieFemea;
    DBEdit *campo = sexo == Sexo::Macho ? edtEspecieMacho : edtEspecieFemea;
    // F3 arrives here without passing through the button, so the button's state has to be tested
    // for both routes.
    if (!botao->isEnabled())
        return;
    campo->setFocus();
    // The query is bound to the current lot's ID_LOTE_ABATE. The empty function, the empty string
    // and the 0 mean no calculated fields, no order field and no widening of the dialog.
    const QVariant especie = TelaEstacaoWidgets::pesquisaVinculada(
        QuantidadeGraxaria::consultaEspecies(sexo),
        {{QStringLiteral("ID_LOTE_ABATE"), m_quantidades.lote().value(QStringLiteral("ID_LOTE_ABATE"))}}, {}, 1, QString(), 0,
        TF_PesquisaGlobal5::pgWordSearch, 2, LookupStatement::Contendo);
    // A null answer means that nothing was chosen, and the row stays as it was.
    if (!especie.isNull())
        m_quantidades.escolheEspecie(sexo, especie);
}

bool TF_PesagemAbateQuantidadeGraxaria::eventFilter(QObject *watched, QEvent *event)
{
    // In the two species fields F3 is consumed even when the lookup is disabled; in other controls
    // it goes on to the base form.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3
        && (watched == edtEspecieMacho || watched == edtEspecieFemea)) {
        ExceptionGuard::run([&] { pesquisaEspecie(watched == edtEspecieMacho ? Sexo::Macho : Sexo::Femea); });
        return true;
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}
