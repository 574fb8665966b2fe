#pragma once

class TDataModule_Library;

// A unit of work on the module's connection.
//
// Starts a transaction when none is active and commits it in commit(); when
// it goes out of scope without commit() (an exception passing, an early
// return) it rolls back.  A guard created inside another unit joins it: only
// the outermost guard commits or rolls back.
class Transaction
{
public:
    Transaction();
    explicit Transaction(TDataModule_Library &dataModule);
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
