/*
 * Supplies the Oracle wording for statements that the rest of the module writes neutrally. Some
 * methods return whole statements, one classifies native error codes, and one expands named
 * markers into Oracle expressions. Names that cannot be bound are checked before they enter the
 * text.
 */
#include "OracleDialect.h"

#include "ModuleError.h"

QString OracleDialect::nextValueStatement(const QString &sequence) const
{
    // Oracle cannot bind an identifier: only a plain name reaches the text.
    if (!isPlainIdentifier(sequence))
        throw ModuleError(QStringLiteral("Sequence %1 não existe!").arg(sequence));
    return QStringLiteral("SELECT %1.NEXTVAL SEQUENCIAL FROM DUAL").arg(sequence);
}

bool OracleDialect::missingObject(const QString &nativeCode) const
{
    // ORA-02289 sequence does not exist, ORA-00942 table or view does not exist.
    const int code = nativeCode.trimmed().remove(QStringLiteral("ORA-")).toInt();
    // The number is read in base 10, so "ORA-00942" and "942" both give 942; text that is not a
    // number gives 0 and counts as another error.
    return code == 2289 || code == 942;
}

QString OracleDialect::hasRoleStatement() const
{
    // Oracle keeps users and roles in the same table, so it is joined twice: U is the session
    // user, R the role. Only a direct grant returns a row, not one reached through another role.
    return QStringLiteral("SELECT U.NAME FROM SYS.USER$ U, SYS.SYSAUTH$ A, SYS.USER$ R "
                          "WHERE A.GRANTEE# = U.USER# AND A.PRIVILEGE# = R.USER# "
                          "AND R.NAME = :ROLE AND U.NAME = USER");
}

QStringList OracleDialect::afterConnectStatements(const QString &rolePassword) const
{
    QStringList statements;
    // SET ROLE takes the password as part of its text, so one that is not a plain identifier, such
    // as an empty one, leaves the statement out. The NLS block is still returned.
    if (isPlainIdentifier(rolePassword))
        statements << QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY %1").arg(rolePassword);
    statements << QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;");
    return statements;
}

// A known name with the wrong number of arguments matches no branch and ends in the same exception
// as an unknown name.
QString OracleDialect::marker(const QString &name, const QStringList &args) const
{
    if (name == QLatin1String("dual"))
        return QStringLiteral("FROM DUAL");
    if (name == QLatin1String("agora"))
        return QStringLiteral("SYSDATE");
    if (name == QLatin1String("hoje"))
        return QStringLiteral("TRUNC(SYSDATE)");
    if (name == QLatin1String("usuario"))
        return QStringLiteral("USER");
    if (name == QLatin1String("empresa_atual"))
        return QStringLiteral("ZEPRA.PKG_ZEPRA.Get_Empresa");
    if (name == QLatin1String("texto") && args.size() == 1)
        return QStringLiteral("TO_CHAR(%1)").arg(args[0]);
    if (name == QLatin1String("junta") && args.size() == 1)
        return QStringLiteral("LISTAGG(%1, ', ') WITHIN GROUP (ORDER BY %1)").arg(args[0]);
    // ROWID is a reserved word in Oracle, so the alias has to be quoted.
    if (name == QLatin1String("rowid"))
        return QStringLiteral("ROWIDTOCHAR(ROWID) AS \"ROWID\"");
    if (name == QLatin1String("data") && args.size() == 1)
        return QStringLiteral("TRUNC(%1)").arg(args[0]);
    if (name == QLatin1String("dias") && args.size() == 2)
        return QStringLiteral("(%1 + %2)").arg(args[0], args[1]);
    if (name == QLatin1String("bloqueia"))
        return QStringLiteral("FOR UPDATE");
    throw ModuleError(QStringLiteral("Marcador SQL desconhecido: {%1}").arg(name));
}
