#pragma once

#include "ConsultasSequencia.h"
#include "RegrasSequencia.h"
#include "SequenciaAbate.h"

#include <memory>
#include <optional>

class EtapaEstacao;
class LoteEstacao;
class TemporizadorEstacao;
struct ContextoEstacao;

// The station following the slaughter register: the next animal to weigh
// and its classification preloaded into the selectors, the register
// followed into the next lot of the production line, the gate that keeps
// side 1 from being weighed while no classified animal waits (re-checked
// every 2 seconds by a timer whose work waits for any running step), and
// the check of an animal that arrives out of sequence.
class SequenciaRegistro : public SequenciaAbate
{
public:
    static constexpr int intervaloRecheck = 2000;

    SequenciaRegistro(ContextoEstacao &contexto, LoteEstacao &lote, EtapaEstacao &etapa);
    ~SequenciaRegistro() override;
    SequenciaRegistro(const SequenciaRegistro &) = delete;
    SequenciaRegistro &operator=(const SequenciaRegistro &) = delete;

    // The re-check timer (not owned; null restores the station's own).
    void setTemporizador(TemporizadorEstacao *temporizador);
    TemporizadorEstacao &temporizador() { return *m_temporizador; }

    void configuraDisplay() override;
    // AtualizaProximoRegistro, then the next sequence shown.
    void atualizaDisplay() override;
    void AtualizaDadosPesagem() override;
    // LiberaPesagemPorRegistro.
    bool verificaSequencia() override;
    // ConfereSequencia.
    bool verificaForaSequencia() override;
    QVariant proximaSequenciaAbate() override;
    QVariant vIdEnderecoAlmoxarifadoB() override { return m_enderecoB; }
    QVariant vIdtipificacaoGadoB() override { return m_destinoB; }
    void fechaAguardaClassificacao() override;

    // Q_ProxRegistroAbate reopened for the working record.
    void AtualizaProximoRegistro();
    // Follows the register into another lot of the same production line;
    // false when that lot is not in the weighing list (the weighing stops).
    bool SegueLoteDoRegistro();

    ConsultasSequencia &consultas() { return m_consultas; }
    // The current row of Q_ProxRegistroAbate (none when it is empty or closed).
    std::optional<RegrasSequencia::ProximoRegistro> proximo() const;

private:
    int parametro(const QString &coluna) const;
    int classificadoDif() const;
    void preCarrega();
    void enderecosDoAlmoxarifado();
    void aguardaClassificacao();
    void recheca();

    ContextoEstacao &m_contexto;
    LoteEstacao &m_lote;
    EtapaEstacao &m_etapa;
    ConsultasSequencia m_consultas;
    std::unique_ptr<TemporizadorEstacao> m_temporizadorProprio;
    TemporizadorEstacao *m_temporizador;
    QVariant m_enderecoB = 0;
    QVariant m_destinoB = 0;
};
