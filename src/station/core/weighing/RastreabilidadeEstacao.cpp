/*
 * Sends side weights and their cancellations to the traceability client, turning a failure during
 * a send into a log entry instead of an exception. The constructor looks up the integration row
 * and, if it is there, builds credentials, client and weight query; m_cliente is then the switch
 * both send methods test first. A report reads its row from the database, while a cancellation
 * builds one from its arguments. Both set the identifier on the client before the exchange and
 * format it through textoValor, so a lot or sequence reads the same in either.
 */
#include "RastreabilidadeEstacao.h"

#include "Query.h"
#include "TDataModule_Library.h"
#include "TFMXAutenticacao.h"
#include "TFMXEcoTrace.h"
#include "TRegistros.h"

#include <QMetaType>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

namespace {

// Serves both as the key looked up in integracao_api and as the name given to the credentials, so
// the two must stay equal.
const QString nomeApi = QStringLiteral("ECOTRACE");

// A value as the identifier and the traceability lot show it: whole numbers
// without decimals, whatever type the database returned them in.
QString textoValor(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    const int tipo = valor.metaType().id();
    // Numeric text is normalised as well: "12.0" gives "12", "12.5" stays as it is, and "007"
    // loses its zeros. The 1e15 limit keeps the cast within qlonglong and within the integers a
    // double holds exactly.
    if (tipo == QMetaType::QString || tipo == QMetaType::QByteArray) {
        const QString texto = valor.toString();
        bool numero = false;
        const double d = texto.toDouble(&numero);
        if (numero && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qlonglong>(d));
        return texto;
    }
    if (tipo == QMetaType::Double || tipo == QMetaType::Float) {
        const double d = valor.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qlonglong>(d));
    }
    return valor.toString();
}

// A column the record lacks gives an invalid QVariant, which textoValor shows as empty text, so an
// empty record does not fail here.
QVariant valorDe(const QSqlRecord &registro, const char *coluna)
{
    const int indice = registro.indexOf(QLatin1String(coluna));
    return indice < 0 ? QVariant() : registro.value(indice);
}

QSqlField campo(const QString &nome, QMetaType tipo, const QVariant &valor)
{
    QSqlField f(nome, tipo);
    f.setValue(valor);
    return f;
}

} // namespace

RastreabilidadeEstacao::RastreabilidadeEstacao(TDataModule_Library &dataModule, int codigoEmpresa, bool terminalDIF,
                                               int modoClassificacaoFinal)
    : m_dataModule(dataModule), m_terminalDIF(terminalDIF), m_modoClassificacaoFinal(modoClassificacaoFinal)
{
    // A database error here counts as "not configured": construction still succeeds and the reason
    // stays in m_falhaCriacao.
    try {
        Query testaMetodo(dataModule, QStringLiteral("SELECT /*PRG# 7184*/ ID_INTEGRACAO_API FROM zepra_mat.integracao_api "
                                                     "WHERE NOME = :NOME"));
        testaMetodo.bind(QStringLiteral("NOME"), nomeApi).exec();
        m_configurada = testaMetodo.next();
    } catch (const std::exception &e) {
        m_configurada = false;
        m_falhaCriacao = QString::fromUtf8(e.what());
        return;
    }
    if (m_configurada)
        criaCliente(codigoEmpresa);
}

// Defined here, where the forward-declared types are complete, because the unique_ptr members need
// that to delete them.
RastreabilidadeEstacao::~RastreabilidadeEstacao() = default;

void RastreabilidadeEstacao::criaCliente(int codigoEmpresa)
{
    try {
        m_autenticacao = std::make_unique<TFMXAutenticacao>(m_dataModule, 0, nomeApi, codigoEmpresa);
        auto cliente = std::make_unique<TFMXEcoTrace>();
        cliente->setCodigoEmpresaAutenticacao(codigoEmpresa);
        cliente->setDataBaseNameLog(&m_dataModule);
        // The carcass's register row, the weight of the side and the lot's
        // traceability identifier.
        m_atualizaPeso = std::make_unique<Query>(
            m_dataModule,
            QStringLiteral("SELECT /*PRG# 7184*/ R.SEQUENCIA_ABATE AS SEQUENCIA,\n"
                           "  CASE WHEN :banda_peso = 1 THEN C.PESO1 ELSE C.PESO2 END AS PESO,\n"
                           "  CAST(:banda AS INTEGER) AS CARCACA,\n"
                           "  {texto:L.ID_ORDEM_COMPRA_GADO} || '-' || COALESCE({texto:L.SEQUENCIA}, '') AS ID_LOTE_ECOTRACE,\n"
                           "  R.DATA_ABATE\n"
                           "FROM zepra_pec.carcaca_pesagem C\n"
                           "  JOIN zepra_pec.registro_abate R ON R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM\n"
                           "  JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = C.ID_LOTE_ABATE\n"
                           "WHERE C.ID_CARCACA_PESAGEM = :id_carcaca_pesagem"));
        // Assigned last: a non-null m_cliente therefore implies that m_atualizaPeso exists, which
        // EnviaPesoRastreabilidade relies on when it dereferences the query.
        m_cliente = std::move(cliente);
    } catch (const std::exception &e) {
        m_autenticacao.reset();
        m_atualizaPeso.reset();
        m_falhaCriacao = QString::fromUtf8(e.what());
    }
}

