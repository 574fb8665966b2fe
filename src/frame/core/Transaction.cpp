#include "Transaction.h"

#include "ModuleError.h"
#include "TDataModule_Library.h"

Transaction::Transaction() : Transaction(TDataModule_Library::current()) {}

Transaction::Transaction(TDataModule_Library &dataModule) : m_dataModule(dataModule)
{
    if (!m_dataModule.inTransaction()) {
        m_dataModule.beginTransaction();
        m_owner = true;
    }
}

Transaction::~Transaction()
{
    if (m_owner && !m_done)
        m_dataModule.rollbackTransaction();
}

void Transaction::commit()
{
    if (m_owner && !m_done)
        m_dataModule.commitTransaction();
    m_done = true;
}
