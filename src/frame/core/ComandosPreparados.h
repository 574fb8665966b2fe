#pragma once

#include <QPointer>
#include <QString>

#include <map>
#include <memory>

class Query;
class TDataModule_Library;

// Statements that run again and again with other values (a data set's
// select, insert, modify and delete), each prepared once on the module's
// connection and kept by its text.  When the connection changes (reopened
// after it was lost, another adopted, released) every kept statement is
// dropped before the next one is handed out: a statement prepared on a
// connection that has gone never runs again.
class ComandosPreparados
{
public:
    ComandosPreparados();
    ~ComandosPreparados();
    ComandosPreparados(const ComandosPreparados &) = delete;
    ComandosPreparados &operator=(const ComandosPreparados &) = delete;

    // The statement, prepared on the data module's current connection.
    Query &comando(TDataModule_Library &dataModule, const QString &sql);
    void esquece();

private:
    QPointer<TDataModule_Library> m_dataModule;
    quint64 m_conexao = 0;
    std::map<QString, std::unique_ptr<Query>> m_comandos;
};
