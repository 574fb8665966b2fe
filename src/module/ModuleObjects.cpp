#include "ModuleObjects.h"

#include "DatabaseRoutines.h"
#include "ErpServerRoutines.h"
#include "ModuleLifecycle.h"
#include "OperatorUi.h"
#include "OracleServerRoutines.h"
#include "StandInServerRoutines.h"
#include "TDataModule_Library.h"
#include "TF_PesagemAbate.h"

#include <QApplication>
#include <QDateTime>
#include <QSqlDatabase>

ModuleObjects &ModuleObjects::instance()
{
    static ModuleObjects objects;
    return objects;
}

ModuleObjects::ModuleObjects() : m_dataModule(std::make_unique<TDataModule_Library>()) {}

void ModuleObjects::createForms()
{
    if (m_formsCreated)
        return;
    m_formsCreated = true;
}

void ModuleObjects::synchronize(const QSqlDatabase &hostConnection)
{
    if (!m_dataModule)
        m_dataModule = std::make_unique<TDataModule_Library>();
    createForms();
    ModuleLifecycle::synchronize(*m_dataModule, hostConnection);
    if (m_dataModule->dialect().kind() == Dialect::Kind::Oracle)
        m_dataModule->setRoutines(std::make_unique<OracleServerRoutines>(*m_dataModule));
    else
        m_dataModule->setRoutines(std::make_unique<StandInServerRoutines>(*m_dataModule));
}

void ModuleObjects::showWeighingList(bool modal)
{
    auto *form = new TF_PesagemAbate;
    const QDateTime server = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (modal) {
        if (!ModuleLifecycle::clocksAgree(server, local))
            OperatorUi::current().message(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                          QStringLiteral("Aviso"), OperatorUi::Icon::Warning);
        else
            form->exec();
        delete form;
        return;
    }
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, form, &QObject::deleteLater);
    form->show();
}

void ModuleObjects::release()
{
    m_formsCreated = false;
    m_dataModule.reset();
}
