/*
 * Checks that scale-replay builds its parser from a station's database rows and that --set
 * arguments override them. The tests insert the rows through the fixture's connection, and the
 * child reads them through the database spec on its command line. A helper runs the program once
 * per call, feeds the frames to its standard input and hands back its text and exit code.
 */
#include "DatabaseTest.h"

#include <QProcess>
#include <QTemporaryFile>

namespace {

// scale-replay loading the parser settings of a station from the database,
// as the station does, then replaying frames.
class ScaleReplayEstacaoTest : public DatabaseTest
{
protected:
    // Standard error is appended to standard output, so an exact comparison also fails on an
    // unexpected warning, and error messages can be searched in the same text.
    QString executa(const QStringList &argumentos, const QByteArray &entrada, int &codigo)
    {
        QProcess processo;
        processo.start(QStringLiteral(SCALE_REPLAY_PATH), argumentos);
        EXPECT_TRUE(processo.waitForStarted(5000));
        processo.write(entrada);
        // Gives the child its end of input; without it "--frames -" would go on waiting for more
        // lines.
        processo.closeWriteChannel();
        EXPECT_TRUE(processo.waitForFinished(20000));
        codigo = processo.exitCode();
        return QString::fromUtf8(processo.readAllStandardOutput()) + QString::fromUtf8(processo.readAllStandardError());
    }
};

TEST_P(ScaleReplayEstacaoTest, ConfiguracoesDaEstacao)
{
    exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome) VALUES (?, ?)", {3, QStringLiteral("Frigorífico")});
    exec("INSERT INTO zepra_pcp.balanca (id_balanca, nome_modelo_balanca, forma_envio_peso) VALUES (?, ?, ?)",
         {1, QStringLiteral("GENERICA"), 0});
    // In "\x02M 004125" the weight takes positions 4 to 9 and the stability character position 2,
    // with 0x02 as position 1.
    exec("INSERT INTO zepra_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, posicoes_peso, "
         "tamanho_string, numero_decimais, utiliza_estabilizacao_balanca, posicoes_estab, caracter_estab) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {1, 3, QStringLiteral("PESAGEM-1"), 4, 6, 1, 1, 2, QStringLiteral("S")});
    // The item's 2 decimals win over the 1 of the station's row: 004125 becomes 41.25, not 412.5.
    exec("INSERT INTO zepra_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, "
         "numero_decimais) VALUES (?, ?, ?, ?)",
         {7, 1, 1, 2});

    int codigo = -1;
    // The doubled backslashes send the control characters as readable escapes, and the real
    // newline ends each frame. The output repeats the frame in the same escaped form.
    const QString saida = executa({"--station", "PESAGEM-1", "--company", "3", "--database", database->spec(),
                                   "--frames", "-"},
                                  "\\x02M 004125 kg\\r\\n\n\\x02S 004125 kg\\r\\n\n", codigo);
    EXPECT_EQ(codigo, 0) << saida.toStdString();
    EXPECT_EQ(saida, QStringLiteral("\\x02M 004125 kg\\r\\n\t1\t41.25\t0\n"
                                    "\\x02S 004125 kg\\r\\n\t1\t41.25\t1\n"));

    // --set comes after the station's settings.
    const QString ajustada = executa({"--station", "PESAGEM-1", "--company", "3", "--database", database->spec(),
                                      "--set", "CasasDecimaisPeso=0", "--frames", "-"},
                                     "\\x02S 004125 kg\n", codigo);
    // The same digits now give 4125 instead of 41.25, so the argument has replaced the 2 decimals
    // from the database.
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(ajustada, QStringLiteral("\\x02S 004125 kg\t1\t4125\t1\n"));
}

TEST_P(ScaleReplayEstacaoTest, BancoInacessivelEncerraComCodigo2)
{
    int codigo = -1;
    const QString saida = executa({"--station", "X", "--company", "1", "--database", "nada:qualquer", "--frames", "-"},
                                  QByteArray(), codigo);
    // The same exit code as for a refused network connection; the message tells the two apart.
    EXPECT_EQ(codigo, 2);
    EXPECT_TRUE(saida.contains("cannot load the settings")) << saida.toStdString();
}

ZEPRA_ON_ALL_DATABASES(ScaleReplayEstacaoTest);

} // namespace
