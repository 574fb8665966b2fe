/*
 * Writes the station's two text tapes. Tape 1 is written in pieces: header, lot header, side 1,
 * side 2 and subtotal, where side 1 leaves its line open for side 2 to finish. Tape 2 is one
 * extract of a whole lot, queued per port through FilaExtratoFita2, with the lot's data copied
 * when it was asked for. Both number the carcasses whose PESAGEM_UNICA is U from sequencia_unica,
 * and the extract stores in the station's state the id range that the tape-1 subtotal reads. The
 * Imprime methods and iniciaExtratoFita2 do nothing without the operator's permission.
 */
#include "FitasRomaneio.h"

#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "DatabaseRoutines.h"
#include "EstadoEstacao.h"
#include "EtapaEstacao.h"
#include "FilaExtratoFita2.h"
#include "ListaLotesEstacao.h"
#include "LookupDataSet.h"
#include "LoteRomaneio.h"
#include "ModuleError.h"
#include "OperatorUi.h"
#include "PortaRomaneio.h"
#include "PrincipalPesagem.h"
#include "TDataModule_Library.h"
#include "TextoRomaneio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>

namespace T = TextoRomaneio;

namespace {

// Width of the ruled lines alone; the text lines are not cut to it.
constexpr int largura = 45;

QString regua(QChar c)
{
    return T::regua(c, largura);
}

// The tapes' figures never lose a digit: a wider one makes its line longer.
QString numeroCarcaca(double numero)
{
    return T::figura(QStringLiteral("0000"), numero, 4);
}

QString peso(double valor, int n)
{
    return T::figura(QStringLiteral("000.0"), valor, n);
}

// Lines of text, each followed by CR LF.
class Linhas
{
public:
    Linhas &operator<<(const QString &linha)
    {
        m_texto += linha + QLatin1String(T::fimLinha);
        return *this;
    }
    const QString &texto() const { return m_texto; }

private:
    QString m_texto;
};

QString usuario12(const QString &usuario)
{
    // Cut to 12 characters but not padded, so a shorter name moves the rest of its line to the
    // left.
    return usuario.left(12);
}

} // namespace

// What a slip in the background may still touch of the station: present
// while the station's printing lives.
struct FitasRomaneio::Vida
{
    EstadoEstacao &estado;
    EtapaEstacao &etapa;
};

FitasRomaneio::FitasRomaneio(ContextoEstacao &contexto, EtapaEstacao &etapa, ConsultasRomaneio &consultas)
    : m_contexto(contexto), m_consultas(consultas), m_vida(std::make_shared<Vida>(Vida{contexto.estado, etapa}))
{
}

FitasRomaneio::~FitasRomaneio() = default;

bool FitasRomaneio::imprime() const
{
    return m_contexto.consultas.Q_Veri_Permissao.value(QStringLiteral("IMPRIMIR_PESAGEM_CARCACA")).toInt() == 1;
}

// A failure to write passes through to the caller; the headers and the subtotal use this directly,
// while the two side pieces go through escrevePecaFita1.
void FitasRomaneio::escreveFita1(const QString &texto)
{
    PortaRomaneio(portaFita1()).escreve(T::bytes(texto));
}

void FitasRomaneio::escrevePecaFita1(const QString &texto)
{
    // The side is stored already: a tape that fails says so and the
    // weighing goes on.
    try {
        escreveFita1(texto);
    } catch (const ModuleError &erro) {
        OperatorUi::current().message(QString::fromUtf8(erro.what()), QStringLiteral("Erro"), OperatorUi::Icon::Error);
    }
}

void FitasRomaneio::ImprimeCabecalhoFita1()
{
    if (!imprime())
        return;
    const LoteRomaneio lote = LoteRomaneio::daLista(m_contexto.lista);
    const QDateTime agora = m_relogio ? m_relogio() : DataHoraServidor();
    Linhas l;
    l << QString() << regua(u'=') << QStringLiteral("Data do Abate: ") + T::esquerda(lote.dataInicio, 10)
      << QStringLiteral(" ") + T::esquerda(lote.horaInicio, 6) + QStringLiteral("Linha de Producao: ") + lote.linhaProducao
      << QString()
      << QStringLiteral("Usuario: ") + usuario12(UsuarioAtual()) + T::regua(u' ', 6)
             + T::esquerda(agora.toString(QStringLiteral("dd/MM/yyyy")), 10) + QStringLiteral(" ")
             + T::esquerda(agora.toString(QStringLiteral("HH:mm")), 10)
      << regua(u'-');
    escreveFita1(l.texto());
}

