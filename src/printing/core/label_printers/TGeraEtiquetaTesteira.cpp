/*
 * Prints a batch of labels on a worker thread, passing database and screen work to the
 * user-interface thread through naTela and keeping the printer work on the worker. CriarEtq copies
 * the request and starts the thread; run loops over the labels and calls ImprimeLayout for the
 * primary layout and, if that succeeds, for the secondary. ImprimeLayout fills a Preparo on the
 * user-interface thread and then acts on it here. Live generators stand in a locked registry,
 * through which aguardaTodos interrupts them and waits for them.
 */
#include "TGeraEtiquetaTesteira.h"

#include "AcompanhamentoEtiquetas.h"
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
#include "TFixCriticalSection.h"
#include "TImprimeEtqClass.h"
#include "VocabularioEtiqueta.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QSet>

#include <cmath>
#include <exception>

namespace {

// Guards every use of registro(), since generators are counted, added and removed from different
// places.
QMutex registroMutex;
QSet<TGeraEtiquetaTesteira *> &registro()
{
    static QSet<TGeraEtiquetaTesteira *> vivos;
    return vivos;
}

// Ends the body without a further message.
struct FimDoCorpo
{
};

} // namespace

// What the user-interface thread prepared for one layout.
struct TGeraEtiquetaTesteira::Preparo
{
    // Falta, Inativo and SemNome end the whole batch, while Erro fails this layout and lets the
    // next label be tried. Modelo and Registro go on to the printer part, where a Registro without
    // rows sends nothing.
    enum class Tipo { Falta, Inativo, Modelo, Registro, Erro, SemNome };
    Tipo tipo = Tipo::Erro;
    QStringList textos;     // template labels
    QString arquivo;        // register layout's printer file
    bool unicode = false;
    QString textoUnicode;
    int linhas = 0;
    QString mensagem;       // a problem to show
    int fonte = 20;
    QString descricao;      // the layout's description
};

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta &etq) : etiqueta(etq)
{
    QMutexLocker trava(&registroMutex);
    registro().insert(this);
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira()
{
    QMutexLocker trava(&registroMutex);
    registro().remove(this);
}

int TGeraEtiquetaTesteira::pausaMs()
{
    return 800;
}

int TGeraEtiquetaTesteira::ativos()
{
    QMutexLocker trava(&registroMutex);
    return int(registro().size());
}

void TGeraEtiquetaTesteira::aguardaTodos()
{
    {
        // The lock is held for this block only: ativos() below takes the same non-recursive mutex,
        // and each destructor needs it to leave the registry.
        QMutexLocker trava(&registroMutex);
        for (TGeraEtiquetaTesteira *g : registro())
            g->requestInterruption();
    }
    // A worker may be blocked in naTela until this thread runs its work, so events are processed
    // while waiting; a plain wait would deadlock.
    while (ativos() > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents does not by itself deliver deferred deletions posted at this loop level.
        // Without this call finished generators would stay in the registry and the loop would not
        // end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
}

TGeraEtiquetaTesteira *TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta &etq, bool etqInterna)
{
    auto *g = new TGeraEtiquetaTesteira(etq);
    // Only the generator's own copy is changed; the caller's request keeps its internal-label
    // data.
    if (!etqInterna) {
        g->etiqueta.parametrosAdicionais.reset();
        g->etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
        g->etiqueta.etiquetaInterna = false;
    }
    g->dataBaseNameThread = etq.dataBaseName.trimmed().isEmpty() ? QStringLiteral("data_base") : etq.dataBaseName.trimmed();
    // Frees itself on the user-interface thread once it has ended.
    connect(g, &QThread::finished, g, &QObject::deleteLater);
    // Started last, because run reads etiqueta at once and a quick end must find the deletion
    // already connected. The caller does not own the returned pointer, which dangles once the
    // deferred deletion has run.
    g->start();
    return g;
}

void TGeraEtiquetaTesteira::naTela(const std::function<void()> &trabalho)
{
    std::exception_ptr erro;
    // The blocking call returns only after trabalho has run, which is why callers may capture
    // their locals by reference. Calling naTela from the user-interface thread itself would
    // deadlock.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            // An exception must not travel through the Qt event loop, so it is carried over and
            // rethrown on the worker, where the caller's handlers see it.
            try {
                trabalho();
            } catch (...) {
                erro = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (erro)
        std::rethrow_exception(erro);
}

void TGeraEtiquetaTesteira::mensagem(const QString &texto, int tamanhoFonte, bool somErro)
{
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = somErro;
    naTela([this] {
        OperatorUi::current().standardMessage(mensagemSincronizada, tamanhoFonteMsg, disparaSomErro);
    });
}

void TGeraEtiquetaTesteira::run()
{
    // The lock is held for the whole batch, pauses included, so direct-port batches run one after
    // another while spooled ones may overlap. A generator interrupted while waiting for it still
    // has to get the lock first, and then skips its label loop.
    const bool comTrava = !etiqueta.usaSpoolImpressora;
    if (comTrava)
        TFixCriticalSection::modulo().Enter();
    // Nothing may escape: an exception leaving QThread::run would end the process, and the Leave
    // below would be missed.
    try {
        FprocessoTerminado = false;
        etiqueta.iteracaoEtiquetas = 0;
        if (etiqueta.qtdEtiquetas <= 0)
            etiqueta.qtdEtiquetas = 1;
        naTela([this] {
            if (etiqueta.BarraStatus)
                etiqueta.BarraStatus->textoStatus(QStringLiteral("Etiquetas : 1 de %1").arg(etiqueta.qtdEtiquetas));
            if (etiqueta.BarraProgressao) {
                etiqueta.BarraProgressao->maximoProgresso(etiqueta.qtdEtiquetas);
                etiqueta.BarraProgressao->posicaoProgresso(0);
            }
        });
        // An interruption is noticed only between labels, so the current label, with its secondary
        // layout and pause, is finished first.
        for (int i = 0; i < etiqueta.qtdEtiquetas && !isInterruptionRequested(); ++i) {
            ++etiqueta.iteracaoEtiquetas;
            validouEtq = true;
            etiqueta.retornoValidacaoTesteira = true;
            etiquetaImpressa = false;
            if (etiqueta.imprimeTesteira) {
                // The second result is not needed here because ImprimeLayout records it in
                // etiquetaImpressa. A failed secondary layout therefore makes the label count as
                // not printed, while an absent one leaves the primary's result.
                if (ImprimeLayout(true))
                    ImprimeLayout(false);
            }
            etiqueta.retornoValidacaoTesteira = validouEtq;
            naTela([this] {
                if (etiqueta.BarraProgressao)
                    etiqueta.BarraProgressao->avancaProgresso();
                if (etiqueta.BarraStatus)
                    etiqueta.BarraStatus->textoStatus(QStringLiteral("Etiquetas Impressas: %1 de %2")
                                                          .arg(etiqueta.iteracaoEtiquetas)
                                                          .arg(etiqueta.qtdEtiquetas));
            });
            // With imprimeTesteira off nothing is printed, yet the label still gets its
            // confirmation panel.
            if (etiquetaImpressa || !etiqueta.imprimeTesteira) {
                naTela([this] {
                    if (etiqueta.pnlConfirmaPesagem)
                        etiqueta.pnlConfirmaPesagem->mostraConfirmacao(true);
                });
                // The worker sleeps, not the user-interface thread, so the panel stays drawn and
                // the screen responsive for the 800 ms.
                QThread::msleep(pausaMs());
                naTela([this] {
                    if (etiqueta.pnlConfirmaPesagem)
                        etiqueta.pnlConfirmaPesagem->mostraConfirmacao(false);
                });
            } else {
                // Overrides the value copied from validouEtq above, since a label that was not
                // printed cannot count as validated.
                etiqueta.retornoValidacaoTesteira = false;
            }
        }
    } catch (...) {
        // An error that leaves the body ends the generator without further
        // labels; its message was shown where it happened.
    }
    FprocessoTerminado = true;
    if (comTrava)
        TFixCriticalSection::modulo().Leave();
}

bool TGeraEtiquetaTesteira::ImprimeLayout(bool primario)
{
    double id = etiqueta.idLayoutImpressao;
    if (!primario) {
        // Any id below 1 means no secondary layout: 0.4 truncates to 0 and the call succeeds
        // without touching etiquetaImpressa.
        if (std::trunc(etiqueta.idLayoutImpressaoSecundaria) < 1)
            return true;
        id = etiqueta.idLayoutImpressaoSecundaria;
    }
    const QString textoId = LinhaLayout::textoId(id);

    // The database part, on the user-interface thread.
    Preparo p;
    naTela([&] {
        const std::optional<LinhaLayout> layout = LinhaLayout::le(id);
        if (!layout) {
            p.tipo = Preparo::Tipo::Falta;
            return;
        }
        if (layout->novoLayout == 1) {
            try {
                TParametrosEtiquetaList lista;
                VocabularioEtiqueta::preenche(lista, ParametrosSql::nomes(layout->sql), etiqueta);
                p.textos = EtiquetaModelo::prepara(lista, etiqueta.sqlFixaImpressao, QString(), id);
                p.tipo = Preparo::Tipo::Modelo;
            } catch (const std::exception &erro) {
                p.tipo = Preparo::Tipo::Erro;
                p.mensagem = QString::fromUtf8(erro.what());
            }
            return;
        }
        const std::optional<QString> nome = ArquivoImpressao::novoNome(etiqueta.numeroCaixa);
        if (!nome) {
            p.tipo = Preparo::Tipo::SemNome;
            return;
        }
        // Stored before anything can fail, so that the Remove guard below also deletes a file left
        // half written by a failed rendering.
        p.arquivo = *nome;
        p.descricao = layout->descricao;
        if (layout->ativo == 0) {
            p.tipo = Preparo::Tipo::Inativo;
            return;
        }
        // A fixed SQL replaces the layout's own, and the parameter names are read from whichever
        // text was chosen, so the values fit the query that runs.
        const QString sql = etiqueta.sqlFixaImpressao.trimmed().isEmpty() ? layout->sql : etiqueta.sqlFixaImpressao;
        const QList<QPair<QString, QVariant>> valores = VocabularioEtiqueta::valoresRegistro(ParametrosSql::nomes(sql), etiqueta);
        try {
            const EtiquetaRegistros::Resultado r = EtiquetaRegistros::renderiza(id, sql, valores, *nome);
            p.tipo = Preparo::Tipo::Registro;
            p.unicode = r.unicode;
            p.textoUnicode = r.texto;
            p.linhas = r.linhas;
        } catch (const std::exception &erro) {
            p.tipo = Preparo::Tipo::Erro;
            p.fonte = 9;
            p.mensagem = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r%1 - %2!\r\r%3")
                             .arg(textoId, layout->descricao, QString::fromUtf8(erro.what()));
            return;
        }
        if (p.linhas == 0)
            p.mensagem = TImprimeEtqClass::mensagemSemLinha(id, valores);
        // A register layout is marked as used once it is rendered, even with no rows or a failed
        // delivery; a template is marked after each text sent.
        if (id != 0)
            MarcaUsoLayout(id);
    });

    // The printer part, here.
    struct Remove
    {
        QString nome;
        // Runs on every way out of the method, thrown FimDoCorpo included, but only after the
        // sender has read the file. Template labels have no file name, so nothing is removed for
        // them.
        ~Remove()
        {
            if (!nome.isEmpty() && QFile::exists(nome))
                QFile::remove(nome);
        }
    } remove{p.arquivo};
    bool sucesso = false;
    switch (p.tipo) {
    case Preparo::Tipo::Falta:
        mensagem(QStringLiteral("Verifique a existência do Layout Informado(%1)!").arg(textoId), 20, true);
        // Leaves run's loop as well, so the same message is not repeated for each remaining label.
        throw FimDoCorpo();
    case Preparo::Tipo::SemNome:
        throw FimDoCorpo();
    case Preparo::Tipo::Inativo:
        mensagem(QStringLiteral("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!").arg(textoId), 20, true);
        throw FimDoCorpo();
    case Preparo::Tipo::Erro:
        mensagem(p.mensagem, p.fonte, true);
        break;
    case Preparo::Tipo::Modelo:
        try {
            // Texts go out in order and the first failure stops the rest: if the second of three
            // fails, one is printed and marked as used, the third is not sent, and the layout
            // counts as failed.
            for (const QString &texto : p.textos) {
                EnvioImpressora::EnviaTextoImpressora(texto, etiqueta.portaImpressora, false);
                naTela([id] { MarcaUsoLayout(id); });
            }
            sucesso = true;
        } catch (const std::exception &erro) {
            mensagem(QString::fromUtf8(erro.what()), 20, true);
        }
        break;
    case Preparo::Tipo::Registro:
        if (p.linhas == 0) {
            // Nothing to send: the register is marked as the layout asked.
            marcaRegistro();
            mensagem(p.mensagem, 20, true);
            break;
        }
        Impressaodll = p.unicode;
        // Unicode output is sent from the text in memory; other output is sent from the printer
        // file.
        if (p.unicode) {
            try {
                EnvioImpressora::EnviaTextoImpressora(p.textoUnicode, etiqueta.portaImpressora, true);
                sucesso = true;
            } catch (const std::exception &erro) {
                mensagem(QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r%1 - %2!\r\r%3")
                             .arg(textoId, p.descricao, QString::fromUtf8(erro.what())),
                         9, true);
            }
        } else if (const std::optional<QString> problema = EnvioImpressora::EnviaArquivoGerador(p.arquivo, etiqueta.portaImpressora)) {
            mensagem(*problema, 20, true);
        } else {
            sucesso = true;
        }
        Impressaodll = false;
        // Only a label that reached its printer marks the register.
        if (sucesso)
            marcaRegistro();
        break;
    }
    etiquetaImpressa = sucesso;
    return sucesso;
}

void TGeraEtiquetaTesteira::marcaRegistro()
{
    // The register rows are found by the badge, so a label without one has nothing to mark.
    if (!etiqueta.setaImpressaoClassificacaoFinalRastreabilidade || etiqueta.cracha.trimmed().isEmpty())
        return;
    // The update runs on the user-interface thread like the other database work. If it fails,
    // naTela rethrows here and the exception ends the batch in run.
    naTela([this] {
        MarcacaoRegistroAbate::marca(etiqueta.cracha, etiqueta.dataAbate, etiqueta.codigoEmpresa, etiqueta.seta2ViaImpressa);
    });
}
