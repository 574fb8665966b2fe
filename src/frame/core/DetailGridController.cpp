/*
 * Drives one record of a cached data set from opening to saving or discarding. The prepare calls
 * keep the table, read the rights and start the editing; Grava and ExcluiCorrente then write
 * inside a Transaction, and finishShowing cancels what is left in edit. The table is held by plain
 * pointer, so it must outlive its use here.
 */
#include "DetailGridController.h"

#include "CachedUpdateDataSet.h"
#include "ErpServerRoutines.h"
#include "ModuleError.h"
#include "TDataModule_Library.h"
#include "Transaction.h"

DetailGridController::DetailGridController(QObject *parent) : QObject(parent) {}

DetailGridController::Rights DetailGridController::readServerRights()
{
    ErpServerRoutines &routines = TDataModule_Library::current().routines();
    Rights rights;
    rights.noInsert = routines.getNoInsert() == 1;
    rights.noUpdate = routines.getNoUpdate() == 1;
    rights.noDelete = routines.getNoDelete() == 1;
    return rights;
}

void DetailGridController::readRights()
{
    m_rights = m_rightsReader ? m_rightsReader() : readServerRights();
}

CachedUpdateDataSet &DetailGridController::table() const
{
    if (!m_mainTable)
        throw ModuleError(QStringLiteral("A tela não tem conjunto de dados principal."));
    return *m_mainTable;
}

void DetailGridController::prepareNovoRegistro(CachedUpdateDataSet *table)
{
    m_mainTable = table;
    readRights();
    m_saveObjectsNow = false;
    Novo();
}

void DetailGridController::prepareAlteraRegistro(CachedUpdateDataSet *table)
{
    m_mainTable = table;
    readRights();
    // Without the right to update, the record still enters edit state; this flag tells the screen
    // to lock itself.
    m_saveObjectsNow = m_rights.noUpdate;
    Altera();
}

void DetailGridController::finishShowing()
{
    if (m_mainTable && isEditing())
        m_mainTable->cancel();
}

void DetailGridController::Novo()
{
    table().append();
}

void DetailGridController::Altera()
{
    table().edit();
}

bool DetailGridController::isEditing() const
{
    return m_mainTable && (m_mainTable->state() == CachedUpdateDataSet::State::Insert
                           || m_mainTable->state() == CachedUpdateDataSet::State::Edit);
}

void DetailGridController::Grava()
{
    CachedUpdateDataSet &set = table();
    try {
        Transaction unit;
        set.post();
        set.applyUpdates();
        // The hook runs before the commit, so an exception from it rolls the save back too.
        if (OnCommit)
            OnCommit(0);
        unit.commit();
    } catch (...) {
        // The guard has rolled the unit back; the operator goes on editing.
        if (set.currentRow() >= 0)
            set.edit();
        throw;
    }
    // Pending changes are forgotten only after the commit; sooner, a failed commit would leave
    // nothing to retry.
    set.commitUpdates();
}

void DetailGridController::ExcluiCorrente()
{
    CachedUpdateDataSet &set = table();
    try {
        Transaction unit;
        set.deleteRecord();
        set.applyUpdates();
        if (OnCommit)
            OnCommit(1);
        unit.commit();
    } catch (...) {
        // Discards every cached change of the table, not just this deletion, and also calls
        // OnCancel.
        Cancela();
        throw;
    }
    set.commitUpdates();
}

void DetailGridController::Cancela()
{
    if (m_mainTable)
        m_mainTable->cancelUpdates();
    if (OnCancel)
        OnCancel();
}

bool DetailGridController::closeNeedsQuestion() const
{
    // Without the update right or any update statements, changes could not be saved, so there is
    // nothing to ask.
    if (!m_mainTable || m_rights.noUpdate || !m_mainTable->hasUpdateStatements())
        return false;
    return m_mainTable->updatesPending() || m_mainTable->recordModified();
}
