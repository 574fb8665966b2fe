// zepra-panel: the plant's live panel in the browser, read only.
//
//   zepra-panel SPEC [--listen ADDR:PORT] [--token-file FILE]
//               [--stall-minutes N] [--side-difference PCT] [--journal-interval SECONDS]
//               [--web DIR]
//
// Serves the page and its JSON on ADDR:PORT (127.0.0.1:8088 unless told;
// port 0 takes a free one) and prints the address it serves.  On PostgreSQL
// it logs in as the read-only login zepra_leitura.

#include "ChavePainel.h"
#include "ErpConnection.h"
#include "FotoPlanta.h"
#include "LimitesPainel.h"
#include "ModuleError.h"
#include "ServidorPainel.h"
#include "TDataModule_Library.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTextStream>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: zepra-panel SPEC [--listen ADDR:PORT] [--token-file FILE]\n"
               "                   [--stall-minutes N] [--side-difference PCT] [--journal-interval SECONDS] [--web DIR]\n"
               "  SPEC: sqlite:PATH or postgres:\"host=H port=P dbname=D user=zepra_leitura\"\n",
               stderr);
    return 2;
}

bool numero(const QString &texto, double minimo, double &valor)
{
    bool ok = false;
    const double v = texto.toDouble(&ok);
    if (!ok || v < minimo)
        return false;
    valor = v;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        return usage();
    const QString spec = args.takeFirst();
    QString escuta = QStringLiteral("127.0.0.1:8088");
    QString arquivoChave;
    QString pastaWeb = QStringLiteral(ZEPRA_PANEL_WEB);
    LimitesPainel limites;
    while (!args.isEmpty()) {
        const QString opcao = args.takeFirst();
        if (args.isEmpty())
            return usage();
        const QString valor = args.takeFirst();
        double v = 0;
        if (opcao == QLatin1String("--listen"))
            escuta = valor;
        else if (opcao == QLatin1String("--token-file"))
            arquivoChave = valor;
        else if (opcao == QLatin1String("--web"))
            pastaWeb = valor;
        else if (opcao == QLatin1String("--stall-minutes") && numero(valor, 0, v))
            limites.minutosParada = v;
        else if (opcao == QLatin1String("--side-difference") && numero(valor, 0, v))
            limites.diferencaBandasPct = v;
        else if (opcao == QLatin1String("--journal-interval") && numero(valor, 1, v))
            limites.segundosVerificacao = int(v);
        else
            return usage();
    }
    const int doisPontos = escuta.lastIndexOf(QLatin1Char(':'));
    bool portaOk = false;
    const uint porta = escuta.mid(doisPontos + 1).toUInt(&portaOk);
    QString host = escuta.left(doisPontos);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    const QHostAddress endereco(host);
    if (doisPontos < 0 || !portaOk || porta > 65535 || endereco.isNull())
        return usage();

    try {
        ChavePainel chave = arquivoChave.isEmpty() ? ChavePainel() : ChavePainel::doArquivo(arquivoChave);
        TDataModule_Library dataModule;
        dataModule.adopt(ErpConnection::open(spec, QStringLiteral("zepra-panel")));
        FotoPlanta foto(dataModule, limites);
        // The journal is verified beside the requests, not in their way.
        foto.verificaEmSegundoPlano([spec](const QString &nome) { return ErpConnection::open(spec, nome); });
        // The day's first snapshot reads the whole day: before any viewer waits for it.
        foto.calcula(foto.agoraDoBanco());
        ServidorPainel servidor(foto, pastaWeb, std::move(chave));
        const quint16 servida = servidor.listen(endereco, quint16(porta));
        if (servida == 0) {
            QTextStream(stderr) << "zepra-panel: não foi possível escutar em " << escuta << '\n';
            return 4;
        }
        const QString mostrado = endereco.protocol() == QAbstractSocket::IPv6Protocol
                                     ? QStringLiteral("[%1]").arg(endereco.toString())
                                     : endereco.toString();
        QTextStream(stdout) << "zepra-panel: http://" << mostrado << ':' << servida << "/" << Qt::endl;
        return app.exec();
    } catch (const ModuleError &error) {
        QTextStream(stderr) << "zepra-panel: " << error.message() << '\n';
        return 3;
    }
}
