/*
 * Turns the weights another program drops into a file into field entries for the carcass being
 * weighed. liga resets the pair of readings and picks the side to fill; from then on Timer2 drives
 * tick, which has leArquivo parse the line, reduce the weight, compare it with the reading before
 * and call GravaPesoArquivo once two agree. The flags xleu_peso1 and xleu_peso2 in the shared
 * station state decide which side may be written, and a reading below the minimum opens the next
 * one.
 */
#include "ArquivoBalanca.h"

#include "ConexoesEstacao.h"
#include "ConsultasEstacao.h"
#include "ControlesEstacao.h"
#include "DecimaisGlobais.h"
#include "DeducaoFator.h"
#include "DestinoLeitura.h"
#include "EstacaoPesagem.h"
#include "EstacaoTela.h"
#include "LeituraBalanca.h"
#include "ListaLotesEstacao.h"
#include "Query.h"

#include <QFile>
#include <QLocale>

#include <cmath>

namespace C = ControlesEstacao;

ArquivoBalanca::ArquivoBalanca(EstacaoPesagem &estacao, DestinoLeitura &destino, QObject *parent)
    : QObject(parent), m_estacao(estacao), m_destino(destino)
{
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer2.setInterval(1000);
    connect(&Timer2, &QTimer::timeout, this,
            [this] { m_estacao.trabalhoTemporizado(QStringLiteral("Timer2"), [this] { tick(); }); });
}

// The starting values 1 and 2 lie further apart than the 0.2 tolerance, so the stability test in
// leArquivo fails until real readings replace them.
void ArquivoBalanca::reiniciaLeituras()
{
    contador = 0;
    nPeso1 = 1;
    nPeso2 = 2;
    nPeso3 = 3;
}

void ArquivoBalanca::liga()
{
    if (m_ligado)
        return;
    // Set before the switch is marked, so a call that comes back in through the marking ends at
    // the check above.
    m_ligado = true;
    EstacaoTela &tela = m_estacao.contexto().tela;
    EstadoEstacao &estado = m_estacao.estado();
    tela.marca(C::LigaArquivo, true);
    Timer2.start();
    ligou = 1;
    reiniciaLeituras();
    // Side 2 comes first only for a stored carcass that has side 1 and lacks side 2. With 120.0
    // and 0 in a change, lado1 is false, xleu_peso1 becomes true and the focus goes to Peso2; a
    // new carcass starts at side 1.
    const bool lado1 = !m_destino.emAlteracao() || m_destino.pesoDoLado(2) != 0 || !(m_destino.pesoDoLado(1) > 0);
    estado.xleu_peso1 = !lado1;
    estado.xleu_peso2 = lado1;
    tela.foca(lado1 ? C::Peso1 : C::Peso2);
    estado.gravou = false;
    tela.habilita(C::TotalizarLote, false);
    tela.habilita(C::ImprimirRomaneio, false);
    estado.Nova_Pesagem = true;
    // A file left from before the switch went on holds an old weight, which the first tick would
    // otherwise take as current.
    QFile::remove(estado.arquivo_balanca);
}

void ArquivoBalanca::desliga()
{
    if (!m_ligado)
        return;
    m_ligado = false;
    EstacaoTela &tela = m_estacao.contexto().tela;
    tela.marca(C::LigaArquivo, false);
    Timer2.stop();
    tela.escreve(C::PesoLiquido, QLatin1Char('-') + DecimaisGlobais::formataPeso(m_estacao.parametros().valorTara, 1));
    tela.colore(C::PesoLiquido, QStringLiteral("red"));
    tela.marca(C::Estabilidade, false);
    tela.foca(C::Especie);
    m_estacao.estado().Nova_Pesagem = false;
    // liga disabled both buttons for everyone; here they come back only for a user whose
    // permission row allows printing.
    const bool imprime =
        m_estacao.consultas().Q_Veri_Permissao.value(QStringLiteral("IMPRIMIR_PESAGEM_CARCACA")).toInt() == 1;
    tela.habilita(C::TotalizarLote, imprime);
    tela.habilita(C::ImprimirRomaneio, imprime);
}

