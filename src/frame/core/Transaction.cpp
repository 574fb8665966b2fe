/*
 * Keeps two flags over the data module's single transaction: m_owner tells whether this guard
 * began it, m_done whether commit() has run; a joined guard leaves both begin and end to the outer
 * one.
 */
#include "Transaction.h"

#include "ModuleError.h"
#include "TDataModule_Library.h"

Transaction::Transaction() : Transaction(TDataModule_Library::current()) {}

Transaction::Transaction(TDataModule_Library &dataModule, Intent intent) : m_dataModule(dataModule)
{
    const bool write = intent == Intent::Write;
    if (!m_dataModule.inTransaction()) {
        using Unit = TDataModule_Library::Unit;
        m_dataModule.beginTransaction(write ? Unit::Write : intent == Intent::Reads ? Unit::Reads : Unit::Plain);
        m_owner = true;
    } else if (write && !m_dataModule.serialisesWriters()) {
        throw ModuleError(QStringLiteral("A unidade de trabalho em curso não reservou a escrita no início; "
                                         "abra-a com intenção de escrita."));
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
    // Set only once commitTransaction() has returned: if that throws, the destructor of the owning
    // guard still rolls back.
    m_done = true;
}
