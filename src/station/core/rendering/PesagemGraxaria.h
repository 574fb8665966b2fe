#pragma once

#include "EtapaEstacao.h"
#include "LeitorCracha.h"

#include <QDate>
#include <QObject>
#include <QSqlRecord>
#include <QVariant>

#include <memory>

class DiarioPesagem;
class EstacaoPesagem;
class Query;
class TelaGraxaria;

// The rendering weighing ("Graxaria"): an animal of the lot sent to the
// rendering plant is recorded by the badge it wore, read by the badge reader
// or typed in manual mode.  Saving stores the animal's carcass record with
// the station's current classification through the ERP's server routine,
// then the station refreshes its working set and totals as after a stored
// carcass.
//
// The screen is modal over the station, inside the station's "Gra&xaria"
// step: the station's own devices and timers wait for it to close.  Its own
// events pass a gate of their own: a badge line that arrives while a save or
// a look-up runs (a message box, a database wait) is handled after it, in
// the order the lines came; a save while another runs is refused.
//
// The side numbers come from the lot's numbering (NumeracaoLote): the
// server routine, the journal's entry and the numbers are one unit, so a
// rendering entry and a carcass weighed at another station never share a
// number, and a failure takes none.
class PesagemGraxaria : public QObject
{
    Q_OBJECT
public:
    PesagemGraxaria(EstacaoPesagem &estacao, TelaGraxaria &tela, QObject *parent = nullptr);
    ~PesagemGraxaria() override;

    static QString caption() { return QStringLiteral("Graxaria"); }
    static QString mensagemCrachaInexistente() { return QStringLiteral("Crachá inexistente ou já lida!"); }
    static QString mensagemOutroLote(const QVariant &sequencia, const QDate &data);

    // The form's show: the reader's settings for the station and company
    // (Q_ParametroLeitor) or, without a serial reader there, the reader's
    // section of PORT_LEITOR.INI of the working directory; the port opened.
    // False when the reader is not open (the badge is then typed).  The
    // station's classification reader, which holds the same port, is closed
    // meanwhile (its messages could not be applied under this screen) and
    // opened again when the screen closes.
    bool FormShow();
    void FormClose();

    // "<F2> Manual": F2 toggles it, the check box sets it.
    void alternaManual();
    void setManual(bool manual);
    bool manual() const { return m_manual; }

    // A line of the badge reader: taken only while the badge field has the
    // focus; written into the field and looked up.
    void crachaLido(const QString &cracha);
    // Enter in the badge field: the typed code looked up.
    void teclaEnter();
    // "<F9> &Grava": false when refused (another event of the screen runs).
    bool grava();

    // Q_Registro: the first register row of the slaughter date of the list
    // whose badge starts with the code's first four characters and that has
    // no carcass yet.
    struct Registro {
        bool achado = false;
        QVariant idRegistroAbate;
        QVariant idLoteAbate;
        QVariant sequencia;
        QDate data;
    };
    Registro localizaRegistro(const QString &cracha);
    // Q_ParametroLeitor: the reader columns of the station's row (an empty
    // record when it has none).
    QSqlRecord parametroLeitor();

    LeitorCracha &leitor() { return m_leitor; }
    EtapaEstacao &etapa() { return m_etapa; }

private:
    // The look-up of a read or typed code; the operator is told when no row
    // matches.  Returns the row.
    Registro consulta(const QString &cracha);
    void gravaRegistro();
    // The animal stored under the lot's next side numbers; its carcass key.
    QVariant geraCarcaca(const Registro &registro);
    void atualizaEstacao(const QVariant &idCarcacaPesagem);

    EstacaoPesagem &m_estacao;
    TelaGraxaria &m_tela;
    EtapaEstacao m_etapa;
    LeitorCracha m_leitor;
    bool m_manual = false;
    bool m_leitorEstacaoFechado = false;
    std::unique_ptr<Query> m_registro;
    std::unique_ptr<DiarioPesagem> m_diario;
};
