#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class Query;
class TDataModule_Library;

// A read-only data set of the station: one named statement, prepared once
// when the data set is built and run again on every open() with the values
// bound by name.  Its rows are kept in memory (the statement's cursor is
// released right after reading, so no lock outlives the open) and shown as
// a table model, one column per field; it has a current row, as the
// selection controls and the checks of the station expect.
class LookupDataSet : public QAbstractTableModel
{
    Q_OBJECT
public:
    LookupDataSet(const QString &name, const QString &sql, QObject *parent = nullptr);
    LookupDataSet(TDataModule_Library &dataModule, const QString &name, const QString &sql, QObject *parent = nullptr);
    ~LookupDataSet() override;

    const QString &name() const { return m_name; }
    // The statement as written and as sent to the database.
    const QString &text() const { return m_text; }
    QString sql() const;
    // Changes the statement (prepared again only when the text differs);
    // values bound so far stay bound where the new text uses them.
    void setSql(const QString &sql);

    // Binds a value by name; it stays bound for every later open().
    LookupDataSet &bind(const QString &name, const QVariant &value);
    bool usesParameter(const QString &name) const;

    void open();
    // Reads the rows again and stays on the row with the same value in
    // keyField (the first row when it is gone), chosen before anyone is
    // told of the new rows: a failure in a slot of opened() or
    // currentRowChanged() leaves the choice as it was.
    void reopen(const QString &keyField);
    void close();
    bool isOpen() const { return m_open; }

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    // Moves to the first row whose field equals the value; false when none.
    bool locate(const QString &field, const QVariant &value);

    // The field of the current row (null when there is none).
    QVariant value(const QString &field) const;
    QVariant value(int row, const QString &field) const;

    // How a field is shown in a grid: its title, its number mask (see
    // FormatoNumero), and, once some fields are chosen, only those.
    void setTitulo(const QString &field, const QString &titulo);
    void setMascara(const QString &field, const QString &mascara);
    void mostraSomente(const QStringList &fields);
    bool campoVisivel(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void opened();
    // Whenever the current row moves, and after every opening (also when
    // the row number is the same).
    void currentRowChanged(int row);

private:
    void prepare();
    // Runs the statement and takes its rows; the current row is chosen by
    // the callback, from the new rows, before anyone is told of them.
    void read(const std::function<int()> &linhaAtual);
    // The first row whose field at the column equals the value; -1 when none.
    int rowOf(int column, const QVariant &value) const;
    int requireField(const QString &field) const;

    TDataModule_Library *m_dataModule;
    QString m_name;
    QString m_text;
    std::unique_ptr<Query> m_query;
    QHash<QString, QVariant> m_values; // by upper-case name
    QHash<QString, QString> m_valueNames;
    // Whether the statement names a parameter, by its upper-case name: the
    // statement's text is searched once per name, not at every bind.
    mutable QHash<QString, bool> m_usaParametro;
    QHash<QString, QString> m_titulos;  // by upper-case field name
    QHash<QString, QString> m_mascaras; // by upper-case field name
    QStringList m_visiveis;             // upper case; empty: every field
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    int m_current = -1;
    bool m_open = false;
};
