/*
 * Keeps the outcome of the journal check for the panel and decides at each `estacoes` call whether
 * a new one is due. Without a `Paralela` the check runs inside that call; with one, a thread
 * leaves its list in the shared struct under `trava`, and a later `estacoes` call moves it into
 * `m_estacoes`. Nothing is collected or started between calls, so progress depends on the caller
 * polling.
 */
#include "VigiaDiario.h"

#include "ModuleError.h"
#include "TDataModule_Library.h"
#include "VerificacaoDiario.h"

#include <QDebug>

#include <algorithm>
#include <mutex>
#include <thread>

// The thread of the verification and what it hands back.
struct VigiaDiario::Paralela {
    AbreConexao abreConexao;
    std::thread thread;
    mutable std::mutex trava;
    bool emCurso = false;
    bool terminou = false;
    QList<Estacao> estacoes;
    int vez = 0;

    ~Paralela()
    {
        // Destroying a joinable std::thread ends the program, so destruction waits for a check
        // still running.
        if (thread.joinable())
            thread.join();
    }

    // Runs in the thread: a connection and a data module of its own, both gone at its end.
    void verifica(QDate dia, QString nome)
    {
        QList<Estacao> achados;
        bool ok = false;
        try {
            TDataModule_Library dataModule;
            dataModule.adopt(abreConexao(nome));
            achados = VigiaDiario::verifica(dataModule, dia);
            dataModule.release();
            ok = true;
        } catch (const ModuleError &erro) {
            qWarning().noquote() << "zepra-panel: verificação do diário:" << erro.message();
        } catch (const std::exception &erro) {
            qWarning().noquote() << "zepra-panel: verificação do diário:" << erro.what();
        }
        // Qt wants a connection unused when it is removed, so this comes after the try block,
        // where the data module has already gone out of scope.
        QSqlDatabase::removeDatabase(nome);
        const std::lock_guard<std::mutex> guarda(trava);
        if (ok)
            estacoes = achados;
        // A failed run leaves this false: the previous list stays in use and the next attempt
        // waits for the interval.
        terminou = ok;
        emCurso = false;
    }
};

VigiaDiario::VigiaDiario(TDataModule_Library &dataModule, int segundosIntervalo)
    : m_dataModule(dataModule), m_intervalo(segundosIntervalo)
{
}

// Defined here because unique_ptr needs the complete `Paralela` to delete it.
VigiaDiario::~VigiaDiario() = default;

void VigiaDiario::emSegundoPlano(AbreConexao abreConexao)
{
    m_paralela = std::make_unique<Paralela>();
    m_paralela->abreConexao = std::move(abreConexao);
}

int VigiaDiario::verificacoes() const
{
    if (!m_paralela)
        return m_verificacoes;
    const std::lock_guard<std::mutex> guarda(m_paralela->trava);
    // Counts a finished run not yet collected; collecting it moves the one into `m_verificacoes`,
    // so the sum does not jump.
    return m_verificacoes + (m_paralela->terminou ? 1 : 0);
}

bool VigiaDiario::verificando() const
{
    if (!m_paralela)
        return false;
    const std::lock_guard<std::mutex> guarda(m_paralela->trava);
    return m_paralela->emCurso;
}

QList<VigiaDiario::Estacao> VigiaDiario::verifica(TDataModule_Library &dataModule, const QDate &dia)
{
    VerificacaoDiario::Filtro filtro;
    filtro.desde = dia;
    const QList<AchadoDiario> achados = VerificacaoDiario(dataModule).verifica(filtro);
    QList<Estacao> estacoes;
    for (const AchadoDiario &achado : achados) {
        auto it = std::find_if(estacoes.begin(), estacoes.end(), [&](const Estacao &e) { return e.estacao == achado.estacao; });
        if (it == estacoes.end()) {
            // Starts at 0 because the increment below counts this finding too; three findings of
            // one station give 3 and the text of the first.
            estacoes.append({achado.estacao, 0, achado.texto()});
            it = estacoes.end() - 1;
        }
        ++it->achados;
    }
    std::sort(estacoes.begin(), estacoes.end(), [](const Estacao &a, const Estacao &b) { return a.estacao < b.estacao; });
    return estacoes;
}

const QList<VigiaDiario::Estacao> &VigiaDiario::estacoes(const QDateTime &agora, const QDate &dia)
{
    if (m_paralela) {
        // What the thread has finished since.
        const std::lock_guard<std::mutex> guarda(m_paralela->trava);
        if (m_paralela->terminou) {
            m_estacoes = m_paralela->estacoes;
            m_paralela->terminou = false;
            ++m_verificacoes;
        }
        if (m_paralela->emCurso)
            return m_estacoes;
    }
    // With an interval of 60, a call 59 seconds after the last start reuses the list and one at 60
    // checks again. A clock set back also makes it due, or the wait could last far longer.
    const bool devida = !m_ultima.isValid() || dia != m_dia || m_ultima.secsTo(agora) >= m_intervalo || agora < m_ultima;
    if (!devida)
        return m_estacoes;
    m_ultima = agora;
    m_dia = dia;
    if (!m_paralela) {
        m_estacoes = verifica(m_dataModule, dia);
        ++m_verificacoes;
        return m_estacoes;
    }
    Paralela &p = *m_paralela;
    // The earlier run has cleared `emCurso` by now, so the join is brief; assigning over a
    // joinable thread would end the program.
    if (p.thread.joinable())
        p.thread.join();
    p.emCurso = true;
    p.thread = std::thread(&Paralela::verifica, &p, dia, QStringLiteral("zepra-panel-diario-%1").arg(++p.vez));
    return m_estacoes;
}
