/*
 * Produces the panel's JSON for one day: lines, lots, flow of sides and alerts. calcula() fills a
 * Dados with the day's lots, adds carcass sums and journal times to them, and then turns the
 * result into JSON. To spare the database, sums of closed lots, their side-difference alerts and
 * the journal's five-minute slots are kept in members between snapshots, and only a part is read
 * again each time. Those members belong to a single day and are dropped when the date changes.
 * carcacasLote() stands apart and answers for one lot by its id.
 */
#include "FotoPlanta.h"

#include "FormatoNumero.h"
#include "LotListRules.h"
#include "RegrasPainel.h"
#include "TDataModule_Library.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

// The day's lots, as every statement below selects them.
const QString doDia = QStringLiteral("L.DATA >= :dia AND L.DATA < :amanha");
// The journal's events that store a side, and those that complete a carcass.
const QString eventosBanda = QStringLiteral("D.EVENTO IN ('BANDA1', 'BANDA2', 'CARCACA', 'UNICA')");
// Meant to be used together with eventosBanda, where excluding the first side leaves BANDA2,
// CARCACA and UNICA, the events after which a carcass has nothing more to weigh.
const QString completaCarcaca = QStringLiteral("D.EVENTO <> 'BANDA1'");
// A carcass row whose weighing is complete: both sides, or the one side of
// a species weighed once.
const QString carcacaCompleta = QStringLiteral("K.PESO1 > 0 AND (K.PESO2 > 0 OR E.PESAGEM = 'U')");
const QString mascaraPeso = QStringLiteral("##,###,##0.0");
// The slot of five minutes of a journal entry's time ("YYYY-MM-DD HH:MI:SS" as text on every database).
const QString fatiaDiario = QStringLiteral("CAST(SUBSTR({texto:D.DATA_HORA}, 12, 2) AS INTEGER) * 12 + "
                                           "CAST(SUBSTR({texto:D.DATA_HORA}, 15, 2) AS INTEGER) / 5");

// Scales, rounds and scales back; halves go away from zero, so 16.25 to one place becomes 162.5,
// then 163, then 16.3.
double arredonda(double valor, int casas)
{
    const double escala = std::pow(10.0, casas);
    return std::round(valor * escala) / escala;
}

// A default QJsonValue is JSON null, so the key stays in the object and the reader can tell "not
// known" from zero.
QJsonValue opcional(std::optional<double> valor)
{
    return valor ? QJsonValue(*valor) : QJsonValue();
}

QJsonValue texto(const QVariant &valor)
{
    return valor.isNull() ? QJsonValue() : QJsonValue(valor.toString());
}

// Keeps a null column apart from 0, which toLongLong() alone would not do.
QJsonValue inteiro(const QVariant &valor)
{
    return valor.isNull() ? QJsonValue() : QJsonValue(valor.toLongLong());
}

// The journal's sums per lot, date and five minutes of the entries `onde` selects.
QString diario(const QString &onde)
{
    // COMPLETAS counts carcasses while BANDAS counts sides: a CARCACA entry stores two sides at
    // once, the others one. The entries BANDA1, BANDA2 and CARCACA thus give 2 complete and 4
    // sides. The date is part of the group, so entries of the same clock time on different days
    // stay apart and DO_DIA holds for the whole group. Both users of this text must bind :dia2 and
    // :recente besides the names in their own clause.
    return QStringLiteral("SELECT /*PRG# 7190*/ D.ID_LOTE_ABATE, SUBSTR({texto:D.DATA_HORA}, 1, 10) AS DIA, %1 AS FATIA,\n"
                          "  MAX(CASE WHEN D.DATA_HORA >= :dia2 THEN 1 ELSE 0 END) AS DO_DIA,\n"
                          "  MIN(D.DATA_HORA) AS PRIMEIRA, MAX(D.DATA_HORA) AS ULTIMA,\n"
                          "  SUM(CASE WHEN %2 AND D.DATA_HORA > :recente THEN 1 ELSE 0 END) AS RECENTES,\n"
                          "  SUM(CASE WHEN %2 THEN 1 ELSE 0 END) AS COMPLETAS,\n"
                          "  SUM(CASE WHEN D.EVENTO = 'CARCACA' THEN 2 ELSE 1 END) AS BANDAS\n"
                          "FROM zepra_pec.diario_pesagem D\n"
                          "%3\n"
                          "GROUP BY D.ID_LOTE_ABATE, SUBSTR({texto:D.DATA_HORA}, 1, 10), %1")
        .arg(fatiaDiario, completaCarcaca, onde);
}

} // namespace

// The working state of a single snapshot. It lives on calcula()'s stack and is passed by reference
// to each reading step; what has to survive until the next snapshot is kept in the members of
// FotoPlanta instead.
struct FotoPlanta::Dados {
    struct Lote {
        qlonglong id = 0;
        QVariant numero;
        qlonglong sequencia = 0;
        qlonglong linha = 0;
        qlonglong empresa = 0;
        qlonglong especie = 0;
        QVariant pecuarista;
        QVariant descricaoEspecie;
        bool encerrado = false;
        int cabecas = 0;
        int graxaria = 0;
        // Counts carcass rows, including those still waiting for their second side. completas and
        // peso below cover finished carcasses alone, so an average weight has to divide peso by
        // completas, not by this.
        int pesadas = 0;
        int completas = 0;
        double peso = 0.0;
        QDateTime primeiraBanda;
        QDateTime ultimaBanda;
        // This and completasDiario come from the journal, whose entries have a time, and serve the
        // hourly rates; completas comes from the carcass rows and serves the average weight.
        int completasRecentes = 0;
        int completasDiario = 0;
        // Class id to number of carcass rows. Rows without a class are left out, so the values may
        // add up to less than pesadas.
        QHash<qlonglong, int> classes;
    };
    struct Classe {
        qlonglong id = 0;
        QString descricao;
        double inicial = 0.0;
        double final_ = 0.0;
        qlonglong empresa = 0;
        qlonglong especie = 0;
        bool ativa = true;
    };

