/*
 * Runs one named statement and serves its rows from memory as a table model with a current row.
 * bind() stores values apart from the prepared query, so prepare() can hand them to a new
 * statement after setSql(). open() and reopen() both go through read(), which replaces fields,
 * rows and current row inside one model reset and signals afterwards. Titles, masks and the list
 * of visible fields are kept apart from the rows, so they survive close() and a new opening.
 */
#include "LookupDataSet.h"

#include "FormatoNumero.h"

#include "ModuleError.h"
#include "Query.h"
#include "TDataModule_Library.h"

#include <QRegularExpression>
#include <QSqlRecord>

LookupDataSet::LookupDataSet(const QString &name, const QString &sql, QObject *parent)
    : LookupDataSet(TDataModule_Library::current(), name, sql, parent)
{
}

LookupDataSet::LookupDataSet(TDataModule_Library &dataModule, const QString &name, const QString &sql, QObject *parent)
    : QAbstractTableModel(parent), m_dataModule(&dataModule), m_name(name), m_text(sql)
{
    prepare();
}

LookupDataSet::~LookupDataSet() = default;

QString LookupDataSet::sql() const
{
    return m_query->sql();
}

// The query must be replaced first, because usesParameter() searches its text. The cached answers
// belong to the old statement, so they are dropped before the loop fills them again.
void LookupDataSet::prepare()
{
    m_query = std::make_unique<Query>(*m_dataModule, m_text);
    m_usaParametro.clear();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const QString &name = m_valueNames.value(it.key());
        if (usesParameter(name))
            m_query->bind(name, it.value());
    }
}

void LookupDataSet::setSql(const QString &sql)
{
    if (sql == m_text)
        return;
    m_text = sql;
    prepare();
}

bool LookupDataSet::usesParameter(const QString &name) const
{
    const QString chave = name.toUpper();
    if (const auto it = m_usaParametro.constFind(chave); it != m_usaParametro.cend())
        return *it;
    // The lookahead stops a name from matching the start of a longer one: ID_LOTE is not found in
    // a statement that has just :ID_LOTE_ABATE, while id_lote_abate is, since case is ignored.
    const QRegularExpression re(QStringLiteral(":%1(?![A-Za-z0-9_])").arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
    const bool usa = re.match(m_query->sql()).hasMatch();
    m_usaParametro.insert(chave, usa);
    return usa;
}

// The value is kept even when the present statement does not name it, so a later setSql() can
// still use it. Binding the same name in another case replaces the value.
LookupDataSet &LookupDataSet::bind(const QString &name, const QVariant &value)
{
    m_values.insert(name.toUpper(), value);
    m_valueNames.insert(name.toUpper(), name);
    if (usesParameter(name))
        m_query->bind(name, value);
    return *this;
}

void LookupDataSet::open()
{
    read([this] { return m_rows.isEmpty() ? -1 : 0; });
}

void LookupDataSet::reopen(const QString &keyField)
{
    // The key has to be taken before read() replaces the rows. It is null when no row is current
    // or the field is unknown, and rowOf() never matches a null, so the first row is then chosen.
    const QVariant key = m_current >= 0 && fieldIndex(keyField) >= 0 ? value(keyField) : QVariant();
    read([this, &key, &keyField] {
        const int column = fieldIndex(keyField);
        const int row = column >= 0 ? rowOf(column, key) : -1;
        return row >= 0 ? row : (m_rows.isEmpty() ? -1 : 0);
    });
}

// Everything is fetched into locals first, so an exception while executing or reading leaves the
// old rows and current row in place.
void LookupDataSet::read(const std::function<int()> &linhaAtual)
{
    m_query->exec();
    QStringList fields;
    const QSqlRecord record = m_query->record();
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    QVector<QVector<QVariant>> rows;
    while (m_query->next()) {
        QVector<QVariant> row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row << m_query->value(i);
        rows << row;
    }
    m_query->sqlQuery().finish();

    beginResetModel();
    m_fields = fields;
    m_rows = rows;
    m_current = linhaAtual();
    m_open = true;
    endResetModel();
    Q_EMIT opened();
    Q_EMIT currentRowChanged(m_current);
}

void LookupDataSet::close()
{
    beginResetModel();
    m_fields.clear();
    m_rows.clear();
    m_current = -1;
    m_open = false;
    endResetModel();
}

int LookupDataSet::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A closed data set has no fields, so value() and locate() throw here before the first open() and
// after close(), whereas an open but empty one gives null or false.
int LookupDataSet::requireField(const QString &field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw ModuleError(QStringLiteral("Campo %1 não encontrado.").arg(field));
    return index;
}

// Row -1 means no current row and is accepted; with 3 rows, -1 to 2 are valid and other numbers
// are ignored. Choosing the row already current emits nothing.
void LookupDataSet::setCurrentRow(int row)
{
    if (row < -1 || row >= m_rows.size() || row == m_current)
        return;
    m_current = row;
    Q_EMIT currentRowChanged(row);
}

bool LookupDataSet::locate(const QString &field, const QVariant &value)
{
    const int row = rowOf(requireField(field), value);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

int LookupDataSet::rowOf(int column, const QVariant &value) const
{
    if (value.isNull())
        return -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant &v = m_rows.at(row).at(column);
        if (v.isNull())
            continue;
        // Text is compared first; "10.00" and 10 differ as text but still match below, as both
        // convert to the number 10.
        if (v.toString() == value.toString())
            return row;
        // Numbers may come back as text or as numbers, depending on the database.
        bool a = false, b = false;
        const double x = v.toDouble(&a), y = value.toDouble(&b);
        if (a && b && x == y)
            return row;
    }
    return -1;
}

QVariant LookupDataSet::value(const QString &field) const
{
    return value(m_current, field);
}

QVariant LookupDataSet::value(int row, const QString &field) const
{
    const int column = requireField(field);
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).at(column);
}

int LookupDataSet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LookupDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant LookupDataSet::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.row() >= m_rows.size() || index.column() >= m_fields.size())
        return {};
    const QVariant &valor = m_rows.at(index.row()).at(index.column());
    // Masks apply to display only: the edit role gives the raw value, and a null stays null
    // instead of being shown as a formatted 0.
    if (role == Qt::DisplayRole && !valor.isNull()) {
        const QString mascara = m_mascaras.value(m_fields.at(index.column()).toUpper());
        if (!mascara.isEmpty())
            return FormatoNumero(mascara, valor.toDouble());
    }
    return valor;
}

void LookupDataSet::setTitulo(const QString &field, const QString &titulo)
{
    m_titulos.insert(field.toUpper(), titulo);
}

void LookupDataSet::setMascara(const QString &field, const QString &mascara)
{
    m_mascaras.insert(field.toUpper(), mascara);
}

// An empty list makes every field visible again, as campoVisivel() takes an empty m_visiveis to
// mean no restriction.
void LookupDataSet::mostraSomente(const QStringList &fields)
{
    m_visiveis.clear();
    for (const QString &field : fields)
        m_visiveis << field.toUpper();
}

bool LookupDataSet::campoVisivel(int column) const
{
    return column >= 0 && column < m_fields.size()
           && (m_visiveis.isEmpty() || m_visiveis.contains(m_fields.at(column).toUpper()));
}

QVariant LookupDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // A column without a title falls back to the field name as the database returned it.
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_fields.size()
                   ? QVariant(m_titulos.value(m_fields.at(section).toUpper(), m_fields.at(section)))
                   : QVariant();
    return section + 1;
}
