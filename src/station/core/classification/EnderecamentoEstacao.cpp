/*
 * Turns the station's configuration into flags, the flags into a decision on the address
 * selectors, and that decision into opened lists and a chamber line. carregaFlags reads the inputs
 * and hands them to defineFlags; decide works from the stored flags alone, so one of the two must
 * run before it. ConfiguraEnderecamento starts from decide, stops with an error when no warehouse
 * is known, and otherwise opens both lists before abreCamara reads their current row. mostraCamara
 * repeats just the chamber part for the running station.
 */
#include "EnderecamentoEstacao.h"

#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "EstacaoTela.h"
#include "ListaLotesEstacao.h"
#include "Query.h"

namespace C = ControlesEstacao;

namespace {
// The match is exact and case-sensitive. "P" is left out because its use of addresses also depends
// on the production warehouse, so callers treat it as a branch of its own.
bool geraPorEndereco(const QString &gerar)
{
    return gerar == QLatin1String("E") || gerar == QLatin1String("A") || gerar == QLatin1String("X");
}

// Null, blank and "0" all mean that no warehouse is set: " 0 " is trimmed and gives false, "12"
// gives true.
bool temValor(const QVariant &v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty() && v.toString().trimmed() != QLatin1String("0");
}
} // namespace

void EnderecamentoEstacao::defineFlags(const QString &gerarEstoqueAbate, const QVariant &almoxarifadoProducao,
                                       int utilizaEndClassFinal, int utilizaPlanoArmazenagem, bool existeRegistroAbate)
{
    gerar_estoque_abate = gerarEstoqueAbate;
    almoxarifado_producao = almoxarifadoProducao;
    utiliza_end_class_final = utilizaEndClassFinal;
    // Cleared before the choice, so that the early return for other configuration values leaves
    // all three false even when an earlier call had set them.
    utiliza_endereco = false;
    utiliza_endereco_rastr = false;
    existe_registro_abate = false;
    if (geraPorEndereco(gerarEstoqueAbate))
        utiliza_endereco = true;
    else if (gerarEstoqueAbate == QLatin1String("P"))
        utiliza_endereco = temValor(almoxarifadoProducao);
    else
        return;
    // Either setting is enough. This does not look at utiliza_endereco, so "P" without a warehouse
    // can end with utiliza_endereco false and utiliza_endereco_rastr true.
    utiliza_endereco_rastr = utilizaEndClassFinal == 1 || utilizaPlanoArmazenagem == 1;
    existe_registro_abate = existeRegistroAbate;
}