    QDateTime agora;
    // The closed lots whose carcasses this snapshot reads again (ids from
    // fechadosDe to fechadosAte; none when fechadosDe > fechadosAte).
    QList<qlonglong> fechadosLidos;
    // The defaults form an empty range: BETWEEN 1 AND 0 matches no id, so without closed lots the
    // statements return the open ones alone.
    qlonglong fechadosDe = 1;
    qlonglong fechadosAte = 0;
    QDateTime dia;
    QDateTime amanha;
    QList<Lote> lotes;
    // Holds positions and not pointers, because appending to lotes may move its elements.
    QHash<qlonglong, int> indice;   // lot id -> index in lotes
    QList<Classe> classes;
    // Ordered maps, since calcula() takes firstKey() of each line to find where the day's flow
    // begins.
    QMap<qlonglong, QMap<int, int>> fluxo;   // line -> slot -> sides
    QJsonArray alertas;

    // Gives null for a lot that is not among the day's, which callers must expect since the
    // statements run at different moments. The pointer stays good only as long as nothing is
    // appended to lotes.
    Lote *lote(const QVariant &id)
    {
        const auto it = indice.constFind(id.toLongLong());
        return it == indice.constEnd() ? nullptr : &lotes[*it];
    }
};

// The statements are members that are bound anew and run again at each snapshot. The day is a
// half-open range, so a lot dated exactly at the next midnight belongs to the next day. The
// carcass and difference statements share one condition, open lots plus closed ids from :de to
// :ate, and must get the same range. The difference test multiplies instead of dividing: with 100
// kg, 88 kg and a limit of 10, 12 * 100 = 1200 exceeds 10 * 100 = 1000 and the carcass is
// selected.
FotoPlanta::FotoPlanta(TDataModule_Library &dataModule, const LimitesPainel &limites)
    : m_dataModule(dataModule),
      m_limites(limites),
      m_vigia(dataModule, limites.segundosVerificacao),
      m_agora(dataModule, QStringLiteral("SELECT /*PRG# 7190*/ {agora} AS AGORA {dual}")),
      m_linhas(dataModule, QStringLiteral("SELECT /*PRG# 7190*/ ID_LINHA_PRODUCAO, DESCRICAO FROM zepra_pcp.linha_producao\n"
                                          "WHERE ATIVA = 1 ORDER BY ID_LINHA_PRODUCAO")),
      m_lotes(dataModule,
              QStringLiteral("SELECT /*PRG# 7190*/ L.ID_LOTE_ABATE, L.NUMERO_LOTE, L.SEQUENCIA, L.DATA_ENCERRAMENTO,\n"
                             "  COALESCE(L.QTDE_GRAXA_BOI, 0) + COALESCE(L.QTDE_GRAXA_VACA, 0) AS GRAXARIA,\n"
                             "  O.ID_LINHA_PRODUCAO, O.CODIGO_EMPRESA, P.NOME AS PECUARISTA,\n"
                             "  (SELECT SUM(C.QUANTIDADE) FROM zepra_pec.lote_abate_curral C\n"
                             "    WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE) AS CABECAS,\n"
                             "  (SELECT MIN(I.ID_ESPECIE_GADO) FROM zepra_pec.lote_abate_curral C\n"
                             "    JOIN zepra_pec.item_recebimento_gado I ON I.ID_ITEM_RECEBIMENTO_GADO = C.ID_ITEM_RECEBIMENTO_GADO\n"
                             "    WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE) AS ID_ESPECIE,\n"
                             "  (SELECT MIN(E.DESCRICAO) FROM zepra_pec.lote_abate_curral C\n"
                             "    JOIN zepra_pec.item_recebimento_gado I ON I.ID_ITEM_RECEBIMENTO_GADO = C.ID_ITEM_RECEBIMENTO_GADO\n"
                             "    JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO\n"
                             "    WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE) AS ESPECIE\n"
                             "FROM zepra_pec.lote_abate L\n"
                             "JOIN zepra_pec.ordem_compra_gado O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
                             "LEFT JOIN zepra_ven.entidade P ON P.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO\n"
                             "WHERE %1\n"
                             "ORDER BY O.ID_LINHA_PRODUCAO, L.SEQUENCIA, L.ID_LOTE_ABATE")
                  .arg(doDia)),
      m_carcacas(dataModule,
                 QStringLiteral("SELECT /*PRG# 7190*/ K.ID_LOTE_ABATE, K.ID_CLASSIFICACAO_PESAGEM, COUNT(*) AS PESADAS,\n"
                                "  SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS COMPLETAS,\n"
                                "  SUM(CASE WHEN %1 THEN K.PESO1 + COALESCE(K.PESO2, 0) ELSE 0 END) AS PESO\n"
                                "FROM zepra_pec.carcaca_pesagem K\n"
                                "JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = K.ID_LOTE_ABATE\n"
                                "LEFT JOIN zepra_pec.especie_gado E ON E.ID_ESPECIE_GADO = K.ID_ESPECIE_GADO\n"
                                "WHERE %2 AND (L.DATA_ENCERRAMENTO IS NULL OR L.ID_LOTE_ABATE BETWEEN :de AND :ate)\n"
                                "GROUP BY K.ID_LOTE_ABATE, K.ID_CLASSIFICACAO_PESAGEM")
                     .arg(carcacaCompleta, doDia)),
      m_diario(dataModule, diario(QStringLiteral("JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = D.ID_LOTE_ABATE\n"
                                                 "WHERE %1 AND %2 AND D.DATA_HORA <= :agora AND D.DATA_HORA >= :desde")
                                      .arg(doDia, eventosBanda))),
      m_classes(dataModule,
                QStringLiteral("SELECT /*PRG# 7190*/ ID_CLASSIFICACAO_PESAGEM, DESCRICAO, PESO_INICIAL, PESO_FINAL, CODIGO_EMPRESA,\n"
                               "  ID_ESPECIE_GADO, ATIVO\n"
                               "FROM zepra_pec.classificacao_pesagem\n"
                               "ORDER BY CODIGO_EMPRESA, ID_ESPECIE_GADO, PESO_INICIAL, ID_CLASSIFICACAO_PESAGEM")),
      m_diferencas(dataModule,
                   QStringLiteral("SELECT /*PRG# 7190*/ K.ID_CARCACA_PESAGEM, K.ID_LOTE_ABATE, K.CARCACA1, K.CARCACA2, K.PESO1, K.PESO2\n"
                                  "FROM zepra_pec.carcaca_pesagem K\n"
                                  "JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = K.ID_LOTE_ABATE\n"
                                  "WHERE %1 AND (L.DATA_ENCERRAMENTO IS NULL OR L.ID_LOTE_ABATE BETWEEN :de AND :ate)\n"
                                  "  AND K.PESO1 > 0 AND K.PESO2 > 0\n"
                                  "  AND ABS(K.PESO1 - K.PESO2) * 100 > :pct * (CASE WHEN K.PESO1 > K.PESO2 THEN K.PESO1 ELSE K.PESO2 END)\n"
                                  "ORDER BY K.ID_LOTE_ABATE, K.CARCACA1")
                       .arg(doDia)),
      // The lot's last side numbers only: the rows are read whole.
      m_ultimas(dataModule,
                QStringLiteral("SELECT /*PRG# 7190*/ K.ID_CARCACA_PESAGEM, K.CARCACA1, K.CARCACA2, K.PESO1, K.PESO2\n"
                               "FROM zepra_pec.carcaca_pesagem K\n"
                               "WHERE K.ID_LOTE_ABATE = :lote AND K.CARCACA1 > (SELECT MAX(M.CARCACA1) - :janela\n"
                               "  FROM zepra_pec.carcaca_pesagem M WHERE M.ID_LOTE_ABATE = :lote2)\n"
                               "ORDER BY K.CARCACA1 DESC")),
      m_lote(dataModule, QStringLiteral("SELECT /*PRG# 7190*/ L.ID_LOTE_ABATE, L.NUMERO_LOTE FROM zepra_pec.lote_abate L\n"
                                        "WHERE L.ID_LOTE_ABATE = :lote")),
      m_carcacasLote(dataModule,
                     QStringLiteral("SELECT /*PRG# 7190*/ K.ID_CARCACA_PESAGEM, K.CARCACA1, K.CARCACA2, K.PESO1, K.PESO2,\n"
                                    "  C.DESCRICAO AS CLASSE\n"
                                    "FROM zepra_pec.carcaca_pesagem K\n"
                                    "LEFT JOIN zepra_pec.classificacao_pesagem C ON C.ID_CLASSIFICACAO_PESAGEM = K.ID_CLASSIFICACAO_PESAGEM\n"
                                    "WHERE K.ID_LOTE_ABATE = :lote\n"
                                    "ORDER BY K.CARCACA1")),
      m_diarioLote(dataModule, diario(QStringLiteral("WHERE D.ID_LOTE_ABATE = :lote AND %1 AND D.DATA_HORA < :desde").arg(eventosBanda)))
{
}