void FitasRomaneio::ImprimeCabecalhoLoteFita1()
{
    if (!imprime())
        return;
    const LoteRomaneio lote = LoteRomaneio::daLista(m_contexto.lista);
    Linhas l;
    l << QStringLiteral("No. Lote: ") + T::esquerda(lote.numeroLote, 4) + T::regua(u' ', 10) + QStringLiteral("Sequencia:")
             + T::esquerda(lote.sequencia, 4);
    escreveFita1(l.texto());
}

// Prints the first side and ends in a separator with no line end, because
// ImprimePesosCarcaca2Fita1 completes the same line. The second has to follow for the line to be
// closed.
void FitasRomaneio::ImprimePesosCarcaca1Fita1()
{
    if (!imprime())
        return;
    const PrincipalPesagem &r = m_contexto.principal;
    double numero = r.value(QStringLiteral("Número Carcaça1")).toDouble();
    // The counter is raised before use: at 4 it prints 5 and stays at 5, even when the tape then
    // fails to write.
    if (r.value(QStringLiteral("PESAGEM_UNICA")).toString() == QLatin1String("U"))
        numero = ++m_contexto.estado.sequencia_unica;
    escrevePecaFita1(numeroCarcaca(numero) + QStringLiteral(" ") + peso(r.value(QStringLiteral("Peso")).toDouble(), 6)
                     + QStringLiteral(" | "));
}

// Completes the line opened by the first side. For a carcass with PESAGEM_UNICA U no second number
// or weight is printed, just the total, typification and species.
void FitasRomaneio::ImprimePesosCarcaca2Fita1()
{
    if (!imprime())
        return;
    const PrincipalPesagem &r = m_contexto.principal;
    QString texto;
    if (r.value(QStringLiteral("PESAGEM_UNICA")).toString() != QLatin1String("U"))
        texto = numeroCarcaca(r.value(QStringLiteral("Número Carcaça2")).toDouble()) + QStringLiteral(" ")
            + peso(r.value(QStringLiteral("Peso2")).toDouble(), 6);
    texto += QStringLiteral(" | = ") + peso(r.value(QStringLiteral("Total")).toDouble(), 6) + QStringLiteral(" ");
    const ConsultasRomaneio::Tipificacao t = m_consultas.tipificacao(r.value(QStringLiteral("ID_TIPIFICACAO_GADO")));
    // A typification row prints its sigla in two columns (a blank one two
    // blanks), unless it is "N"; a carcass without one prints one blank.
    const QString sigla = t.sigla.trimmed();
    texto += t.existe && sigla != QLatin1String("N") ? T::direita(sigla, 2) : QStringLiteral(" ");
    texto += QStringLiteral(" ") + T::esquerda(r.value(QStringLiteral("Espécie")).toString().left(8), 8);
    escrevePecaFita1(texto + QLatin1String(T::fimLinha));
}

void FitasRomaneio::ImprimeSubTotalFita1()
{
    if (!imprime())
        return;
    const EstadoEstacao &e = m_contexto.estado;
    const LoteRomaneio lote = LoteRomaneio::daLista(m_contexto.lista);
    // The range comes from the station's state and is not read again here, so the subtotal covers
    // what was last stored there.
    const ConsultasRomaneio::Total t = m_consultas.Totalizacao(lote.id, 0, e.primeira_cabeca, e.ultima_cabeca);
    Linhas l;
    // Pieces are the carcass rows times two: 12 carcasses print as 24.
    l << regua(u'-')
      << QStringLiteral("Lote: ") + T::esquerda(lote.numeroLote, 4) + QStringLiteral(" Pecas: ")
             + T::numero(QStringLiteral("000"), t.quantidade * 2) + QStringLiteral("   Peso: ")
             + T::figura(QStringLiteral("#,###,##0.0"), t.totalFinal, 7) + QStringLiteral(" Kg")
      << regua(u'-');
    escreveFita1(l.texto());
}

