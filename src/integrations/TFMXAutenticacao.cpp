/*
 * Loads the login data and address of an integration in its constructor, so an object that exists
 * has a non-blank base address. The company's tax number is read first, then the API row, and the
 * address is finally split into host and port.
 */
#include "TFMXAutenticacao.h"

#include "ModuleError.h"
#include "Query.h"

TFMXAutenticacao::TFMXAutenticacao(TDataModule_Library &dataBase, int idApi, const QString &nomeApi, int codigoEmpresa)
    : FDBNAME(&dataBase)
{
    {
        Query empresa(dataBase, QStringLiteral("SELECT CGC FROM zepra_fis.empresa WHERE CODIGO_EMPRESA = :codigo_empresa"));
        empresa.bind(QStringLiteral("codigo_empresa"), codigoEmpresa).exec();
        // A company that is not found leaves the tax number empty and raises no error.
        if (empresa.next()) {
            QString cnpj = empresa.value(QStringLiteral("CGC")).toString();
            // "12.345.678/0001-99" becomes "12345678000199".
            cnpj.remove(QLatin1Char('/')).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
            FCNPJ = cnpj;
        }
    }

    Query api(dataBase, idApi == 0 ? QStringLiteral("SELECT USUARIO, SENHA, URL FROM zepra_mat.integracao_api "
                                                     "WHERE UPPER(NOME) = :nome")
                                   : QStringLiteral("SELECT USUARIO, SENHA, URL FROM zepra_mat.integracao_api "
                                                     "WHERE ID_INTEGRACAO_API = :id"));
    // Both sides are compared in upper case when searching by name.
    if (idApi == 0)
        api.bind(QStringLiteral("nome"), nomeApi.toUpper());
    else
        api.bind(QStringLiteral("id"), idApi);
    api.exec();
    QString url;
    if (api.next()) {
        FEMAIL = api.value(QStringLiteral("USUARIO")).toString();
        FSENHA = api.value(QStringLiteral("SENHA")).toString();
        url = api.value(QStringLiteral("URL")).toString();
    }
    // A missing row and a blank address end in the same error.
    if (url.trimmed().isEmpty())
        throw ModuleError(QStringLiteral("Atenção! URL não informada na API ECOTRACE"));

    FBASEURL = url;
    // Host and port of an address "scheme://host:port".
    const qsizetype inicio = url.indexOf(QLatin1String("//"));
    // "//servidor:8080" gives host "servidor" and port "8080"; without a colon the port stays
    // empty.
    const QString resto = inicio >= 0 ? url.mid(inicio + 2) : url;
    const qsizetype doisPontos = resto.indexOf(QLatin1Char(':'));
    FHOST = doisPontos >= 0 ? resto.left(doisPontos) : resto;
    FPORTA = doisPontos >= 0 ? resto.mid(doisPontos + 1, 10) : QString();
}