FotoPlanta::~FotoPlanta() = default;

// The class's own statements are run through here so that m_comandos counts them.
Query &FotoPlanta::roda(Query &q)
{
    ++m_comandos;
    return q.exec();
}

QJsonObject FotoPlanta::carcacasLote(qlonglong idLote)
{
    // The lot is looked up first so that an unknown id gives an empty object, while a known lot
    // without carcasses gives its id and number with an empty array.
    m_lote.bind(QStringLiteral("lote"), idLote);
    roda(m_lote);
    if (!m_lote.next())
        return {};
    QJsonArray carcacas;
    m_carcacasLote.bind(QStringLiteral("lote"), idLote);
    roda(m_carcacasLote);
    while (m_carcacasLote.next())
        carcacas.append(QJsonObject{{QStringLiteral("id"), m_carcacasLote.value(QStringLiteral("ID_CARCACA_PESAGEM")).toLongLong()},
                                    {QStringLiteral("carcaca1"), inteiro(m_carcacasLote.value(QStringLiteral("CARCACA1")))},
                                    {QStringLiteral("carcaca2"), inteiro(m_carcacasLote.value(QStringLiteral("CARCACA2")))},
                                    {QStringLiteral("peso1"), m_carcacasLote.value(QStringLiteral("PESO1")).toDouble()},
                                    {QStringLiteral("peso2"), m_carcacasLote.value(QStringLiteral("PESO2")).toDouble()},
                                    {QStringLiteral("classe"), texto(m_carcacasLote.value(QStringLiteral("CLASSE")))}});
    return QJsonObject{{QStringLiteral("id"), idLote},
                       {QStringLiteral("numero"), texto(m_lote.value(QStringLiteral("NUMERO_LOTE")))},
                       {QStringLiteral("carcacas"), carcacas}};
}

QDateTime FotoPlanta::agoraDoBanco()
{
    roda(m_agora);
    m_agora.next();
    return m_agora.dateTime(QStringLiteral("AGORA"));
}

void FotoPlanta::leLotes(Dados &d)
{
    m_lotes.bind(QStringLiteral("dia"), d.dia).bind(QStringLiteral("amanha"), d.amanha);
    roda(m_lotes);
    while (m_lotes.next()) {
        Dados::Lote lote;
        lote.id = m_lotes.value(QStringLiteral("ID_LOTE_ABATE")).toLongLong();
        lote.numero = m_lotes.value(QStringLiteral("NUMERO_LOTE"));
        lote.sequencia = m_lotes.value(QStringLiteral("SEQUENCIA")).toLongLong();
        lote.linha = m_lotes.value(QStringLiteral("ID_LINHA_PRODUCAO")).toLongLong();
        lote.empresa = m_lotes.value(QStringLiteral("CODIGO_EMPRESA")).toLongLong();
        lote.especie = m_lotes.value(QStringLiteral("ID_ESPECIE")).toLongLong();
        lote.pecuarista = m_lotes.value(QStringLiteral("PECUARISTA"));
        lote.descricaoEspecie = m_lotes.value(QStringLiteral("ESPECIE"));
        // A lot counts as closed as soon as it has a closing date, whatever that date is. The
        // later steps use this flag and not the table, so one snapshot treats a lot in one way
        // throughout.
        lote.encerrado = !m_lotes.isNull(QStringLiteral("DATA_ENCERRAMENTO"));
        lote.cabecas = m_lotes.value(QStringLiteral("CABECAS")).toInt();
        lote.graxaria = m_lotes.value(QStringLiteral("GRAXARIA")).toInt();
        // Taken before the append, when the size of the list is the position the new lot is about
        // to get.
        d.indice.insert(lote.id, d.lotes.size());
        d.lotes.append(lote);
    }
}

