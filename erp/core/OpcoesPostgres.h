#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QSqlDatabase;

// The options of a "postgres:" database spec, as the host, the database
// tool and the tests pass them:
//
//   host=H port=P dbname=D user=U        where and as whom
//   passfile=FILE                        the password, from a file in the
//                                        client library's password-file form
//                                        (host:port:database:user:password,
//                                        mode 0600); PGPASSWORD and PGPASSFILE
//                                        in the environment work as well
//   sslmode=MODE sslrootcert=FILE        TLS (verify-full checks the server's
//   sslcert=FILE sslkey=FILE sslcrl=FILE certificate against the CA and its name)
//   connect_timeout=S                    seconds to wait for the server
//   statement_timeout=MS                 longest a statement may run
//   keepalives_idle=S keepalives_interval=S keepalives_count=N
//   tcp_user_timeout=MS application_name=NAME
//
// A password on the command line is refused: it would show in the list of
// processes.  The spec never holds one, so it can be shown in messages.
class OpcoesPostgres
{
public:
    // Parses the part after "postgres:"; throws ModuleError.
    explicit OpcoesPostgres(const QString &opcoes);

    QString valor(const QString &chave) const;
    QString banco() const { return valor(QStringLiteral("dbname")); }
    // "host:port" as the messages name the server.
    QString servidor() const;
    // The same spec on another database of the server (the maintenance
    // database "postgres" to create one).
    OpcoesPostgres comBanco(const QString &banco) const;
    // "postgres:..." again.
    QString texto() const;

    // Sets the connection's parameters and the client library's options.
    void aplica(QSqlDatabase &db) const;

private:
    QList<QPair<QString, QString>> m_opcoes;
};
