#pragma once

#include "AvisosGravacao.h"
#include "LadoEmDuvida.h"
#include "PedidoEtiqueta.h"

#include <QString>
#include <QVariant>

#include <memory>

class DiarioPesagem;
class Query;
class TotaisLote;
struct ContextoEstacao;

// The carcass working record: the row of Q_Principal being inserted or
// edited, and what happens when it is started, loaded, posted and written.
// A carcass goes New (id and provisional side numbers taken, nothing
// stored) -> Side 1 stored (PESO2 = 0, kept in edit) -> Complete.  Every
// write is one unit of work: the row of a new carcass takes its side
// numbers from the lot under the lot's lock in the same unit that inserts
// it, so two stations never store the same numbers.
class RegistroCarcaca
{
public:
    RegistroCarcaca(ContextoEstacao &contexto, TotaisLote &totais);
    ~RegistroCarcaca();
    RegistroCarcaca(const RegistroCarcaca &) = delete;
    RegistroCarcaca &operator=(const RegistroCarcaca &) = delete;

    // A new record is appended and prepared (id, lot, provisional side
    // numbers, zero weights, the lookups' choices).
    void novoRegistro();
    // The current (stored) record is put in edit with its choices shown.
    void editaRegistro();

    // Posts the working record: the values copied before every post, the
    // post, and what follows it (writing the row, label, lines, next record).
    void posta();
    // Writes a side-1 registration: the row is stored (inserted with its side
    // numbers, or updated) and the record stays in edit.
    void gravaPrimeiraBanda();

    // The weight class of a total weight; with the discount when the
    // company deducts it by default.  Throws the operator's message when the
    // company has none for the species.
    void classificaPeso(double total, bool comDesconto);
    // The species the next post stores: that of the slaughter register row
    // linked to the carcass when the row is classified, else the species
    // list's current row.
    QVariant especieAGravar();

    // The highest side number of the lot in the database (0 when none).
    double maiorNumeroCarcaca();
    // The lowest carcass key of the lot (null when none).
    QVariant primeiraCabeca();

    // Applies and commits the pending change in one unit (a new row takes
    // its side numbers there); a failure is shown as a write error.
    void grava();

    bool UsaEtiquetaAbate() const;
    // The slaughter label of a stored side, when the company prints one:
    // side 1 (per side, or a species weighed once), side 2 (the complete
    // carcass, per side or whole).
    void etiquetaDoLado(int lado, const QVariant &idCarcaca);
    bool ImprimirEtiquetaRastreadaSimultanea() const;
    PedidoEtiqueta pedidoEtiqueta(const QVariant &idCarcacaPesagem, int banda) const;

    // Whether the side-2 classification follows side 1 (the check box is
    // checked and shown, or not shown at all).
    bool mesmaClassificacaoBanda2() const;

    // What failed after the registration in course stored its side.
    AvisosGravacao &avisos() { return m_avisos; }
    // The side whose unit lost its connection during the COMMIT, until the
    // station has looked it up.
    LadoEmDuvida &duvida() { return m_duvida; }

    // The working set's current record.
    double peso() const;
    double peso2() const;
    bool pesagemUnica() const;
    bool emEdicao() const;
    // Side 1 is stored: the record is in edit and its stored side-1 weight
    // is above 0.  Nothing changes or registers that side again.
    bool lado1Gravado() const;
    // Puts a stored side 1's weight back into the record when it differs.
    void mantemLado1Gravado();

    // A weighing parameter of the company, and the operator's right to
    // print the weighing (1: prints).
    int parametro(const QString &coluna) const;
    int operadorImprime() const;

    static QString mensagemSemClassificacao();
    static QString mensagemCamaraEsgotada(const QString &endereco);

private:
    void antesDePostar();
    void depoisDePostar();
    void erroDeGravacao(const std::exception &erro);
    void leRegistroAbate(const QVariant &idCarcaca);
    void verificaCamara();
    QVariant valorParametro(const QString &coluna) const;
    void define(const QString &campo, const QVariant &valor);
    // Whether the working record changes a value the journal vouches for
    // (lot, side numbers, weights, tare, factors) against the stored row.
    bool pesagemAlterada() const;
    // The journal entry of the row just written, inside the writing unit.
    void registraNoDiario(bool nova);

    ContextoEstacao &m_contexto;
    TotaisLote &m_totais;
    std::unique_ptr<Query> m_primeiraCabeca;
    std::unique_ptr<Query> m_registroAbate;
    std::unique_ptr<Query> m_qualidadeAutomatica;
    std::unique_ptr<DiarioPesagem> m_diario;
    AvisosGravacao m_avisos;
    LadoEmDuvida m_duvida;
};
