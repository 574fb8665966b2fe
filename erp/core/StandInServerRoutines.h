#pragma once

#include "ErpServerRoutines.h"

class TDataModule_Library;

// The ERP's server routines carried out by the stand-in, on the module's
// connection (SQLite or PostgreSQL), with the effects the module relies on.
class StandInServerRoutines final : public ErpServerRoutines
{
public:
    explicit StandInServerRoutines(TDataModule_Library &dataModule);

    void setNlsParameters() override;
    void setEmpresa(int empresa) override;
    int getEmpresa() override;
    QString mensagemErro(const QString &exceptionText) override;

private:
    TDataModule_Library &m_dataModule;
};
