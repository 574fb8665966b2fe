/*
 * Keeps one prepared Query per SQL text and drops them all when the data module or its connection
 * serial changes.
 */
#include "ComandosPreparados.h"

#include "Query.h"
#include "TDataModule_Library.h"

ComandosPreparados::ComandosPreparados() = default;

// Defined here because the map's unique_ptr needs the complete Query type, which the header only
// declares.
ComandosPreparados::~ComandosPreparados() = default;

Query &ComandosPreparados::comando(TDataModule_Library &dataModule, const QString &sql)
{
    if (m_dataModule != &dataModule || m_conexao != dataModule.connectionSerial()) {
        esquece();
        m_dataModule = &dataModule;
        m_conexao = dataModule.connectionSerial();
    }
    std::unique_ptr<Query> &comando = m_comandos[sql];
    if (!comando)
        comando = std::make_unique<Query>(dataModule, sql);
    return *comando;
}

void ComandosPreparados::esquece()
{
    m_comandos.clear();
    m_dataModule = nullptr;
}
