/*
 * Turns label requests into printer output and holds the caller until the sending calls return.
 * imprimirEtiquetas reads the layout's SQL once, builds one request per chosen entry of Config and
 * passes each to imprimirEtiqueta. That method loads the layout and either hands the whole job to
 * EtiquetaModelo or renders registers into a temporary file, sends them, stamps the layout and
 * marks the slaughter register, in that order. IDLayout, DataAbate and Config must be filled in
 * before imprimirEtiquetas is called.
 */
#include "TImprimeEtqClass.h"

#include "ArquivoImpressao.h"
#include "DatabaseRoutines.h"
#include "EnvioImpressora.h"
#include "EtiquetaModelo.h"
#include "EtiquetaRegistros.h"
#include "LinhaLayout.h"
#include "MarcacaoRegistroAbate.h"
#include "ModuleError.h"
#include "OperatorUi.h"
#include "ParametrosSql.h"
#include "Query.h"
#include "VocabularioEtiqueta.h"

#include <QFile>

#include <exception>

namespace {

void aviso(const QString &texto)
{
    OperatorUi::current().message(texto, QStringLiteral("Aviso"), OperatorUi::Icon::Warning);
}

// Removes the printer file on every way out.
struct ArquivoTemporario
{
    QString nome;
    ~ArquivoTemporario()
    {
        if (!nome.isEmpty())
            QFile::remove(nome);
    }
};

} // namespace

TImprimeEtqClass::TImprimeEtqClass(const QString &sDatabaseEtiquetas)
    : Config(2), FDataBaseImpressaoEtiqueta(sDatabaseEtiquetas)
{
}

// Each parameter ends with a carriage return, so the total stands on a line of its own; with no
// parameters the text ends in "Total parametros: 0".
QString TImprimeEtqClass::mensagemSemLinha(double idLayout, const QList<QPair<QString, QVariant>> &parametros)
{
    QString texto = QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: ")
                        .arg(LinhaLayout::textoId(idLayout));
    for (const auto &[nome, valor] : parametros)
        texto += nome + QStringLiteral(" = ") + valor.toString() + QLatin1Char('\r');
    return texto + QStringLiteral("Total parametros: ") + QString::number(parametros.size());
}

bool TImprimeEtqClass::imprimirEtiqueta(TEtiqueta etiqueta)
{
    const double id = etiqueta.idLayoutImpressao;
    const std::optional<LinhaLayout> layout = LinhaLayout::le(id);
    if (!layout) {
        aviso(QStringLiteral("Verifique a existência do Layout Informado(%1)!").arg(LinhaLayout::textoId(id)));
        throw SilentAbort();
    }
    // A layout of the new kind is finished here: no temporary file is made and none of the steps
    // below run for it. The empty resolution makes EtiquetaModelo use the station's own, and an
    // empty sqlFixaImpressao makes it use the layout's SQL.
    if (layout->novoLayout == 1) {
        TParametrosEtiquetaList lista;
        VocabularioEtiqueta::preenche(lista, ParametrosSql::nomes(layout->sql), etiqueta);
        return EtiquetaModelo::ImprimeEtiquetaZPL(lista, etiqueta.portaImpressora, etiqueta.sqlFixaImpressao, QString(), id);
    }

    const std::optional<QString> nome = ArquivoImpressao::novoNome(etiqueta.numeroCaixa);
    if (!nome)
        throw SilentAbort();
    // Declared before the checks and calls that can throw, so the file is removed when any of them
    // leaves the method. It must outlive the send further down, which reads the file by name.
    ArquivoTemporario arquivo{*nome};
    if (layout->ativo == 0) {
        aviso(QStringLiteral("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!").arg(LinhaLayout::textoId(id)));
        throw SilentAbort();
    }
    // A fixed SQL made only of spaces counts as absent. The parameter names are then taken from
    // whichever statement was chosen, so the bound values match the text that runs.
    const QString sql = etiqueta.sqlFixaImpressao.trimmed().isEmpty() ? layout->sql : etiqueta.sqlFixaImpressao;
    const QList<QPair<QString, QVariant>> valores = VocabularioEtiqueta::valoresRegistro(ParametrosSql::nomes(sql), etiqueta);
    const EtiquetaRegistros::Resultado r = EtiquetaRegistros::renderiza(id, sql, valores, *nome);
    // Unicode text goes to the port directly from memory, and the flag then stops the file from
    // being sent as a second copy. Without rows nothing is sent on this path.
    Impressaodll = r.unicode;
    if (r.unicode && r.linhas > 0)
        EnvioImpressora::EnviaTextoImpressora(r.texto, etiqueta.portaImpressora, true);
    if (r.linhas == 0)
        aviso(mensagemSemLinha(id, valores));
    // The layout's use is stamped whatever the printer did; the slaughter
    // register is marked only once the label that carries the mark has
    // reached its printer (a query without rows sends nothing and marks as
    // well): a row marked printed is what the staff and the ERP's reports
    // trust.
    std::exception_ptr falha;
    try {
        if (!Impressaodll)
            EnvioImpressora::EnviaArquivoClassificacao(*nome, etiqueta.portaImpressora);
    } catch (...) {
        // The error is kept rather than thrown so that MarcaUsoLayout still runs; it is thrown
        // again before the register is marked.
        falha = std::current_exception();
    }
    Impressaodll = false;
    if (id != 0)
        MarcaUsoLayout(id);
    if (falha)
        std::rethrow_exception(falha);
    // A request without a badge has no register row to mark, so a blank cracha skips this step
    // even when the mark was asked for.
    if (etiqueta.setaImpressaoClassificacaoFinalRastreabilidade && !etiqueta.cracha.trimmed().isEmpty())
        MarcacaoRegistroAbate::marca(etiqueta.cracha, etiqueta.dataAbate, etiqueta.codigoEmpresa, etiqueta.seta2ViaImpressa);
    return true;
}

