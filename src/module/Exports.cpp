// The module's three entry points, as the ERP host calls them.

#include "ExceptionGuard.h"
#include "ModuleObjects.h"

#include <QSqlDatabase>

extern "C" {

// first: ignored; handle: the host's open connection (a QSqlDatabase*); third: ignored.
Q_DECL_EXPORT void DBSync(void *, void *handle, void *)
{
    ModuleObjects::instance().synchronize(*static_cast<const QSqlDatabase *>(handle));
}

// first: ignored; modal: one byte, boolean.
Q_DECL_EXPORT void Ex_F_PesagemAbate(void *, bool modal)
{
    // Nothing the module raises reaches the host: the error form shows it.
    ExceptionGuard::run([modal] { ModuleObjects::instance().showWeighingList(modal); });
}

Q_DECL_EXPORT void LibExit()
{
    ModuleObjects::instance().release();
}

} // extern "C"