// Chooses which closed lots to read again, so that each gets its turn without reading them all
// each time. With ids 10 to 50 in tens and a limit of 2, the first snapshot reads all five because
// none is kept yet; the following ones read 10 and 20, then 30 and 40, then 50, and start over. A
// correction made in a closed lot therefore shows up after at most one such round.
void FotoPlanta::escolheFechados(Dados &d)
{
    QList<qlonglong> fechados;
    for (const Dados::Lote &lote : std::as_const(d.lotes))
        if (lote.encerrado)
            fechados.append(lote.id);
    // The lots arrive by line and sequence, but the range and the binary searches below work on
    // ascending ids.
    std::sort(fechados.begin(), fechados.end());
    // What is kept of a lot no longer closed, or no longer of the day, goes.
    for (auto it = m_somasFechados.begin(); it != m_somasFechados.end();)
        it = std::binary_search(fechados.cbegin(), fechados.cend(), it.key()) ? std::next(it) : m_somasFechados.erase(it);
    // Both stores hold the same lots, so differences follow what has just been dropped from the
    // sums.
    for (auto it = m_diferencasFechados.begin(); it != m_diferencasFechados.end();)
        it = m_somasFechados.contains(it.key()) ? std::next(it) : m_diferencasFechados.erase(it);
    // Leaves the empty default range in d, so no closed lot is read.
    if (fechados.isEmpty())
        return;
    // From the first closed lot not read yet, or else from the one after
    // the last read, the next ones in turn; and on to the last not read yet.
    const auto naoLido = [this](qlonglong id) { return !m_somasFechados.contains(id); };
    // A lot counts as read once it has a key in m_somasFechados, even with no sums under it;
    // leCarcacas() creates that key.
    qsizetype inicio = std::find_if(fechados.cbegin(), fechados.cend(), naoLido) - fechados.cbegin();
    // Nothing is unread, so the turn goes on after the last id read. upper_bound also works when
    // that lot has since left the list; past the end the turn restarts at the first lot.
    if (inicio == fechados.size())
        inicio = std::upper_bound(fechados.cbegin(), fechados.cend(), m_ultimoFechadoLido) - fechados.cbegin();
    if (inicio == fechados.size())
        inicio = 0;
    // The inner max makes the range hold at least one lot even if the limit is zero or negative,
    // so the rotation cannot stall.
    qsizetype fim = std::min<qsizetype>(inicio + std::max(1, m_limites.lotesFechadosPorFoto), fechados.size()) - 1;
    // The range is stretched to the last unread lot, beyond the limit if need be, because a closed
    // lot without kept sums would appear with no carcasses. Lots already read that lie in between
    // are simply read again.
    for (qsizetype i = fim + 1; i < fechados.size(); ++i)
        if (naoLido(fechados[i]))
            fim = i;
    d.fechadosLidos = fechados.mid(inicio, fim - inicio + 1);
    d.fechadosDe = fechados[inicio];
    d.fechadosAte = fechados[fim];
    m_ultimoFechadoLido = d.fechadosAte;
}

