#pragma once

// Small, recurring database tasks every screen of the module shares.  Each
// routine runs its own statement on the module's connection
// (DataModule_Library) and keeps no state between calls.

#include <QByteArray>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

// The database server's current date and time.
QDateTime DataHoraServidor();
// The session's database user name.
QString UsuarioAtual();
// The session's current company code.
int EmpresaAtual();
// The current company's logo as stored (image file bytes); empty when there
// is none or it cannot be read.
QByteArray LogotipoEmpresa();

// The statement BuscaValor runs: one line, or two when extraCondition is set.
QStringList BuscaValorSql(const QString &table, const QString &columnExpression, const QString &keyColumn,
                          const QString &extraCondition);
// The first column of the first row of table whose keyColumn equals key
// (bound as text), or a null variant.  table and keyColumn are plain names;
// columnExpression and extraCondition are SQL written by the caller, never
// outside input.
QVariant BuscaValor(const QString &table, const QString &columnExpression, const QString &keyColumn,
                    const QVariant &key, const QString &extraCondition = QString());
// A column of the ERP's configuration row, or a null variant when there is no row.
QVariant LeConfiguracao(const QString &column);
// The next value of a sequence; "Sequence NAME não existe!" when it cannot be had.
qlonglong ProximoSequencial(const QString &sequence);
// Whether the session user has been granted the role directly.
bool PossuiPapel(const QString &role);
// Adds a value to the key's list in ZEPRA.CLAUSULA_IN ("Tipo de dado inválido!"
// for a value that is neither a number, a date nor a text).
void InsereClausulaIn(int key, const QVariant &value);
void LimpaClausulaIn(int key);
// The station's terminal name, upper case.
QString NomeTerminal();
// Stamps the date of use of a label layout.
void MarcaUsoLayout(double idLayout);
// Text from hexadecimal pairs read as UTF-16 little-endian.
QString HexParaTexto(const QString &hex);
// Case-sensitive replacement of every occurrence, left to right, never
// rescanning replaced text; an empty text to find changes nothing.
QString SubstituiTexto(const QString &text, const QString &find, const QString &replacement);
// SubstituiTexto on every line of a statement.
void SubstituiNoSQL(QStringList &sqlLines, const QString &find, const QString &replacement);
// Integration settings of a parameter row.
bool UtilizaIntegracaoApi(const QSqlRecord &parameterRow);
int ModoOperacaoIntegracao(const QSqlRecord &parameterRow);
