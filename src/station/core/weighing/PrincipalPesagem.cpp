/*
 * Builds the select, insert, update and delete statements for a lot's carcass weighings and hands
 * them to the cached-update base class. The written columns come from one list, which feeds both
 * the insert and the update, and a small map links columns to the fields that the select renames.
 * Grid titles and widths are looked up by field name. A marker line in the select can be swapped
 * for a filter on carcass keys and back again; m_filtro remembers the text now in its place.
 */
#include "PrincipalPesagem.h"

#include "DatabaseRoutines.h"

namespace {

// Written column -> field of the record set, where they differ.
const QList<QPair<QString, QString>> &camposRenomeados()
{
    // configura and campoDaColuna both read this map, so a changed alias in the select has to be
    // changed here too.
    static const QList<QPair<QString, QString>> map{
        {QStringLiteral("CARCACA1"), QStringLiteral("Número Carcaça1")},
        {QStringLiteral("PESO1"), QStringLiteral("Peso")},
        {QStringLiteral("CARCACA2"), QStringLiteral("Número Carcaça2")},
        {QStringLiteral("PESO2"), QStringLiteral("Peso2")},
    };
    return map;
}

// A storage address of 0 means none and is stored as null.
bool enderecoOpcional(const QString &coluna)
{
    return coluna == QLatin1String("ID_ENDERECO_ALMOXARIFADO") || coluna == QLatin1String("ID_ENDERECO_ALMOXARIFADO_B");
}

QString valorDaColuna(const QString &coluna)
{
    const QString parametro = QLatin1Char(':') + coluna;
    // PESO1 becomes ":PESO1", while ID_ENDERECO_ALMOXARIFADO becomes
    // "NULLIF(:ID_ENDERECO_ALMOXARIFADO, 0)", so the server turns the 0 into null on both insert
    // and update.
    return enderecoOpcional(coluna) ? QStringLiteral("NULLIF(%1, 0)").arg(parametro) : parametro;
}

} // namespace

PrincipalPesagem::PrincipalPesagem(QObject *parent) : CachedUpdateDataSet(parent)
{
    configura();
}

PrincipalPesagem::PrincipalPesagem(TDataModule_Library &dataModule, QObject *parent)
    : CachedUpdateDataSet(dataModule, parent)
{
    configura();
}

const QList<PrincipalPesagem::ColunaGrade> &PrincipalPesagem::colunasGrade()
{
    // The first text of each entry must match a field name of the select, or the column is treated
    // as hidden; the second is what the operator sees. The list is static, so the pointers
    // colunaGrade returns into it stay valid.
    static const QList<ColunaGrade> colunas{
        {QStringLiteral("Espécie"), QStringLiteral("Espécie"), 120},
        {QStringLiteral("Número Carcaça1"), QStringLiteral("Carcaça 1"), 80},
        {QStringLiteral("Peso"), QStringLiteral("Peso 1"), 85},
        {QStringLiteral("Número Carcaça2"), QStringLiteral("Carcaça 2"), 80},
        {QStringLiteral("Peso2"), QStringLiteral("Peso 2"), 85},
        {QStringLiteral("Total"), QStringLiteral("Total"), 90},
        {QStringLiteral("SIGLA"), QStringLiteral("Sigla"), 55},
        {QStringLiteral("Tipificação"), QStringLiteral("Destino"), 150},
        {QStringLiteral("Qualidade"), QStringLiteral("Qualidade"), 120},
        {QStringLiteral("Classificação"), QStringLiteral("Classificação"), 130},
    };
    return colunas;
}

