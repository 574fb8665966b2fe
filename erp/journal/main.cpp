// zepra-journal: seals, verifies and shows the weighing journal.
//
//   zepra-journal seal SPEC                     the current carcass rows become the baseline
//   zepra-journal verify SPEC [--station NAME] [--from YYYY-MM-DD]
//                                               every chain and every carcass row checked;
//                                               exit 0 only when all is consistent
//   zepra-journal show SPEC [--station NAME]    the chains, one entry a line

#include "ErpConnection.h"
#include "EntradaDiario.h"
#include "ModuleError.h"
#include "SeloDiario.h"
#include "TDataModule_Library.h"
#include "VerificacaoDiario.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

using E = EntradaDiario;

// Returns the exit code along with printing, so that callers can write "return usage()".
int usage()
{
    std::fputs("usage: zepra-journal seal SPEC\n"
               "       zepra-journal verify SPEC [--station NAME] [--from YYYY-MM-DD]\n"
               "       zepra-journal show SPEC [--station NAME]\n"
               "  SPEC: sqlite:PATH or postgres:\"host=H port=P dbname=D user=U\"\n",
               stderr);
    return 2;
}

// Makes one line of an entry: station and sequence, time and event first, then the fields that are
// filled, and the hash at the end, two spaces between parts.
QString mostra(const VerificacaoDiario::EntradaGravada &gravada)
{
    const EntradaDiario &e = gravada.entrada;
    QStringList partes{QStringLiteral("%1 #%2").arg(e.texto(E::Estacao), e.texto(E::Sequencia)), e.texto(E::DataHora),
                       e.texto(E::Evento)};
    // Tests for null, not for empty: a field never filled is left out, while one holding an empty
    // text still shows as "tara=".
    const auto campo = [&](const char *rotulo, E::Campo c) {
        if (!e.texto(c).isNull())
            partes << QStringLiteral("%1=%2").arg(QLatin1String(rotulo), e.texto(c));
    };
    campo("carcaca", E::IdCarcacaPesagem);
    campo("banda", E::Banda);
    campo("lote", E::IdLoteAbate);
    campo("numeros", E::Carcaca1);
    // The second number follows the first under the label "/": 123 and 124 print as "numeros=123
    // /=124".
    campo("/", E::Carcaca2);
    campo("peso1", E::Peso1);
    campo("peso2", E::Peso2);
    campo("bruto", E::Bruto);
    campo("tara", E::Tara);
    campo("tipo_fator", E::TipoFator);
    campo("fator1", E::Fator1);
    campo("fator2", E::Fator2);
    campo("balanca", E::ResumoBalanca);
    campo("dados", E::Dados);
    partes << QStringLiteral("hash=%1").arg(gravada.hash);
    return partes.join(QStringLiteral("  "));
}

} // namespace

// Exit codes: 0 when all went well, 1 when verify found something, 2 for a wrong command line, 3
// for a ModuleError.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString comando = args.takeFirst();
    const QString spec = args.takeFirst();
    VerificacaoDiario::Filtro filtro;
    // Options come in pairs of name and value; a name left without its value ends in the usage
    // text.
    while (!args.isEmpty()) {
        const QString opcao = args.takeFirst();
        if (args.isEmpty())
            return usage();
        const QString valor = args.takeFirst();
        // An option is taken only with a command that uses it: seal covers no single station, and
        // only verify has a starting date.
        if (opcao == QLatin1String("--station") && comando != QLatin1String("seal")) {
            filtro.estacao = valor;
        } else if (opcao == QLatin1String("--from") && comando == QLatin1String("verify")) {
            // The date must exist in the calendar as well as fit the pattern: "2024-02-30" gives
            // an invalid QDate and is refused before the database is opened.
            filtro.desde = QDate::fromString(valor, QStringLiteral("yyyy-MM-dd"));
            if (!filtro.desde.isValid())
                return usage();
        } else {
            return usage();
        }
    }

    QTextStream out(stdout);
    int codigo = 0;
    try {
        TDataModule_Library dataModule;
        // The data module takes on the opened connection, and the journal classes below reach the
        // database through it.
        dataModule.adopt(ErpConnection::open(spec, QStringLiteral("zepra-journal")));
        if (comando == QLatin1String("seal")) {
            const EntradaDiario selo = SeloDiario(dataModule).sela();
            out << "selado: " << selo.texto(E::Dados) << " (" << selo.texto(E::DataHora) << ")\n";
        } else if (comando == QLatin1String("verify")) {
            const QList<AchadoDiario> achados = VerificacaoDiario(dataModule).verifica(filtro);
            // Findings are printed one a line before the summary, which gives their number.
            for (const AchadoDiario &achado : achados)
                out << achado.texto() << '\n';
            out << (achados.isEmpty() ? QStringLiteral("diário consistente\n")
                                      : QStringLiteral("%1 inconsistência(s)\n").arg(achados.size()));
            // Scripts can tell an inconsistent journal (1) from a check that could not be carried
            // out (3).
            codigo = achados.isEmpty() ? 0 : 1;
        } else if (comando == QLatin1String("show")) {
            // Entries are listed as stored, with no check of the chains; that is left to verify.
            for (const auto &gravada : VerificacaoDiario(dataModule).entradas(filtro.estacao))
                out << mostra(gravada) << '\n';
        } else {
            return usage();
        }
    } catch (const ModuleError &error) {
        // Errors go to stderr, so redirected results on stdout stay free of them.
        QTextStream(stderr) << "zepra-journal: " << error.message() << '\n';
        return 3;
    }
    return codigo;
}
