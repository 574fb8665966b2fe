#pragma once

#include "ConsultasRomaneio.h"
#include "LayoutTextoRomaneio.h"
#include "PortaRomaneio.h"

#include <QByteArray>
#include <QString>

#include <memory>

class PrincipalPesagem;
struct ContextoEstacao;
struct LinhaCarcacaRomaneio;

// The text lot report of the layouts other than the tapes ("LAYOUT_B",
// "LAYOUT_C", "LAYOUT_D", "LAYOUT_E", "LAYOUT_K", any other name, and the
// lines of "LAYOUT_A" while weighing) on the report port: the header, the
// carcass lines piece by piece while the lot is weighed (the carcasses not
// yet printed first), the subtotal, the totals spanning species, and the
// whole report or the reprint of the last carcasses on "&Imprimir
// Romaneio".  Lines are counted in the station's `qde_linha` for the page
// feeds and form feeds of a matrix printer.
//
// A carcass line that the port refuses while weighing does not stop the
// weighing: the port's message is shown and the carcass stays unprinted
// (IMPRESSO = 0), so it prints with the next carcass.  Every other piece
// that fails ends the step that printed it with the port's message.
//
// Nothing prints for an operator without IMPRIMIR_PESAGEM_CARCACA.
class RelatorioTextoRomaneio
{
public:
    RelatorioTextoRomaneio(ContextoEstacao &contexto, ConsultasRomaneio &consultas);
    ~RelatorioTextoRomaneio();
    RelatorioTextoRomaneio(const RelatorioTextoRomaneio &) = delete;
    RelatorioTextoRomaneio &operator=(const RelatorioTextoRomaneio &) = delete;

    // Opening the weighing: the report port, and the lot total line of
    // the subtotal enabled.
    void iniciaLote();

    void ImprimeCabecalho();
    // Side 1 stored: the lines of the lot's carcasses not yet printed, then
    // piece 1 of the working record's carcass.
    void ImprimePesosCarcaca1();
    // The carcass completed: piece 2 of the working record's carcass.
    void ImprimePesosCarcaca2();
    void SubTotal(bool totalGeral);
    void ImprimeTotalizacao();
    // "&Imprimir Romaneio": the whole report (IMPRIME_ROMANEIO_FINAL = 1),
    // or the reprint of the last carcasses the operator asks for, without
    // totals; the port takes it in one delivery.
    void imprimeRomaneio();

private:
    bool imprime() const;
    int parametro(const QString &coluna) const;
    LayoutTextoRomaneio layout() const;
    // The pieces of a carcass line into the piece being made.
    void peca1(const LinhaCarcacaRomaneio &linha);
    void peca2(const LinhaCarcacaRomaneio &linha);
    // The earlier carcasses of the current one that were not printed.
    void imprimeAnteriores();
    // A line of the totals: its text, the line end, the page feed step.
    void linha(const QString &texto);
    void titulo(const QString &texto, bool centrado);
    void passoPagina();
    void tabela(const QString &cabeca, const QList<ConsultasRomaneio::Linha> &linhas);
    // Hands the piece made to the port.
    void entrega();

    ContextoEstacao &m_contexto;
    ConsultasRomaneio &m_consultas;
    std::unique_ptr<PrincipalPesagem> m_carcacas;
    PortaRomaneio m_porta;
    QByteArray m_peca;
};
