#pragma once

#include <QObject>

#include <functional>

class CachedUpdateDataSet;

// The record logic of the record-editing screens: the data set being
// edited (MainTable), the session's access rights, and the save and delete
// units of work.  Widget-free; TF_DetailGrid5 wires its controls to it.
class DetailGridController : public QObject
{
    Q_OBJECT
public:
    struct Rights {
        bool noInsert = false;
        bool noUpdate = false;
        bool noDelete = false;
    };
    using RightsReader = std::function<Rights()>;

    explicit DetailGridController(QObject *parent = nullptr);

    // Where the rights come from; by default the ERP's get_NO_INSERT,
    // get_NO_UPDATE and get_NO_DELETE (1 = not allowed).
    void setRightsReader(RightsReader reader) { m_rightsReader = std::move(reader); }
    static Rights readServerRights();

    CachedUpdateDataSet *mainTable() const { return m_mainTable; }
    void setMainTable(CachedUpdateDataSet *table) { m_mainTable = table; }

    bool NO_Insert() const { return m_rights.noInsert; }
    bool NO_Update() const { return m_rights.noUpdate; }
    bool NO_Delete() const { return m_rights.noDelete; }
    // Reads the rights; a failure propagates and aborts the entry point.
    void readRights();

    // The next activation must lock the screen (read-only mode).
    bool SaveObjectsNow() const { return m_saveObjectsNow; }
    void setSaveObjectsNow(bool on) { m_saveObjectsNow = on; }

    // Hooks for descendants: OnCommit(0) after a save, OnCommit(1) after a
    // delete, inside the unit of work; OnCancel when changes are discarded.
    std::function<void(int)> OnCommit;
    std::function<void()> OnCancel;

    // Entry points without the showing: keep the table, read the rights and
    // put the table in insert or edit state.
    void prepareNovoRegistro(CachedUpdateDataSet *table);
    void prepareAlteraRegistro(CachedUpdateDataSet *table);
    // After the screen closed: cancel a record still in insert or edit state.
    void finishShowing();

    void Novo();
    void Altera();
    // Post, apply, OnCommit(0) and commit in one unit; on failure the unit
    // rolls back, the record is back in edit state and the error goes on.
    void Grava();
    // Deletes the current record in one unit; on failure the unit rolls
    // back, the cached changes are discarded and the error goes on.
    void ExcluiCorrente();
    void Cancela();

    bool isEditing() const;
    // Whether closing must ask to save: updating allowed, cached changes
    // pending or the current record changed.
    bool closeNeedsQuestion() const;

private:
    CachedUpdateDataSet &table() const;

    RightsReader m_rightsReader;
    CachedUpdateDataSet *m_mainTable = nullptr;
    Rights m_rights;
    bool m_saveObjectsNow = false;
};
