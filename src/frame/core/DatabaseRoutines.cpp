/*
 * Answers small questions to the database and does a few text conversions that need no statement.
 * The database routines write their SQL with Dialect markers and run it through a short-lived
 * Query, so they share nothing but the module's connection. Names that must be pasted into a
 * statement pass requirePlainName first, while values travel as bound parameters. Failures leave
 * as ModuleError or a class derived from it; LogotipoEmpresa alone turns them into an empty
 * result.
 */
#include "DatabaseRoutines.h"

#include "DatabaseError.h"
#include "ErpServerRoutines.h"
#include "ModuleError.h"
#include "Query.h"
#include "TDataModule_Library.h"

#include <QSysInfo>

namespace {
// A table or column name cannot be a bound parameter, so it is checked before it enters the SQL
// text. ZEPRA.CONFIG_ZEPRA passes; a name with a space, a quote or a second dot throws.
void requirePlainName(const QString &name)
{
    if (!Dialect::isPlainIdentifier(name))
        throw ModuleError(QStringLiteral("Nome inválido: %1").arg(name));
}
} // namespace

QDateTime DataHoraServidor()
{
    Query q(QStringLiteral("SELECT {agora} AS Data {dual}"));
    q.exec();
    q.next();
    return q.dateTime(QStringLiteral("Data"));
}

QString UsuarioAtual()
{
    return Query(QStringLiteral("SELECT {usuario} AS USUARIO {dual}")).scalar().toString();
}

int EmpresaAtual()
{
    return Query(QStringLiteral("SELECT {empresa_atual} AS EMPRESA {dual}")).scalar().toInt();
}

QByteArray LogotipoEmpresa()
{
    // A missing logo must not stop the caller, so a ModuleError of any kind, DatabaseError
    // included, ends as an empty array.
    try {
        return Query(QStringLiteral("SELECT LOGOTIPO FROM ZEPRA_FIS.EMPRESA WHERE CODIGO_EMPRESA = {empresa_atual}"))
            .scalar()
            .toByteArray();
    } catch (const ModuleError &) {
        return {};
    }
}

