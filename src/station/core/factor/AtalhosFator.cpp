/*
 * Turns the numbered shortcuts into changes of the weighing factor and of its indicator. executa
 * checks permission and range and passes the number on; the factor methods check the parameter
 * rows, update the indicator, write both tables through executaBloco and have ParametrosPesagem
 * read the factor back. That reload has to follow the write, because executaBloco still needs the
 * old factor for the journal.
 */
#include "AtalhosFator.h"

#include "DiarioPesagem.h"
#include "ParametrosPesagem.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "Transaction.h"

AtalhosFator::AtalhosFator(ParametrosPesagem &parametros, QObject *parent)
    : AtalhosFator(TDataModule_Library::current(), parametros, parent)
{
}

AtalhosFator::AtalhosFator(TDataModule_Library &dataModule, ParametrosPesagem &parametros, QObject *parent)
    : QObject(parent), m_dataModule(dataModule), m_parametros(parametros),
      m_diario(std::make_unique<DiarioPesagem>(dataModule))
{
}

// Defined here, where DiarioPesagem is a complete type: the header only forward-declares it, and
// the unique_ptr needs the full type to delete it.
AtalhosFator::~AtalhosFator() = default;

QString AtalhosFator::nomeAtalho(int atalho)
{
    return QStringLiteral("Atalho%1").arg(atalho);
}

QKeyCombination AtalhosFator::teclaAtalho(int atalho)
{
    // Qt numbers the function keys consecutively, so Atalho3 gives Key_F1 + 2, which is F3.
    if (atalho >= 1 && atalho <= 12)
        return QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_F1 + atalho - 1));
    if (atalho == 13)
        return QKeyCombination(Qt::ControlModifier, Qt::Key_A);
    if (atalho == 14)
        return QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
    return QKeyCombination();
}

QString AtalhosFator::pontos(int fator)
{
    return fator >= 1 && fator <= 10 ? QString(fator, QLatin1Char('.')) : QString();
}

bool AtalhosFator::permitido() const
{
    return m_parametros.permite_peso == 1;
}

bool AtalhosFator::processoHabilitado(int filtroAtivo) const
{
    // Filter 0 accepts rows with any ativo, filter 1 the active ones. With no matching row the
    // value read is 0 and the answer is false.
    return m_parametros.LeParametroPesagem(QStringLiteral("Habilita_Processo"), filtroAtivo).toInt() == 1;
}

bool AtalhosFator::executa(int atalho)
{
    if (!permitido() || atalho < 1 || atalho > quantidade)
        return false;
    if (atalho <= 10)
        return AplicaAtalhoFator(atalho);
    if (atalho == 11)
        return desligaFator();
    if (atalho == 12)
        return ligaFator();
    setIndicador(atalho == 13, m_texto);
    return true;
}

bool AtalhosFator::AplicaAtalhoFator(int fator)
{
    if (!permitido())
        return false;
    if (!processoHabilitado(1) || m_parametros.LeParametroPesagem(QStringLiteral("ativo"), 1).toInt() != 1)
        return false;
    setIndicador(m_visivel, pontos(fator));
    executaBloco(QStringLiteral("fator = :FATOR"), {fator});
    m_parametros.recarregaFator();
    return true;
}

bool AtalhosFator::desligaFator()
{
    if (!permitido() || !processoHabilitado(0))
        return false;
    setIndicador(m_visivel, QString());
    executaBloco(QStringLiteral("ativo = 0, fator = 0"), {});
    m_parametros.recarregaFator();
    return true;
}

bool AtalhosFator::ligaFator()
{
    // Filter 0 is needed here: after desligaFator the rows have ativo 0, so filter 1 would find
    // none and the factor could not be switched on again.
    if (!permitido() || !processoHabilitado(0))
        return false;
    setIndicador(m_visivel, QString());
    executaBloco(QStringLiteral("ativo = 1"), {});
    m_parametros.recarregaFator();
    return true;
}

void AtalhosFator::executaBloco(const QString &atribuicoes, const QVariantList &valores)
{
    // Every row of both tables, committed at once, with the journal's entry
    // of the change.
    Transaction unit(m_dataModule, Transaction::Intent::Write);
    for (const QString &tabela : {QStringLiteral("zepra_pec.parametro_pesagem"), QStringLiteral("zepra_pec.parametro_pesagem_assessor")}) {
        Query update(m_dataModule, QStringLiteral("UPDATE %1 /*PRG# 7184*/ SET %2").arg(tabela, atribuicoes));
        if (!valores.isEmpty())
            update.bind(QStringLiteral("FATOR"), valores.first());
        update.exec();
    }
    if (!m_estacao.isEmpty()) {
        QString alteracao = atribuicoes;
        if (!valores.isEmpty())
            alteracao.replace(QStringLiteral(":FATOR"), valores.first().toString());
        // m_parametros still holds the factor from before the change, while alteracao carries the
        // new one, as in "fator = 3".
        m_diario->registraFator(m_estacao, m_parametros.tipo_fator, m_parametros.fator, alteracao);
    }
    unit.commit();
}

void AtalhosFator::mostraFatorAtual()
{
    if (permitido())
        setIndicador(m_visivel, pontos(m_parametros.fator));
}

void AtalhosFator::setIndicador(bool visivel, const QString &texto)
{
    if (visivel == m_visivel && texto == m_texto)
        return;
    // Stored before the signal, so a slot that calls indicadorVisivel or textoIndicador gets the
    // new state.
    m_visivel = visivel;
    m_texto = texto;
    Q_EMIT indicadorAlterado(m_visivel, m_texto);
}
