// A station that weighs carcasses of a lot without end, for the crash test:
//   station_registro_filho SPEC LOTE
// It registers side after side through the station's controller, as the
// scale hands the weights over, and prints "pesando" once it weighs.  The
// test kills it at a random moment.

#include "ControlesEstacao.h"
#include "ErpConnection.h"
#include "EstacaoPesagem.h"
#include "ListaLotesFalsa.h"
#include "OperatorUi.h"
#include "StandInServerRoutines.h"
#include "TDataModule_Library.h"
#include "TelaGravada.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <cstdio>

namespace {

class OperadorSilencioso final : public OperatorUi
{
public:
    void warn(const QString &, const QString &) override {}
    void message(const QString &texto, const QString &, Icon) override
    {
        std::fprintf(stderr, "mensagem: %s\n", texto.toUtf8().constData());
    }
    bool ask(const QString &, const QString &) override { return false; }
    void showError(const std::exception &erro) override { std::fprintf(stderr, "erro: %s\n", erro.what()); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    OperadorSilencioso operador;
    OperatorUi::install(&operador);
    TDataModule_Library dataModule;
    dataModule.adopt(ErpConnection::open(QString::fromLocal8Bit(argv[1]), QStringLiteral("filho")));
    dataModule.setRoutines(std::make_unique<StandInServerRoutines>(dataModule));

    namespace C = ControlesEstacao;
    TelaGravada tela;
    ListaLotesFalsa lista;
    lista.carrega(1, QDate(2026, 3, 2));
    lista.setLoteAtual(QString::fromLocal8Bit(argv[2]).toInt());
    EstacaoPesagem estacao(dataModule, tela, lista);
    estacao.registro().setEspera([](int) {});
    estacao.FormCreate();
    estacao.FormShow();
    estacao.comando(EstacaoPesagem::Comando::AbrirPesagem);
    std::printf("pesando\n");
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        const double peso = 120 + i % 50;
        if (estacao.carcaca().peso() == 0) {
            estacao.entraCampo(C::Peso1);
            estacao.pesoLido(1, peso, 0);
            estacao.saiCampo(C::Peso1);
        }
        estacao.entraCampo(C::Peso2);
        estacao.pesoLido(2, peso - 2, 0);
        estacao.saiCampo(C::Peso2);
        if (tela.habilitado(C::AbrirPesagem))
            estacao.comando(EstacaoPesagem::Comando::AbrirPesagem);
    }
}
