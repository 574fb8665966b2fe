#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What went wrong after a side was stored.  Once the side's unit has
// committed, the side is stored whatever follows: a label printer that
// refuses, a scale log or a traceability message that cannot be written,
// the next record that cannot be prepared.  Those steps run through
// depoisDeGravar, which keeps their failures; the registration ends with
// one warning naming each of them and the carcass's side numbers, and the
// weighing stays open.  Before the side is stored a step's failure is the
// registration's failure and passes unchanged.
class AvisosGravacao
{
public:
    // A side's registration begins: nothing stored, nothing to tell.
    void inicia();
    // The side's unit committed; the numbers name the carcass's sides.
    void gravou(double carcaca1, double carcaca2);
    bool gravado() const { return m_ativo && m_gravado; }

    // Runs a step of the registration; after the side was stored its
    // failure is kept (a silent abort, whose handler has spoken, is not
    // repeated) and the registration goes on.
    void depoisDeGravar(const QString &etapa, const std::function<void()> &passo);

    // Ends the registration: one warning when a step after the store
    // failed.  Returns whether one was shown.
    bool conclui();

    static QString mensagem(double carcaca1, double carcaca2, const QStringList &falhas);

    // The steps after a stored side, as the warning names them.
    static QString etapaGravacao() { return QStringLiteral("Gravação"); }
    static QString etapaEtiqueta() { return QStringLiteral("Impressora de etiquetas"); }
    static QString etapaClassificacaoFinal() { return QStringLiteral("Impressoras da classificação final"); }
    static QString etapaMostrador() { return QStringLiteral("Mostrador"); }
    static QString etapaRomaneio() { return QStringLiteral("Romaneio"); }
    static QString etapaLogBalanca() { return QStringLiteral("Log da balança"); }
    static QString etapaRastreabilidade() { return QStringLiteral("Rastreabilidade"); }
    static QString etapaTotais() { return QStringLiteral("Totais do lote"); }
    static QString etapaProximaCarcaca() { return QStringLiteral("Próxima carcaça"); }
    static QString etapaEnderecamento() { return QStringLiteral("Endereçamento"); }
    static QString etapaParametros() { return QStringLiteral("Parâmetros"); }

private:
    bool m_ativo = false;
    bool m_gravado = false;
    double m_carcaca1 = 0;
    double m_carcaca2 = 0;
    QStringList m_falhas;
};