void FotoPlanta::leCarcacas(Dados &d)
{
    // The index operator creates the missing keys, which marks a lot as read even if it has no
    // carcasses. Clearing makes the rows below replace the old sums instead of adding to them.
    for (qlonglong id : std::as_const(d.fechadosLidos))
        m_somasFechados[id].clear();
    m_carcacas.bind(QStringLiteral("dia"), d.dia)
        .bind(QStringLiteral("amanha"), d.amanha)
        .bind(QStringLiteral("de"), d.fechadosDe)
        .bind(QStringLiteral("ate"), d.fechadosAte);
    roda(m_carcacas);
    // Shared by open and closed lots. The statement returns one row per lot and class, so a lot's
    // totals build up over several calls.
    const auto soma = [&](Dados::Lote &lote, const SomaCarcacas &s) {
        lote.pesadas += s.pesadas;
        lote.completas += s.completas;
        lote.peso += s.peso;
        if (!s.classe.isNull())
            lote.classes[s.classe.toLongLong()] += s.pesadas;
    };
    while (m_carcacas.next()) {
        const SomaCarcacas s{m_carcacas.value(QStringLiteral("ID_LOTE_ABATE")).toLongLong(),
                             m_carcacas.value(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")),
                             m_carcacas.value(QStringLiteral("PESADAS")).toInt(), m_carcacas.value(QStringLiteral("COMPLETAS")).toInt(),
                             m_carcacas.value(QStringLiteral("PESO")).toDouble()};
        // A lot as the day's lots were read: open, or closed and kept.
        Dados::Lote *lote = d.lote(s.lote);
        // The flag from leLotes() decides, not the lot's state at this moment. A closed lot
        // reopened in between can come back from the statement although it lies outside the range;
        // its kept sums were not cleared, so appending would count it twice, and the range test
        // prevents that.
        if (lote && !lote->encerrado)
            soma(*lote, s);
        else if (lote && m_somasFechados.contains(s.lote) && s.lote >= d.fechadosDe && s.lote <= d.fechadosAte)
            m_somasFechados[s.lote].append(s);
    }
    // Closed lots get their figures from the store, whether these were read just now or at an
    // earlier snapshot.
    for (Dados::Lote &lote : d.lotes)
        if (lote.encerrado)
            for (const SomaCarcacas &s : m_somasFechados.value(lote.id))
                soma(lote, s);
}

// Stores slots under lot, date and slot number. Inserting replaces a slot read before, so reading
// it again does not double its counts. d is null when older entries of a newly joined lot are
// read: they lie before the reading start, at least twenty minutes back, so none of them can be in
// the last fifteen minutes.
void FotoPlanta::leFatias(Query &q, Dados *d)
{
    while (q.next()) {
        const ChaveFatia chave{q.value(QStringLiteral("ID_LOTE_ABATE")).toLongLong(), q.value(QStringLiteral("DIA")).toString(),
                               q.value(QStringLiteral("FATIA")).toInt()};
        m_fatias.insert(chave, Fatia{q.dateTime(QStringLiteral("PRIMEIRA")), q.dateTime(QStringLiteral("ULTIMA")),
                                     q.value(QStringLiteral("COMPLETAS")).toInt(), q.value(QStringLiteral("BANDAS")).toInt(),
                                     q.value(QStringLiteral("DO_DIA")).toInt() == 1});
        // Read again at every snapshot, as the fifteen minutes move on.
        if (Dados::Lote *lote = d ? d->lote(std::get<0>(chave)) : nullptr)
            lote->completasRecentes += q.value(QStringLiteral("RECENTES")).toInt();
    }
}

// Brings the kept slots up to date and derives each lot's first and last side, its completions and
// the line's flow from them. Slots from the reading start onwards are dropped and read again,
// while earlier ones are reused. It needs the lots in d and must run before linha(), which picks
// the lot in course by its last side.
void FotoPlanta::leDiario(Dados &d)
{
    // From where the sums are read again: all of the day's lots' at the
    // day's first snapshot, or else the five minutes that hold the last
    // snapshot's time (or now, if earlier) less twenty minutes (the fifteen
    // of the rate and room for a unit that took long to commit).
    QDateTime desde(QDate(1900, 1, 1), QTime(0, 0));
    if (!m_lidoAte.isValid()) {
        m_fatias.clear();
        m_lotesDiario.clear();
    } else {
        // With the last snapshot at 10:43:10, twenty minutes less gives 10:23:10, and the integer
        // division turns minute 23 into 20, so reading starts at 10:20:00. Starting on a slot
        // boundary matters: a slot read from its middle would replace the full counts with partial
        // ones.
        const QDateTime antes = std::min(m_lidoAte, d.agora).addSecs(-20 * 60);
        desde = QDateTime(antes.date(), QTime(antes.time().hour(), antes.time().minute() / 5 * 5));
        // Removed first, since a slot whose entries no longer exist would not come back from the
        // statement and would otherwise linger.
        for (auto it = m_fatias.begin(); it != m_fatias.end();)
            it = it->primeira >= desde ? m_fatias.erase(it) : std::next(it);
    }
    // A lot that has joined the day's lots since: its entries before that, once.
    for (const Dados::Lote &lote : std::as_const(d.lotes)) {
        // At the day's first snapshot this is skipped for each lot, because the main statement
        // then starts in 1900 and brings their whole history.
        if (m_lotesDiario.contains(lote.id) || !m_lidoAte.isValid())
            continue;
        // Slots left from an earlier stay among the day's lots are dropped; this statement then
        // supplies what lies before desde and the main one the rest, without overlap.
        for (auto it = m_fatias.begin(); it != m_fatias.end();)
            it = std::get<0>(it.key()) == lote.id ? m_fatias.erase(it) : std::next(it);
        m_diarioLote.bind(QStringLiteral("dia2"), d.dia)
            .bind(QStringLiteral("recente"), d.agora.addSecs(-15 * 60))
            .bind(QStringLiteral("lote"), lote.id)
            .bind(QStringLiteral("desde"), desde);
        roda(m_diarioLote);
        leFatias(m_diarioLote, nullptr);
    }
    // Rebuilt instead of extended, so a lot that leaves the day and later returns is treated as
    // new and read in full again.
    m_lotesDiario.clear();
    for (const Dados::Lote &lote : std::as_const(d.lotes))
        m_lotesDiario.insert(lote.id);
    m_lidoAte = d.agora;

    // The upper bound at agora keeps entries stamped later than this snapshot out of it; the next
    // one picks them up because its start lies well before this time.
    m_diario.bind(QStringLiteral("dia"), d.dia)
        .bind(QStringLiteral("amanha"), d.amanha)
        .bind(QStringLiteral("dia2"), d.dia)
        .bind(QStringLiteral("recente"), d.agora.addSecs(-15 * 60))
        .bind(QStringLiteral("agora"), d.agora)
        .bind(QStringLiteral("desde"), desde);
    roda(m_diario);
    leFatias(m_diario, &d);

    // The lots' journal figures are built anew from all kept slots each time, as d starts empty.
    // Slots of lots no longer among the day's are passed over.
    for (auto it = m_fatias.constBegin(); it != m_fatias.constEnd(); ++it) {
        const auto &[idLote, dia, fatia] = it.key();
        Dados::Lote *lote = d.lote(idLote);
        if (!lote)
            continue;
        if (!lote->primeiraBanda.isValid() || it->primeira < lote->primeiraBanda)
            lote->primeiraBanda = it->primeira;
        if (!lote->ultimaBanda.isValid() || it->ultima > lote->ultimaBanda)
            lote->ultimaBanda = it->ultima;
        // Completions count whatever their date, since a lot of this day may have been weighed
        // partly on another one. The flow takes slots of the day alone, because its key is the
        // time of day and another date's entries would land in the same slot.
        lote->completasDiario += it->completas;
        // The sides per line and five minutes of the day.
        if (it->doDia)
            d.fluxo[lote->linha][fatia] += it->bandas;
    }
}

void FotoPlanta::leClasses(Dados &d)
{
    roda(m_classes);
    while (m_classes.next()) {
        // A class with a null ATIVO counts as active. Inactive classes are read as well, because a
        // lot may still have carcasses recorded in them.
        d.classes.append({m_classes.value(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).toLongLong(),
                          m_classes.value(QStringLiteral("DESCRICAO")).toString(),
                          m_classes.value(QStringLiteral("PESO_INICIAL")).toDouble(),
                          m_classes.value(QStringLiteral("PESO_FINAL")).toDouble(),
                          m_classes.value(QStringLiteral("CODIGO_EMPRESA")).toLongLong(),
                          m_classes.value(QStringLiteral("ID_ESPECIE_GADO")).toLongLong(),
                          m_classes.value(QStringLiteral("ATIVO")).isNull() || m_classes.value(QStringLiteral("ATIVO")).toInt() == 1});
    }
}

// Turns carcasses whose sides differ too much into alerts, following the same scheme as
// leCarcacas(): clear the lots in the range, read, keep the closed lots' results. What is kept is
// the finished alert object, ready to be added again at later snapshots.
void FotoPlanta::leDiferencas(Dados &d)
{
    for (qlonglong id : std::as_const(d.fechadosLidos))
        m_diferencasFechados[id].clear();
    m_diferencas.bind(QStringLiteral("dia"), d.dia)
        .bind(QStringLiteral("amanha"), d.amanha)
        .bind(QStringLiteral("de"), d.fechadosDe)
        .bind(QStringLiteral("ate"), d.fechadosAte)
        .bind(QStringLiteral("pct"), m_limites.diferencaBandasPct);
    roda(m_diferencas);
    QList<QJsonObject> alertas;
    while (m_diferencas.next()) {
        const Dados::Lote *lote = d.lote(m_diferencas.value(QStringLiteral("ID_LOTE_ABATE")));
        if (!lote)
            continue;
        const double peso1 = m_diferencas.value(QStringLiteral("PESO1")).toDouble();
        const double peso2 = m_diferencas.value(QStringLiteral("PESO2")).toDouble();
        // Relative to the heavier side, as in the statement: 100 kg and 88 kg give 12.0%. The
        // statement requires both weights above zero, so the divisor cannot be zero.
        const double pct = arredonda(100.0 * std::abs(peso1 - peso2) / std::max(peso1, peso2), 1);
        const QString numeros = QStringLiteral("%1/%2").arg(m_diferencas.value(QStringLiteral("CARCACA1")).toString(),
                                                             m_diferencas.value(QStringLiteral("CARCACA2")).toString());
        const QJsonObject alerta{
            {QStringLiteral("tipo"), QStringLiteral("diferenca_bandas")},
            {QStringLiteral("linha"), lote->linha},
            {QStringLiteral("lote"), lote->id},
            {QStringLiteral("carcaca"), m_diferencas.value(QStringLiteral("ID_CARCACA_PESAGEM")).toLongLong()},
            {QStringLiteral("carcaca1"), inteiro(m_diferencas.value(QStringLiteral("CARCACA1")))},
            {QStringLiteral("carcaca2"), inteiro(m_diferencas.value(QStringLiteral("CARCACA2")))},
            {QStringLiteral("peso1"), peso1},
            {QStringLiteral("peso2"), peso2},
            {QStringLiteral("diferencaPct"), pct},
            {QStringLiteral("texto"),
             QStringLiteral("Carcaça %1 do lote %2: bandas de %3 kg e %4 kg, diferença de %5% (limite %6%)")
                 .arg(numeros, lote->numero.toString(), FormatoNumero(mascaraPeso, peso1), FormatoNumero(mascaraPeso, peso2),
                      FormatoNumero(mascaraPeso, pct), FormatoNumero(mascaraPeso, m_limites.diferencaBandasPct))},
        };
        // As the carcass sums: an open lot's now, a closed one's kept.
        if (!lote->encerrado)
            alertas.append(alerta);
        else if (m_diferencasFechados.contains(lote->id) && lote->id >= d.fechadosDe && lote->id <= d.fechadosAte)
            m_diferencasFechados[lote->id].append(alerta);
    }
    // Adds the kept alerts of each closed lot, including those whose rows were not read this time.
    for (const Dados::Lote &lote : std::as_const(d.lotes))
        if (lote.encerrado)
            alertas.append(m_diferencasFechados.value(lote.id));
    // In the lots' order, and each lot's in its side numbers'.
    const auto chave = [&](const QJsonObject &a) {
        // The lot's position in the day's list comes first, then the first side number. Sorting is
        // needed because open lots' alerts were gathered before those of the closed lots.
        const Dados::Lote *lote = d.lote(a[QStringLiteral("lote")].toVariant());
        return std::pair(lote ? d.indice.value(lote->id) : 0, a[QStringLiteral("carcaca1")].toInteger());
    };
    std::stable_sort(alertas.begin(), alertas.end(), [&](const QJsonObject &a, const QJsonObject &b) { return chave(a) < chave(b); });
    for (const QJsonObject &a : std::as_const(alertas))
        d.alertas.append(a);
}

// Builds the JSON of one line and, when the line has stopped, also appends an alert to d. It needs
// the carcass sums and the journal figures already in the lots.
QJsonObject FotoPlanta::linha(Dados &d, qlonglong idLinha, const QString &descricao)
{
    QJsonObject json{{QStringLiteral("id"), idLinha}, {QStringLiteral("descricao"), descricao}};
    // The lot in course: of the line's lots not closed and begun, the one
    // with the latest side (then the one further in the day's sequence).
    const Dados::Lote *emCurso = nullptr;
    for (const Dados::Lote &lote : d.lotes) {
        // A lot without a carcass row has not begun, so it is not in course even if it is next in
        // sequence.
        if (lote.linha != idLinha || lote.encerrado || lote.pesadas == 0)
            continue;
        if (!emCurso || lote.ultimaBanda > emCurso->ultimaBanda
            || (lote.ultimaBanda == emCurso->ultimaBanda && lote.sequencia > emCurso->sequencia))
            emCurso = &lote;
    }
    // Each figure is first set to null, so a line without a lot in course has the same keys as one
    // that is working; the inserts further down overwrite them.
    const QStringList figuras{QStringLiteral("cabecas"), QStringLiteral("pesadas"), QStringLiteral("graxaria"),
                              QStringLiteral("restantes"), QStringLiteral("progresso"), QStringLiteral("carcacasHora15"),
                              QStringLiteral("carcacasHoraLote"), QStringLiteral("mediaKg"), QStringLiteral("mediaArroba"),
                              QStringLiteral("ultimaBanda"), QStringLiteral("minutosUltimaBanda")};
    for (const QString &figura : figuras)
        json.insert(figura, QJsonValue());
    json.insert(QStringLiteral("lote"), QJsonValue());
    json.insert(QStringLiteral("parada"), false);
    json.insert(QStringLiteral("ultimasCarcacas"), QJsonArray());
    if (!emCurso)
        return json;

    const Dados::Lote &lote = *emCurso;
    json.insert(QStringLiteral("lote"), QJsonObject{{QStringLiteral("id"), lote.id},
                                                    {QStringLiteral("numero"), texto(lote.numero)},
                                                    {QStringLiteral("pecuarista"), texto(lote.pecuarista)},
                                                    {QStringLiteral("especie"), texto(lote.descricaoEspecie)}});
    const int restantes = RegrasPainel::restantes(lote.cabecas, lote.pesadas, lote.graxaria);
    json.insert(QStringLiteral("cabecas"), lote.cabecas);
    json.insert(QStringLiteral("pesadas"), lote.pesadas);
    json.insert(QStringLiteral("graxaria"), lote.graxaria);
    json.insert(QStringLiteral("restantes"), restantes);
    json.insert(QStringLiteral("progresso"), RegrasPainel::progresso(lote.cabecas, lote.pesadas, lote.graxaria));
    json.insert(QStringLiteral("carcacasHora15"), opcional(RegrasPainel::carcacasPorHora(lote.completasRecentes, 15 * 60)));
    // The period runs from the first side to now and not to the last side, so time spent idle
    // counts in it. Without a journal entry there is no start, and the figure stays null.
    if (lote.primeiraBanda.isValid())
        json.insert(QStringLiteral("carcacasHoraLote"),
                    opcional(RegrasPainel::carcacasPorHora(lote.completasDiario, lote.primeiraBanda.secsTo(d.agora))));
    // Only finished carcasses count, which also guards the division. An arroba is 15 kg: 750 kg
    // over 3 carcasses gives 250.0 kg, or 16.67 arrobas.
    if (lote.completas > 0) {
        const double media = lote.peso / lote.completas;
        json.insert(QStringLiteral("mediaKg"), arredonda(media, 1));
        json.insert(QStringLiteral("mediaArroba"), arredonda(media / 15.0, 2));
    }
    // Empty when no time can be given. The alert below dereferences it, so linhaParada() must not
    // answer true for an empty value.
    const auto minutos = RegrasPainel::minutosDesde(lote.ultimaBanda, d.agora);
    if (lote.ultimaBanda.isValid())
        json.insert(QStringLiteral("ultimaBanda"), lote.ultimaBanda.toString(QStringLiteral("HH:mm:ss")));
    json.insert(QStringLiteral("minutosUltimaBanda"), opcional(minutos));
    const bool parada = RegrasPainel::linhaParada(restantes, minutos, m_limites.minutosParada);
    json.insert(QStringLiteral("parada"), parada);
    if (parada)
        d.alertas.append(QJsonObject{
            {QStringLiteral("tipo"), QStringLiteral("linha_parada")},
            {QStringLiteral("linha"), idLinha},
            {QStringLiteral("lote"), lote.id},
            {QStringLiteral("minutos"), *minutos},
            {QStringLiteral("texto"), QStringLiteral("%1 parada: lote %2 sem banda pesada há %3 min (limite %4 min)")
                                          .arg(descricao, lote.numero.toString(), FormatoNumero(mascaraPeso, *minutos),
                                               FormatoNumero(mascaraPeso, m_limites.minutosParada))},
        });

    QJsonArray ultimas;
    // The window is in side numbers, two per carcass. For 5 carcasses it is 10: if the highest
    // CARCACA1 is 101, rows above 91 are read, which are 93, 95, 97, 99 and 101. The lot is bound
    // twice because the subquery has its own parameter.
    m_ultimas.bind(QStringLiteral("lote"), lote.id)
        .bind(QStringLiteral("lote2"), lote.id)
        .bind(QStringLiteral("janela"), 2 * m_limites.ultimasCarcacas);
    roda(m_ultimas);
    // Where numbers rise by one per carcass, the window lets up to twice as many rows through; the
    // size test cuts the list, and the descending order makes the newest ones stay.
    while (m_ultimas.next() && ultimas.size() < m_limites.ultimasCarcacas)
        ultimas.append(QJsonObject{{QStringLiteral("id"), m_ultimas.value(QStringLiteral("ID_CARCACA_PESAGEM")).toLongLong()},
                                   {QStringLiteral("carcaca1"), inteiro(m_ultimas.value(QStringLiteral("CARCACA1")))},
                                   {QStringLiteral("carcaca2"), inteiro(m_ultimas.value(QStringLiteral("CARCACA2")))},
                                   {QStringLiteral("peso1"), m_ultimas.value(QStringLiteral("PESO1")).toDouble()},
                                   {QStringLiteral("peso2"), m_ultimas.value(QStringLiteral("PESO2")).toDouble()}});
    json.insert(QStringLiteral("ultimasCarcacas"), ultimas);
    return json;
}

// The order of the steps matters: the lots come first because the others look them up, the range
// of closed lots must be set before carcasses and differences are read, and both sums and journal
// must be in place before linha() runs.
QJsonObject FotoPlanta::calcula(const QDateTime &agora)
{
    Dados d;
    d.agora = agora;
    d.dia = agora.date().startOfDay();
    d.amanha = d.dia.addDays(1);
    // What is kept is of one day.
    if (m_dia != agora.date()) {
        // Resetting m_lidoAte is enough for the journal, since leDiario() empties its slots when
        // that time is invalid. The sums and differences have no such check and are cleared here.
        m_dia = agora.date();
        m_lidoAte = QDateTime();
        m_somasFechados.clear();
        m_diferencasFechados.clear();
        m_ultimoFechadoLido = 0;
    }
    leLotes(d);
    escolheFechados(d);
    leCarcacas(d);
    leDiario(d);
    leClasses(d);

    QJsonArray lotes;
    for (Dados::Lote &lote : d.lotes) {
        // The lot's species and its weight classes, as the station classifies.
        QList<const Dados::Classe *> classes;
        for (const Dados::Classe &classe : d.classes) {
            // Active classes of the lot's company and species appear even with no carcass, to give
            // a full histogram. A class outside that set is added when the lot has carcasses in
            // it, so that they do not vanish from the chart.
            if ((classe.ativa && classe.empresa == lote.empresa && classe.especie == lote.especie) || lote.classes.contains(classe.id))
                classes.append(&classe);
        }
        // By lower weight limit, then by id, so that classes starting at the same weight keep a
        // fixed order.
        std::stable_sort(classes.begin(), classes.end(), [](const Dados::Classe *a, const Dados::Classe *b) {
            return a->inicial < b->inicial || (a->inicial == b->inicial && a->id < b->id);
        });
        QJsonArray histograma;
        for (const Dados::Classe *classe : classes)
            histograma.append(QJsonObject{{QStringLiteral("id"), classe->id},
                                          {QStringLiteral("descricao"), classe->descricao},
                                          {QStringLiteral("pesoInicial"), classe->inicial},
                                          {QStringLiteral("pesoFinal"), classe->final_},
                                          {QStringLiteral("carcacas"), lote.classes.value(classe->id)}});
        // The lots statement has already added the two QTDE_GRAXA columns together, so the sum
        // goes in graxaBoi alone; splitting or repeating it would change the total the colour is
        // chosen from.
        LotListRules::LotFigures figuras;
        figuras.cabecas = lote.cabecas;
        figuras.pesadas = lote.pesadas;
        figuras.graxaBoi = lote.graxaria;
        figuras.encerrado = lote.encerrado;
        lotes.append(QJsonObject{
            {QStringLiteral("id"), lote.id},
            {QStringLiteral("numero"), texto(lote.numero)},
            {QStringLiteral("linha"), lote.linha},
            {QStringLiteral("pecuarista"), texto(lote.pecuarista)},
            {QStringLiteral("especie"), texto(lote.descricaoEspecie)},
            {QStringLiteral("cabecas"), lote.cabecas},
            {QStringLiteral("pesadas"), lote.pesadas},
            {QStringLiteral("graxaria"), lote.graxaria},
            {QStringLiteral("restantes"), RegrasPainel::restantes(lote.cabecas, lote.pesadas, lote.graxaria)},
            {QStringLiteral("encerrado"), lote.encerrado},
            {QStringLiteral("cor"), RegrasPainel::nomeCor(LotListRules::colour(figuras))},
            {QStringLiteral("classes"), histograma},
        });
    }

    QJsonArray linhas;
    QJsonArray fluxoLinhas;
    // Stays at -1 while no line has a side today, and then the loops below produce empty arrays.
    int primeira = -1;
    for (const auto &porLinha : std::as_const(d.fluxo))
        if (!porLinha.isEmpty())
            primeira = primeira < 0 ? porLinha.firstKey() : std::min(primeira, porLinha.firstKey());
    const int ultima = RegrasPainel::fatiaCincoMinutos(agora.time().hour(), agora.time().minute());
    QJsonArray fatias;
    // The time axis is shared by all lines, from the earliest slot with a side on any of them up
    // to now. With the first side at 06:12, slot 74, and the time at 07:03, slot 84, it has 11
    // entries.
    for (int f = primeira; primeira >= 0 && f <= ultima; ++f)
        fatias.append(RegrasPainel::inicioFatia(f));

    roda(m_linhas);
    // The rows are collected before the loop, so the statement has been read to its end when
    // linha() runs another one.
    QList<QPair<qlonglong, QString>> ativas;
    while (m_linhas.next())
        ativas.append({m_linhas.value(QStringLiteral("ID_LINHA_PRODUCAO")).toLongLong(),
                       m_linhas.value(QStringLiteral("DESCRICAO")).toString()});
    for (const auto &[id, descricao] : ativas) {
        linhas.append(linha(d, id, descricao));
        QJsonArray bandas;
        const QMap<int, int> porFatia = d.fluxo.value(id);
        // Walks the same slots as fatias and writes 0 where the line has no sides, so position i
        // means the same five minutes in both arrays.
        for (int f = primeira; primeira >= 0 && f <= ultima; ++f)
            bandas.append(porFatia.value(f));
        fluxoLinhas.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("descricao"), descricao},
                                       {QStringLiteral("bandas"), bandas}});
    }

    // Runs after the lines, whose alerts linha() has already appended, so stopped lines come
    // first, then side differences, then journal findings.
    leDiferencas(d);
    // A finding without a station is worded without the station's name, while the estacao field is
    // still sent, empty.
    for (const VigiaDiario::Estacao &estacao : m_vigia.estacoes(agora, agora.date()))
        d.alertas.append(QJsonObject{
            {QStringLiteral("tipo"), QStringLiteral("diario")},
            {QStringLiteral("estacao"), estacao.estacao},
            {QStringLiteral("achados"), estacao.achados},
            {QStringLiteral("texto"),
             QStringLiteral("Diário de pesagem%1 não confere: %2 inconsistência(s); %3")
                 .arg(estacao.estacao.isEmpty() ? QString() : QStringLiteral(" da estação ") + estacao.estacao)
                 .arg(estacao.achados)
                 .arg(estacao.primeiro)},
        });

    // The limits go along with the data, so the reader can show what the alerts were measured
    // against.
    return QJsonObject{
        {QStringLiteral("agora"), agora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
        {QStringLiteral("dia"), agora.date().toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("limites"), QJsonObject{{QStringLiteral("minutosParada"), m_limites.minutosParada},
                                                {QStringLiteral("diferencaBandasPct"), m_limites.diferencaBandasPct}}},
        {QStringLiteral("linhas"), linhas},
        {QStringLiteral("lotes"), lotes},
        {QStringLiteral("fluxo"), QJsonObject{{QStringLiteral("fatias"), fatias}, {QStringLiteral("linhas"), fluxoLinhas}}},
        {QStringLiteral("alertas"), d.alertas},
    };
}
