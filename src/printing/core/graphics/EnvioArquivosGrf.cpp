/*
 * Sends the checked rows of a file list one at a time and carries on past failures. envia drives
 * the loop and turns each failure into a log line, a row status and a count; enviaArquivo picks
 * the route and, after delivery, unchecks the row and has registraEnvio record it. The list is the
 * caller's, held by reference and changed in place, so it must outlive this object. Rows that fail
 * before delivery stay checked and are tried again by the next envia.
 */
#include "EnvioArquivosGrf.h"

#include "DatabaseRoutines.h"
#include "EntregaImpressora.h"
#include "ImpressoraPadrao.h"
#include "ModuleError.h"
#include "OperatorUi.h"
#include "Query.h"
#include "Transaction.h"

#include <algorithm>

namespace {
// A port that could not be opened for the file.
struct AcessoNegado {
};

QString textoArquivo(const QVariant &id)
{
    Query q(QStringLiteral("/*PRG# 7202*/ SELECT ARQUIVO FROM ZEPRA_PCP.ARQUIVOS_GRF WHERE ID_ARQUIVOS_GRF = :id"));
    q.bind(QStringLiteral("id"), id).exec();
    // An id without a row and a null column both give an empty text, not an error.
    return q.next() ? q.value(QStringLiteral("ARQUIVO")).toString() : QString();
}
} // namespace

EnvioArquivosGrf::EnvioArquivosGrf(QString porta, QList<ArquivoGrf> &arquivos)
    : m_porta(std::move(porta)), m_arquivos(arquivos)
{
}

int EnvioArquivosGrf::envia()
{
    m_log.clear();
    // Counted before the loop because each sent row is unchecked there, which would make a later
    // count shrink.
    const int total = int(std::count_if(m_arquivos.cbegin(), m_arquivos.cend(), [](const ArquivoGrf &a) { return a.selecionado; }));
    if (total == 0) {
        OperatorUi::current().message(QStringLiteral("É Necessário selecionar ao menos um arquivo!"), QStringLiteral("Aviso"),
                                      OperatorUi::Icon::Warning);
        // -1 keeps "nothing was checked" apart from 0, which means that every checked file went
        // out.
        return -1;
    }
    const QString estacao = NomeTerminal();
    int falhas = 0;
    int enviados = 0;
    for (int linha = 0; linha < m_arquivos.size(); ++linha) {
        ArquivoGrf &arquivo = m_arquivos[linha];
        if (!arquivo.selecionado)
            continue;
        // The row counts the whole list and the position only the checked files: with rows 0 and 2
        // checked out of three, the calls are (0, 1, 2) and (2, 2, 2).
        if (m_progresso)
            m_progresso(linha, ++enviados, total);
        // The try stands inside the loop so that one file's failure does not stop the rest.
        // AcessoNegado does not derive from std::exception, so it needs the handler of its own.
        try {
            enviaArquivo(arquivo, estacao);
        } catch (const AcessoNegado &) {
            m_log << QStringLiteral("FALHA: Acesso Negado. Arquivo %1").arg(arquivo.nome);
            arquivo.status = QStringLiteral("Falhou");
            ++falhas;
        } catch (const std::exception &erro) {
            const QString texto = dynamic_cast<const ModuleError *>(&erro) ? static_cast<const ModuleError &>(erro).message()
                                                                            : QString::fromUtf8(erro.what());
            m_log << QStringLiteral("FALHA: %1. Arquivo %2").arg(texto, arquivo.nome);
            arquivo.status = QStringLiteral("Falhou");
            ++falhas;
        }
    }
    if (falhas > 0)
        OperatorUi::current().message(QStringLiteral("Procedimento de Envio concluído com falhas, verifique e tente novamente!"),
                                      QStringLiteral("Aviso"), OperatorUi::Icon::Warning);
    else
        OperatorUi::current().message(QStringLiteral("Procedimento de Envio concluído!"), QStringLiteral("Informação"),
                                      OperatorUi::Icon::Information);
    return falhas;
}

void EnvioArquivosGrf::enviaArquivo(ArquivoGrf &arquivo, const QString &estacao)
{
    const QString porta = m_porta.trimmed().toUpper();
    if (porta == QLatin1String("GENERIC")) {
        // Shown to the operator here and also thrown, so that envia logs and counts the refusal
        // like any other failure.
        const ModuleError recusa(QStringLiteral("Porta inválida! (%1)").arg(m_porta));
        OperatorUi::current().showError(recusa);
        throw recusa;
    }
    const QString texto = textoArquivo(arquivo.id);
    if (porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN")) {
        ImpressoraPadrao *padrao = ImpressoraPadrao::atual();
        if (!padrao)
            throw AcessoNegado{};
        // The default printer that cannot be opened refuses the file as
        // a port would.
        try {
            padrao->imprimeTexto(texto);
        } catch (const ModuleError &) {
            throw AcessoNegado{};
        }
    } else {
        try {
            EntregaImpressora::envia(m_porta, texto.toUtf8());
        } catch (const ModuleError &erro) {
            // The cause is recognised by the message text alone, so this wording must stay
            // identical to the one EntregaImpressora throws, with the port name exactly as passed
            // to it. Any other message is rethrown and logged in full by envia.
            if (erro.message() == QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(m_porta))
                throw AcessoNegado{};
            throw;
        }
    }
    // A printed file cannot be taken back, so the row is unchecked before its record is written:
    // if registraEnvio throws, envia marks the row "Falhou", but a repeated envia does not print
    // it again.
    m_log << QStringLiteral("SUCESSO: Arquivo %1 OK!").arg(arquivo.nome);
    arquivo.selecionado = false;
    arquivo.status = QStringLiteral("Enviado com sucesso!");
    registraEnvio(arquivo, estacao);
}

void EnvioArquivosGrf::registraEnvio(const ArquivoGrf &arquivo, const QString &estacao)
{
    // Committed file by file, so a failure further down the list leaves the records of files
    // already sent in place.
    Transaction unidade;
    Query q(QStringLiteral("/*PRG# 7202*/ INSERT INTO zepra_pcp.arquivos_grf_impressao "
                           "(id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo, data_impressao, "
                           "usuario_impressao, estacao_trabalho, porta_impressao) "
                           "VALUES (:id, :arquivo, :pacote, :nome, {agora}, :usuario, :estacao, :porta)"));
    q.bind(QStringLiteral("id"), ProximoSequencial(QStringLiteral("zepra_pcp.sq_arquivos_grf_impressao")))
        .bind(QStringLiteral("arquivo"), arquivo.id)
        .bind(QStringLiteral("pacote"), arquivo.pacote)
        .bind(QStringLiteral("nome"), arquivo.nome)
        .bind(QStringLiteral("usuario"), UsuarioAtual().trimmed())
        .bind(QStringLiteral("estacao"), estacao)
        .bind(QStringLiteral("porta"), m_porta)
        .exec();
    unidade.commit();
}
