#pragma once

#include "ReversaoPesagem.h"

#include <QString>
#include <QVariant>

#include <memory>

class DiarioPesagem;
class Query;
class RegistroCarcaca;
struct ContextoEstacao;

// "&Estornar": undoes the last weighing of this station in the selected lot,
// one side per click.  A side held only in the working record is cleared in
// memory.  A stored side is removed from the database with what was posted
// for it: a carcass with side 1 alone (or a single-weighing carcass) is
// deleted with its quartering stock and account entry; a complete carcass
// loses side 2 (PESO2 0, account reference 2 cleared) and is opened for
// side 2 again.
//
// Every database step of one reversal runs in one unit that commits or
// rolls back whole; the traceability cancellation is requested after the
// commit.  Only rows whose NOME_TERMINAL is this station's are touched.
class EstornoPesagem : public ReversaoPesagem
{
public:
    EstornoPesagem(ContextoEstacao &contexto, RegistroCarcaca &registro);
    ~EstornoPesagem() override;
    EstornoPesagem(const EstornoPesagem &) = delete;
    EstornoPesagem &operator=(const EstornoPesagem &) = delete;

    void estorna() override;

    // recupera_conta_corrente: the latest product account entry of a
    // carcass (0 when it has none).
    double recupera_conta_corrente(const QVariant &idCarcacaPesagem);
    // atualiza_estoque_estornos: deletes the account entry unless a carcass
    // row still refers to it through either side.
    void atualiza_estoque_estornos(double sequencialContaCorrente);

    static QString pergunta() { return QStringLiteral("Deseja estornar a ultima pesagem?"); }
    static QString mensagemSemPesagem();

private:
    // What a stored reversal leaves for after its commit.
    struct Estornado {
        QVariant idCarcaca;
        bool lado2 = false;      // the carcass had PESO2 > 0: only side 2 was reversed
        QVariant sequenciaAbate; // slaughter sequence of the register row of the carcass
    };

    bool estornaMemoria();
    Estornado estornaGravado();
    void posicionaEm(const QVariant &idCarcaca);
    void cancelaRastreabilidade(const Estornado &estornado);
    void reabre(const Estornado &estornado);

    ContextoEstacao &m_contexto;
    RegistroCarcaca &m_registro;
    std::unique_ptr<Query> m_contaCorrente;
    std::unique_ptr<Query> m_apagaContaCorrente;
    std::unique_ptr<Query> m_apagaCarcaca;
    std::unique_ptr<Query> m_limpaLado2;
    std::unique_ptr<Query> m_dadosCarcaca;
    std::unique_ptr<Query> m_ordemCompra;
    std::unique_ptr<DiarioPesagem> m_diario;
};
