#pragma once

#include "LookupDataSet.h"
#include "ResumosLote.h"

struct ContextoEstacao;

// The summaries of the station beyond the lot totals: the day's totals of
// the production line and the grids of the lot's complete carcasses by
// destination, weight class, species, species and sex and slaughter
// nomenclature.  Each refresh runs one statement per summary, whatever the
// size of the lot; the lot and day figures are then written to the labels
// of the lot summary panel.
class ResumosEstacao : public ResumosLote
{
public:
    explicit ResumosEstacao(ContextoEstacao &contexto);

    static QString totalDiaSql();
    static QString tipificacaoSql();
    static QString classificacaoSql();
    static QString mediaSql();
    static QString mediaSexoSql();
    static QString nomenclaturaSql();

    // The summary grids of the station and the data set each shows.
    struct Grade {
        const char *nome;
        LookupDataSet *dados;
    };
    QList<Grade> grades();

    void configuraPaineis() override;
    void AtualizaGrids() override;
    void avancaMeiaCabeca() override;
    void fechaResumos() override;

    LookupDataSet Q_TotalDia;
    LookupDataSet Q_Tipificacao;
    LookupDataSet Q_Classificacao;
    LookupDataSet Q_Media;
    LookupDataSet Q_MediaSexo;
    LookupDataSet Q_Nomenclatura;

private:
    void configuraColunas();
    int parametro(const QString &coluna) const;
    void abreTotalDia();
    void escreveResumoLote();

    ContextoEstacao &m_contexto;
    // The day's heads weighed and remaining as shown: the last refresh's,
    // advanced by the sides 1 registered since.
    double m_diaPesadas = 0;
    double m_diaRestantes = 0;
};