std::optional<double> ArquivoBalanca::pesoDaLinha(const QString &linha)
{
    bool ok = false;
    // The C locale keeps the parsing independent of the regional settings. In "ST,001805kg" the
    // six characters from index 3 are "001805", which gives 180.5. A line too short to hold digits
    // there fails the conversion and yields no weight.
    const double v = QLocale::c().toDouble(linha.mid(3, 6).trimmed(), &ok);
    // The conversion also accepts texts such as "nan", and a NaN would slip past the below-minimum
    // comparison in leArquivo and count as a reading.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v / 10;
}

double ArquivoBalanca::pesoMinimoArquivo() const
{
    Query q(m_estacao.contexto().dataModule,
            QStringLiteral("SELECT /*PRG# 7184*/ MIN(PESO_INICIAL) AS MINIMO FROM zepra_pec.classificacao_pesagem "
                           "WHERE CODIGO_EMPRESA = :EMPRESA AND ID_ESPECIE_GADO = :ESPECIE AND ATIVO = 1"));
    q.bind(QStringLiteral("EMPRESA"), m_estacao.contexto().lista.codigoEmpresa())
        .bind(QStringLiteral("ESPECIE"), m_estacao.consultas().Q_Especie.value(QStringLiteral("ID_ESPECIE_GADO")))
        .exec();
    return q.next() ? q.value(QStringLiteral("MINIMO")).toDouble() : 0;
}

double ArquivoBalanca::deduz(double peso) const
{
    EstacaoPesagem &e = m_estacao;
    const QSqlRecord &bruto = e.conexoes().parametroBalanca();
    // A column absent from the raw parameter row counts as 0, so a station without that row can
    // still work out a weight.
    const auto campo = [&bruto](const char *nome) {
        const int i = bruto.indexOf(QLatin1String(nome));
        return i < 0 ? 0 : bruto.value(i).toInt();
    };
    const ParametrosPesagem &p = e.parametros();
    const FatorPesagem f{p.tipo_fator, double(p.fator), p.k, p.fator_macho, p.fator_femea,
                         e.consultas().Q_Especie.value(QStringLiteral("SEXO")).toString(), campo("NUMERO_DECIMAIS"),
                         campo("INTERVALO_PESO")};
    const bool ativo = e.parametros().LeParametroPesagem(QStringLiteral("ativo"), 0).toInt() == 1;
    return DeduzFatorArquivo(peso, f, ativo);
}

void ArquivoBalanca::tick()
{
    EstacaoTela &tela = m_estacao.contexto().tela;
    EstadoEstacao &estado = m_estacao.estado();
    // Such a tick returns before the file is looked at, so the file stays on disk unread while the
    // focus remains there.
    if (tela.controleFocado() == C::Peso2 && m_destino.pesagemUnica()) {
        nPeso2 = 0;
        estado.xleu_peso2 = true;
        GravaPesoArquivo();
        return;
    }
    // A tick without a file leaves contador and the pair untouched, so the two readings of a pair
    // may lie several ticks apart.
    if (!QFile::exists(estado.arquivo_balanca))
        return;
    try {
        leArquivo();
    } catch (...) {
        QFile::remove(estado.arquivo_balanca);
        throw;
    }
    // Removal makes each reading count once. Left in place, a single 180.0 would be read again a
    // second later, agree with itself and pass for a stable weight.
    QFile::remove(estado.arquivo_balanca);
}

