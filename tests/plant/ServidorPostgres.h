#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

// A PostgreSQL server of the test's own, which the test may configure
// (TLS, password logins), stop and start again: a data folder in a private
// temporary folder, run by the data folder's owner (the "postgres" user
// when the tests run as root), on a free loopback port.  The superuser
// "zepra" logs in without a password over the server's socket and on
// 127.0.0.1; every other login gives its password (scram-sha-256).
class ServidorPostgres
{
public:
    ServidorPostgres();
    ~ServidorPostgres();

    // Whether the server's programs exist and the data folder was made;
    // otherwise why not.
    bool pronto() const { return m_erro.isEmpty(); }
    const QString &erro() const { return m_erro; }

    // Lines added to postgresql.conf (before start()).
    void acrescentaConfiguracao(const QStringList &linhas);
    // A file the server reads (a certificate, its key), owned by it.
    QString entregaArquivo(const QString &nome, const QByteArray &conteudo);

    bool inicia();
    // pg_ctl stop -m MODE: "fast" or "immediate".
    bool para(const QString &modo = QStringLiteral("fast"));

    // The same, left running: the caller waits for it.
    std::unique_ptr<QProcess> paraSemEsperar(const QString &modo);

    int porta() const { return m_porta; }
    QString pasta() const { return m_pasta->path(); }
    // "host=127.0.0.1 port=N" and the superuser.
    QString opcoesSuperusuario() const;
    // The server's log so far.
    QByteArray log() const;

private:
    bool roda(const QStringList &comando);
    QStringList comandoComoDono(const QStringList &comando) const;

    std::unique_ptr<QTemporaryDir> m_pasta;
    QString m_bin;
    QString m_erro;
    int m_porta = 0;
    bool m_ativo = false;
};
