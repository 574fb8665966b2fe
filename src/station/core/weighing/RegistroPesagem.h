#pragma once

#include "AberturaPesagem.h"
#include "ConferenciaDuvida.h"
#include "DestinoLeitura.h"

#include <QChar>
#include <QString>
#include <QVariant>

#include <functional>

class LoteEstacao;
class RegistroCarcaca;
class TotaisLote;
struct ContextoEstacao;

// Opening the weighing of a lot and registering the sides of its carcasses.
// The screen's focus moves drive it: entering the side-1 field prepares a
// carcass, leaving it (automatic mode) or Enter in it (manual mode)
// registers side 1, and the same for side 2.  These are explicit events
// here (entraPeso1, saiPeso1, teclaPeso1, ...), each with the checks and
// the order of steps of its flow; the form turns focus changes into them.
// It is also where the scale's routines deliver (DestinoLeitura): the
// controller hands it to the acquisition, which reads the record and hands
// weights over through it.
class RegistroPesagem : public AberturaPesagem, public DestinoLeitura
{
public:
    RegistroPesagem(ContextoEstacao &contexto, RegistroCarcaca &registro, TotaisLote &totais, LoteEstacao &lote);
    ~RegistroPesagem() override;

    // "&Abrir Pesagem".
    void abrePesagem() override;
    // No heads left in the lot: warns and returns true.
    bool LoteTodoPesado();

    void entraPeso1();
    void saiPeso1();
    // A key in the side-1 field (Enter as '\r'); true when it is used or
    // discarded (it reaches neither the field nor the form).
    bool teclaPeso1(QChar tecla);
    void entraPeso2();
    void saiPeso2();
    bool teclaPeso2(QChar tecla);
    // Leaving the tare field with the tare typed there.
    void saiTara(double tara);
    // "Gera Peso": 50 into the focused side's weight.
    void geraPeso();
    // "&Pesagem Automática" checked or not.
    void setPesagemAutomatica(bool automatico);

    // A weight the scale delivers for a side (the acquisition's hand-over):
    // the field's value, the side read, the factor in force and, in
    // automatic mode, the focus moved on.
    void pesoLido(int lado, double peso, qint32 fator) override;

    // What the acquisition reads of the working record, and the file mode's
    // write of a side's weight.
    bool emEdicao() const override;
    bool emAlteracao() const override;
    bool pesagemUnica() const override;
    double peso() const override;
    double pesoDoLado(int lado) const override;
    void escrevePeso(int lado, double peso) override;

    // True when side 1 was registered to the end (steps after the store
    // that failed were only warned of: the record is still this carcass);
    // after a failure, or a side left in doubt, the working set may stand
    // on another row.
    bool RegistraPrimeiroPeso();
    void RegistraSegundoPeso();

    // The deliberate waits of automatic mode (300 ms; they keep the window
    // painting).  Benchmarks and tests may replace them.
    void setEspera(std::function<void(int)> espera) { m_espera = std::move(espera); }

    static QString mensagemTodoPesado() { return QStringLiteral("Pesagem não permitida! Todas as cabeças deste lote foram pesadas!"); }
    static QString mensagemFalhaPrimeiro() { return QStringLiteral("Atenção! Problemas ao registrar o primeiro peso desta carcaça!"); }
    static QString mensagemFalhaSegundo() { return QStringLiteral("Atenção! Problemas ao registrar o segundo peso desta carcaça!"); }
    static QString mensagemPesoMinimo1() { return QStringLiteral("Peso miníno inválido para está espécie!"); }
    static QString mensagemPesoMinimo2() { return QStringLiteral("Peso mínino inválido para esta espécie!"); }

private:
    void leEspecie();
    // The steps of the opening after the fields are enabled; false when
    // it stops.
    bool abre();
    // The weighing closed: weight fields, "&Estornar" and "Gra&xaria"
    // disabled, "&Abrir Pesagem" enabled.
    void fechaPesagem();
    void falha(bool primeiro, const QString &texto);
    // A registration that stopped: its side's failure, or, when the side was
    // stored before the step that stopped, the warning of what followed.
    void terminaComFalha(bool primeiro, const QString &texto);
    void selecionaRegistro();
    void habilitaSeletores();
    void cabecalhoRomaneio();
    void configuraSeBalancaRede();
    void atualizaGrids();
    bool arquivo() const;

    ContextoEstacao &m_contexto;
    RegistroCarcaca &m_registro;
    TotaisLote &m_totais;
    LoteEstacao &m_lote;
    std::function<void(int)> m_espera;
    QString m_pesagemEspecie;
    ConferenciaDuvida m_duvida;
};
