// painel-estacao: the station of line 1 on the panel's example plant (see
// painel-planta), storing side 1 of a new carcass of lot 102 as a station
// does: its controller on a recording screen, the weighing opened in
// automatic mode, the weight handed over by a simulated network scale.
//
//   painel-estacao SPEC PESO
//
// Prints "gravada" once the side is stored (its unit committed), then ends.

#include "ControlesEstacao.h"
#include "DatabaseRoutines.h"
#include "ErpConnection.h"
#include "EstacaoPesagem.h"
#include "LinhaBruta.h"
#include "ListaLotesFalsa.h"
#include "ModuleError.h"
#include "OperatorUi.h"
#include "Query.h"
#include "RoteiroBalanca.h"
#include "SimuladorBalanca.h"
#include "StandInServerRoutines.h"
#include "TDataModule_Library.h"
#include "TelaFocoEventos.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

// Lets the station run with nobody at the screen. Everything it says goes to stderr, which leaves
// stdout to the single word "gravada" that the caller waits for.
class OperadorSilencioso final : public OperatorUi
{
public:
    void warn(const QString &texto, const QString &) override { std::fprintf(stderr, "aviso: %s\n", texto.toUtf8().constData()); }
    void message(const QString &texto, const QString &, Icon) override
    {
        std::fprintf(stderr, "mensagem: %s\n", texto.toUtf8().constData());
    }
    // Every question is answered no, so nothing that needs a confirmation goes ahead.
    bool ask(const QString &, const QString &) override { return false; }
    void showError(const std::exception &erro) override { std::fprintf(stderr, "erro: %s\n", erro.what()); }
};

// The settings the station reads that the example plant leaves out: the
// company's weighing parameters and station LINHA1's network scale (a
// generic indicator) on `porta`.
void configuraEstacao(TDataModule_Library &dm, quint16 porta)
{
    // The carcass ids the plant's rows took by hand are drawn from the sequence.
    Query maior(dm, QStringLiteral("SELECT MAX(id_carcaca_pesagem) FROM zepra_pec.carcaca_pesagem"));
    const qlonglong ultima = maior.scalar().toLongLong();
    // Draws until the sequence has reached the highest id in use, so that the station's next id is
    // a new one. With a highest id of 11 and a sequence that starts at 1, it draws 1 to 11 and the
    // station gets 12. An empty table gives 0, and a single draw ends the loop.
    while (ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM")) < ultima) {
    }
    // Rows with these fixed ids are removed first, so the program can run again on the same
    // database. The item goes before the parameter row it refers to, and the scale after both; the
    // inserts below run the other way round.
    Query(dm, QStringLiteral("DELETE FROM zepra_pcp.parametro_balanca_item WHERE id_parametro_balanca = 1")).exec();
    Query(dm, QStringLiteral("DELETE FROM zepra_pcp.parametro_balanca WHERE id_parametro_balanca = 1")).exec();
    Query(dm, QStringLiteral("DELETE FROM zepra_pec.parametros WHERE codigo_empresa = 1")).exec();
    Query(dm, QStringLiteral("DELETE FROM zepra_pcp.balanca WHERE id_balanca = 1")).exec();
    Query(dm, QStringLiteral("INSERT INTO zepra_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) VALUES (1, 'GENERICA', 'G')")).exec();
    Query(dm, QStringLiteral("INSERT INTO zepra_pec.parametros (codigo_empresa, tara_pesagem_carcaca) VALUES (1, 0)")).exec();
    Query(dm, QStringLiteral("UPDATE zepra_pec.especie_gado SET sexo = 'M', ativo = 1 WHERE id_especie_gado = 1")).exec();
    // These values are repeated in `lista.bruto` in main(); change both together.
    Query(dm,
          QStringLiteral("INSERT INTO zepra_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, id_balanca, balanca, "
                           "porta, sleep, caracter_estab, utiliza_estabilizacao_balanca, tamanho_string, numero_decimais, inicio_string, "
                           "fim_string, posicoes_peso, posicoes_estab, quantidade_verificacao_peso, intervalo_peso, bits_segundos, "
                           "bits_dados, bits_parada, paridade, controle_fluxo) "
                           "VALUES (1, 1, 'LINHA1', 1, 'GENERICA', 'COM7', 0, 'E', 1, 6, 1, 2, 13, 4, 2, 0, 1, 9600, 8, 1, "
                           "'Nenhum', 'Nenhum')"))
        .exec();
    // The scale's port is known only at run time, so it is bound here, with the loopback address
    // the simulator listens on.
    Query(dm,
          QStringLiteral("INSERT INTO zepra_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, "
                           "padrao, comunicacao, porta, ip, ip_porta, protocolo_captura_peso) "
                           "VALUES (1, 1, 1, 1, 'I', 'COM7', '127.0.0.1', :porta, 0)"))
        .bind(QStringLiteral("porta"), int(porta))
        .exec();
}

} // namespace

