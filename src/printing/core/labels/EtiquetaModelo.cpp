/*
 * Prints labels from a text template in which markers named after the data query's columns are
 * replaced by their values. ImprimeEtiquetaZPL asks prepara for the finished texts and sends them
 * one by one. prepara picks the template for the resolution, checks the SQL's parameters against
 * the list, runs the query and calls preenche for each row. The checks and the filling end before
 * the first send, so an error in them prints nothing.
 */
#include "EtiquetaModelo.h"

#include "CampoLayout.h"
#include "DatabaseRoutines.h"
#include "Dialect.h"
#include "EnvioImpressora.h"
#include "LinhaLayout.h"
#include "ModuleError.h"
#include "ParametrosSql.h"
#include "Query.h"
#include "TiposColunasDados.h"
#include "VocabularioEtiqueta.h"

#include <QRegularExpression>

namespace {

// A column's value as the label prints it.
QString comoTexto(const QVariant &valor, int tipo)
{
    // A null value prints as nothing, so its marker simply disappears from the label.
    if (valor.isNull() || !valor.isValid())
        return QString();
    switch (CampoLayout::Tipo(tipo)) {
    case CampoLayout::Tipo::Numero: {
        bool ok = false;
        const double v = valor.toDouble(&ok);
        if (!ok)
            return valor.toString();
        // Integers keep all their digits. Other numbers are written with up to 15 significant
        // digits and a decimal point, without trailing zeros: 12.50 prints as 12.5.
        if (valor.metaType().id() == QMetaType::LongLong || valor.metaType().id() == QMetaType::Int)
            return valor.toString();
        return QString::number(v, 'g', 15);
    }
    case CampoLayout::Tipo::DataHora: {
        const QDateTime dt = Dialect::toDateTime(valor);
        if (!dt.isValid())
            return valor.toString();
        // A time of exactly midnight is taken as a plain date and left out; with any other time,
        // hours, minutes and seconds are printed too.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return valor.toString();
    }
}

// Every occurrence, ignoring case.
void substitui(QString &texto, const QString &marcador, const QString &valor)
{
    qsizetype de = 0;
    for (;;) {
        const qsizetype i = texto.indexOf(marcador, de, Qt::CaseInsensitive);
        if (i < 0)
            break;
        texto.replace(i, marcador.size(), valor);
        // The search goes on after the inserted value, so a value that contains its own marker is
        // not replaced again and the loop ends.
        de = i + valor.size();
    }
}

} // namespace

// A station without a row in the table gets "1", which prepara maps to the 203 dpi template.
QString EtiquetaModelo::resolucaoEstacao()
{
    Query q(QStringLiteral("SELECT /*PRG# 7184*/ RESOLUCAO_IMPRESSORA_ZEBRA FROM zepra_pcp.parametro_balanca\n"
                           "WHERE codigo_empresa = :codigo_empresa AND estacao = :estacao"));
    q.bind(QStringLiteral("codigo_empresa"), EmpresaAtual()).bind(QStringLiteral("estacao"), NomeTerminal()).exec();
    return q.next() ? q.value(0).toString() : QStringLiteral("1");
}

QString EtiquetaModelo::preenche(const QString &modelo, Query &linha, const QHash<QString, int> &tipos)
{
    QString texto = modelo;
    const QSqlRecord registro = linha.record();
    for (int i = 0; i < registro.count(); ++i) {
        const QString nome = registro.fieldName(i);
        const QString marcador = QStringLiteral("<<") + nome + QStringLiteral(">>");
        // The exact-case test decides whether the column is used at all; once it passes, markers
        // in other cases are replaced too. With a column PESO, a template holding both <<PESO>>
        // and <<peso>> has both filled, while one holding only <<peso>> is left as it is.
        if (texto.contains(marcador, Qt::CaseSensitive))
            substitui(texto, marcador, comoTexto(linha.value(i), tipos.value(nome, int(CampoLayout::Tipo::Texto))));
        const QString unicode = QStringLiteral("<<UNICODE ") + nome + QStringLiteral(">>");
        // The Unicode marker takes the column's raw text as hexadecimal digits and decodes it,
        // without the number and date rules of comoTexto. The same column may appear under both
        // kinds of marker.
        if (texto.contains(unicode, Qt::CaseSensitive))
            substitui(texto, unicode, HexParaTexto(QString::fromLatin1(linha.value(i).toString().toLatin1())));
    }
    return texto;
}

// Returns one text per data row, in the query's order, and an empty list when the query has no
// rows. It sends nothing itself.
QStringList EtiquetaModelo::prepara(const TParametrosEtiquetaList &lista, const QString &sqlDados,
                                    const QString &resolucaoPedida, double idLayout)
{
    const QString id = LinhaLayout::textoId(idLayout);
    const QString resolucao = resolucaoPedida.isEmpty() ? resolucaoEstacao() : resolucaoPedida;
    // The filter on NOVO_LAYOUT means that a layout of the other kind is reported as not found,
    // just like a missing number.
    Query layout(QStringLiteral("SELECT /*PRG# 7184*/ SQL, LAYOUT_ETIQUETA, LAYOUT_ETIQUETA_300dpi, LAYOUT_ETIQUETA_600dpi\n"
                                "FROM zepra_ven.layout_exp\n"
                                "WHERE ID_LAYOUT_EXP = :ID_LAYOUT_EXP AND NOVO_LAYOUT = 1"));
    layout.bind(QStringLiteral("ID_LAYOUT_EXP"), idLayout).exec();
    if (!layout.next())
        throw ModuleError(QStringLiteral("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(id));
    const QString sqlLayout = layout.value(0).toString();
    // Checked even when the caller supplies sqlDados, so a layout without its own SQL is refused
    // in both cases.
    if (sqlLayout.trimmed().isEmpty())
        throw ModuleError(QStringLiteral("O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.").arg(id));
    QString modelo;
    const QStringList dpi = {QStringLiteral("203"), QStringLiteral("300"), QStringLiteral("600")};
    // The index picks both the template column and the dpi shown in the error. Resolution "2"
    // gives index 1, which reads column 2, LAYOUT_ETIQUETA_300dpi, because column 0 is the SQL.
    const int indice = resolucao == QLatin1String("1") ? 0 : resolucao == QLatin1String("2") ? 1 : resolucao == QLatin1String("3") ? 2 : -1;
    if (indice >= 0) {
        modelo = layout.value(1 + indice).toString();
        if (modelo.trimmed().isEmpty())
            throw ModuleError(QStringLiteral("O campo Código ZPL %1 dpi do Layout Etiqueta (%2) está vazio. Por favor verifique.")
                                  .arg(dpi.at(indice), id));
    }
    const QString sql = sqlDados.isEmpty() ? sqlLayout : sqlDados;
    const QStringList nomes = ParametrosSql::nomes(sql);
    // Every name is checked before any is bound, because the binding loop below dereferences what
    // GetParam returns.
    for (const QString &nome : nomes)
        if (!lista.GetParam(nome))
            throw ModuleError(QStringLiteral("Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão")
                                  .arg(nome, id));
    Query dados(sql);
    for (const QString &nome : nomes)
        dados.bind(nome, VocabularioEtiqueta::valorTipado(*lista.GetParam(nome)));
    dados.exec();
    QHash<QString, int> tipos;
    // The types are read from the executed query, so this must come after exec. They are stored by
    // column name, the key preenche looks them up with.
    const QHash<QString, CampoLayout::Tipo> t = TiposColunasDados::tipos(dados);
    for (auto it = t.begin(); it != t.end(); ++it)
        tipos.insert(it.key(), int(it.value()));
    QStringList textos;
    while (dados.next())
        textos << preenche(modelo, dados, tipos);
    return textos;
}

bool EtiquetaModelo::ImprimeEtiquetaZPL(const TParametrosEtiquetaList &lista, const QString &porta, const QString &sqlDados,
                                        const QString &resolucao, double idLayout)
{
    for (const QString &texto : prepara(lista, sqlDados, resolucao, idLayout)) {
        EnvioImpressora::EnviaTextoImpressora(texto, porta, false);
        // Stamped after each label is sent, so three rows stamp the layout three times. If a send
        // throws, the labels before it stay printed and stamped and the rest are not sent. A query
        // without rows sends nothing, and the method still returns true.
        MarcaUsoLayout(idLayout);
    }
    return true;
}
