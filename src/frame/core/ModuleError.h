#pragma once

#include <QString>
#include <exception>

// An error of the module: a Portuguese text meant for the operator.
class ModuleError : public std::exception
{
public:
    explicit ModuleError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Stops an action whose handler has already told the operator why.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "silent abort"; }
};
