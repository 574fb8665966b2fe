/*
 * Shows the recorded accounting inconsistencies in a read-only grid and removes them afterwards.
 * The constructor only prepares the statement; openList must run before the dialog is shown, and
 * its count lets the caller skip an empty list. clear is static and needs no dialog.
 */
#include "TF_InconsistenciasContabeis.h"

#include "CachedUpdateDataSet.h"
#include "ErpServerRoutines.h"
#include "Query.h"
#include "Transaction.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

TF_InconsistenciasContabeis::TF_InconsistenciasContabeis(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_InconsistenciasContabeis"));
    setWindowTitle(tr("Inconsistências Contábeis"));
    resize(760, 420);
    Q_Inconsistencia = new CachedUpdateDataSet(this);
    Q_Inconsistencia->setReadOnly(true);
    Q_Inconsistencia->setSql(QStringLiteral(
        "SELECT codigo_empresa AS \"Empresa\", data AS \"Data\", chave AS \"Chave\", especie AS \"Espécie\", "
        "documento AS \"Documento\", descricao AS \"Descrição\", quantidade AS \"Quantidade\" "
        "FROM zepra_fis.inconsistencia_contabilizacao ORDER BY data, especie"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(Q_Inconsistencia);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
}

TF_InconsistenciasContabeis::~TF_InconsistenciasContabeis() = default;

int TF_InconsistenciasContabeis::openList()
{
    Q_Inconsistencia->open();
    // Widths are measured from the loaded rows, so this has to follow open.
    DBGrid1->resizeColumnsToContents();
    return Q_Inconsistencia->recordCount();
}

void TF_InconsistenciasContabeis::clear(ErpServerRoutines &routines)
{
    Transaction unit;
    routines.zeraInconsistencia();
    Query(QStringLiteral("DELETE FROM zepra_fis.inconsistencia_contabilizacao")).exec();
    // Reached only when both the server routine and the DELETE succeeded; an exception from either
    // one leaves the method before the commit.
    unit.commit();
}
