#pragma once

#include <QByteArray>
#include <QString>

// The port of a lot slip or of the text lot report, and how its pieces
// reach it.
//
// Outside a whole print every piece opens the port, writes and closes it,
// so the printer takes each piece as soon as it is made; during a whole
// print (abre .. fecha) the pieces are kept and the port takes them in one
// delivery when it closes.  A port that maps to a regular file takes each
// delivery after what it received before, as a printer's paper does (the
// file is never written anew by a slip or the report); a device, a
// pseudo-terminal or a network printer just receives it.  Failures are
// EntregaImpressora's messages (ModuleError).
class PortaRomaneio
{
public:
    explicit PortaRomaneio(QString porta = QString()) : m_porta(std::move(porta)) {}

    // The report port of the text lot report: the company's
    // PORTA_IMPRESSAO_ROMANEIO_ABATE when set, otherwise the default
    // printer's port (empty, with the warning "Atenção! Impressora padrão
    // não localizada, verifique se a impressora está instalada!", when there
    // is none).
    static QString portaRelatorio(const QString &portaParametro);

    const QString &porta() const { return m_porta; }
    void setPorta(const QString &porta) { m_porta = porta; }

    // A whole print: pieces are kept until fecha().
    void abre();
    bool aberta() const { return m_aberta; }
    // Delivers what was kept (nothing when nothing was); the port is closed
    // even when the delivery fails.
    void fecha();
    // Closes without delivering (after a failed whole print).
    void descarta();

    // One piece: delivered now, or kept during a whole print.
    void escreve(const QByteArray &texto);

private:
    QString m_porta;
    bool m_aberta = false;
    QByteArray m_guardado;
};