const PrincipalPesagem::ColunaGrade *PrincipalPesagem::colunaGrade(int coluna) const
{
    const QStringList campos = fieldNames();
    // An index outside the current fields gets the same answer as a hidden one, so callers must
    // test for null.
    if (coluna < 0 || coluna >= campos.size())
        return nullptr;
    // Matching goes by name, not position, so the order of the entries does not have to follow the
    // fields.
    for (const ColunaGrade &c : colunasGrade())
        if (c.campo.compare(campos.at(coluna), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QVariant PrincipalPesagem::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the display text of horizontal headers is replaced. Hidden fields, row headers and
    // other roles fall through to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (const ColunaGrade *c = colunaGrade(section))
            return c->titulo;
    return CachedUpdateDataSet::headerData(section, orientation, role);
}

// Both constructors end here, so a data set has its statements, field links and masks before
// anyone can open it.
void PrincipalPesagem::configura()
{
    setSqlLines(selectLines());
    setInsertSql(insertStatement());
    setModifySql(modifyStatement());
    setDeleteSql(deleteStatement());
    // The statements bind parameters named after the columns, but the select delivers CARCACA1 as
    // "Número Carcaça1" and PESO1 as "Peso". Without these links such a parameter would have no
    // field of its own name to draw from.
    for (const auto &par : camposRenomeados())
        setUpdateParameterField(par.first, par.second);
    // Weights with one decimal and grouped thousands, side numbers with
    // four digits.
    for (const char *peso : {"Peso", "Peso2", "Total"})
        setMascara(QString::fromLatin1(peso), QStringLiteral("##,###,##0.0"));
    // These names hold accented letters and need fromUtf8; the plain ASCII names above come out
    // the same under Latin-1.
    for (const char *numero : {"Número Carcaça1", "Número Carcaça2"})
        setMascara(QString::fromUtf8(numero), QStringLiteral("0000"));
}

// The inner joins drop a carcass that lacks a species, weight class, quality or tipification. The
// second destination and quality, the slaughter record and the tags are outer joins, so a carcass
// without them is still listed. The lot test on the slaughter record sits in its ON clause for the
// same reason: in the WHERE it would remove carcasses that have no such record.
QStringList PrincipalPesagem::selectLines()
{
    // Four cases let a carcass in: species 'U' without a second weight, from whichever terminal;
    // another species without a second weight, from this terminal only; another species with both
    // weights; or a condemned carcass with neither. With PESO1 120.4 and PESO2 null, a row of
    // another terminal is thus listed only for species 'U'. COALESCE makes a null PESAGEM count as
    // not 'U', where a bare comparison would reject the row. Parentheses enclose the cases, so a
    // filter put at the marker narrows all of them. Left alone, the marker is just an SQL comment.
    return {
        QStringLiteral("SELECT /*PRG# 7184*/"),
        QStringLiteral("  E.DESCRICAO AS \"Espécie\","),
        QStringLiteral("  C.CARCACA1 AS \"Número Carcaça1\","),
        QStringLiteral("  C.PESO1 AS \"Peso\","),
        QStringLiteral("  C.CARCACA2 AS \"Número Carcaça2\","),
        QStringLiteral("  C.PESO2 AS \"Peso2\","),
        QStringLiteral("  COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0) AS \"Total\","),
        QStringLiteral("  T.SIGLA AS SIGLA,"),
        QStringLiteral("  T.DESCRICAO AS \"Tipificação\","),
        QStringLiteral("  Q.DESCRICAO AS \"Qualidade\","),
        QStringLiteral("  CP.DESCRICAO AS \"Classificação\","),
        QStringLiteral("  C.ID_CARCACA_PESAGEM, C.ID_CLASSIFICACAO_PESAGEM, C.ID_QUALIDADE_CARCACA, C.ID_TIPIFICACAO_GADO,"),
        QStringLiteral("  C.ID_LOTE_ABATE, C.ID_ESPECIE_GADO,"),
        QStringLiteral("  C.SEQUENCIA1, C.SEQUENCIA2,"),
        QStringLiteral("  E.PESAGEM AS PESAGEM_UNICA,"),
        QStringLiteral("  C.IMPRESSO, C.CODIGO_ALMOXARIFADO, C.ID_ENDERECO_ALMOXARIFADO, C.ID_TIPIFICACAO_CARCACA,"),
        QStringLiteral("  E.SEXO,"),
        QStringLiteral("  C.TARA, C.NOME_TERMINAL, C.PERCENTUAL_DESCONTO_PESO,"),
        QStringLiteral("  R.SEQUENCIA_ABATE AS \"Rastreabilidade\","),
        QStringLiteral("  TG1.IDENTIFICACAO AS TAG_PESO1,"),
        QStringLiteral("  TG2.IDENTIFICACAO AS TAG_PESO2,"),
        QStringLiteral("  C.ID_RACA, C.ID_IDADE, C.ID_DESTINO_ABATE, C.ID_OCORRENCIA_ABATE, C.ID_ENDERECO_ALMOXARIFADO_B,"),
        QStringLiteral("  CASE WHEN T.GERA_QUARTEIO_VIRTUAL = 1 OR TB.GERA_QUARTEIO_VIRTUAL = 1 THEN 1 ELSE 0 END AS GERA_QUARTEIO_VIRTUAL,"),
        QStringLiteral("  TB.DESCRICAO AS DESCRICAO_DESTINO_B,"),
        QStringLiteral("  C.ID_TIPIFICACAO_GADO_B, C.ID_QUALIDADE_CARCACA_B,"),
        QStringLiteral("  QB.DESCRICAO AS DESCRICAO_QUALIDADE_B"),
        QStringLiteral("FROM zepra_pec.carcaca_pesagem C"),
        QStringLiteral("  INNER JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO"),
        QStringLiteral("  INNER JOIN zepra_pec.classificacao_pesagem CP ON CP.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM"),
        QStringLiteral("  INNER JOIN zepra_pec.qualidade_carcaca Q ON Q.ID_QUALIDADE_CARCACA = C.ID_QUALIDADE_CARCACA"),
        QStringLiteral("  INNER JOIN zepra_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO"),
        QStringLiteral("  LEFT OUTER JOIN zepra_pec.tipificacao_gado TB ON TB.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO_B"),
        QStringLiteral("  LEFT OUTER JOIN zepra_pec.qualidade_carcaca QB ON QB.ID_QUALIDADE_CARCACA = C.ID_QUALIDADE_CARCACA_B"),
        QStringLiteral("  LEFT OUTER JOIN zepra_pec.registro_abate R ON R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM"),
        QStringLiteral("    AND R.ID_LOTE_ABATE = :ID_LOTE_ABATE"),
        // The largest tag code of each side (ties broken by the tag's key, so one row per carcass).
        QStringLiteral("  LEFT OUTER JOIN zepra_pcp.tag_rfid TG1 ON TG1.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE AND TG1.BANDA = 1"),
        QStringLiteral("    AND NOT EXISTS (SELECT 1 FROM zepra_pcp.tag_rfid X1 WHERE X1.ID_REGISTRO_ABATE = TG1.ID_REGISTRO_ABATE"),
        QStringLiteral("      AND X1.BANDA = 1 AND (X1.IDENTIFICACAO > TG1.IDENTIFICACAO"),
        QStringLiteral("      OR (X1.IDENTIFICACAO = TG1.IDENTIFICACAO AND X1.ID_TAG_RFID > TG1.ID_TAG_RFID)))"),
        QStringLiteral("  LEFT OUTER JOIN zepra_pcp.tag_rfid TG2 ON TG2.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE AND TG2.BANDA = 2"),
        QStringLiteral("    AND NOT EXISTS (SELECT 1 FROM zepra_pcp.tag_rfid X2 WHERE X2.ID_REGISTRO_ABATE = TG2.ID_REGISTRO_ABATE"),
        QStringLiteral("      AND X2.BANDA = 2 AND (X2.IDENTIFICACAO > TG2.IDENTIFICACAO"),
        QStringLiteral("      OR (X2.IDENTIFICACAO = TG2.IDENTIFICACAO AND X2.ID_TAG_RFID > TG2.ID_TAG_RFID)))"),
        QStringLiteral("WHERE C.ID_LOTE_ABATE = :ID_LOTE_ABATE"),
        QStringLiteral("  AND ((COALESCE(C.PESO2, 0) = 0 AND E.PESAGEM = 'U')"),
        QStringLiteral("    OR (COALESCE(C.PESO2, 0) = 0 AND COALESCE(E.PESAGEM, ' ') <> 'U'"),
        QStringLiteral("        AND UPPER(C.NOME_TERMINAL) = UPPER(:NOME_TERMINAL))"),
        QStringLiteral("    OR (C.PESO1 > 0 AND C.PESO2 > 0 AND COALESCE(E.PESAGEM, ' ') <> 'U')"),
        QStringLiteral("    OR (COALESCE(C.PESO1, 0) = 0 AND COALESCE(C.PESO2, 0) = 0 AND C.CONDENADO = 1))"),
        marcadorFiltro(),
        QStringLiteral("ORDER BY C.ID_CARCACA_PESAGEM"),
    };
}

QStringList PrincipalPesagem::colunasGravadas()
{
    // Each name serves as both column and parameter. A column added here must also be a field of
    // the select under the same name, or have an entry in camposRenomeados. Fields taken from
    // joined tables, such as SIGLA or SEXO, stay out because the statements write only
    // carcaca_pesagem.
    return {QStringLiteral("CARCACA1"), QStringLiteral("PESO1"), QStringLiteral("CARCACA2"), QStringLiteral("PESO2"),
            QStringLiteral("ID_CARCACA_PESAGEM"), QStringLiteral("ID_CLASSIFICACAO_PESAGEM"),
            QStringLiteral("ID_QUALIDADE_CARCACA"), QStringLiteral("ID_TIPIFICACAO_GADO"),
            QStringLiteral("ID_TIPIFICACAO_CARCACA"), QStringLiteral("ID_LOTE_ABATE"), QStringLiteral("ID_ESPECIE_GADO"),
            QStringLiteral("SEQUENCIA1"), QStringLiteral("SEQUENCIA2"), QStringLiteral("IMPRESSO"),
            QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), QStringLiteral("TARA"),
            QStringLiteral("NOME_TERMINAL"), QStringLiteral("PERCENTUAL_DESCONTO_PESO"), QStringLiteral("ID_RACA"),
            QStringLiteral("ID_IDADE"), QStringLiteral("ID_DESTINO_ABATE"), QStringLiteral("ID_OCORRENCIA_ABATE"),
            QStringLiteral("ID_QUALIDADE_CARCACA_B"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO_B"),
            QStringLiteral("ID_TIPIFICACAO_GADO_B")};
}

QString PrincipalPesagem::campoDaColuna(const QString &coluna)
{
    for (const auto &par : camposRenomeados()) {
        if (par.first.compare(coluna, Qt::CaseInsensitive) == 0)
            return par.second;
    }
    // A column without an entry has a field of its own name: PESO1 gives "Peso", TARA gives
    // "TARA".
    return coluna;
}

QString PrincipalPesagem::insertStatement()
{
    QStringList valores;
    // Values are built in the order of the same list that names the columns below, which keeps
    // each value under its column.
    for (const QString &coluna : colunasGravadas())
        valores << valorDaColuna(coluna);
    return QStringLiteral("INSERT INTO zepra_pec.carcaca_pesagem /*PRG# 7184*/\n  (%1)\nVALUES\n  (%2)")
        .arg(colunasGravadas().join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

QString PrincipalPesagem::modifyStatement()
{
    // Set by the insert and left alone by the update: an edit made here does not move a carcass to
    // another key, lot or warehouse code. A change to one of these fields in the record set does
    // not reach the table through this statement.
    static const QStringList fixas{QStringLiteral("ID_CARCACA_PESAGEM"), QStringLiteral("ID_LOTE_ABATE"),
                                   QStringLiteral("CODIGO_ALMOXARIFADO")};
    QStringList atribuicoes;
    for (const QString &coluna : colunasGravadas()) {
        if (!fixas.contains(coluna))
            atribuicoes << QStringLiteral("%1 = %2").arg(coluna, valorDaColuna(coluna));
    }
    // The row is found by the OLD_ parameter, the key as it was before the edit. Assignments look
    // like "PESO1 = :PESO1", joined by commas.
    return QStringLiteral("UPDATE zepra_pec.carcaca_pesagem /*PRG# 7184*/\nSET %1\nWHERE ID_CARCACA_PESAGEM = :OLD_ID_CARCACA_PESAGEM")
        .arg(atribuicoes.join(QStringLiteral(",\n    ")));
}

QString PrincipalPesagem::deleteStatement()
{
    return QStringLiteral("DELETE FROM zepra_pec.carcaca_pesagem /*PRG# 7184*/\nWHERE ID_CARCACA_PESAGEM = :OLD_ID_CARCACA_PESAGEM");
}

void PrincipalPesagem::abre(const QVariant &idLoteAbate, const QString &nomeTerminal)
{
    // This one parameter serves two places in the select: the lot of the carcasses and the lot of
    // the joined slaughter record.
    setParam(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate);
    setParam(QStringLiteral("NOME_TERMINAL"), nomeTerminal);
    open();
}

void PrincipalPesagem::filtraCarcacas(const QList<qlonglong> &ids)
{
    // Puts the marker back first. With an earlier filter still in the text there would be no
    // marker to replace, and the old keys would stay.
    retiraFiltro();
    QString filtro;
    if (ids.isEmpty()) {
        // An empty list means no carcass, not all of them; "IN ()" would not be valid SQL in most
        // databases.
        filtro = QStringLiteral("AND 1 = 0");
    } else {
        QStringList nomes;
        // Each key gets a numbered parameter. Keys 501 and 502 give "AND C.ID_CARCACA_PESAGEM IN
        // (:FILTRO_CARCACA_1, :FILTRO_CARCACA_2)", with 501 and 502 bound to them.
        for (int i = 0; i < ids.size(); ++i) {
            const QString nome = QStringLiteral("FILTRO_CARCACA_%1").arg(i + 1);
            setParam(nome, ids.at(i));
            nomes << QLatin1Char(':') + nome;
        }
        filtro = QStringLiteral("AND C.ID_CARCACA_PESAGEM IN (%1)").arg(nomes.join(QStringLiteral(", ")));
    }
    QStringList lines = sqlLines();
    SubstituiNoSQL(lines, marcadorFiltro(), filtro);
    setSqlLines(lines);
    // Kept exactly as inserted, because retiraFiltro finds the filter by this text.
    m_filtro = filtro;
}

void PrincipalPesagem::retiraFiltro()
{
    // Empty means the marker is in place, so calling this without a filter, or twice, changes
    // nothing.
    if (m_filtro.isEmpty())
        return;
    QStringList lines = sqlLines();
    SubstituiNoSQL(lines, m_filtro, marcadorFiltro());
    setSqlLines(lines);
    // Cleared only after the text is restored, so that m_filtro and the statement agree again.
    m_filtro.clear();
}
