/*
 * Edits the rendering quantities and species of one lot, kept apart for male and female animals.
 * The constructor opens the lot's row in a cached dataset, where changes wait until they are
 * applied with the UPDATE below. A species chosen from the list or typed in its field ends in
 * saiEspecie, which refreshes the description beside it.
 */
#include "QuantidadeGraxaria.h"

#include "DatabaseRoutines.h"

namespace {

// The left joins keep the lot's row even when it has no rendering species yet.
const char *const loteSql = R"(SELECT /*PRG# 7184*/ L.ID_LOTE_ABATE, L.ID_ESPECIE_GRAXA_MACHO, L.ID_ESPECIE_GRAXA_FEMEA,
       L.QTDE_GRAXA_BOI, L.QTDE_GRAXA_VACA,
       EGM.DESCRICAO AS DESC_ESPECIE_GRAXA_MACHO, EGF.DESCRICAO AS DESC_ESPECIE_GRAXA_FEMEA
  FROM ZEPRA_PEC.LOTE_ABATE L
  LEFT JOIN ZEPRA_PEC.ESPECIE_GADO EGM ON EGM.ID_ESPECIE_GADO = L.ID_ESPECIE_GRAXA_MACHO
  LEFT JOIN ZEPRA_PEC.ESPECIE_GADO EGF ON EGF.ID_ESPECIE_GADO = L.ID_ESPECIE_GRAXA_FEMEA
 WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE)";

// The two descriptions come from the joined species rows and are for display, so they are not
// written back.
const char *const loteModifySql = R"(UPDATE ZEPRA_PEC.LOTE_ABATE
   SET QTDE_GRAXA_BOI = :QTDE_GRAXA_BOI, QTDE_GRAXA_VACA = :QTDE_GRAXA_VACA,
       ID_ESPECIE_GRAXA_MACHO = :ID_ESPECIE_GRAXA_MACHO, ID_ESPECIE_GRAXA_FEMEA = :ID_ESPECIE_GRAXA_FEMEA
 WHERE ID_LOTE_ABATE = :OLD_ID_LOTE_ABATE)";

} // namespace

QuantidadeGraxaria::QuantidadeGraxaria(const QVariant &idLoteAbate)
{
    Q_Lote.setSql(QString::fromUtf8(loteSql));
    Q_Lote.setModifySql(QString::fromUtf8(loteModifySql));
    // The key must be set before the open, which runs the query with it.
    Q_Lote.setParam(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate);
    Q_Lote.open();
}

QString QuantidadeGraxaria::colunaEspecie(Sexo sexo)
{
    return sexo == Sexo::Macho ? QStringLiteral("ID_ESPECIE_GRAXA_MACHO") : QStringLiteral("ID_ESPECIE_GRAXA_FEMEA");
}

QString QuantidadeGraxaria::colunaDescricao(Sexo sexo)
{
    return sexo == Sexo::Macho ? QStringLiteral("DESC_ESPECIE_GRAXA_MACHO") : QStringLiteral("DESC_ESPECIE_GRAXA_FEMEA");
}

void QuantidadeGraxaria::saiEspecie(Sexo sexo)
{
    // A field left as the screen closes after saving changes nothing.
    if (Q_Lote.state() == CachedUpdateDataSet::State::Browse)
        return;
    // The sex is part of the look-up, so a code of the other sex does not match; the code itself
    // stays in its column.
    const QString condicao = sexo == Sexo::Macho ? QStringLiteral("SEXO = 'M'") : QStringLiteral("SEXO = 'F' ");
    const QVariant especie = Q_Lote.value(colunaEspecie(sexo));
    // An empty or blank code clears the description without a look-up.
    const QVariant descricao = especie.isNull() || especie.toString().trimmed().isEmpty()
                                   ? QVariant()
                                   : BuscaValor(QStringLiteral("ZEPRA_PEC.ESPECIE_GADO"), QStringLiteral("Descricao"),
                                                QStringLiteral("ID_ESPECIE_GADO"), especie, condicao);
    Q_Lote.setValue(colunaDescricao(sexo), descricao);
}

void QuantidadeGraxaria::escolheEspecie(Sexo sexo, const QVariant &idEspecieGado)
{
    // Null means that nothing was chosen, and the present species is kept.
    if (idEspecieGado.isNull())
        return;
    // Stored first, because saiEspecie reads the code back from the dataset.
    Q_Lote.setValue(colunaEspecie(sexo), idEspecieGado);
    saiEspecie(sexo);
}

QString QuantidadeGraxaria::consultaEspecies(Sexo sexo)
{
    // Offers only species of that sex received under the lot's purchase order. The caller has to
    // bind ID_LOTE_ABATE; the sex is put into the text as one of two fixed letters.
    return QStringLiteral(
               "SELECT /*PRG# 7184*/ E.ID_ESPECIE_GADO AS \"Código\", E.DESCRICAO AS \"Descrição\"\n"
               "  FROM ZEPRA_PEC.ESPECIE_GADO E\n"
               " WHERE E.SEXO = '%1'\n"
               "   AND E.ID_ESPECIE_GADO IN (SELECT I.ID_ESPECIE_GADO\n"
               "         FROM ZEPRA_PEC.ITEM_RECEBIMENTO_GADO I\n"
               "         JOIN ZEPRA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = I.ID_RECEBIMENTO_GADO\n"
               "         JOIN ZEPRA_PEC.LOTE_ABATE L ON L.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO\n"
               "        WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE)")
        .arg(sexo == Sexo::Macho ? QLatin1Char('M') : QLatin1Char('F'));
}
