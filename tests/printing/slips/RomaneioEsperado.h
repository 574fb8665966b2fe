#pragma once

#include <QByteArray>
#include <QString>

// The bytes a printer port is expected to receive, kept in the test data
// folder as readable text: the control bytes are written <CR>, <LF>, <FF>
// and <ESC>, the session user's name (first 12 characters) <USUARIO>; the
// file's own line breaks (one after every <LF>) are not part of the bytes.
// Text is UTF-8 in the file, Latin-1 on the port.
namespace RomaneioEsperado {

QByteArray le(const QString &nome, const QString &usuario);
QString escreve(const QByteArray &bytes, const QString &usuario);
// The data file's path.
QString caminho(const QString &nome);

// The expected bytes of a data file.  With ZEPRA_GRAVA_ESPERADO set in the
// environment the file is first written from what was received and the
// test fails: a written file is reviewed against the layout's rules
// (data/romaneio/README.md) before a run without the variable passes.
// ./test never has it set.
QByteArray esperado(const QString &nome, const QByteArray &recebido, const QString &usuario);

} // namespace RomaneioEsperado
