#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class ConsultasEstacao;

// Storage addressing at the station: the flags set at start-up from the
// configuration value gerar_estoque_abate, the production line and the
// company parameters, and the set-up of the address selectors
// (ConfiguraEnderecamento) as a decision the station form applies.
class EnderecamentoEstacao
{
public:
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
