#include "TF_PesagemAbateQuantidadeGraxaria.h"

#include "DBEdit.h"
#include "ExceptionGuard.h"
#include "QuantidadeGraxaria.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

using Sexo = QuantidadeGraxaria::Sexo;

TF_PesagemAbateQuantidadeGraxaria::TF_PesagemAbateQuantidadeGraxaria(QuantidadeGraxaria &quantidades, QWidget *parent)
    : TF_DetailGrid5(parent), m_quantidades(quantidades)
{
    setObjectName(QStringLiteral("F_PesagemAbateQuantidadeGraxaria"));
    setWindowTitle(QStringLiteral("Quantidade Graxaria"));
    setToolButtonVisible(B_Novo, false);

    CachedUpdateDataSet *lote = &quantidades.lote();
    auto edit = [this, lote](const char *nome, const QString &campo, bool leitura) {
        auto *e = new DBEdit(clientArea());
        e->setObjectName(QString::fromLatin1(nome));
        e->bind(lote, campo);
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

    auto *grade = new QGridLayout(clientArea());
    const QList<std::tuple<QString, DBEdit *, DBEdit *>> linhas = {
        {QStringLiteral("Espécie Macho"), edtEspecieMacho, edtDescEspecieMacho},
        {QStringLiteral("Espécie Fêmea"), edtEspecieFemea, edtDescEspecieFemea},
        {QStringLiteral("Quantidade Macho"), edtQuantidadeMacho, nullptr},
        {QStringLiteral("Quantidade Fêmea"), edtQtdeFemea, nullptr}};
    int linha = 0;
    for (const auto &[rotulo, campo, descricao] : linhas) {
        grade->addWidget(new QLabel(rotulo, clientArea()), linha, 0);
        grade->addWidget(campo, linha, 1);
        if (descricao)
            grade->addWidget(descricao, linha, 2);
        ++linha;
    }
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(linha, 1);
    setTabOrder(edtEspecieMacho, edtEspecieFemea);
    setTabOrder(edtEspecieFemea, edtQuantidadeMacho);
    setTabOrder(edtQuantidadeMacho, edtQtdeFemea);
    FirstTabField = edtQuantidadeMacho;

    for (const auto &[campo, sexo] : {std::pair{edtEspecieMacho, Sexo::Macho}, std::pair{edtEspecieFemea, Sexo::Femea}})
        ExceptionGuard::connect(campo, &DBEdit::exited, this, [this, sexo](DBEdit *) { m_quantidades.saiEspecie(sexo); });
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
