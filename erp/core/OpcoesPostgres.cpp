/*
 * Parses a line of key=value options for a PostgreSQL connection, refuses those it does not know,
 * and applies the rest to a Qt connection. The checks are made in the constructor, which fills the
 * ordered list m_opcoes; the other methods read that list or a copy of it. aplica() relies on
 * those checks when it converts numbers and builds the driver's option string, and it must run
 * before the connection is opened.
 */
#include "OpcoesPostgres.h"

#include "ModuleError.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStringList>

namespace {

// Options the client library takes as they are.
const QStringList &opcoesDaBiblioteca()
{
    // An option added here is accepted by the constructor and handed on by the last branch of
    // aplica() with no further change.
    static const QStringList opcoes{QStringLiteral("passfile"),         QStringLiteral("sslmode"),
                                    QStringLiteral("sslrootcert"),      QStringLiteral("sslcert"),
                                    QStringLiteral("sslkey"),           QStringLiteral("sslcrl"),
                                    QStringLiteral("connect_timeout"),  QStringLiteral("keepalives_idle"),
                                    QStringLiteral("keepalives_interval"), QStringLiteral("keepalives_count"),
                                    QStringLiteral("tcp_user_timeout"), QStringLiteral("application_name")};
    return opcoes;
}

const QStringList &numericas()
{
    // Being listed here only adds the digit check; the constructor must also know the option by
    // name.
    static const QStringList opcoes{QStringLiteral("port"),           QStringLiteral("connect_timeout"),
                                    QStringLiteral("statement_timeout"), QStringLiteral("keepalives_idle"),
                                    QStringLiteral("keepalives_interval"), QStringLiteral("keepalives_count"),
                                    QStringLiteral("tcp_user_timeout")};
    return opcoes;
}

// A value in the client library's connection string: quoted, with its
// quotes and backslashes escaped.
QString cita(QString valor)
{
    // Backslashes go first; the other way round, the one added before a quote would itself be
    // doubled and the quote would end the value. For example, a'b\c becomes 'a\'b\\c'.
    valor.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + valor + QLatin1Char('\'');
}

} // namespace

OpcoesPostgres::OpcoesPostgres(const QString &opcoes)
{
    static const QStringList conhecidas = QStringList{QStringLiteral("host"), QStringLiteral("port"), QStringLiteral("dbname"),
                                                      QStringLiteral("user"), QStringLiteral("statement_timeout")}
                                          + opcoesDaBiblioteca();
    // Options are split at spaces, so a value cannot contain one. Just the first equals sign
    // divides, so passfile=a=b gives the value a=b.
    for (const QString &par : opcoes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString chave = par.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        const QString valor = par.section(QLatin1Char('='), 1);
        if (chave == QLatin1String("password"))
            throw ModuleError(QStringLiteral("A senha não vai nas opções de conexão do banco (ela apareceria na lista de processos): "
                                             "use passfile=ARQUIVO ou a variável PGPASSWORD."));
        if (!conhecidas.contains(chave))
            throw ModuleError(QStringLiteral("Opção de conexão desconhecida: %1").arg(chave));
        // The driver separates its options with semicolons.
        if (valor.contains(QLatin1Char(';')))
            throw ModuleError(QStringLiteral("Valor inválido para a opção de conexão %1.").arg(chave));
        // Nine digits reach at most 999999999, which fits an int, so toInt() in aplica() cannot
        // overflow. An empty value is refused too.
        static const QRegularExpression inteiro(QStringLiteral("^[0-9]{1,9}$"));
        if (numericas().contains(chave) && !inteiro.match(valor).hasMatch())
            throw ModuleError(QStringLiteral("A opção de conexão %1 pede um número: %2").arg(chave, valor));
        m_opcoes.append({chave, valor});
    }
}

QString OpcoesPostgres::valor(const QString &chave) const
{
    for (const auto &[nome, valor] : m_opcoes) {
        if (nome == chave)
            return valor;
    }
    return {};
}

QString OpcoesPostgres::servidor() const
{
    // With neither option set the result is localhost; host=db and port=5433 give db:5433.
    const QString host = valor(QStringLiteral("host"));
    const QString porta = valor(QStringLiteral("port"));
    return (host.isEmpty() ? QStringLiteral("localhost") : host) + (porta.isEmpty() ? QString() : QLatin1Char(':') + porta);
}

// Changes a copy and leaves this object as it is. The new name does not pass through the
// constructor's checks, so it must be free of spaces if texto() is to be parsed again.
OpcoesPostgres OpcoesPostgres::comBanco(const QString &banco) const
{
    OpcoesPostgres outra(*this);
    bool trocado = false;
    for (auto &[nome, valor] : outra.m_opcoes) {
        if (nome == QLatin1String("dbname")) {
            valor = banco;
            trocado = true;
        }
    }
    if (!trocado)
        outra.m_opcoes.append({QStringLiteral("dbname"), banco});
    return outra;
}

// The constructor does not strip the postgres: prefix, so it has to be removed before the text is
// parsed again.
QString OpcoesPostgres::texto() const
{
    QStringList pares;
    for (const auto &[nome, valor] : m_opcoes)
        pares << nome + QLatin1Char('=') + valor;
    return QStringLiteral("postgres:") + pares.join(QLatin1Char(' '));
}

void OpcoesPostgres::aplica(QSqlDatabase &db) const
{
    QStringList opcoes;
    // Settings of the session that a reopened connection keeps: the
    // server's notices stay out of the operator's way, and a statement
    // that runs too long is cancelled.
    QString sessao = QStringLiteral("-c client_min_messages=warning");
    for (const auto &[nome, valor] : m_opcoes) {
        if (nome == QLatin1String("host"))
            db.setHostName(valor);
        else if (nome == QLatin1String("port"))
            db.setPort(valor.toInt());
        else if (nome == QLatin1String("dbname"))
            db.setDatabaseName(valor);
        else if (nome == QLatin1String("user"))
            db.setUserName(valor);
        else if (nome == QLatin1String("statement_timeout"))
            sessao += QStringLiteral(" -c statement_timeout=") + valor;
        else
            opcoes << nome + QLatin1Char('=') + cita(valor);
    }
    // The session settings contain spaces, so they are quoted as one value. With sslmode=require
    // and statement_timeout=5000 the driver gets sslmode='require';options='-c
    // client_min_messages=warning -c statement_timeout=5000'.
    opcoes << QStringLiteral("options=") + cita(sessao);
    db.setConnectOptions(opcoes.join(QLatin1Char(';')));
}