void TImprimeEtqClass::imprimirEtiquetas(const QString &pCodigoBarras, bool pUltima, short pbanda, const QString &pPorta,
                                         int pSegundaVia)
{
    (void)pUltima;
    (void)pSegundaVia;
    Query q(QStringLiteral("SELECT /*PRG# 7184*/ sql FROM zepra_ven.layout_exp WHERE id_layout_exp = :id_layout_exp"));
    q.bind(QStringLiteral("id_layout_exp"), IDLayout).exec();
    const QString sqlLayout = q.next() ? q.value(0).toString() : QString();
    QStringList falhas;
    for (int i = 0; i < 2 && i < Config.size(); ++i) {
        const TLayoutEtq &entrada = Config.at(i);
        // With pPorta empty, each entry that has a port is used; otherwise the port must equal
        // pPorta exactly, upper and lower case included. An entry without quarters is skipped in
        // both cases.
        if (pPorta.isEmpty() && entrada.Porta.isEmpty())
            continue;
        if (!pPorta.isEmpty() && pPorta != entrada.Porta)
            continue;
        if (entrada.Pecas.isEmpty())
            continue;
        // The quarters of this printer, bound one by one (the list holds
        // codes of one digit each, built from the parameters).
        QStringList codigos;
        // The codes end up inside the SQL text, so each piece must parse as an integer and is
        // written back from the number. For example "1, 3,x" gives the codes 1 and 3, and the x is
        // dropped.
        for (const QString &peca : entrada.Pecas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int codigo = peca.trimmed().toInt(&ok);
            if (ok)
                codigos << QString::number(codigo);
        }
        if (codigos.isEmpty())
            continue;
        TEtiqueta e;
        // The layout's query becomes a sub-select and must expose a column named exactly ORIGEM.
        // Codes 1 and 3 give IN (1, 3). Both texts go in through one arg call, so a percent sign
        // followed by a digit in the layout's SQL is not taken for a placeholder.
        e.sqlFixaImpressao = QStringLiteral("SELECT * FROM (%1) T WHERE T.\"ORIGEM\" IN (%2)")
                                 .arg(sqlLayout, codigos.join(QStringLiteral(", ")));
        e.cracha = pCodigoBarras.trimmed();
        e.banda = pbanda;
        e.portaImpressora = entrada.Porta;
        e.idLayoutImpressao = IDLayout;
        e.dataAbate = DataAbate;
        e.codigoEmpresa = EmpresaAtual();
        e.numeroCaixa = QStringLiteral("ISENTO");
        e.idLayoutImpressaoSecundaria = 0;
        e.dataBaseName = FDataBaseImpressaoEtiqueta;
        // Only the first entry asks for the register mark, so a run over both printers does not
        // mark the same badge twice.
        e.setaImpressaoClassificacaoFinalRastreabilidade = i == 0;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        // A printer that fails does not keep the other from its labels;
        // what failed is told once, after both.
        try {
            imprimirEtiqueta(e);
        } catch (const ModuleError &erro) {
            // Only a ModuleError is collected here; an exception of an unrelated type ends the
            // loop at once. The number shown counts from 1, so entry 0 is reported as
            // Impressora#1.
            falhas << QStringLiteral("Impressora#%1: %2").arg(i + 1).arg(erro.message());
        }
    }
    if (!falhas.isEmpty())
        throw ModuleError(falhas.join(QLatin1Char('\r')));
}
