#pragma once

#include <QString>

class TDataModule_Library;

// The credentials of an outside API, read from the ERP's integration table
// (zepra_mat.integracao_api) and the company's tax number.
//
// The password stays in memory only: it is never written to a log row, a
// message or a file.
class TFMXAutenticacao
{
public:
    // Reads the credentials of the API (by name when idApi is 0) for the
    // company.  Raises "Atenção! URL não informada na API ECOTRACE" when the
    // API has no address.
    TFMXAutenticacao(TDataModule_Library &dataBase, int idApi, const QString &nomeApi, int codigoEmpresa);

    const QString &EMAIL() const { return FEMAIL; }
    const QString &SENHA() const { return FSENHA; }
    const QString &CNPJ() const { return FCNPJ; }
    const QString &PORTA() const { return FPORTA; }
    const QString &HOST() const { return FHOST; }
    const QString &BASEURL() const { return FBASEURL; }
    TDataModule_Library &DBNAME() const { return *FDBNAME; }

    void setEMAIL(const QString &v) { FEMAIL = v; }
    void setSENHA(const QString &v) { FSENHA = v; }
    void setCNPJ(const QString &v) { FCNPJ = v; }
    void setPORTA(const QString &v) { FPORTA = v; }
    void setHOST(const QString &v) { FHOST = v; }
    void setBASEURL(const QString &v) { FBASEURL = v; }

private:
    QString FEMAIL;
    QString FSENHA;
    QString FCNPJ;
    // The database the credentials come from (the module's data module, or
    // another one standing for an alternative connection).
    TDataModule_Library *FDBNAME;
    QString FPORTA;
    QString FHOST;
    QString FBASEURL;
};
