#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class ConsultasEstacao;
struct ContextoEstacao;

// Storage addressing at the station: the flags set at start-up from the
// configuration value gerar_estoque_abate, the production line and the
// company parameters, the set-up of the address selectors
// (ConfiguraEnderecamento) as a decision the station form applies, and the
// chamber occupation shown beside the address selectors.
class EnderecamentoEstacao
{
public:
    // The chamber of one address (Q_Camara) on the slaughter date.
    struct OcupacaoCamara {
        // The address whose chamber it is (null when none is chosen) and
        // its text in the address selector.
        QVariant idEndereco;
        QString endereco;
        // Whether the address lies in a chamber.
        bool encontrada = false;
        // The chamber's number and description, its capacity in carcasses,
        // the carcasses of the slaughter date stored at the address, and
        // the room left.
        QString camara;
        qint64 capacidade = 0;
        qint64 enderecado = 0;
        qint64 restante = 0;

        // The chamber line shown beside the address selectors (empty
        // without a chamber).
        QString texto() const;
    };

    struct Decisao {
        // The address selector of side 1 (with its chamber group) and of
        // side 2; empty when it stays as it is.
        std::optional<bool> mostraEndereco1;
        std::optional<bool> mostraEndereco2;
        // Whether the address lists must open (decide() says so;
        // ConfiguraEnderecamento opens them when this is true).
        bool abreListas = false;
        // Whether the address lists were opened (first address selected,
        // chamber data set of side 1 opened); only ConfiguraEnderecamento
        // opens them, decide() leaves this false.
        bool listasAbertas = false;
        // The chamber line of the address in use, once the lists opened.
        QString camara;
        // Error to show (the list opening stopped) and warning to show.
        QString erro;
        QString aviso;
    };

    // Start-up flags.  almoxarifadoProducao is the line's
    // CODIGO_ALMOXARIFADO_PRODUCAO (null when none).
    void defineFlags(const QString &gerarEstoqueAbate, const QVariant &almoxarifadoProducao, int utilizaEndClassFinal,
                     int utilizaPlanoArmazenagem, bool existeRegistroAbate);
    // The same, reading the line (zepra_pcp.linha_producao), the company
    // parameter utiliza_end_class_final (Q_Parametro, opened) and the lot's
    // register on the slaughter date (Q_RegistroAbate).
    void carregaFlags(ConsultasEstacao &consultas, const QString &gerarEstoqueAbate, const QVariant &idLinhaProducao,
                      const QVariant &idLoteAbate, const QDate &dataAbate);

    // Which selectors show and whether the lists open, without opening them.
    Decisao decide(bool aba2Visivel) const;
    // decide(), then opening the lists for the production warehouse and the
    // slaughter date when they must open.
    Decisao ConfiguraEnderecamento(ConsultasEstacao &consultas, const QDate &dataAbate, bool aba2Visivel);

    // Q_Camara reopened for the address in use: the side-2 selector's
    // while the side-2 tab is shown (whichever tab is the current one),
    // else the side-1 selector's.
    static OcupacaoCamara abreCamara(ConsultasEstacao &consultas, const QDate &dataAbate, bool aba2Visivel);
    // The same at the station: the side-2 tab as the screen shows it, the
    // slaughter date of the weighing list, and the chamber line written
    // beside the address selectors.
    static OcupacaoCamara mostraCamara(ContextoEstacao &contexto);

    static QString mensagemSemAlmoxarifado();
    static QString mensagemSemEnderecamento(const QVariant &codigoAlmoxarifado);

    bool utiliza_endereco = false;
    bool utiliza_endereco_rastr = false;
    bool existe_registro_abate = false;
    QString gerar_estoque_abate;
    QVariant almoxarifado_producao;
    int utiliza_end_class_final = 0;

private:
    bool abreListas() const;
};