void EnderecamentoEstacao::carregaFlags(ConsultasEstacao &consultas, const QString &gerarEstoqueAbate,
                                        const QVariant &idLinhaProducao, const QVariant &idLoteAbate,
                                        const QDate &dataAbate)
{
    Query linha(consultas.dataModule(),
                QStringLiteral("SELECT /*PRG# 7184*/ CODIGO_ALMOXARIFADO_PRODUCAO, UTILIZA_PLANO_ARMAZENAGEM\n"
                               "FROM zepra_pcp.linha_producao WHERE ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"));
    linha.bind(QStringLiteral("ID_LINHA_PRODUCAO"), idLinhaProducao).exec();
    QVariant almoxarifado;
    int planoArmazenagem = 0;
    // When the line is not found the warehouse stays null and the plan 0, which under "P" turns
    // addressing off.
    if (linha.next()) {
        almoxarifado = linha.value(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"));
        planoArmazenagem = linha.value(QStringLiteral("UTILIZA_PLANO_ARMAZENAGEM")).toInt();
    }
    linha.sqlQuery().finish();
    // With Q_Parametro closed the parameter counts as 0, and only the production line's storage
    // plan can then set utiliza_endereco_rastr.
    const int classFinal = consultas.Q_Parametro.isOpen()
                               ? consultas.Q_Parametro.value(QStringLiteral("utiliza_end_class_final")).toInt()
                               : 0;
    const bool existe = consultas.quantidadeRegistroAbate(idLoteAbate, dataAbate) > 0;
    defineFlags(gerarEstoqueAbate, almoxarifado, classFinal, planoArmazenagem, existe);
}

bool EnderecamentoEstacao::abreListas() const
{
    if (geraPorEndereco(gerar_estoque_abate))
        return utiliza_endereco;
    // Under "P" the slaughter register matters only with utiliza_endereco_rastr: the lists then
    // open while no register exists, whether or not there is a warehouse. Without it the warehouse
    // alone decides.
    if (gerar_estoque_abate == QLatin1String("P"))
        return (utiliza_endereco_rastr && !existe_registro_abate) || (!utiliza_endereco_rastr && utiliza_endereco);
    return false;
}

EnderecamentoEstacao::Decisao EnderecamentoEstacao::decide(bool aba2Visivel) const
{
    Decisao d;
    d.abreListas = abreListas();
    // Side 2 gets a value only while its tab is shown; otherwise the optional stays unset and the
    // form leaves that selector as it is.
    auto mostra = [&](bool visivel) {
        d.mostraEndereco1 = visivel;
        if (aba2Visivel)
            d.mostraEndereco2 = visivel;
    };
    if (geraPorEndereco(gerar_estoque_abate)) {
        // Hiding the selectors does not stop the lists here: "E" with utiliza_end_class_final 1
        // and an existing register gives mostraEndereco1 false but abreListas true.
        if (utiliza_endereco)
            mostra(!(utiliza_endereco_rastr && existe_registro_abate));
    } else if (gerar_estoque_abate == QLatin1String("P")) {
        if (d.abreListas)
            mostra(true);
        // Must come after the test above, because it overrides it: without a warehouse, with
        // utiliza_endereco_rastr and no register, the selectors are first shown and then hidden,
        // while abreListas stays true.
        if (!utiliza_endereco || (utiliza_endereco_rastr && existe_registro_abate))
            mostra(false);
    } else {
        d.mostraEndereco1 = false;
    }
    return d;
}

EnderecamentoEstacao::Decisao EnderecamentoEstacao::ConfiguraEnderecamento(ConsultasEstacao &consultas,
                                                                           const QDate &dataAbate, bool aba2Visivel)
{
    Decisao d = decide(aba2Visivel);
    if (!d.abreListas)
        return d;
    // Reachable with "E", "A" or "X", which set utiliza_endereco without testing the warehouse,
    // and with "P" through utiliza_endereco_rastr. The selector visibility already decided is
    // returned along with the error.
    if (!temValor(almoxarifado_producao)) {
        d.erro = mensagemSemAlmoxarifado();
        return d;
    }
    consultas.abreEnderecamentos(almoxarifado_producao, dataAbate, utiliza_end_class_final);
    // The first row is chosen before abreCamara runs, since that method takes its address from the
    // current row; -1 marks an empty list as having none.
    consultas.Q_Enderecamento.setCurrentRow(consultas.Q_Enderecamento.isEmpty() ? -1 : 0);
    consultas.Q_EnderecamentoBD2.setCurrentRow(consultas.Q_EnderecamentoBD2.isEmpty() ? -1 : 0);
    if (!consultas.Q_Enderecamento.isEmpty())
        d.camara = abreCamara(consultas, dataAbate, aba2Visivel).texto();
    d.listasAbertas = true;
    // An empty side-1 list is a warning and not an error: listasAbertas is already true and the
    // caller gets both.
    if (consultas.Q_Enderecamento.isEmpty())
        d.aviso = mensagemSemEnderecamento(almoxarifado_producao);
    return d;
}

QString EnderecamentoEstacao::OcupacaoCamara::texto() const
{
    if (!encontrada)
        return {};
    // The arg calls bind to the literal before the concatenation, so a "%1" inside the chamber's
    // own text is never replaced. Figures 80, 35 and 45 give the lines "Capacidade: 80",
    // "Endereçado: 35" and "Restante: 45".
    return camara + QStringLiteral("\nCapacidade: %1\nEndereçado: %2\nRestante: %3").arg(capacidade).arg(enderecado).arg(restante);
}

EnderecamentoEstacao::OcupacaoCamara EnderecamentoEstacao::abreCamara(ConsultasEstacao &consultas,
                                                                      const QDate &dataAbate, bool aba2Visivel)
{
    const LookupDataSet &lista = aba2Visivel ? consultas.Q_EnderecamentoBD2 : consultas.Q_Enderecamento;
    OcupacaoCamara ocupacao;
    if (lista.isOpen() && lista.currentRow() >= 0) {
        ocupacao.idEndereco = lista.value(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
        ocupacao.endereco = lista.value(QStringLiteral("DESCRICAO")).toString();
    }
    // Called even when no row is chosen, with a null address, so that Q_Camara is not left on the
    // chamber of an earlier choice.
    consultas.abreCamara(ocupacao.idEndereco, dataAbate);
    const LookupDataSet &camara = consultas.Q_Camara;
    ocupacao.encontrada = !camara.isEmpty();
    if (ocupacao.encontrada) {
        // Rounds to the nearest whole number, so 79.6 becomes 80. The room left is read from its
        // own column, not worked out from the other two.
        const auto numero = [&camara](const char *campo) {
            return qRound64(camara.value(QString::fromLatin1(campo)).toDouble());
        };
        ocupacao.camara = camara.value(QStringLiteral("camara")).toString();
        ocupacao.capacidade = numero("capacidade");
        ocupacao.enderecado = numero("enderecado");
        ocupacao.restante = numero("restante");
    }
    return ocupacao;
}

EnderecamentoEstacao::OcupacaoCamara EnderecamentoEstacao::mostraCamara(ContextoEstacao &contexto)
{
    const OcupacaoCamara ocupacao =
        abreCamara(contexto.consultas, contexto.lista.dataAbate(), contexto.tela.visivel(C::Aba2));
    // Written even when the text is empty, which clears the chamber line of a previous address.
    contexto.tela.escreve(C::Camara, ocupacao.texto());
    return ocupacao;
}

QString EnderecamentoEstacao::mensagemSemAlmoxarifado()
{
    return QStringLiteral("É necessário informar o Almoxarifado de Produção no Cadastro de Linha de Produção! ");
}

QString EnderecamentoEstacao::mensagemSemEnderecamento(const QVariant &codigoAlmoxarifado)
{
    return QStringLiteral("É necessário cadastrar o Endereçamento para o Almoxarifado ") + codigoAlmoxarifado.toString()
           + QStringLiteral(" e informar a Capacidade para cada Câmara pertencente ao Endereço!");
}