// Exit codes: 0 when the side is stored, 2 for wrong arguments, 3 when the scale's port cannot be
// opened, 4 for a ModuleError, including the time limit.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    // Declared outside the try block, so it outlives the station and the data module that may
    // report through it.
    OperadorSilencioso operador;
    OperatorUi::install(&operador);
    try {
        TDataModule_Library dataModule;
        dataModule.adopt(ErpConnection::open(args[1], QStringLiteral("painel-estacao")));
        dataModule.setRoutines(std::make_unique<StandInServerRoutines>(dataModule));

        // The scale: a generic indicator on a loopback port, the carcass placed once the station listens.
        ConfiguracaoQuadro formato;
        formato.rede = true;
        SimuladorBalanca balanca(formato, 100, 7);
        // Port 0 takes any free port. It has to be open before configuraEstacao() so that the real
        // number can be written to the station's settings.
        auto *saida = new SaidaTcp(QStringLiteral("127.0.0.1"), 0);
        if (!saida->valida())
            return 3;
        const quint16 porta = saida->porta();
        balanca.adicionaSaida(saida);
        configuraEstacao(dataModule, porta);

        // The date comes from the database clock, as it does when painel-planta fills the day, so
        // both programs mean the same day even if this machine's clock differs.
        Query agora(dataModule, QStringLiteral("SELECT {agora} AS AGORA {dual}"));
        agora.exec();
        agora.next();
        namespace C = ControlesEstacao;
        TelaFocoEventos tela;
        ListaLotesFalsa lista;
        // Must be the station name of the scale settings inserted above.
        lista.estacao = QStringLiteral("LINHA1");
        lista.descricaoLinha = QStringLiteral("Linha 1");
        lista.bruto = linhaBruta({{"PORTA", "COM7"}, {"BITS_SEGUNDOS", 9600}, {"BITS_DADOS", 8}, {"BITS_PARADA", 1},
                                  {"PARIDADE", "Nenhum"}, {"CONTROLE_FLUXO", "Nenhum"}, {"BALANCA", "GENERICA"}, {"SLEEP", 0},
                                  {"INICIO_STRING", 2}, {"FIM_STRING", 13}, {"CARACTER_ESTAB", "E"}, {"NUMERO_DECIMAIS", 1},
                                  {"INTERVALO_PESO", 1}});
        lista.carrega(1, agora.dateTime(QStringLiteral("AGORA")).date());
        if (!lista.moveParaLote(102))
            throw ModuleError(QStringLiteral("lote 102 não encontrado"));
        EstacaoPesagem estacao(dataModule, tela, lista);
        // Focus changes on the screen are passed to the station as field exits and entries, as a
        // real form would do. They are connected before FormCreate() so that none is missed.
        tela.sai = [&estacao](const QString &c) { estacao.saiCampo(c); };
        tela.entra = [&estacao](const QString &c) { estacao.entraCampo(c); };
        // Replaces the wait with one that returns at once.
        estacao.registro().setEspera([](int) {});
        // The automatic mode is marked on the screen before the form is created, and then switched
        // on in the station itself once it is shown.
        tela.gravada.marca(C::PesagemAutomatica, true);
        estacao.FormCreate();
        estacao.FormShow();
        estacao.setPesagemAutomatica(true);
        // Species 1 is the one the example plant registers, made active in configuraEstacao().
        estacao.consultas().Q_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"), 1);
        if (!estacao.comando(EstacaoPesagem::Comando::AbrirPesagem))
            throw ModuleError(QStringLiteral("a pesagem não abriu"));
        tela.foca(C::Peso1);

        // The load is placed only now, with the weighing open and the weight field in focus. A
        // PESO of 120.5 gives "place 120.5 settle 300 noise 2".
        balanca.executa(*LeComando(QStringLiteral("place %1 settle 300 noise 2").arg(args[2])));
        balanca.inicia();
        QEventLoop laco;
        QTimer olha;
        // Scale and station both work from this one event loop, so the result is polled every 20
        // ms instead of waited for in a blocking call. quit() makes exec() return 0.
        QObject::connect(&olha, &QTimer::timeout, &laco, [&] {
            if (estacao.carcaca().lado1Gravado())
                laco.quit();
        });
        olha.start(20);
        // After 20 s the loop ends with 1, which becomes the error below, so a side that never
        // settles cannot hang the caller.
        QTimer::singleShot(20000, &laco, [&laco] { laco.exit(1); });
        if (laco.exec() != 0)
            throw ModuleError(QStringLiteral("a banda não foi gravada"));
        std::printf("gravada\n");
        // Output to a pipe is buffered; the flush lets the caller see the word at once, before the
        // objects here are torn down.
        std::fflush(stdout);
    } catch (const ModuleError &erro) {
        std::fprintf(stderr, "painel-estacao: %s\n", erro.message().toUtf8().constData());
        return 4;
    }
    return 0;
}
