#pragma once

#include <memory>

class ImpressoraPadraoQt;
class LanguageDispatcher;
class QSqlDatabase;
class TDataModule_Library;
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5Report;
class WidgetOperatorUi;

// The module-wide objects, from library load to LibExit: the lookup forms,
// the error form (the operator path of every error) and the data module.
class ModuleObjects
{
public:
    static ModuleObjects &instance();

    // DBSync: adopts the host's connection and its session parameters,
    // sets the language and installs the error form.
    void synchronize(const QSqlDatabase &hostConnection);
    // Ex_F_PesagemAbate.
    void showWeighingList(bool modal);
    // LibExit.
    void release();

private:
    ModuleObjects();
    ~ModuleObjects();
    // The forms need the host's application object, which exists by DBSync.
    void createForms();

    std::unique_ptr<TDataModule_Library> m_dataModule;
    std::unique_ptr<TF_PesquisaGlobal> m_pesquisaGlobal;
    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisaGlobal2;
    std::unique_ptr<TF_PesquisaGlobal5Report> m_pesquisaGlobal5Report;
    std::unique_ptr<WidgetOperatorUi> m_operatorUi;
    std::unique_ptr<LanguageDispatcher> m_language;
    std::unique_ptr<ImpressoraPadraoQt> m_impressoraPadrao;
};
