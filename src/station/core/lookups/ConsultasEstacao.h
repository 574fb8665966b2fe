#pragma once

#include "LookupDataSet.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class TDataModule_Library;

// The lookup data sets of the weighing station: the choices its selection
// controls show and the checks it makes while weighing.  Each is a named
// statement prepared once, when the station builds this object, and opened
// with its values bound by name.
class ConsultasEstacao
{
public:
    ConsultasEstacao();
    explicit ConsultasEstacao(TDataModule_Library &dataModule);

    ConsultasEstacao(const ConsultasEstacao &) = delete;
    ConsultasEstacao &operator=(const ConsultasEstacao &) = delete;

    TDataModule_Library &dataModule() const { return *m_dataModule; }

    // The statements.
    static QString especieSql();
    static QString siglaTipificacaoSql();
    static QString qualidadeCarcacaSql();
    static QString tipificacaoCarcacaSql();
    static QString racaSql();
    static QString idadeSql();
    static QString mercadoSql();
    static QString ocorrenciaSql();
    // utilizaEnderecoClassFinal 0: addresses with room on the slaughter date;
    // 1: addresses of the user's warehouses, chamber with a capacity.
    static QString enderecamentoSql(int utilizaEnderecoClassFinal);
    static QString camaraSql();
    static QString classifPesoSql();
    static QString classificacaoPesagemSql();
    static QString registroAbateSql();
    static QString veriPermissaoSql();
    static QString idEspecieSql();
    static QString ultimoPesoSql();
    static QString taraGrupoEspecieSql();
    static QString parametroSql();

    // Species offered for a lot (ordered by ORDEM, then description).
    void abreEspecie(const QVariant &idLoteAbate);
    // The same list read again, the chosen species kept chosen.
    void releEspecie(const QVariant &idLoteAbate);
    // Typifications, qualities (both sides), carcass typifications, breeds,
    // markets and occurrences.
    void abreListas();
    void abreIdade(const QVariant &idEspecieGado);
    // Both address lists of a warehouse; the variant follows the company
    // parameter utiliza_end_class_final.
    void abreEnderecamentos(const QVariant &codigoAlmoxarifado, const QDate &dataAbate, int utilizaEnderecoClassFinal);
    void abreCamara(const QVariant &idEnderecoAlmoxarifado, const QDate &dataAbate);
    // The weight class of a total weight (null when none; the first row when
    // two classes share a boundary).
    QVariant classificacaoDoPeso(int codigoEmpresa, const QVariant &idEspecieGado, double pesoTotal);
    // The lowest initial weight of the active classes (null when none).
    QVariant menorPesoInicial(int codigoEmpresa, const QVariant &idEspecieGado);
    int quantidadeRegistroAbate(const QVariant &idLoteAbate, const QDate &dataAbate);
    void abreVeriPermissao();
    QVariant idEspecie(const QString &descricaoEspecie);
    // Opens Q_UltimoPeso; false when the station has no weighing in the lot.
    bool abreUltimoPeso(const QVariant &idLoteAbate, const QString &nomeTerminal);
    std::optional<double> taraGrupoEspecie(const QVariant &idGrupoEspecie, int codigoEmpresa);
    void abreParametro(int codigoEmpresa);

    LookupDataSet Q_Especie;
    LookupDataSet Q_SiglaTipificacao;
    LookupDataSet Q_SiglaTipificacaoBD2;
    LookupDataSet Q_QualidadeCarcaca;
    LookupDataSet Q_QualidadeCarcacaBD2;
    LookupDataSet Q_TipificacaoCarcaca;
    LookupDataSet Q_Raca;
    LookupDataSet Q_Idade;
    LookupDataSet Q_Mercado;
    LookupDataSet Q_Ocorrencia;
    LookupDataSet Q_Enderecamento;
    LookupDataSet Q_EnderecamentoBD2;
    LookupDataSet Q_Camara;
    LookupDataSet Q_ClassifPeso;
    LookupDataSet Q_ClassificacaoPesagem;
    LookupDataSet Q_RegistroAbate;
    LookupDataSet Q_Veri_Permissao;
    LookupDataSet Q_IdEspecie;
    LookupDataSet Q_UltimoPeso;
    LookupDataSet qryTaraGrupoEspecie;
    LookupDataSet Q_Parametro;

private:
    TDataModule_Library *m_dataModule;
};
