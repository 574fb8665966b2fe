/*
 * Plays a script of operator steps on the application's own windows, one try per timer shot. The
 * constructor cuts the script into steps, inicia arms the single-shot timer, and passo takes the
 * step at m_atual, hands it to executa and arms the timer again, so the event loop runs between
 * tries. A false from executa leaves the position where it is, and the same step is tried again
 * until m_tentativas runs over the limit.
 */
#include "RoteiroOperador.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTableView>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int Intervalo = 50;
// 60000 / 50 allows 1200 failed tries of one step; the next failure ends the process.
constexpr int Limite = 60000 / Intervalo;
} // namespace

RoteiroOperador::RoteiroOperador(const QString &roteiro, QObject *parent) : QObject(parent)
{
    for (const QString &passo : roteiro.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_passos << passo.trimmed();
    m_relogio.setSingleShot(true);
    connect(&m_relogio, &QTimer::timeout, this, &RoteiroOperador::passo);
}

void RoteiroOperador::inicia()
{
    m_relogio.start(Intervalo);
}

// A modal window comes first because it blocks input to the others. The last resort, when no
// window is active, is the last visible top-level widget in Qt's list; null means nothing is on
// show yet.
QWidget *RoteiroOperador::janelaAtiva()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *ativa = QApplication::activeWindow())
        return ativa;
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (auto it = janelas.crbegin(); it != janelas.crend(); ++it) {
        if ((*it)->isVisible() && (*it)->isWindow())
            return *it;
    }
    return nullptr;
}

void RoteiroOperador::passo()
{
    // Returning without arming the timer is what ends the play.
    if (m_atual >= m_passos.size())
        return;
    const QString &passo = m_passos.at(m_atual);
    const QString verbo = passo.section(QLatin1Char(' '), 0, 0);
    // Everything after the first space belongs to the argument: "botao Nova Pesagem" gives "botao"
    // and "Nova Pesagem".
    const QString argumento = passo.section(QLatin1Char(' '), 1).trimmed();
    if (verbo == QLatin1String("espera")) {
        ++m_atual;
        m_relogio.start(argumento.toInt());
        return;
    }
    if (executa(verbo, argumento)) {
        std::fprintf(stderr, "zepra-host: script: %s\n", qPrintable(passo));
        std::fflush(stderr);
        ++m_atual;
        m_tentativas = 0;
    } else if (++m_tentativas > Limite) {
        std::fprintf(stderr, "zepra-host: the script's step \"%s\" could not be done\n", qPrintable(passo));
        std::fflush(stderr);
        // _Exit runs no destructors or exit handlers, so it ends the host even from inside a modal
        // window's loop; it need not write out buffered output, hence the flush before it.
        std::_Exit(5);
    }
    m_relogio.start(Intervalo);
}

bool RoteiroOperador::executa(const QString &verbo, const QString &argumento)
{
    QWidget *janela = janelaAtiva();
    if (!janela)
        return false;
    if (verbo == QLatin1String("janela"))
        return janela->isVisible() && janela->windowTitle().contains(argumento);
    if (verbo == QLatin1String("escolhe")) {
        // "TITLE=TEXT" looks in the column of that title only.
        const QString titulo = argumento.contains(QLatin1Char('=')) ? argumento.section(QLatin1Char('='), 0, 0) : QString();
        // Later '=' signs stay in the text: "LOTE=A=1" looks for "A=1" in the column LOTE.
        const QString texto = titulo.isEmpty() ? argumento : argumento.section(QLatin1Char('='), 1);
        for (QTableView *grade : janela->findChildren<QTableView *>()) {
            const QAbstractItemModel *modelo = grade->model();
            for (int linha = 0; modelo && linha < modelo->rowCount(); ++linha) {
                for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
                    if (!titulo.isEmpty() && modelo->headerData(coluna, Qt::Horizontal).toString() != titulo)
                        continue;
                    const QModelIndex celula = modelo->index(linha, coluna);
                    if (celula.data().toString() == texto) {
                        grade->setCurrentIndex(celula);
                        return true;
                    }
                }
            }
        }
        return false;
    }
    if (verbo == QLatin1String("botao")) {
        for (QAbstractButton *botao : janela->findChildren<QAbstractButton *>()) {
            if ((botao->objectName() == argumento || botao->text() == argumento) && botao->isVisible() && botao->isEnabled()) {
                // A click opens modal windows; it runs after this step.
                QMetaObject::invokeMethod(botao, &QAbstractButton::click, Qt::QueuedConnection);
                return true;
            }
        }
        return false;
    }
    if (verbo == QLatin1String("tecla")) {
        const QKeySequence tecla = QKeySequence::fromString(argumento);
        if (tecla.isEmpty())
            return false;
        // Actions are triggered here by hand because key events posted to a widget do not pass
        // through Qt's shortcut handling.
        for (QAction *acao : janela->findChildren<QAction *>()) {
            if (acao->isEnabled() && acao->shortcuts().contains(tecla)) {
                QMetaObject::invokeMethod(acao, &QAction::trigger, Qt::QueuedConnection);
                return true;
            }
        }
        QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : janela;
        // A sequence of several keys is sent by its first alone: "Ctrl+K, Ctrl+C" posts Ctrl+K.
        const QKeyCombination combinacao = tecla[0];
        QApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, combinacao.key(), combinacao.keyboardModifiers()));
        QApplication::postEvent(foco, new QKeyEvent(QEvent::KeyRelease, combinacao.key(), combinacao.keyboardModifiers()));
        return true;
    }
    std::fprintf(stderr, "zepra-host: unknown script step \"%s\"\n", qPrintable(verbo));
    std::fflush(stderr);
    std::_Exit(5);
}