void ArquivoBalanca::leArquivo()
{
    EstacaoTela &tela = m_estacao.contexto().tela;
    EstadoEstacao &estado = m_estacao.estado();
    QFile arquivo(estado.arquivo_balanca);
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    const std::optional<double> lido = pesoDaLinha(QString::fromLatin1(arquivo.readLine()));
    arquivo.close();
    if (!lido)
        return;
    double peso = deduz(*lido);

    const double minimo = pesoMinimoArquivo();
    // With a minimum of 60, a carcass of 180.0 already hanging at switch-on is taken as 0 and
    // resets the pair. Once a reading of 60 or less clears ligou, the next 180.0 counts.
    if (ligou == 1) {
        if (peso <= minimo)
            ligou = 0;
        else
            peso = 0;
    }
    tela.colore(C::PesoLiquido, QStringLiteral("red"));
    tela.marca(C::Estabilidade, false);
    if (peso < minimo) {
        reiniciaLeituras();
        // Both flags set means a side was written and the scale has now been emptied. gravou
        // chooses what opens: side 1 when it is true, otherwise side 2 of the same carcass.
        if (estado.xleu_peso1 && estado.xleu_peso2) {
            if (estado.gravou) {
                estado.xleu_peso1 = false;
                estado.gravou = false;
            } else {
                estado.xleu_peso2 = false;
            }
        }
    } else {
        // Readings go alternately into nPeso1 and nPeso2, and the test below runs after each one,
        // so every reading is compared with the one before it. 180.0, 180.6, 180.5 becomes stable
        // at the third, with 0.1 between the last two.
        ++contador;
        if (contador == 1) {
            nPeso1 = peso;
        } else {
            nPeso2 = peso;
            contador = 0;
        }
    }
    const double tara = m_estacao.parametros().valorTara;
    estado.pesoBruto = peso;
    // An empty scale shows the tare as a negative net: with a tare of 3.5, a reading of 0 gives
    // -3.5 and 180.0 gives 176.5.
    estado.pesoLiquido = peso > 0 ? peso - tara : -tara;
    tela.escreve(C::PesoBruto, LeituraBalanca::formataMostrador(peso));
    tela.escreve(C::Tara, QLatin1Char('-') + DecimaisGlobais::formataPeso(tara, 1));
    tela.escreve(C::PesoLiquido, LeituraBalanca::formataMostrador(estado.pesoLiquido));

    // The tiny margin keeps a difference of exactly 0.2 inside the tolerance when binary rounding
    // brings it out a hair larger.
    if (std::abs(nPeso1 - nPeso2) <= 0.2 + 1e-9) {
        if (estado.xleu_peso1 || estado.xleu_peso2)
            tela.colore(C::PesoLiquido, QStringLiteral("green"));
        tela.marca(C::Estabilidade, true);
        GravaPesoArquivo();
        reiniciaLeituras();
    }
}

// Writes the stable weight, less the tare, into the first empty side that its flag leaves open.
// Nothing happens without an open record or when both sides already hold a weight.
void ArquivoBalanca::GravaPesoArquivo()
{
    EstacaoTela &tela = m_estacao.contexto().tela;
    EstadoEstacao &estado = m_estacao.estado();
    const double peso = m_destino.pesoDoLado(1);
    const double peso2 = m_destino.pesoDoLado(2);
    const double tara = m_estacao.parametros().valorTara;
    const qint32 fator = m_estacao.parametros().fator;
    if (!m_destino.emEdicao() || (peso != 0 && peso2 != 0))
        return;
    if (peso != 0 && !estado.xleu_peso2) {
        m_destino.escrevePeso(2, nPeso2 - tara);
        estado.nSequencia2 = fator;
        if (estado.automatico)
            tela.foca(C::Peso1);
    } else if (peso == 0 && !estado.xleu_peso1) {
        m_destino.escrevePeso(1, nPeso2 - tara);
        estado.nSequencia1 = fator;
        if (estado.automatico)
            tela.foca(C::Peso2);
        // xleu_peso2 is still true after a start at side 1, so both flags are now set and the same
        // load cannot go into side 2. Only a reading below the minimum clears the way for it.
        estado.xleu_peso1 = true;
    }
}
