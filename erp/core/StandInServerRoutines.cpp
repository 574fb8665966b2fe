#include "StandInServerRoutines.h"

#include "ModuleError.h"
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

namespace {
[[noreturn]] void notYet()
{
    throw ModuleError(QStringLiteral("not yet available"));
}
} // namespace

int StandInServerRoutines::getNoInsert() { notYet(); }
int StandInServerRoutines::getNoUpdate() { notYet(); }
int StandInServerRoutines::getNoDelete() { notYet(); }
int StandInServerRoutines::permissaoEmpresa(int) { notYet(); }
QString StandInServerRoutines::soNumero(const QString &) { notYet(); }
void StandInServerRoutines::gravaInconsistencia() { notYet(); }
void StandInServerRoutines::zeraInconsistencia() { notYet(); }
void StandInServerRoutines::encerrarPesagem(double, int) { notYet(); }
void StandInServerRoutines::liberarPesagem(double, int) { notYet(); }
QString StandInServerRoutines::currais(double) { notYet(); }
QString StandInServerRoutines::propriedadeRuralLote(double) { notYet(); }
QString StandInServerRoutines::propriedadeRuralLoteCidade(double) { notYet(); }
QString StandInServerRoutines::especieGado(const QVariant &, const QVariant &, double) { notYet(); }
QVariant StandInServerRoutines::atualizaGeneroAbate(double) { notYet(); }
void StandInServerRoutines::geraCarcacaGraxaria(double, int, int, int, const QVariant &, const QVariant &, double,
                                                const QVariant &, const QVariant &, double, const QString &)
{
    notYet();
}
void StandInServerRoutines::estornaQuartPesagemCarcaca(double, int) { notYet(); }
void StandInServerRoutines::setarDataUtilizacao(double) { notYet(); }
