#pragma once

#include <QString>
#include <QVariant>

// The ERP's server routines that the module calls by name.
//
// In the field they are PL/SQL packages of the ERP's Oracle database, called
// through anonymous blocks with bound parameters (OracleServerRoutines).  On
// SQLite and on the PostgreSQL stand-in they are carried out by the ERP
// stand-in (erp/), with the same arguments and effects.  The module reaches
// them only through TDataModule_Library::routines().
class ErpServerRoutines
{
public:
    virtual ~ErpServerRoutines() = default;

    // ZEPRA.SET_NLS_PARAMETERS
    virtual void setNlsParameters() = 0;
    // ZEPRA.PKG_ZEPRA.SET_EMPRESA / Get_Empresa
    virtual void setEmpresa(int empresa) = 0;
    virtual int getEmpresa() = 0;
    // zepra.pkg_erro.mensagem_erro: the operator's text for an exception text.
    virtual QString mensagemErro(const QString &exceptionText) = 0;
};
