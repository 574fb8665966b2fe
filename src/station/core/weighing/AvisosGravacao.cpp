/*
 * Holds the state of one side's registration and gathers the failures of the steps that follow its
 * store. inicia has to come first, because gravou is ignored while no registration is active.
 * conclui shows what was gathered and returns the object to idle.
 */
#include "AvisosGravacao.h"

#include "ModuleError.h"
#include "OperatorUi.h"

#include <exception>

void AvisosGravacao::inicia()
{
    m_ativo = true;
    m_gravado = false;
    m_falhas.clear();
}

void AvisosGravacao::gravou(double carcaca1, double carcaca2)
{
    if (!m_ativo)
        return;
    m_gravado = true;
    m_carcaca1 = carcaca1;
    m_carcaca2 = carcaca2;
}

void AvisosGravacao::depoisDeGravar(const QString &etapa, const std::function<void()> &passo)
{
    if (!gravado()) {
        passo();
        return;
    }
    try {
        passo();
    } catch (const SilentAbort &) {
        // Its handler has told the operator already.
    } catch (const std::exception &erro) {
        m_falhas << etapa + QStringLiteral(": ") + QString::fromUtf8(erro.what());
    }
}

bool AvisosGravacao::conclui()
{
    // Taken before the reset below, which clears both the flags and the list it reads.
    const bool mostra = gravado() && !m_falhas.isEmpty();
    if (mostra)
        OperatorUi::current().message(mensagem(m_carcaca1, m_carcaca2, m_falhas), QStringLiteral("Atenção"),
                                      OperatorUi::Icon::Warning);
    m_ativo = false;
    m_gravado = false;
    m_falhas.clear();
    return mostra;
}

QString AvisosGravacao::mensagem(double carcaca1, double carcaca2, const QStringList &falhas)
{
    // Sides 12 and 13 appear as 12/13; the 'f' format without decimals keeps large numbers out of
    // exponent notation.
    return QStringLiteral("A pesagem da carcaça %1/%2 foi gravada, mas houve problemas depois da gravação:")
               .arg(QString::number(carcaca1, 'f', 0), QString::number(carcaca2, 'f', 0))
        + QLatin1Char('\r') + falhas.join(QLatin1Char('\r'));
}
