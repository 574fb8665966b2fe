#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The decisions of the slaughter sequence control, apart from the queries
// and the screen: what is expected next, whether the animal on the scale
// may be weighed, whether the station follows the register into another
// lot, and the operator's messages.
namespace RegrasSequencia {

// A row of the next-register list (Q_ProxRegistroAbate).
struct ProximoRegistro {
    qlonglong sequenciaAbate = 0;
    QVariant idLoteAbate;
    QVariant sequenciaLote;             // the lot's sequence number
    qlonglong ultimaSequenciaPesada = 0;
    qlonglong primeiraSequenciaLote = 0;
    QVariant linhaProducao;
    QString descricaoLinha;
};

// The sequence expected on the scale: the one after the highest weighed,
// or the lot's first when nothing is weighed yet.
qlonglong sequenciaEsperada(const ProximoRegistro &proximo);

enum class Conferencia {
    Segue,          // weigh it
    OutraLinha,     // the animal belongs to another production line: the station stops
    ForaSequencia,  // not the expected animal: the operator confirms or corrects
};
// exibirForaSequencia: the company parameter EXIBIR_CARCACA_FORA_SEQUENCIA.
Conferencia confere(int exibirForaSequencia, const std::optional<ProximoRegistro> &proximo,
                    const QVariant &linhaSelecionada);

// Of the first two rows of the list, the one the station follows: the
// second when the first is already weighed (its sequence is the highest
// weighed).
int linhaASeguir(qlonglong sequenciaPrimeira, qlonglong ultimaSequenciaPesada, int linhas);
// The sequence of the lot to follow into, when the row belongs to another
// lot of the same production line.
std::optional<int> loteASeguir(const ProximoRegistro &linha, const QVariant &loteSelecionado,
                               const QVariant &linhaSelecionada);

// The gate of side 1 in the final-classification mode 0: true when the
// weighing may go on.  A lot without register rows on the slaughter date
// has nothing to wait for.
bool liberaPesagem(int modoClassificacaoFinal, bool existeRegistroAbate, int registrosPendentes);

QString mensagemOutraLinha(const ProximoRegistro &proximo);
QString mensagemCorrigeSequencia();

} // namespace RegrasSequencia
