/*
 * Turns bytes sent to a printer port into readable marked text and back, so tests can compare them
 * with a data file. escreve and le run in opposite directions over one shared table of marks.
 * esperado joins them: when asked it first writes the file through escreve, and it then returns
 * what le reads.
 */
#include "RomaneioEsperado.h"

#include <gtest/gtest.h>

#include <QFile>

namespace RomaneioEsperado {

QString caminho(const QString &nome)
{
    return QStringLiteral(ZEPRA_DADOS_ROMANEIO "/") + nome;
}

namespace {

struct Marca
{
    char byte;
    const char *texto;
};
const Marca marcas[] = {{'\r', "<CR>"}, {'\n', "<LF>"}, {'\f', "<FF>"}, {'\x1b', "<ESC>"}};

} // namespace

// "LOTE 500\r\n" comes out as "LOTE 500<CR><LF>" followed by a real line break.
QString escreve(const QByteArray &bytes, const QString &usuario)
{
    QString texto = QString::fromLatin1(bytes);
    // QString::replace with an empty search text would insert the placeholder around every
    // character.
    if (!usuario.isEmpty())
        texto.replace(usuario, QStringLiteral("<USUARIO>"));
    QString saida;
    for (QChar c : texto) {
        bool marcado = false;
        for (const Marca &m : marcas) {
            if (c == QLatin1Char(m.byte)) {
                saida += QLatin1String(m.texto);
                if (m.byte == '\n')
                    saida += QLatin1Char('\n');
                marcado = true;
            }
        }
        if (!marcado)
            saida += c;
    }
    return saida;
}

QByteArray le(const QString &nome, const QString &usuario)
{
    QFile f(caminho(nome));
    // The unopened file's name comes back as content, so it shows up in a failed comparison.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<sem arquivo ") + nome.toUtf8() + ">";
    QString texto = QString::fromUtf8(f.readAll());
    // Must precede the loop: afterwards it would also delete the line feeds restored from <LF>.
    texto.remove(QLatin1Char('\n'));
    for (const Marca &m : marcas)
        texto.replace(QLatin1String(m.texto), QString(QLatin1Char(m.byte)));
    texto.replace(QStringLiteral("<USUARIO>"), usuario);
    return texto.toLatin1();
}

QByteArray esperado(const QString &nome, const QByteArray &recebido, const QString &usuario)
{
    // Leaving this block closes the file, so le reads the finished text.
    if (qEnvironmentVariableIsSet("ZEPRA_GRAVA_ESPERADO")) {
        QFile f(caminho(nome));
        const bool gravado = f.open(QIODevice::WriteOnly | QIODevice::Truncate)
                             && f.write(escreve(recebido, usuario).toUtf8()) >= 0;
        // A file written from what the program printed proves nothing
        // until someone has checked it against the layout's rules: the run
        // that wrote it fails.
        ADD_FAILURE() << (gravado ? "written from the program's output: " : "could not be written: ")
                      << caminho(nome).toStdString()
                      << "; check it against the layout's rules (data/romaneio/README.md), then run without "
                         "ZEPRA_GRAVA_ESPERADO";
    }
    return le(nome, usuario);
}

} // namespace RomaneioEsperado
