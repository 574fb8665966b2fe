/*
 * Records an animal by its badge as a carcass of the current lot and brings the station up to date
 * with it. A code, read or typed, goes through consulta to the register look-up; a save repeats
 * that look-up, checks the lot, stores the carcass under two new numbers and then refreshes the
 * station. Badge lines, Enter and saves all pass through m_etapa, so they share the one m_registro
 * query in turn. FormShow and FormClose belong together: the first may close the station's own
 * reader and the second opens it again.
 */
#include "PesagemGraxaria.h"

#include "ConexoesEstacao.h"
#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "Dialect.h"
#include "DiarioPesagem.h"
#include "ErpServerRoutines.h"
#include "EstacaoPesagem.h"
#include "EstacaoTela.h"
#include "ExceptionGuard.h"
#include "ListaLotesEstacao.h"
#include "ModuleError.h"
#include "NumeracaoLote.h"
#include "OperatorUi.h"
#include "PrincipalPesagem.h"
#include "Query.h"
#include "RegistroCarcaca.h"
#include "Rotinas.h"
#include "TDataModule_Library.h"
#include "TelaGraxaria.h"

namespace C = ControlesEstacao;

namespace {

// Gives an invalid QVariant, which counts as null, when the list is closed or has no current row.
QVariant daLista(const LookupDataSet &lista, const char *campo)
{
    return lista.isOpen() && lista.currentRow() >= 0 ? lista.value(QString::fromLatin1(campo)) : QVariant();
}

QString numero(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    bool ok = false;
    const double n = valor.toDouble(&ok);
    // A whole value loses its decimals, so 12.0 becomes "12"; 12.5, or text that is not a number,
    // keeps its own form.
    return ok && n == double(qlonglong(n)) ? QString::number(qlonglong(n)) : valor.toString();
}

} // namespace

PesagemGraxaria::PesagemGraxaria(EstacaoPesagem &estacao, TelaGraxaria &tela, QObject *parent)
    : QObject(parent), m_estacao(estacao), m_tela(tela),
      m_diario(std::make_unique<DiarioPesagem>(estacao.contexto().dataModule))
{
    ExceptionGuard::connect(&m_leitor, &LeitorCracha::lido, this, [this](const QString &cracha) { crachaLido(cracha); });
}

PesagemGraxaria::~PesagemGraxaria() = default;

QString PesagemGraxaria::mensagemOutroLote(const QVariant &sequencia, const QDate &data)
{
    return QStringLiteral("Operação não permitida! Crachá pertece ao Lote Sequencia ") + numero(sequencia)
        + QStringLiteral(" de ") + data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(".");
}

