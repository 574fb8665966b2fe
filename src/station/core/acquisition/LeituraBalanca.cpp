/*
 * Applies each scale reading to the screen and, when allowed, to the record. aplica reduces the
 * reading by the factor, shows it, updates the stability lamp and then hands a weight to entrega.
 * In automatic mode Nova_Pesagem arms the station when the scale falls below the minimum and is
 * cleared when a weight is taken, giving one weight per load; manual mode passes on every frame.
 */
#include "LeituraBalanca.h"

#include "ConsultasEstacao.h"
#include "ControlesEstacao.h"
#include "DecimaisGlobais.h"
#include "DestinoLeitura.h"
#include "EstacaoPesagem.h"
#include "EstacaoTela.h"

#include <cmath>

namespace C = ControlesEstacao;

LeituraBalanca::LeituraBalanca(EstacaoPesagem &estacao, DestinoLeitura &destino) : m_estacao(estacao), m_destino(destino) {}

LeituraBalanca::~LeituraBalanca() = default;

// The frame is shown and can arm the station as usual, but hands over no weight. The destructor
// lifts the bar even if interpreta throws; otherwise deliveries would stay blocked.
void LeituraBalanca::interpretaSoParaRearmar(const QString &quadro)
{
    struct Restaura {
        bool &pode;
        ~Restaura() { pode = true; }
    } restaura{m_podeEntregar};
    m_podeEntregar = false;
    interpreta(quadro);
}

QString LeituraBalanca::formataMostrador(double peso)
{
    const QString numero = DecimaisGlobais::formataPeso(std::abs(peso), 1).rightJustified(6, QLatin1Char('0'));
    // A small negative such as -0.04 rounds to zero and is shown without a sign, while -3.5
    // becomes "-0003.5".
    return peso < 0 && numero != QLatin1String("0000.0") ? QLatin1Char('-') + numero : numero;
}

PesoDeduzido LeituraBalanca::deduz(double peso)
{
    const ParametrosPesagem &p = m_estacao.parametros();
    FatorPesagem f{p.tipo_fator, double(p.fator), p.k, p.fator_macho, p.fator_femea,
                   m_estacao.consultas().Q_Especie.value(QStringLiteral("SEXO")).toString(), decimais(), intervalo()};
    const PesoDeduzido r = DeduzFator(peso, f);
    // When no factor was applied, m_fatorGravar keeps the last one, and entrega records that.
    if (r.fatorAplicado)
        m_fatorGravar = *r.fatorAplicado;
    return r;
}

SituacaoCampos LeituraBalanca::situacao() const
{
    EstacaoPesagem &e = m_estacao;
    const DestinoLeitura &d = m_destino;
    return {d.emEdicao(), e.estado().leu_peso1, e.contexto().tela.controleFocado(), d.pesagemUnica(),
            d.emEdicao() ? d.peso() : 0};
}

void LeituraBalanca::mostra(double bruto, const QString &tara, double liquido)
{
    EstacaoTela &tela = m_estacao.contexto().tela;
    m_estacao.estado().pesoBruto = bruto;
    m_estacao.estado().pesoLiquido = liquido;
    tela.escreve(C::PesoBruto, formataMostrador(bruto));
    tela.escreve(C::Tara, tara);
    tela.escreve(C::PesoLiquido, formataMostrador(liquido));
}

void LeituraBalanca::indica(const IndicacaoEstabilidade &indicacao)
{
    EstacaoTela &tela = m_estacao.contexto().tela;
    // Frames arrive continually, so the screen is touched only when the colour or lamp differs
    // from the last indication.
    if (indicacao.cor != m_indicacao.cor)
        tela.colore(C::PesoLiquido, indicacao.cor);
    if (indicacao.lampada != m_indicacao.lampada)
        tela.marca(C::Estabilidade, indicacao.lampada);
    m_indicacao = indicacao;
}

