// A weighing station of its own process, for the side-numbering tests: opens
// the database of a spec, and registers COUNT carcasses on a lot as the
// station does (new record, numbers under the lot's lock, apply, the
// weighing journal's entry, commit).
//
//   estacao_numerando SPEC LOTE TERMINAL COUNT TIMEOUT_SECONDS
//
// Exits 0 when every carcass was stored; 1 on an error (told on stderr);
// 3 when TIMEOUT_SECONDS pass first, so a lock that is never released fails
// the test instead of hanging it.

#include "DatabaseRoutines.h"
#include "DiarioPesagem.h"
#include "ErpConnection.h"
#include "NumeracaoLote.h"
#include "PrincipalPesagem.h"
#include "StandInServerRoutines.h"
#include "TDataModule_Library.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

namespace {

void registra(PrincipalPesagem &principal, DiarioPesagem &diario, TDataModule_Library &dm, const QVariant &lote,
              const QString &terminal, int n)
{
    principal.append();
    principal.setValue(QStringLiteral("ID_CARCACA_PESAGEM"), ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM")));
    principal.setValue(QStringLiteral("ID_LOTE_ABATE"), lote);
    principal.setValue(QStringLiteral("Peso"), 100 + n % 50);
    principal.setValue(QStringLiteral("Peso2"), 98 + n % 50);
    principal.setValue(QStringLiteral("ID_ESPECIE_GADO"), 1);
    principal.setValue(QStringLiteral("ID_CLASSIFICACAO_PESAGEM"), 10);
    principal.setValue(QStringLiteral("ID_QUALIDADE_CARCACA"), 1);
    principal.setValue(QStringLiteral("ID_TIPIFICACAO_GADO"), 1);
    principal.setValue(QStringLiteral("NOME_TERMINAL"), terminal);

    NumeracaoLote unidade(dm, lote);
    principal.setValue(QStringLiteral("Número Carcaça1"), unidade.ultimoNumero() + 1);
    principal.setValue(QStringLiteral("Número Carcaça2"), unidade.ultimoNumero() + 2);
    principal.post();
    principal.applyUpdates();
    diario.registraGravacao(terminal, principal.value(QStringLiteral("ID_CARCACA_PESAGEM")), true, {});
    unidade.commit();
    principal.commitUpdates();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "uso: estacao_numerando SPEC LOTE TERMINAL QUANTIDADE SEGUNDOS\n");
        return 2;
    }
    const QString spec = args.at(1);
    const QVariant lote = args.at(2).toLongLong();
    const QString terminal = args.at(3);
    const int quantidade = args.at(4).toInt();
    const int segundos = args.at(5).toInt();

    std::thread([segundos] {
        std::this_thread::sleep_for(std::chrono::seconds(segundos));
        std::fprintf(stderr, "tempo esgotado (%d s)\n", segundos);
        std::fflush(stderr);
        std::_Exit(3);
    }).detach();

    try {
        const QString conexao = QStringLiteral("estacao");
        {
            TDataModule_Library dm;
            dm.adopt(ErpConnection::open(spec, conexao));
            dm.setRoutines(std::make_unique<StandInServerRoutines>(dm));
            PrincipalPesagem principal(dm);
            DiarioPesagem diario(dm);
            principal.abre(lote, terminal);
            for (int n = 0; n < quantidade; ++n)
                registra(principal, diario, dm, lote, terminal, n);
        }
        ErpConnection::close(conexao);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
