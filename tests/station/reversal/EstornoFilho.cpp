// A station of its own process, for the test of stations reversing on one
// lot at once:
//   station_estorno_filho SPEC LOTE ESTACAO
// It opens the weighing of the lot, presses "&Estornar" seven times,
// answering Yes, and prints "fim"; any message after the opening fails it.
// It ends itself after two minutes, so a lock never released fails the test
// instead of hanging it.

#include "ErpConnection.h"
#include "EstacaoPesagem.h"
#include "ListaLotesFalsa.h"
#include "OperatorUi.h"
#include "StandInServerRoutines.h"
#include "TDataModule_Library.h"
#include "TelaGravada.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace {

class OperadorConfirma final : public OperatorUi
{
public:
    void warn(const QString &, const QString &) override {}
    void message(const QString &texto, const QString &, Icon) override
    {
        std::fprintf(stderr, "mensagem: %s\n", texto.toUtf8().constData());
        ++falhas;
    }
    bool ask(const QString &, const QString &) override { return true; }
    void showError(const std::exception &erro) override
    {
        std::fprintf(stderr, "erro: %s\n", erro.what());
        ++falhas;
    }
    int falhas = 0;
};

} // namespace

int main(int argc, char **argv)
{
    alarm(120);
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    OperadorConfirma operador;
    OperatorUi::install(&operador);
    const QString estacaoNome = QString::fromLocal8Bit(argv[3]);
    TDataModule_Library dataModule;
    dataModule.adopt(ErpConnection::open(QString::fromLocal8Bit(argv[1]), estacaoNome));
    dataModule.setRoutines(std::make_unique<StandInServerRoutines>(dataModule));

    TelaGravada tela;
    ListaLotesFalsa lista;
    lista.estacao = estacaoNome;
    lista.carrega(1, QDate(2026, 3, 2));
    lista.setLoteAtual(QString::fromLocal8Bit(argv[2]).toInt());
    EstacaoPesagem estacao(dataModule, tela, lista);
    estacao.registro().setEspera([](int) {});
    estacao.FormCreate();
    estacao.FormShow();
    estacao.consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), 1);
    estacao.comando(EstacaoPesagem::Comando::AbrirPesagem);
    // From here on, any message is a failure.
    operador.falhas = 0;
    for (int i = 0; i < 7; ++i)
        estacao.comando(EstacaoPesagem::Comando::Estornar);
    std::printf("fim\n");
    return operador.falhas == 0 ? 0 : 1;
}
