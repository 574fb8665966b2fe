#pragma once

#include <QDialog>

class CachedUpdateDataSet;
class ErpServerRoutines;
class QTableView;

// The accounting inconsistency list (a screen of the accounting module,
// kept minimal here): every row of zepra_fis.inconsistencia_contabilizacao
// by date and species.
class TF_InconsistenciasContabeis : public QDialog
{
    Q_OBJECT
public:
    explicit TF_InconsistenciasContabeis(QWidget *parent = nullptr);
    ~TF_InconsistenciasContabeis() override;

    // Opens the list; returns its number of rows.
    int openList();
    // zera_inconsistencia and the removal of every recorded row, in one unit.
    static void clear(ErpServerRoutines &routines);

    CachedUpdateDataSet *Q_Inconsistencia = nullptr;
    QTableView *DBGrid1 = nullptr;
};
