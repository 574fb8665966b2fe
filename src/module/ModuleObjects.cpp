/*
 * Owns the objects shared by the module's entry points and wires them together. synchronize()
 * creates the forms and the data module, installs the operator interface, then picks the server
 * routines and the language for the connection it was given. showWeighingList() relies on that
 * setup, and release() undoes it in an order that respects who uses whom. After a release a
 * further synchronize() can build everything again.
 */
#include "ModuleObjects.h"

#include "AberturaEstacao.h"
#include "AberturaSegundaVia.h"
#include "DatabaseRoutines.h"
#include "ErpServerRoutines.h"
#include "ImpressoraPadraoQt.h"
#include "PacotesGrf.h"
#include "TF_ImpressaoEtiquetaInternaGRF.h"
#include "LanguageDispatcher.h"
#include "ModuleLifecycle.h"
#include "OperatorUi.h"
#include "OracleServerRoutines.h"
#include "StandInServerRoutines.h"
#include "TDataModule_Library.h"
#include "TF_Erro.h"
#include "TF_PesagemAbate.h"
#include "TF_PesagemAbateDetalhe.h"
#include "TF_PesagemAbateDetalheSegundaVia.h"
#include "TGeraEtiquetaTesteira.h"
#include "TF_PesquisaGlobal.h"
#include "TF_PesquisaGlobal2.h"
#include "TF_PesquisaGlobal5.h"
#include "TF_PesquisaGlobal5Report.h"
#include "WidgetOperatorUi.h"

#include <QApplication>
#include <QDateTime>
#include <QSqlDatabase>

ModuleObjects &ModuleObjects::instance()
{
    // Built at the first call and kept until static destruction, so each entry point reaches the
    // same objects.
    static ModuleObjects objects;
    return objects;
}

// Defined here and not in the header, because the unique_ptr members need the complete types,
// which the header only declares.
ModuleObjects::ModuleObjects() = default;
ModuleObjects::~ModuleObjects() = default;

void ModuleObjects::createForms()
{
    // This one pointer stands for the whole group, so a repeated DBSync keeps the existing forms.
    // release() clears it, which lets the next DBSync create and install them again.
    if (!m_pesquisaGlobal) {
        m_pesquisaGlobal = std::make_unique<TF_PesquisaGlobal>();
        m_pesquisaGlobal2 = std::make_unique<TF_PesquisaGlobal2>();
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
        // Has its own check because release() leaves this form alive.
        if (!m_pesquisaGlobal5Report)
            m_pesquisaGlobal5Report = std::make_unique<TF_PesquisaGlobal5Report>();
        F_Erro = new TF_Erro;
        // The weighing list opens the station through the opening installed here.
        AberturaEstacao::instala(&TF_PesagemAbateDetalhe::abreModal);
        // The station's second copy opens its dialog; plain text labels go
        // to the default printer through Qt's printing support.
        AberturaSegundaVia::instala(&TF_PesagemAbateDetalheSegundaVia::abre);
        PacotesGrf::instalaDialogo(&TF_ImpressaoEtiquetaInternaGRF::abre);
        m_impressoraPadrao = std::make_unique<ImpressoraPadraoQt>();
        ImpressoraPadrao::instala(m_impressoraPadrao.get());
    }
    if (!m_dataModule)
        m_dataModule = std::make_unique<TDataModule_Library>();
}

void ModuleObjects::synchronize(const QSqlDatabase &hostConnection)
{
    // Must come first: the next statement dereferences F_Erro and the following ones use the data
    // module.
    createForms();
    m_operatorUi = std::make_unique<WidgetOperatorUi>(*F_Erro);
    OperatorUi::install(m_operatorUi.get());
    ModuleLifecycle::synchronize(*m_dataModule, hostConnection);
    // The dialect is asked after the connection has been handed over, as the choice of routines
    // depends on it.
    if (m_dataModule->dialect().kind() == Dialect::Kind::Oracle)
        m_dataModule->setRoutines(std::make_unique<OracleServerRoutines>(*m_dataModule));
    else
        m_dataModule->setRoutines(std::make_unique<StandInServerRoutines>(*m_dataModule));
    m_language = std::make_unique<LanguageDispatcher>(*m_dataModule);
}

void ModuleObjects::showWeighingList(bool modal)
{
    // The form is freed on every way out, also when the clock cannot be read.
    auto form = std::make_unique<TF_PesagemAbate>();
    // Read before either way of showing the form, so a failure here leaves with nothing on screen.
    const QDateTime server = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (modal) {
        if (!ModuleLifecycle::clocksAgree(server, local))
            OperatorUi::current().message(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                          QStringLiteral("Aviso"), OperatorUi::Icon::Warning);
        else
            form->exec();
        return;
    }
    // show() returns at once, so the form has to outlive this function; ownership passes from the
    // unique_ptr to the application's end.
    TF_PesagemAbate *shown = form.release();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, shown, &QObject::deleteLater);
    shown->show();
}

void ModuleObjects::release()
{
    // In the order the module frees them; the report lookup stays with the
    // library until it is unloaded.
    m_language.reset();
    // Labels still printing in the background end first.
    TGeraEtiquetaTesteira::aguardaTodos();
    // The installed hooks are cleared before the objects behind them are destroyed, so none is
    // left pointing at a freed printer or operator interface.
    AberturaSegundaVia::instala(nullptr);
    PacotesGrf::instalaDialogo(nullptr);
    ImpressoraPadrao::instala(nullptr);
    m_impressoraPadrao.reset();
    AberturaEstacao::instala(nullptr);
    OperatorUi::install(nullptr);
    m_operatorUi.reset();
    m_pesquisaGlobal.reset();
    m_pesquisaGlobal2.reset();
    // The exchange sets the global pointer to null before the delete. F_Erro goes after
    // m_operatorUi, which was built on a reference to it.
    delete std::exchange(F_PesquisaGlobal5, nullptr);
    delete std::exchange(F_Erro, nullptr);
    m_dataModule.reset();
}
