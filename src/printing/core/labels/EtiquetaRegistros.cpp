/*
 * Renders a register layout in one pass: the layout's fields and the data query's column types go
 * into a ConsultaColunasLayout, whose statement is then bound, run and read row by row. The column
 * types are learned before that run or after it, depending on the dialect, but before the first
 * value is turned into text. Rows end up either in the printer file or in the Unicode text of the
 * result, one choice for the whole layout. Failing to create or write the file ends the work with
 * a ModuleError.
 */
#include "EtiquetaRegistros.h"

#include "CampoLayout.h"
#include "ConsultaColunasLayout.h"
#include "DatabaseRoutines.h"
#include "ModuleError.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "TiposColunasDados.h"

#include <QFile>
#include <QStringEncoder>

namespace {

// The fields keep the order of camposSql, register first and field second. ID_LAYOUT_EXP_CAMPO and
// TAMANHO stay QVariant, so a null can still be told from 0, while the columns read with toInt
// turn a null into 0.
QList<CampoLayout> leCampos(double idLayout)
{
    Query q(EtiquetaRegistros::camposSql());
    q.bind(QStringLiteral("ID_LAYOUT_EXP"), idLayout).exec();
    QList<CampoLayout> campos;
    while (q.next()) {
        CampoLayout c;
        c.ordemRegistro = q.value(QStringLiteral("ORDEM_REGISTRO")).toInt();
        c.idCampo = q.value(QStringLiteral("ID_LAYOUT_EXP_CAMPO"));
        c.ordem = q.value(QStringLiteral("ORDEM")).toInt();
        c.tipo = q.value(QStringLiteral("TIPO")).toString();
        c.formato = q.value(QStringLiteral("FORMATO")).toString();
        c.tamanho = q.value(QStringLiteral("TAMANHO"));
        c.conteudo = q.value(QStringLiteral("CONTEUDO")).toString();
        c.nome = q.value(QStringLiteral("NOME")).toString();
        c.eliminaEspacoVazio = q.value(QStringLiteral("ELIMINA_ESPACO_VAZIO")).toInt();
        c.fixo = q.value(QStringLiteral("FIXO")).toInt();
        campos << c;
    }
    return campos;
}

// Leading and trailing blanks and control characters go.
QString apara(const QString &linha)
{
    // Blanks inside the line stay: "  AB C " becomes "AB C". The second loop stops at inicio, so a
    // line of blanks alone gives an empty text.
    qsizetype inicio = 0;
    qsizetype fim = linha.size();
    while (inicio < fim && linha.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && linha.at(fim - 1).unicode() <= 0x20)
        --fim;
    return linha.mid(inicio, fim - inicio);
}

} // namespace

QString EtiquetaRegistros::camposSql()
{
    return QStringLiteral(
        "SELECT /*PRG# 7184*/ r.ordem AS ORDEM_REGISTRO, c.ID_LAYOUT_EXP_CAMPO, c.ID_LAYOUT_EXP_REGISTRO, c.ORDEM, c.TIPO,\n"
        "  c.FORMATO, c.TAMANHO, c.CONTEUDO, c.NOME, c.ELIMINA_ESPACO_VAZIO, r.FIXO\n"
        "FROM ZEPRA_VEN.LAYOUT_EXP_CAMPO c\n"
        "JOIN zepra_ven.layout_exp_registro r ON r.id_layout_exp_registro = c.id_layout_exp_registro\n"
        "WHERE r.id_layout_exp = :ID_LAYOUT_EXP\n"
        "ORDER BY r.ordem, c.ordem");
}