// Builds the whole extract as bytes without printing it. sequenciaUnica goes in as the last number
// used and comes out as the new last one; faixa receives the lot's id range. When the lot has no
// carcasses the result is empty and both are left as they were.
QByteArray FitasRomaneio::extratoFita2(ConsultasRomaneio &consultas, const LoteRomaneio &lote, const QString &usuario,
                                       int &sequenciaUnica, ConsultasRomaneio::Faixa &faixa)
{
    // The count has no joins while Auxiliar does, so a lot with unclassified carcasses alone still
    // gets an extract, just without detail lines.
    if (consultas.QuantidadeCarcacas(lote.id) == 0)
        return {};
    const QList<ConsultasRomaneio::Carcaca> carcacas = consultas.Auxiliar(lote.id);
    Linhas l;
    l << regua(u'-') << QString() << regua(u'=')
      << QStringLiteral("EXTRATO DE ABATE    ") + T::esquerda(lote.razaoSocialEmpresa, 20)
      << QStringLiteral("Usuario: ") + usuario12(usuario) + QStringLiteral("  ") + T::esquerda(lote.dataInicio, 10)
             + QStringLiteral(" ") + T::esquerda(lote.horaInicio, 6)
      << regua(u'=') << QStringLiteral("LOTE : ") + T::esquerda(lote.numeroLote, 4)
      << QStringLiteral("PRODUTOR : ") + T::esquerda(lote.pecuarista, 29)
      << QStringLiteral("PROPRIEDADE: ") + T::esquerda(lote.propriedadeRural, 27)
      << QStringLiteral("CIDADE: ") + T::esquerda(lote.cidade, 21) + QStringLiteral("UF:") + T::esquerda(lote.uf, 4)
      << QString() << QStringLiteral("QUANTIDADE : ") + T::esquerda(lote.cabecas, 20)
      << QStringLiteral("GENERO     : ") + T::esquerda(lote.especie, 25) << regua(u'-');
    for (const ConsultasRomaneio::Carcaca &c : carcacas) {
        const bool unica = c.pesagemUnica == QLatin1String("U");
        const double numero = unica ? ++sequenciaUnica : c.carcaca1.toDouble();
        QString linha = numeroCarcaca(numero) + QStringLiteral(" ") + peso(c.peso1, 6) + QStringLiteral(" | ");
        // The second side is left out for these, yet c.total still includes its weight if there is
        // one.
        if (!unica)
            linha += numeroCarcaca(c.carcaca2.toDouble()) + QStringLiteral(" ") + peso(c.peso2, 6);
        l << linha + QStringLiteral(" =") + peso(c.total, 7) + QStringLiteral(" ") + T::esquerda(c.especie.left(5), 5);
    }

    // These totals cover the rows of the whole range, including carcasses that the detail above
    // left out for lack of a class.
    faixa = consultas.PegaTotal(lote.id);
    const ConsultasRomaneio::Total t = consultas.Totalizacao(lote.id, 0, faixa.primeira, faixa.ultima);
    const QString mascara = QStringLiteral("########0.0");
    l << regua(u'-') << QStringLiteral("PECAS: ") + T::numero(QStringLiteral("0000"), t.quantidade * 2)
      << QStringLiteral("PESO: ") + T::figura(mascara, t.totalFinal, 7) + QStringLiteral(" Kg")
             + QStringLiteral(" (MEDIA ") + T::figura(mascara, t.media, 6) + QStringLiteral(" Kg")
             + T::figura(mascara, t.mediaArroba, 4) + QStringLiteral(" @)")
      << QString() << QStringLiteral("RESUMO") << regua(u'=')
      << T::esquerda(QStringLiteral("GENERO"), 8) + T::esquerda(QStringLiteral("CLASS"), 8) + QStringLiteral("DT")
             + T::direita(QStringLiteral("QTDE"), 6) + T::direita(QStringLiteral("PESO"), 8)
             + T::direita(QStringLiteral("MED"), 8)
      << regua(u'=');
    const ConsultasRomaneio::Resumo resumo = consultas.TotalLayout_D(lote.id, faixa.primeira, faixa.ultima);
    for (const ConsultasRomaneio::Linha &r : resumo.linhas)
        l << T::esquerda(r.especie, 8) + T::esquerda(r.classificacao, 8) + QStringLiteral("  ")
                 + T::figura(QStringLiteral("0000"), r.quantidade, 6)
                 + T::figura(mascara, r.peso, 8) + T::figura(mascara, r.media, 8);
    // The 18 blanks span the two 8-wide columns and the 2 blanks of the rows above, which puts the
    // totals under QTDE and PESO. They come from the listed rows, not from the totals printed
    // before.
    l << regua(u'=')
      << T::regua(u' ', 18) + T::figura(QStringLiteral("0000"), resumo.quantidadeTotal, 6)
             + T::figura(QStringLiteral("###,##0.0"), resumo.pesoTotal, 8)
      << QString() << QString() << regua(u'.');
    for (int i = 0; i < 8; ++i)
        l << QString();
    return T::bytes(l.texto());
}

