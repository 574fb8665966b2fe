#pragma once

#include "ComandosPreparados.h"

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class TDataModule_Library;

// A data set with cached updates: the rows of a select, edited in memory
// and written back by its insert, modify and delete statements.
//
// Statements of the update side take their values by field name: ":FIELD"
// is the row's new value, ":OLD_FIELD" the value it had when it was read
// (or last committed).  applyUpdates() runs every pending change inside the
// caller's unit of work (a Transaction guard joins it); commitUpdates() after
// the unit has committed forgets the pending state; a failed apply leaves
// every pending change as it was, so the caller may retry or cancel.  Each
// statement is prepared once and run again with the next row's values.
//
// As a table model it shows the rows that are not deleted, one column per
// field of the select.
class CachedUpdateDataSet : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };
    enum class RowStatus { Unmodified, Inserted, Modified };

    explicit CachedUpdateDataSet(QObject *parent = nullptr);
    explicit CachedUpdateDataSet(TDataModule_Library &dataModule, QObject *parent = nullptr);
    ~CachedUpdateDataSet() override;

    // The select, as one text or as its lines (joined by line breaks).
    void setSql(const QString &sql);
    void setSqlLines(const QStringList &lines);
    QStringList sqlLines() const { return m_sqlLines; }
    QString sql() const { return m_sqlLines.join(QLatin1Char('\n')); }
    // A value for a parameter of the select, kept for every reopening.
    void setParam(const QString &name, const QVariant &value);

    void setInsertSql(const QString &sql) { m_insertSql = sql; }
    void setModifySql(const QString &sql) { m_modifySql = sql; }
    void setDeleteSql(const QString &sql) { m_deleteSql = sql; }
    bool hasUpdateStatements() const;
    // The field an update-statement parameter takes when the field's name is
    // not a plain identifier (":CARCACA1" takes "Número Carcaça1"); ":OLD_"
    // plus the parameter takes the field's old value.
    void setUpdateParameterField(const QString &parameter, const QString &field);

    // Called for every row read by open(): a row the filter refuses is left
    // out; the calculation may change the row's values (fields the select
    // reserves, e.g. CAST(NULL AS VARCHAR(40)) AS "Curral") before they
    // count as the values read.
    void setOnFilterRecord(std::function<bool(const QSqlRecord &)> filter) { m_onFilterRecord = std::move(filter); }
    void setOnCalcFields(std::function<void(QSqlRecord &)> calc) { m_onCalcFields = std::move(calc); }

    // Runs the select and loads its rows; discards every pending change.
    void open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    int recordCount() const { return int(m_rows.size()); }

    // The current record.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    bool isEmpty() const { return m_rows.isEmpty(); }

    QVariant value(const QString &field) const;
    QVariant value(int row, int column) const;
    QVariant oldValue(const QString &field) const;
    // Changes a field of the current record; the data set must be in insert or edit state.
    void setValue(const QString &field, const QVariant &value);

    // The editing cycle of the current record.
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();

    // Whether the current record differs from what was read (or last
    // committed), counting an unposted edit.
    bool recordModified() const;
    bool updatesPending() const;
    RowStatus rowStatus(int row) const;

    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    // How every grid of the module shows a value: dates as "dd/MM/yyyy",
    // date-times with a time of day as "dd/MM/yyyy HH:mm:ss", the rest as read.
    static QVariant displayValue(const QVariant &value);
    // A number mask of a field in grids (see FormatoNumero); editors keep
    // the plain value.
    void setMascara(const QString &field, const QString &mascara);

    // QAbstractTableModel (the display role shows displayValue, the edit role the value)
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

Q_SIGNALS:
    void stateChanged(CachedUpdateDataSet::State state);
    void currentRowChanged(int row);
    void opened();

private:
    struct Row {
        QVector<QVariant> old;
        QVector<QVariant> now;
        RowStatus status = RowStatus::Unmodified;
    };

    TDataModule_Library &dataModule() const;
    void requireOpen() const;
    void setState(State state);
    void runStatement(const QString &sql, const Row &row) const;
    int requireField(const QString &field) const;

    TDataModule_Library *m_dataModule = nullptr;
    QStringList m_sqlLines;
    QHash<QString, QVariant> m_params;
    QString m_insertSql;
    QString m_modifySql;
    QString m_deleteSql;
    QHash<QString, QString> m_parameterFields; // parameter (upper case) -> field
    std::function<bool(const QSqlRecord &)> m_onFilterRecord;
    std::function<void(QSqlRecord &)> m_onCalcFields;

    QStringList m_fields;
    QHash<QString, QString> m_mascaras; // by upper-case field name
    QVector<Row> m_rows;
    QVector<Row> m_deleted;
    int m_current = -1;
    State m_state = State::Inactive;
    Row m_editBackup;
    bool m_readOnly = false;
    // The select and the update statements, prepared once each.
    mutable ComandosPreparados m_comandos;
};