EtiquetaRegistros::Resultado EtiquetaRegistros::renderiza(double idLayout, const QString &sqlDados,
                                                          const QList<QPair<QString, QVariant>> &valores,
                                                          const QString &arquivo)
{
    // Where the server formats the masks, the data query's column types
    // decide the expressions; elsewhere the columns come raw and their
    // types are read from the statement's own result, without running the
    // data query twice.
    const Dialect &dialeto = TDataModule_Library::current().dialect();
    QHash<QString, CampoLayout::Tipo> tipos;
    if (dialeto.formatsLayoutMasks()) {
        // This run serves the column types; the label values come from the later statement.
        Query dados(sqlDados);
        for (const auto &[nome, valor] : valores)
            dados.bind(nome, valor);
        dados.exec();
        tipos = TiposColunasDados::tipos(dados);
    } else {
        // The names of its columns only (a name of the layout that is none
        // is refused here, not read as a text as SQLite would).
        Query nomes(QStringLiteral("SELECT * FROM (%1) DADOS WHERE 1 = 0").arg(sqlDados));
        for (const auto &[nome, valor] : valores)
            nomes.bind(nome, valor);
        nomes.exec();
        const QSqlRecord registro = nomes.record();
        for (int i = 0; i < registro.count(); ++i)
            tipos.insert(registro.fieldName(i), CampoLayout::Tipo::Texto);
    }
    ConsultaColunasLayout colunas(leCampos(idLayout), tipos, sqlDados, dialeto);
    Resultado r;
    r.unicode = colunas.unicode();
    r.sql = colunas.sql();
    // The data query's values are bound again here, next to the layout's own constants; both sets
    // must be in place before exec.
    Query render(colunas.sql());
    for (const auto &[nome, valor] : valores)
        render.bind(nome, valor);
    for (const auto &[nome, valor] : colunas.constantes())
        render.bind(nome, valor);
    render.exec();
    // Needs the executed statement, and must come before the first call of texto in the loop
    // below.
    if (!dialeto.formatsLayoutMasks())
        colunas.defineTipos(TiposColunasDados::tipos(render));

    QFile arquivoImpressao(arquivo);
    QStringEncoder oitoBits(QStringConverter::Latin1);
    const int n = int(colunas.colunas().size());
    while (render.next()) {
        // Waiting for the first row means that a query without rows creates no file and returns
        // linhas as 0. NewOnly makes the open fail when the file already exists.
        if (r.linhas == 0 && !r.unicode) {
            if (!arquivoImpressao.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                throw ModuleError(QStringLiteral("Problemas ao criar o arquivo de impressão \"%1\"!").arg(arquivo));
        }
        ++r.linhas;
        if (r.unicode) {
            // Columns and rows are joined without trimming or line breaks; the alias decides which
            // values pass through HexParaTexto.
            for (int i = 0; i < n; ++i) {
                const QString valor = colunas.texto(i, render.value(i));
                r.texto += colunas.colunas().at(i).alias.contains(QLatin1String("UNICODE")) ? HexParaTexto(valor) : valor;
            }
            continue;
        }
        QString linha;
        // Starting from the first column's group keeps that column from closing an empty line.
        QString grupo = n > 0 ? colunas.colunas().first().grupo : QString();
        QByteArray saida;
        for (int i = 0; i < n; ++i) {
            const ConsultaColunasLayout::Coluna &c = colunas.colunas().at(i);
            // A change of group ends the printed line. Groups A, A, B give two lines: the first
            // two texts joined and trimmed, then the third.
            if (c.grupo != grupo) {
                saida += QByteArray(oitoBits(apara(linha))) + "\r\n";
                linha.clear();
                grupo = c.grupo;
            }
            linha += colunas.texto(i, render.value(i));
        }
        // The last group has no successor to close it, so its line is added here; a row without
        // columns prints as one blank line.
        if (n > 0)
            saida += QByteArray(oitoBits(apara(linha))) + "\r\n";
        else
            saida += "\r\n";
        if (arquivoImpressao.write(saida) != saida.size())
            throw ModuleError(QStringLiteral("Problemas ao gravar o arquivo de impressão \"%1\"!").arg(arquivo));
    }
    if (arquivoImpressao.isOpen())
        arquivoImpressao.close();
    return r;
}