// For lot "812-3", side 1 and sequence 57.0 the text is "Lote 812-3 - Banda 1 - Sequência 57"; a
// null part is left blank.
QString RastreabilidadeEstacao::identificador(const QVariant &idLoteEcotrace, const QVariant &banda, const QVariant &sequencia)
{
    return QStringLiteral("Lote %1 - Banda %2 - Sequência %3")
        .arg(textoValor(idLoteEcotrace), textoValor(banda), textoValor(sequencia));
}

// Requires m_cliente, which both callers have tested before they can get here.
void RastreabilidadeEstacao::registraFalha(const QString &operacao, const QString &erro)
{
    try {
        m_cliente->RegistraLogIntegracao(operacao, TFMXEcoTrace::MontaErroJSON(erro));
    } catch (...) {
        // The log never stops the station.
    }
}

void RastreabilidadeEstacao::EnviaPesoRastreabilidade(const QVariant &idCarcacaPesagem, int banda)
{
    if (!m_cliente)
        return;
    // Chosen before the try block so that the handlers can log the failure under the operation
    // that was attempted.
    const QString operacao = m_terminalDIF ? QStringLiteral("AtualizaPesoResgateEcotraceMETODO")
                                           : QStringLiteral("AtualizaPesoEcotraceMETODO");
    try {
        Query &q = *m_atualizaPeso;
        // The side is bound twice: banda_peso picks PESO1 or PESO2, and banda comes back as the
        // CARCACA column.
        q.bind(QStringLiteral("banda_peso"), banda)
            .bind(QStringLiteral("banda"), banda)
            .bind(QStringLiteral("id_carcaca_pesagem"), idCarcacaPesagem)
            .exec();
        // The rows are read before finish() releases the cursor, and the cursor is released before
        // the exchange, which may wait for long.
        const TRegistros registros = lerRegistros(q);
        q.sqlQuery().finish();
        const QSqlRecord primeiro = registros.value(0);
        m_cliente->setIdentificador(identificador(valorDe(primeiro, "ID_LOTE_ECOTRACE"), valorDe(primeiro, "CARCACA"),
                                                  valorDe(primeiro, "SEQUENCIA")));
        if (m_terminalDIF)
            m_cliente->AtualizaPesoResgateEcotraceMETODO(registros);
        else
            m_cliente->AtualizaPesoEcotraceMETODO(registros);
    } catch (const std::exception &e) {
        registraFalha(operacao, QString::fromUtf8(e.what()));
    } catch (...) {
        registraFalha(operacao, QStringLiteral("Falha desconhecida."));
    }
}

void RastreabilidadeEstacao::CancelaPesoRastreabilidade(int banda, const QVariant &sequenciaAbate, const QVariant &ordemCompra,
                                                        const QVariant &sequenciaLote, const QDate &dataAbate)
{
    if (!m_cliente)
        return;
    const QString operacao = QStringLiteral("CancelaPesoEcotraceMETODO");
    try {
        // CDS_CancelaPeso: one row.
        const QString idLoteEcotrace = (textoValor(ordemCompra) + QLatin1Char('-') + textoValor(sequenciaLote)).left(40);
        // A missing sequence stays a typed null instead of becoming 0. Going through textoValor
        // lets a value such as "57.0" convert to 57, which toInt() on that text would not do.
        const QVariant sequencia = sequenciaAbate.isNull() ? QVariant(QMetaType(QMetaType::Int))
                                                           : QVariant(textoValor(sequenciaAbate).toInt());
        QSqlRecord cancelaPeso;
        cancelaPeso.append(campo(QStringLiteral("CARCACA"), QMetaType(QMetaType::Int), banda));
        // An invalid date is sent as a null of type QDate, so the field keeps its type.
        cancelaPeso.append(campo(QStringLiteral("DATA_ABATE"), QMetaType(QMetaType::QDate),
                                 dataAbate.isValid() ? QVariant(dataAbate) : QVariant(QMetaType(QMetaType::QDate))));
        cancelaPeso.append(campo(QStringLiteral("SEQUENCIA"), QMetaType(QMetaType::Int), sequencia));
        cancelaPeso.append(campo(QStringLiteral("ID_LOTE_ECOTRACE"), QMetaType(QMetaType::QString), idLoteEcotrace));

        m_cliente->setIdentificador(identificador(idLoteEcotrace, banda, sequencia));
        m_cliente->CancelaPesoEcotraceMETODO({cancelaPeso});
    } catch (const std::exception &e) {
        registraFalha(operacao, QString::fromUtf8(e.what()));
    } catch (...) {
        registraFalha(operacao, QStringLiteral("Falha desconhecida."));
    }
}