void LeituraBalanca::aplica(double leitura, bool estavel)
{
    EstadoEstacao &estado = m_estacao.estado();
    ParametrosPesagem &parametros = m_estacao.parametros();
    const double tara = parametros.valorTara;
    const QString textoTara = QLatin1Char('-') + DecimaisGlobais::formataPeso(tara, 1);

    const double bruto = leitura > 0 ? deduz(leitura).peso : leitura;
    // A reading smaller than the tare is shown without subtracting it. With a tare of 3.5 and no
    // reduction, 2.0 shows a net of 2.0 and 180.0 shows 176.5.
    mostra(bruto, textoTara, leitura - tara < 0 ? bruto : bruto - tara);

    const IndicacaoEstabilidade indicacao = IndicaEstabilidade(bruto, estado.PesoMinimo, estavel, estado.automatico);
    indica(indicacao);
    if (!indicacao.abaixoDoMinimo) {
        // Marks that a load has been on the scale, so the parameters are reloaded once on the
        // first frame below the minimum and not on every empty frame.
        estado.atualizar_parametros_pesagem = 1;
    } else {
        estado.Nova_Pesagem = true;
        if (estado.atualizar_parametros_pesagem == 1) {
            parametros.AtualizaParametrosPesagem();
            estado.atualizar_parametros_pesagem = 0;
        }
        reiniciaLeituras();
        if (m_esvaziaPorta)
            m_esvaziaPorta();
    }

    if (estado.automatico) {
        double liquido = 0;
        double bruto2 = 0;
        if (estavel && leitura > 0) {
            bruto2 = deduz(leitura).peso;
            const double diferenca = bruto2 - tara;
            if (estado.Nova_Pesagem && diferenca > 0)
                liquido = PesoExibido(diferenca);
        }
        // While delivery is barred the station stays armed, so the same load can still be taken by
        // a later frame.
        if (m_podeEntregar && PesoQualifica(liquido, estado.PesoMinimo, estado.Nova_Pesagem)) {
            // Cleared even when no field can receive the weight: that load is used up, and the
            // scale must fall below the minimum before another is taken.
            estado.Nova_Pesagem = false;
            const DestinoPeso destino = DestinoAutomatico(situacao());
            if (destino != DestinoPeso::Nenhum)
                ++m_entregas;
            entrega(destino, bruto2, liquido);
        }
        return;
    }
    if (!m_podeEntregar)
        return;
    const double diferenca = bruto - tara;
    // Manual mode asks for neither stability nor arming, and a load no heavier than the tare is
    // passed on as 0.
    entrega(DestinoManual(situacao()), bruto, diferenca > 0 ? PesoExibido(diferenca) : 0);
}

void LeituraBalanca::entrega(DestinoPeso destino, double bruto, double liquido)
{
    EstacaoTela &tela = m_estacao.contexto().tela;
    // The hand-over takes a whole factor, so 2.6 is recorded as 3.
    const qint32 fator = qint32(std::lround(m_fatorGravar));
    const QString textoTara = QLatin1Char('-') + DecimaisGlobais::formataPeso(m_estacao.parametros().valorTara, 1);
    switch (destino) {
    case DestinoPeso::Nenhum:
        return;
    case DestinoPeso::VoltaLado1:
        tela.foca(C::Peso1);
        return;
    case DestinoPeso::Lado1:
    case DestinoPeso::Lado2:
        // Shown again so that the display matches the net handed over, which went through
        // PesoExibido.
        mostra(bruto, textoTara, liquido);
        m_destino.pesoLido(destino == DestinoPeso::Lado1 ? 1 : 2, liquido, fator);
        return;
    case DestinoPeso::Lado2Inteira:
        mostra(0, QStringLiteral("0.0"), 0);
        m_destino.pesoLido(2, 0, fator);
        if (!m_estacao.estado().automatico)
            tela.foca(C::Peso1);
        return;
    }
}
