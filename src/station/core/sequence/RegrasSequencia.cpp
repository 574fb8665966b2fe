/*
 * Decides from plain values whether the next animal may be weighed and which lot the station moves
 * to. The functions keep no state, so the caller can ask in any order. Keys are compared through
 * mesmaChave, where a null matches nothing.
 */
#include "RegrasSequencia.h"

namespace RegrasSequencia {

namespace {

bool mesmaChave(const QVariant &a, const QVariant &b)
{
    return !a.isNull() && !b.isNull() && a.toLongLong() == b.toLongLong();
}

} // namespace

qlonglong sequenciaEsperada(const ProximoRegistro &proximo)
{
    // With 41 as the highest weighed, 42 is expected; with 0 and a first sequence of 30, 30 is.
    return proximo.ultimaSequenciaPesada != 0 ? proximo.ultimaSequenciaPesada + 1 : proximo.primeiraSequenciaLote;
}

Conferencia confere(int exibirForaSequencia, const std::optional<ProximoRegistro> &proximo,
                    const QVariant &linhaSelecionada)
{
    if (exibirForaSequencia != 1 || !proximo)
        return Conferencia::Segue;
    // The line is checked before the sequence, so an animal failing both gives OutraLinha.
    if (!mesmaChave(proximo->linhaProducao, linhaSelecionada))
        return Conferencia::OutraLinha;
    if (proximo->sequenciaAbate != sequenciaEsperada(*proximo))
        return Conferencia::ForaSequencia;
    return Conferencia::Segue;
}

int linhaASeguir(qlonglong sequenciaPrimeira, qlonglong ultimaSequenciaPesada, int linhas)
{
    // With first row 57, highest weighed 57 and two rows, the result is index 1.
    return linhas > 1 && sequenciaPrimeira == ultimaSequenciaPesada ? 1 : 0;
}

std::optional<int> loteASeguir(const ProximoRegistro &linha, const QVariant &loteSelecionado,
                               const QVariant &linhaSelecionada)
{
    // No selected lot counts as a different lot, so the row is followed.
    if (linha.idLoteAbate.toLongLong() <= 0 || mesmaChave(linha.idLoteAbate, loteSelecionado)
        || !mesmaChave(linha.linhaProducao, linhaSelecionada) || linha.sequenciaLote.isNull())
        return std::nullopt;
    return linha.sequenciaLote.toInt();
}

bool liberaPesagem(int modoClassificacaoFinal, bool existeRegistroAbate, int registrosPendentes)
{
    return modoClassificacaoFinal != 0 || !existeRegistroAbate || registrosPendentes >= 1;
}

QString mensagemOutraLinha(const ProximoRegistro &proximo)
{
    return QStringLiteral("Atenção! O Animal Sequência %1 não pertence à Linha de Produção Selecionada.\r"
                          "Informe a Linha de Produção %2 - %3")
        .arg(proximo.sequenciaAbate)
        .arg(proximo.linhaProducao.toLongLong())
        .arg(proximo.descricaoLinha);
}

QString mensagemCorrigeSequencia()
{
    return QStringLiteral("Corrija a Sequência no porgrama Classificação Final, bipando as etiquetas na Ordem Correta.");
}

} // namespace RegrasSequencia
