#include "StandInServerRoutines.h"

#include "Query.h"
#include "TDataModule_Library.h"

StandInServerRoutines::StandInServerRoutines(TDataModule_Library &dataModule) : m_dataModule(dataModule) {}

void StandInServerRoutines::setNlsParameters()
{
    // Dates travel as typed values or ISO text on both stand-in databases.
}

void StandInServerRoutines::setEmpresa(int empresa)
{
    if (m_dataModule.dialect().kind() == Dialect::Kind::Sqlite)
        Query(m_dataModule, QStringLiteral("UPDATE temp.sessao_erp SET empresa = :empresa")).bind(QStringLiteral("empresa"), empresa).exec();
    else
        Query(m_dataModule, QStringLiteral("SELECT set_config('zepra.empresa', CAST(:empresa AS VARCHAR), false)"))
            .bind(QStringLiteral("empresa"), QString::number(empresa))
            .exec();
}

int StandInServerRoutines::getEmpresa()
{
    return Query(m_dataModule, QStringLiteral("SELECT {empresa_atual} AS EMPRESA {dual}")).scalar().toInt();
}

QString StandInServerRoutines::mensagemErro(const QString &exceptionText)
{
    return exceptionText;
}