QStringList BuscaValorSql(const QString &table, const QString &columnExpression, const QString &keyColumn,
                          const QString &extraCondition)
{
    requirePlainName(table);
    requirePlainName(keyColumn);
    // The three texts go in through one arg() call, which replaces in a single pass; chained calls
    // would also replace a "%2" that happened to stand inside columnExpression.
    QStringList lines{QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :valor").arg(columnExpression, table, keyColumn)};
    // The parentheses keep an OR inside the condition from escaping the key test: "A = 1 OR B = 2"
    // still applies only to rows whose key matches.
    if (!extraCondition.isEmpty())
        lines << QStringLiteral("AND (%1)").arg(extraCondition);
    return lines;
}

QVariant BuscaValor(const QString &table, const QString &columnExpression, const QString &keyColumn,
                    const QVariant &key, const QString &extraCondition)
{
    Query q(BuscaValorSql(table, columnExpression, keyColumn, extraCondition).join(QLatin1Char('\n')));
    q.bind(QStringLiteral("valor"), key.toString());
    return q.scalar();
}

QVariant LeConfiguracao(const QString &column)
{
    requirePlainName(column);
    return Query(QStringLiteral("SELECT %1 FROM ZEPRA.CONFIG_ZEPRA").arg(column)).scalar();
}

// The dialect supplies the statement, and the result is read from its SEQUENCIAL column. An
// unknown sequence can show itself in two ways, as a select without rows or as a native error code
// the dialect recognises, and both end in the same message.
qlonglong ProximoSequencial(const QString &sequence)
{
    const QString name = sequence.trimmed();
    const QString notFound = QStringLiteral("Sequence %1 não existe!").arg(name);
    const Dialect &dialect = TDataModule_Library::current().dialect();
    // A sequence that does not exist has its own text; any other failure
    // (a busy database, a refused grant) keeps the database's message, and
    // a lost connection passes unchanged, so the caller knows the unit it
    // was in is gone.
    try {
        const QString sql = dialect.nextValueStatement(name);
        Query q(sql);
        // Where the dialect has written the name into the text itself there is no parameter to
        // fill, so the bind depends on the placeholder being there.
        if (sql.contains(QLatin1String(":sequencia")))
            q.bind(QStringLiteral("sequencia"), name);
        q.exec();
        // This ModuleError is not a DatabaseError, so the handler below does not catch it.
        if (!q.next())
            throw ModuleError(notFound);
        return q.value(QStringLiteral("SEQUENCIAL")).toLongLong();
    } catch (const DatabaseError &error) {
        if (dialect.missingObject(error.nativeCode()))
            throw ModuleError(notFound);
        // A bare throw passes on the same object, with its native code and SQL intact.
        throw;
    }
}

// The answer is whether the dialect's statement returns a row; the row's values are not read.
bool PossuiPapel(const QString &role)
{
    Query q(TDataModule_Library::current().dialect().hasRoleStatement());
    q.bind(QStringLiteral("ROLE"), role).exec();
    return q.next();
}

// The value's type picks the column that receives it: 5 goes to NUMERO, a QDate to DATA, "A1" to
// CARACTER. Other types, an invalid variant or a bool among them, throw before any statement runs.
void InsereClausulaIn(int key, const QVariant &value)
{
    QString column;
    switch (value.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
    case QMetaType::SChar:
        column = QStringLiteral("NUMERO");
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        column = QStringLiteral("DATA");
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        column = QStringLiteral("CARACTER");
        break;
    default:
        throw ModuleError(QStringLiteral("Tipo de dado inválido!"));
    }
    // The value keeps its type: the database stores it without going through
    // session formats.
    Query q(QStringLiteral("INSERT INTO ZEPRA.CLAUSULA_IN ( CHAVE , \n%1 )\nVALUES ( :CHAVE , :DADOS )").arg(column));
    // Qt binds a QByteArray as binary data, so it is turned into text first, each byte read as one
    // Latin-1 character: 0xE9 becomes "é".
    const QVariant data = value.metaType().id() == QMetaType::QByteArray ? QVariant(QString::fromLatin1(value.toByteArray())) : value;
    q.bind(QStringLiteral("CHAVE"), key).bind(QStringLiteral("DADOS"), data).exec();
}

// InsereClausulaIn only adds rows, so a key used again keeps its earlier values until they are
// removed here.
void LimpaClausulaIn(int key)
{
    Query(QStringLiteral("DELETE FROM ZEPRA.CLAUSULA_IN WHERE CHAVE = :Chave")).bind(QStringLiteral("Chave"), key).exec();
}

QString NomeTerminal()
{
    const QString client = qEnvironmentVariable("ClientName").trimmed();
    // A client name under four characters is refused, so "ABC" falls back to the host name while
    // "PDV1" is taken. The cut to 15 characters applies to the host name only.
    const bool useClient = !client.isEmpty() && client != QLatin1String("Console") && client != QLatin1String("MS Sans Serif")
                           && client.size() >= 4 && !client.contains(QLatin1Char('?')) && !client.contains(QChar(0x00FF));
    // The computer's name as the ERP knows it: at most 15 characters.
    return (useClient ? client : QSysInfo::machineHostName().left(15)).toUpper();
}

void MarcaUsoLayout(double idLayout)
{
    TDataModule_Library::current().routines().setarDataUtilizacao(idLayout);
}

// "41004200" gives the bytes 41 00 42 00 and so "AB". In "4100ZZ00" the conversion stops at the
// first Z, and the result is "A" followed by a null character. An odd last digit is dropped by the
// division by two.
QString HexParaTexto(const QString &hex)
{
    // Pairs of hexadecimal digits become bytes; the first character that is
    // not a digit ends the conversion and leaves the rest zero.
    QByteArray bytes(hex.size() / 2, '\0');
    auto digit = [](QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') return int(u - u'0');
        if (u >= u'a' && u <= u'f') return int(u - u'a' + 10);
        if (u >= u'A' && u <= u'F') return int(u - u'A' + 10);
        return -1;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = digit(hex.at(2 * i));
        const int low = digit(hex.at(2 * i + 1));
        if (high < 0 || low < 0)
            break;
        bytes[i] = char(high * 16 + low);
    }
    QString text;
    text.reserve(bytes.size() / 2);
    // The low byte comes first: E9 00 is U+00E9. The uchar casts matter where char is signed,
    // since a negative byte would fill the upper bits. A last byte without a partner is ignored.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(uchar(bytes.at(i)) | (uchar(bytes.at(i + 1)) << 8))));
    return text;
}

QString SubstituiTexto(const QString &text, const QString &find, const QString &replacement)
{
    // QString::replace with an empty search text would insert the replacement around every
    // character.
    if (find.isEmpty())
        return text;
    QString out = text;
    return out.replace(find, replacement, Qt::CaseSensitive);
}

// Each line is searched on its own, so a text that spans a line break is not found.
void SubstituiNoSQL(QStringList &sqlLines, const QString &find, const QString &replacement)
{
    for (QString &line : sqlLines)
        line = SubstituiTexto(line, find, replacement);
}

// A row without the field is an error, but a null value reads as 0 and so means false. QSqlRecord
// finds the field name in any case.
bool UtilizaIntegracaoApi(const QSqlRecord &parameterRow)
{
    const int index = parameterRow.indexOf(QStringLiteral("utiliza_integ_api_dravinor"));
    if (index < 0)
        throw ModuleError(QStringLiteral("Campo utiliza_integ_api_dravinor não encontrado."));
    return parameterRow.value(index).toInt() == 1;
}

// A null or non-numeric value gives 0, the same as a stored 0; only a missing field throws.
int ModoOperacaoIntegracao(const QSqlRecord &parameterRow)
{
    const int index = parameterRow.indexOf(QStringLiteral("modo_operacao_integracao"));
    if (index < 0)
        throw ModuleError(QStringLiteral("Campo modo_operacao_integracao não encontrado."));
    return parameterRow.value(index).toInt();
}