QSqlRecord PesagemGraxaria::parametroLeitor()
{
    const ListaLotesEstacao &lista = m_estacao.contexto().lista;
    // The station name is matched without regard to case or outer blanks, the company code
    // exactly.
    Query q(m_estacao.contexto().dataModule,
            QStringLiteral("SELECT /*PRG# 7184*/ TIPO_LEITOR, PORTA_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR,\n"
                           "       PARIDADE_LEITOR, BITS_PARADA_LEITOR, CONTROLE_FLUXO_LEITOR, TAMANHO_STRING_LEITOR,\n"
                           "       STRING_INICIO_LEITOR, STRING_FIM_LEITOR, PERMITE_ENDERECAR_CAMARA\n"
                           "  FROM zepra_pcp.parametro_balanca\n"
                           " WHERE UPPER(TRIM(ESTACAO)) = UPPER(TRIM(:ESTACAO)) AND CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    q.bind(QStringLiteral("ESTACAO"), lista.nomeEstacao()).bind(QStringLiteral("CODIGO_EMPRESA"), lista.codigoEmpresa()).exec();
    return q.next() ? q.record() : QSqlRecord();
}

bool PesagemGraxaria::FormShow()
{
    m_tela.mostraManual(m_manual);
    m_tela.focaCracha();
    QSqlRecord linha;
    // A failed query leaves linha empty, and the reader is still opened below with the INI file to
    // fall back on.
    try {
        linha = parametroLeitor();
    } catch (const std::exception &) {
        // Without the reader's settings the badge is typed.
    }
    PortaSerial &leitorEstacao = m_estacao.conexoes().ComPortLeitor;
    // Remembered so that FormClose reopens only a reader that this screen closed; one already
    // closed stays closed.
    m_leitorEstacaoFechado = leitorEstacao.isOpen();
    if (m_leitorEstacaoFechado)
        leitorEstacao.fecha();
    return m_leitor.abre(linha, ArquivoPastaTrabalho(ConexoesEstacao::arquivoPortaLeitor()));
}

void PesagemGraxaria::FormClose()
{
    // Both readers use the same port, so this one must release it before the station's is opened.
    m_leitor.fecha();
    if (m_leitorEstacaoFechado)
        m_estacao.conexoes().ComPortLeitor.abre();
    // Cleared so that a second close does not open the station's reader again.
    m_leitorEstacaoFechado = false;
}

void PesagemGraxaria::alternaManual()
{
    setManual(!m_manual);
}

void PesagemGraxaria::setManual(bool manual)
{
    m_manual = manual;
    m_tela.mostraManual(manual);
    // Without the focus back in the badge field, crachaLido would drop the next line read.
    m_tela.focaCracha();
}

PesagemGraxaria::Registro PesagemGraxaria::localizaRegistro(const QString &cracha)
{
    ContextoEstacao &x = m_estacao.contexto();
    // Built at the first look-up and kept; later calls only bind new values. The date range ends
    // before the next day, so a time of day in DATA_ABATE does not matter. Code "12345" looks for
    // badges starting with "1234". The lot is not a condition here, which is why gravaRegistro
    // compares it. A row that has its carcass no longer matches, so a badge already saved is
    // reported as not found.
    if (!m_registro) {
        m_registro = std::make_unique<Query>(
            x.dataModule,
            QStringLiteral("SELECT /*PRG# 7184*/ R.ID_REGISTRO_ABATE, R.ID_LOTE_ABATE, L.SEQUENCIA, L.DATA\n"
                           "  FROM zepra_pec.registro_abate R\n"
                           "  JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
                           " WHERE R.DATA_ABATE >= :DATA_ABATE AND R.DATA_ABATE < {dias::DATA_ABATE,1}\n"
                           "   AND SUBSTR(R.CRACHA, 1, 4) = :CRACHA\n"
                           "   AND R.ID_CARCACA_PESAGEM IS NULL\n"
                           " ORDER BY R.SEQUENCIA_ABATE, R.ID_REGISTRO_ABATE"));
    }
    Registro registro;
    m_registro->bind(QStringLiteral("DATA_ABATE"), x.lista.dataAbate().startOfDay())
        .bind(QStringLiteral("CRACHA"), cracha.left(4))
        .exec();
    // The other fields are still unset here, so a caller must test achado before using them.
    if (!m_registro->next())
        return registro;
    registro.achado = true;
    registro.idRegistroAbate = m_registro->value(QStringLiteral("ID_REGISTRO_ABATE"));
    registro.idLoteAbate = m_registro->value(QStringLiteral("ID_LOTE_ABATE"));
    registro.sequencia = m_registro->value(QStringLiteral("SEQUENCIA"));
    registro.data = Dialect::toDateTime(m_registro->value(QStringLiteral("DATA"))).date();
    return registro;
}

// Reading a badge or pressing Enter uses this only for the message; gravaRegistro is the caller
// that needs the row returned.
PesagemGraxaria::Registro PesagemGraxaria::consulta(const QString &cracha)
{
    const Registro registro = localizaRegistro(cracha);
    if (!registro.achado)
        OperatorUi::current().message(mensagemCrachaInexistente(), QStringLiteral("Erro"), OperatorUi::Icon::Error);
    return registro;
}

void PesagemGraxaria::crachaLido(const QString &cracha)
{
    // Taken only where the operator expects it: a line read while the
    // badge field does not have the focus is dropped.
    if (!m_tela.crachaFocado())
        return;
    // The code is captured by value because the step may run only after the one in progress has
    // ended.
    m_etapa.emSequencia(QStringLiteral("ComDataPacket1Packet"), [this, cracha] {
        m_tela.escreveCracha(cracha);
        consulta(cracha);
    });
}

void PesagemGraxaria::teclaEnter()
{
    // Unlike a badge line, Enter pressed while another event runs is refused, not kept for later.
    m_etapa.executa(QStringLiteral("EditCrachaKeyPress"), [this] { consulta(m_tela.cracha().trimmed()); });
}

// True does not prove that a carcass was stored: an unknown badge also ends the step normally,
// after its message.
bool PesagemGraxaria::grava()
{
    return m_etapa.executa(QStringLiteral("B_Grava"), [this] { gravaRegistro(); });
}

void PesagemGraxaria::gravaRegistro()
{
    ContextoEstacao &x = m_estacao.contexto();
    // Looked up afresh, because the field may have changed, or the row may have received its
    // carcass, since the last look-up.
    const Registro registro = consulta(m_tela.cracha().trimmed());
    if (!registro.achado)
        return;
    // The row may belong to another lot of the same day, so this is checked before any number is
    // taken. The keys are compared as integers, whatever type the database returns.
    if (registro.idLoteAbate.toLongLong() != x.lista.lote().toLongLong())
        throw ModuleError(mensagemOutroLote(registro.sequencia, registro.data));
    const QVariant idCarcaca = geraCarcaca(registro);
    // Cleared only once the carcass is stored; a failure above leaves the code in the field for
    // another try.
    m_tela.escreveCracha(QString());
    atualizaEstacao(idCarcaca);
}

QVariant PesagemGraxaria::geraCarcaca(const Registro &registro)
{
    ContextoEstacao &x = m_estacao.contexto();
    ConsultasEstacao &c = x.consultas;
    const ListaLotesEstacao &lista = x.lista;
    const QVariant lote = lista.lote();
    QVariant endereco;
    // An address is passed only when the addressing list is open and no storage plan is in use;
    // otherwise it stays null.
    if (c.Q_Enderecamento.isOpen() && lista.utilizaPlanoArmazenagem() == 0)
        endereco = daLista(c.Q_Enderecamento, "ID_ENDERECO_ALMOXARIFADO");

    // The numbers, the ERP's routine and the journal's entry: one unit.
    NumeracaoLote unidade(x.dataModule, lote);
    // The animal takes two consecutive numbers: after 240 it gets 241 and 242. They become final
    // only at the commit below.
    const qlonglong ultimo = unidade.ultimoNumero();
    // A missing species goes in as 0 because of the conversion, while a missing quality or
    // classification goes in as null.
    x.dataModule.routines().geraCarcacaGraxaria(
        daLista(c.Q_Especie, "ID_ESPECIE_GADO").toDouble(), lista.codigoEmpresa(), int(ultimo + 1), int(ultimo + 2),
        daLista(c.Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA"), daLista(c.Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO"),
        lote.toDouble(), daLista(c.Q_TipificacaoCarcaca, "ID_TIPIFICACAO_CARCACA"), endereco,
        registro.idRegistroAbate.toDouble(), lista.nomeEstacao());
    // The routine links the register row to the animal's carcass.
    const QVariant idCarcaca = Query(x.dataModule, QStringLiteral("SELECT /*PRG# 7184*/ ID_CARCACA_PESAGEM FROM zepra_pec.registro_abate\n"
                                                                  " WHERE ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE"))
                                   .bind(QStringLiteral("ID_REGISTRO_ABATE"), registro.idRegistroAbate)
                                   .scalar();
    // Throwing here skips both the journal entry and the commit, so the two numbers are not used
    // up.
    if (idCarcaca.isNull())
        throw ModuleError(QStringLiteral("Registro de abate %1 sem carcaça após a graxaria.").arg(numero(registro.idRegistroAbate)));
    m_diario->registraGraxaria(lista.nomeEstacao(), idCarcaca);
    unidade.commit();
    return idCarcaca;
}

void PesagemGraxaria::atualizaEstacao(const QVariant &idCarcacaPesagem)
{
    ContextoEstacao &x = m_estacao.contexto();
    EstadoEstacao &estado = x.estado;
    PrincipalPesagem &principal = x.principal;
    principal.abre(x.lista.lote(), x.lista.nomeEstacao());
    // The key just stored is the fallback for an empty working set; otherwise the last row becomes
    // current and supplies the key.
    estado.ultima_cabeca = idCarcacaPesagem;
    if (!principal.isEmpty()) {
        principal.setCurrentRow(principal.recordCount() - 1);
        estado.ultima_cabeca = principal.value(QStringLiteral("ID_CARCACA_PESAGEM"));
    }
    // The animal counts as one head, although it took two numbers.
    estado.conta_cabeca += 1;
    // Read back from the database instead of adding 2, since another station may have weighed into
    // the same lot meanwhile.
    estado.ultimo_numero_carcaca = double(NumeracaoLote::maiorNumero(x.dataModule, x.lista.lote()));
    x.AtualizaGrids();

    // Any value but 1, null included, empties the number and weight fields and starts a new
    // record; 1 leaves them as they are for the prints.
    if (x.consultas.Q_Veri_Permissao.value(QStringLiteral("IMPRIMIR_PESAGEM_CARCACA")).toInt() != 1) {
        for (const QString &campo : {C::NumeroCarcaca1, C::Peso1, C::NumeroCarcaca2, C::Peso2})
            x.tela.escreve(campo, QString());
        m_estacao.carcaca().novoRegistro();
        // With a scale file set or in automatic mode the next entry starts at the first weight,
        // otherwise at the species.
        x.tela.foca(!estado.arquivo_balanca.isEmpty() || estado.automatico ? C::Peso1 : C::Especie);
    } else {
        // Both weight prints run when this is 0 or null; with any other value only the sound is
        // played.
        if (x.consultas.Q_Parametro.value(QStringLiteral("IMPRIME_ROMANEIO_FINAL")).toInt() == 0) {
            x.servicos.impressao->ImprimePesosCarcaca1();
            x.servicos.impressao->ImprimePesosCarcaca2();
        }
        x.servicos.aquisicao->SomOK();
    }
    // Set on both branches and after novoRegistro, so the station ends with both weights marked as
    // read and the record as saved.
    estado.xleu_peso1 = true;
    estado.xleu_peso2 = true;
    estado.gravou = true;
}
