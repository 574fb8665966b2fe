#pragma once

class TDataModule_Library;

// A unit of work on the module's connection.
//
// Starts a transaction when none is active and commits it in commit(); when
// it goes out of scope without commit() (an exception passing, an early
// return) it rolls back.  A guard created inside another unit joins it: only
// the outermost guard commits or rolls back.
//
// A unit opened with Intent::Write serialises with the other writers of the
// database from its start: SQLite takes the write lock at the begin (BEGIN
// IMMEDIATE: a second station waits there, up to the connection's busy
// timeout, instead of failing with a busy error at its first write);
// PostgreSQL and Oracle begin as usual and serialise on the rows the unit
// locks (a select ending in {bloqueia}).  A write guard joins an outer write
// unit anywhere, and an outer plain unit where the plain begin serialises
// as well; on SQLite a plain unit cannot take the write lock it did not take
// at its start, so a write guard there refuses (ModuleError) before any
// statement, leaving the outer unit as it was.
//
// A unit opened with Intent::Reads only reads: a view of the database at
// one moment for reads that belong together (figures shown side by side).
// Its statements take no savepoint of their own, since a failed read fails
// the whole unit; a write guard inside it refuses.  Joining an outer unit,
// it takes that unit's rules.
class Transaction
{
public:
    enum class Intent { Plain, Write, Reads };

    Transaction();
    explicit Transaction(TDataModule_Library &dataModule, Intent intent = Intent::Plain);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    bool ownsTransaction() const { return m_owner; }

private:
    TDataModule_Library &m_dataModule;
    bool m_owner = false;
    bool m_done = false;
};
