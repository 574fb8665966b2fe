#pragma once

#include <QPointer>

#include <memory>

class QSqlDatabase;
class TDataModule_Library;
class QWidget;

// The module-wide objects, from library load to LibExit.
class ModuleObjects
{
public:
    static ModuleObjects &instance();

    // DBSync: adopts the host's connection and its session parameters.
    void synchronize(const QSqlDatabase &hostConnection);
    // Ex_F_PesagemAbate.
    void showWeighingList(bool modal);
    // LibExit.
    void release();

private:
    ModuleObjects();
    void createForms();

    std::unique_ptr<TDataModule_Library> m_dataModule;
    bool m_formsCreated = false;
};