void FitasRomaneio::imprimeExtrato(const LoteRomaneio &lote, const std::weak_ptr<Vida> &vida, int sequenciaPedida)
{
    const std::shared_ptr<Vida> v = vida.lock();
    // Read when the slip runs, so that queued extracts continue each other: if one starts at 10
    // and numbers 3 carcasses, the next begins with 14. The number taken at the request serves
    // only when Vida is gone.
    int sequencia = v ? v->estado.sequencia_unica : sequenciaPedida;
    // The slip does not rely on a FitasRomaneio object, so it prepares its own statements on the
    // current data module.
    ConsultasRomaneio consultas(TDataModule_Library::current());
    ConsultasRomaneio::Faixa faixa;
    const QByteArray texto = extratoFita2(consultas, lote, UsuarioAtual(), sequencia, faixa);
    if (texto.isEmpty())
        return;
    PortaRomaneio(portaFita2()).escreve(texto);
    // The state is updated after the write has returned, so a write that throws leaves the range,
    // the counter and romaneio as they were.
    if (const std::shared_ptr<Vida> depois = vida.lock()) {
        depois->estado.sequencia_unica = sequencia;
        depois->estado.primeira_cabeca = faixa.primeira;
        depois->estado.ultima_cabeca = faixa.ultima;
        depois->estado.romaneio = true;
    }
}

// Returns the print as a function to call later. The lot is copied now, so a change of the list's
// selection before the call does not alter which lot is printed. Calling it runs the slip, or
// queues it behind others of the port.
std::function<void()> FitasRomaneio::extratoDoLote() const
{
    const LoteRomaneio lote = LoteRomaneio::daLista(m_contexto.lista);
    const std::weak_ptr<Vida> vida = m_vida;
    const int sequencia = m_contexto.estado.sequencia_unica;
    return [lote, vida, sequencia] {
        FilaExtratoFita2::executa(portaFita2(), [lote, vida, sequencia] { imprimeExtrato(lote, vida, sequencia); });
    };
}

void FitasRomaneio::ImprimeRomaneioFita2()
{
    if (imprime())
        extratoDoLote()();
}

// The permission is tested and the lot copied at the call, but the printing waits for the event
// loop.
void FitasRomaneio::iniciaExtratoFita2()
{
    if (!imprime())
        return;
    // Behind the running command; when it arrives inside a later step (a
    // local event loop), it waits for that step to end.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [vida = std::weak_ptr<Vida>(m_vida), imprimeNaFila = extratoDoLote()] {
            const std::shared_ptr<Vida> v = vida.lock();
            // A busy step takes the extract into its own sequence; if none is busy, or Vida is
            // gone, it goes straight to the port's queue.
            if (v && v->etapa.ocupada())
                v->etapa.emSequencia(QStringLiteral("extratoFita2"), imprimeNaFila);
            else
                imprimeNaFila();
        },
        Qt::QueuedConnection);
}
