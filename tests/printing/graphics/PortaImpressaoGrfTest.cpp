/*
 * Checks how the printer port is kept in a one-line PORT.INI. PortaImpressaoGrf::le gives the
 * trimmed text behind the "[PORTA]" mark, or nullopt when the file or the mark is missing, and
 * grava replaces the whole file with one such line. The helpers read and write raw bytes, without
 * text mode, so line ends and padding are compared exactly as they lie on disk.
 */
#include "ModuleError.h"
#include "PortaImpressaoGrf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void escreve(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(dados);
}

} // namespace

TEST(PortaImpressaoGrfTest, ThePortIsTheFirstLineFromItsEighthCharacterTrimmed)
{
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("PORT.INI"));
    // Nothing has written the file yet: a missing file gives nullopt, which callers can tell from
    // a port left blank.
    EXPECT_EQ(PortaImpressaoGrf::le(arquivo), std::nullopt);
    // "[PORTA]" takes seven characters, so the port is looked for from the eighth on and then
    // trimmed: "[PORTA]    COM1  " gives "COM1", and "[PORTA] " gives an empty port, not nullopt.
    const struct {
        QByteArray linhas;
        QString porta;
    } casos[] = {
        {"[PORTA] LPT2", QStringLiteral("LPT2")},
        {"[PORTA]    COM1  \r\n[PORTA] LPT3\r\n", QStringLiteral("COM1")},
        {"[PORTA] tcp://10.0.0.7:9100\n", QStringLiteral("tcp://10.0.0.7:9100")},
        {"[PORTA] ", QString()},
        {"[PORTA] LPT2\r\n[ComPortLeitor]\r\nPort=COM8\r\n", QStringLiteral("LPT2")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.linhas.toStdString());
        escreve(arquivo, caso.linhas);
        EXPECT_EQ(PortaImpressaoGrf::le(arquivo), std::optional<QString>(caso.porta));
    }
    // A first line that is not the port's names no port.
    for (const QByteArray linhas : {QByteArray(), QByteArray("[ComPortLeitor]\r\nPort=COM8\r\n"), QByteArray("LPT2")}) {
        SCOPED_TRACE(linhas.toStdString());
        escreve(arquivo, linhas);
        EXPECT_EQ(PortaImpressaoGrf::le(arquivo), std::nullopt);
    }
}

TEST(PortaImpressaoGrfTest, ChoosingAPortReplacesTheFileWithItsOneLine)
{
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("PORT.INI"));
    // Longer than the line that replaces it, so any remainder of the old content would show in the
    // comparison.
    escreve(arquivo, "[PORTA] LPT1\r\n[PORTA] COM9 and more that was here before\r\n");
    PortaImpressaoGrf::grava(QStringLiteral(" LPT2 "), arquivo);
    EXPECT_EQ(conteudo(arquivo), QByteArray("[PORTA] LPT2"));
    EXPECT_EQ(PortaImpressaoGrf::le(arquivo), std::optional<QString>(QStringLiteral("LPT2")));

    try {
        PortaImpressaoGrf::grava(QStringLiteral("  "), arquivo);
        ADD_FAILURE() << "an empty port was written";
    } catch (const ModuleError &erro) {
        EXPECT_EQ(erro.message(), QStringLiteral("A porta de impressão não foi selecionada!"));
    }
    // A refused port must leave the earlier choice in place, so the check has to come before the
    // file is truncated.
    EXPECT_EQ(conteudo(arquivo), QByteArray("[PORTA] LPT2"));
}
