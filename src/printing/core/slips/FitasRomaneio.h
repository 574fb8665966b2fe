#pragma once

#include "ConsultasRomaneio.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class EtapaEstacao;
struct ContextoEstacao;
struct LoteRomaneio;

// The lot slips of the two tape printers ("LAYOUT_F"), 45 characters a
// line in the printer's 8-bit code page with CR LF line ends.
//
// Tape 1 ("LPT1") is the running record of the weighing: the header and the
// lot line when the weighing is opened, each carcass line in two pieces as
// its sides are stored, the subtotal.  Each piece opens the port, writes
// and closes it.  Tape 2 ("LPT2") is the whole "EXTRATO DE ABATE" of the
// lot, on request or in the background after the tape-1 subtotal.
//
// Nothing prints for an operator without IMPRIMIR_PESAGEM_CARCACA.
class FitasRomaneio
{
public:
    FitasRomaneio(ContextoEstacao &contexto, EtapaEstacao &etapa, ConsultasRomaneio &consultas);
    ~FitasRomaneio();
    FitasRomaneio(const FitasRomaneio &) = delete;
    FitasRomaneio &operator=(const FitasRomaneio &) = delete;

    // The server's clock of the tape-1 header (DataHoraServidor unless set).
    void setRelogio(std::function<QDateTime()> relogio) { m_relogio = std::move(relogio); }

    static QString portaFita1() { return QStringLiteral("LPT1"); }
    static QString portaFita2() { return QStringLiteral("LPT2"); }

    void ImprimeCabecalhoFita1();
    void ImprimeCabecalhoLoteFita1();
    void ImprimePesosCarcaca1Fita1();
    void ImprimePesosCarcaca2Fita1();
    void ImprimeSubTotalFita1();
    // The tape-2 slip now (after any tape-2 slip that is running).
    void ImprimeRomaneioFita2();
    // The tape-2 slip handed back to the user-interface thread behind the
    // running command: the station goes on at once.  The lot is the one of
    // the list now; the slip is printed also when the station closes
    // meanwhile, and waits for the end of a step the station is running.
    void iniciaExtratoFita2();

    // The text of the tape-2 slip of a lot (empty when the lot has no
    // weighings).  `sequenciaUnica` is the running number of single
    // weighings (advanced for each one printed); `faixa` takes the lot's
    // carcass id range.
    static QByteArray extratoFita2(ConsultasRomaneio &consultas, const LoteRomaneio &lote, const QString &usuario,
                                   int &sequenciaUnica, ConsultasRomaneio::Faixa &faixa);

private:
    struct Vida;
    bool imprime() const;
    void escreveFita1(const QString &texto);
    void escrevePecaFita1(const QString &texto);
    // The tape-2 slip of the lot, its effects on the station when it is
    // still open.
    // The tape-2 slip of the list's lot as it is now, to print in the
    // port's turn.
    std::function<void()> extratoDoLote() const;
    static void imprimeExtrato(const LoteRomaneio &lote, const std::weak_ptr<Vida> &vida, int sequenciaPedida);

    ContextoEstacao &m_contexto;
    ConsultasRomaneio &m_consultas;
    std::shared_ptr<Vida> m_vida;
    std::function<QDateTime()> m_relogio;
};
