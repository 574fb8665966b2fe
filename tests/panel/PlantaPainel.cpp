/*
 * Fills the database with weighing data for the panel: master records, lots, carcasses and a
 * journal entry for each side weighed. The object keeps the next carcass id, the last carcass
 * number per lot and each station's journal head in memory, and the inserting methods advance
 * them. On a database that already has rows, retoma() must load these counters before anything is
 * added, and fechaDiario() must come last to store the journal heads. cadastros() has to run
 * before lote(), and lote() before carcaca(). diaDeExemplo() does these steps itself for a small
 * day, except for the final fechaDiario(); diaGrande() builds a large one.
 */
#include "PlantaPainel.h"

#include "EntradaDiario.h"
#include "TDataModule_Library.h"

namespace {
// Binds the values by position to :v0, :v1 and so on. A statement may use one placeholder several
// times, as the inserts in cadastros() do, with the value passed once.
void executa(TDataModule_Library &dm, const QString &sql, const QVariantList &valores = {})
{
    Query q(dm, sql);
    for (int i = 0; i < valores.size(); ++i)
        q.bind(QStringLiteral("v%1").arg(i), valores[i]);
    q.exec();
}
} // namespace

PlantaPainel::PlantaPainel(TDataModule_Library &dataModule) : m_dataModule(dataModule) {}

PlantaPainel::~PlantaPainel() = default;

void PlantaPainel::retoma()
{
    // The last sequence and hash per station are what the next entry is chained to; without them
    // entrada() would start the station again at sequence 1.
    Query cabecas(m_dataModule, QStringLiteral("SELECT estacao, sequencia, hash FROM zepra_pec.diario_pesagem_cabeca"));
    cabecas.exec();
    while (cabecas.next())
        m_cabecas.insert(cabecas.value(QStringLiteral("estacao")).toString(),
                         {cabecas.value(QStringLiteral("sequencia")).toLongLong(), cabecas.value(QStringLiteral("hash")).toString()});
    // Carcasses are numbered in pairs with carcaca2 the higher, so its maximum is the last number
    // used in the lot.
    Query numeros(m_dataModule, QStringLiteral("SELECT id_lote_abate, MAX(carcaca2) AS ultimo FROM zepra_pec.carcaca_pesagem "
                                               "GROUP BY id_lote_abate"));
    numeros.exec();
    while (numeros.next())
        m_numeros.insert(numeros.value(QStringLiteral("id_lote_abate")).toInt(), numeros.value(QStringLiteral("ultimo")).toInt());
    // On an empty table MAX gives null, which converts to 0, so the first id is 1.
    Query maior(m_dataModule, QStringLiteral("SELECT MAX(id_carcaca_pesagem) FROM zepra_pec.carcaca_pesagem"));
    m_proximaCarcaca = maior.scalar().toLongLong() + 1;
}

// Replaces each station's stored head with the one in memory. Deleting and inserting works whether
// or not the row exists and needs no upsert syntax, which differs between databases. It can be
// called again after more entries.
void PlantaPainel::fechaDiario()
{
    for (auto it = m_cabecas.constBegin(); it != m_cabecas.constEnd(); ++it) {
        executa(m_dataModule, QStringLiteral("DELETE FROM zepra_pec.diario_pesagem_cabeca WHERE estacao = :v0"), {it.key()});
        executa(m_dataModule,
                QStringLiteral("INSERT INTO zepra_pec.diario_pesagem_cabeca (estacao, sequencia, hash) VALUES (:v0, :v1, :v2)"),
                {it.key(), it.value().first, it.value().second});
    }
}

// Each line l gets its own chain of records, from breeder to received item, all with id l. lote()
// depends on this: it passes the line number as the purchase order's id and as the received item's
// id.
void PlantaPainel::cadastros(int linhas)
{
    TDataModule_Library &dm = m_dataModule;
    executa(dm, QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, nome, cgc) VALUES (1, 'Frigorífico Vale', '12.345.678/0001-90')"));
    executa(dm, QStringLiteral("INSERT INTO zepra_fin.cidade (id_cidade, nome, uf) VALUES (1, 'Barra do Garças', 'MT')"));
    executa(dm, QStringLiteral("INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem) VALUES (1, 'Boi', 'D')"));
    // The ranges follow on at a distance of 0.001 kg. insere() stores the result of classe() as
    // the class id, so both have to use the ids 10, 11 and 12.
    const struct {
        int id;
        const char *descricao;
        double inicial, final_;
    } classes[] = {{10, "Leve", 0, 199.999}, {11, "Médio", 200, 249.999}, {12, "Pesado", 250, 999.999}};
    for (const auto &c : classes)
        executa(dm,
                QStringLiteral("INSERT INTO zepra_pec.classificacao_pesagem (id_classificacao_pesagem, descricao, peso_inicial, "
                               "peso_final, codigo_empresa, id_especie_gado) VALUES (:v0, :v1, :v2, :v3, 1, 1)"),
                {c.id, QString::fromUtf8(c.descricao), c.inicial, c.final_});
    for (int l = 1; l <= linhas; ++l) {
        executa(dm, QStringLiteral("INSERT INTO zepra_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa) "
                                   "VALUES (:v0, 1, :v1, 1)"),
                {l, QStringLiteral("Linha %1").arg(l)});
        executa(dm, QStringLiteral("INSERT INTO zepra_ven.entidade (id_entidade, nome, nome_fantasia) VALUES (:v0, :v1, :v1)"),
                {l, QStringLiteral("Pecuarista %1").arg(l)});
        executa(dm, QStringLiteral("INSERT INTO zepra_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, id_cidade) "
                                   "VALUES (:v0, :v0, 'Fazenda', 1)"),
                {l});
        executa(dm, QStringLiteral("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
                                   "id_propriedade_rural, id_entidade_proprietario) VALUES (:v0, 1, :v0, :v0, :v0)"),
                {l});
        executa(dm, QStringLiteral("INSERT INTO zepra_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, "
                                   "id_propriedade_rural, id_entidade_proprietario) VALUES (:v0, :v0, :v0, :v0)"),
                {l});
        executa(dm, QStringLiteral("INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, "
                                   "id_especie_gado, quantidade) VALUES (:v0, :v0, 1, 100000)"),
                {l});
    }
}

// The id also serves as the lot number, the pen row's id and part of the pen number, so it has to
// be unique across lines and days. A closed lot gets 18:00 of its day as closing time; an open one
// gets a null that still carries the date-time type for the binding.
void PlantaPainel::lote(int id, int linha, const QDate &dia, int sequencia, int cabecas, int graxaria, bool encerrado)
{
    executa(m_dataModule,
            QStringLiteral("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, sequencia, numero_lote, "
                           "qtde_graxa_boi, data_encerramento, rastreado) VALUES (:v0, :v1, :v2, :v3, :v4, :v5, :v6, 0)"),
            {id, linha, dia.startOfDay(), sequencia, QString::number(id), graxaria,
             encerrado ? QVariant(QDateTime(dia, QTime(18, 0))) : QVariant(QMetaType(QMetaType::QDateTime))});
    executa(m_dataModule,
            QStringLiteral("INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
                           "numero_curral, quantidade) VALUES (:v0, :v0, :v1, :v2, :v3)"),
            {id, linha, QStringLiteral("C%1").arg(id), cabecas});
}

// Adds one entry to the station's hash chain: it takes the next sequence, carries the hash of the
// entry before it, and becomes the head for the next. Entries of a station must therefore be added
// in the order they are meant to have.
void PlantaPainel::entrada(const QString &estacao, const QDateTime &quando, const QString &evento, qlonglong id, int banda,
                           int lote, int carcaca1, int carcaca2, double peso1, double peso2)
{
    using E = EntradaDiario;
    // A station seen for the first time has sequence 0 and an empty hash here; it gets the initial
    // hash, and its first entry has sequence 1.
    auto &cabeca = m_cabecas[estacao];
    if (cabeca.second.isEmpty())
        cabeca.second = E::hashInicial();
    E e;
    e.define(E::Estacao, estacao);
    e.define(E::Sequencia, cabeca.first + 1);
    e.define(E::DataHora, quando);
    e.define(E::Evento, evento);
    e.define(E::IdCarcacaPesagem, id);
    e.define(E::Banda, banda);
    e.define(E::IdLoteAbate, lote);
    e.define(E::Carcaca1, carcaca1);
    e.define(E::Carcaca2, carcaca2);
    e.define(E::Peso1, peso1);
    e.define(E::Peso2, peso2);
    // The gross weight is that of the side just weighed: peso1 for side 1, otherwise peso2.
    e.define(E::Bruto, banda == 1 ? peso1 : peso2);
    e.define(E::HashAnterior, cabeca.second);
    // Built once and reused for every entry. The placeholders come from the column list itself:
    // "a, b" becomes ":a, :b", so columns and values cannot get out of step.
    if (!m_entrada)
        m_entrada = std::make_unique<Query>(
            m_dataModule, QStringLiteral("INSERT INTO zepra_pec.diario_pesagem (%1, hash) VALUES (:%2, :hash)")
                              .arg(E::colunas(), E::colunas().split(QStringLiteral(", ")).join(QStringLiteral(", :"))));
    m_entrada->setOwnSavepoint(false);
    e.vincula(*m_entrada);
    // Calculated only now that all fields are set, the previous hash among them; a field defined
    // after this would not be reflected in the stored hash.
    const QString hash = e.calculaHash();
    m_entrada->bind(QStringLiteral("hash"), hash).exec();
    // The head moves on after the insert, so the next entry links to a row that has been written.
    cabeca = {cabeca.first + 1, hash};
}

qlonglong PlantaPainel::insere(int lote, double peso1, double peso2)
{
    const qlonglong id = m_proximaCarcaca++;
    // A reference into the map, so the addition below is remembered. A new lot starts at 0: its
    // first carcass is 1/2, its second 3/4.
    int &numero = m_numeros[lote];
    numero += 2;
    if (!m_carcaca)
        m_carcaca = std::make_unique<Query>(
            m_dataModule, QStringLiteral("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, "
                                         "peso1, peso2, id_especie_gado, id_classificacao_pesagem) "
                                         "VALUES (:id, :lote, :c1, :c2, :p1, :p2, 1, :classe)"));
    m_carcaca->setOwnSavepoint(false);
    m_carcaca->bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("lote"), lote)
        .bind(QStringLiteral("c1"), numero - 1)
        .bind(QStringLiteral("c2"), numero)
        .bind(QStringLiteral("p1"), peso1)
        .bind(QStringLiteral("p2"), peso2)
        .bind(QStringLiteral("classe"), classe(peso1 + peso2))
        .exec();
    return id;
}

qlonglong PlantaPainel::carcaca(int lote, double peso1, double peso2, const QDateTime &banda1, const QDateTime &banda2,
                                const QString &estacao)
{
    // The row as it is after side 2; the journal tells both sides.
    const qlonglong id = insere(lote, peso1, peso2);
    // Read after insere(), which has just advanced it; the pair is numero - 1 and numero. The
    // entry for side 1 then gives peso2 as 0.0, because that side was not yet weighed at the time.
    const int numero = m_numeros.value(lote);
    entrada(estacao, banda1, EntradaDiario::banda1, id, 1, lote, numero - 1, numero, peso1, 0.0);
    entrada(estacao, banda2, EntradaDiario::banda2, id, 2, lote, numero - 1, numero, peso1, peso2);
    return id;
}

// Returns the id of the uneven carcass. If dez is valid it takes the place of 10:00, and all the
// weighing times shift with it, while the lots keep the date dia. The caller still has to call
// fechaDiario().
qlonglong PlantaPainel::diaDeExemplo(const QDate &dia, const QDateTime &dez)
{
    const QDateTime base = dez.isValid() ? dez : QDateTime(dia, QTime(10, 0));
    // Turns a time of the example into an offset from 10:00: as(9, 20) is base minus 2400 seconds.
    const auto as = [&](int h, int m, int s = 0) { return base.addSecs(QTime(10, 0).secsTo(QTime(h, m, s))); };
    const QString linha1 = QStringLiteral("LINHA1");
    const QString linha2 = QStringLiteral("LINHA2");
    cadastros(2);
    lote(101, 1, dia, 1, 4, 0, true);
    lote(102, 1, dia, 2, 10, 1);
    lote(201, 2, dia, 1, 6);
    lote(202, 2, dia, 2, 5);
    lote(90, 1, dia.addDays(-1), 1, 3);
    // The previous day's carcass goes in before the others of LINHA1, so that station's entries
    // run forward in time.
    carcaca(90, 100, 100, as(9, 0).addDays(-1), as(9, 1).addDays(-1), linha1);
    for (int i = 0; i < 4; ++i)
        carcaca(101, 100, 100, as(8, 2 * i), as(8, 2 * i, 30), linha1);
    carcaca(102, 120, 118, as(9, 20), as(9, 20, 30), linha1);
    const qlonglong desigual = carcaca(102, 130, 100, as(9, 50), as(9, 50, 30), linha1);
    carcaca(102, 125, 115, as(9, 54), as(9, 54, 30), linha1);
    carcaca(102, 140.5, 137.5, as(9, 58), as(9, 58, 30), linha1);
    carcaca(201, 110, 108, as(9, 0), as(9, 0, 30), linha2);
    carcaca(201, 112, 111, as(9, 10), as(9, 10, 30), linha2);
    carcaca(201, 99, 101, as(9, 29), as(9, 29, 30), linha2);
    return desigual;
}

// Expects cadastros() with at least 10 lines to have run. Writes 200 lots of 100 carcasses, that
// is 20,000 carcasses and 40,000 journal entries, spread as 20 lots on each of 10 lines.
void PlantaPainel::diaGrande(const QDate &dia)
{
    const int lotes = 200, porLote = 100;
    for (int l = 0; l < lotes; ++l) {
        const int linha = l % 10 + 1;
        const int ordem = l / 10;
        // Five heads more than are weighed, so every lot has some remaining; the last lot of each
        // line (ordem 19) stays open.
        lote(1000 + l, linha, dia, ordem + 1, porLote + 5, 0, ordem < 19);
        const QDateTime inicio(dia, QTime(6, 0));
        for (int c = 0; c < porLote; ++c) {
            // A carcass every 18 seconds makes 100 in 1800 seconds, exactly the lot's half hour,
            // so the lots of a line follow each other without overlapping, from 06:00 to 16:00.
            const QDateTime lado1 = inicio.addSecs(ordem * 1800 + c * 18);
            const double p1 = 110 + (c * 7 + l) % 40;
            // Carcasses 0 and 50 of each lot have a second side 20% lighter, such as 110 and 88
            // kg; the others differ by 1.5 kg.
            const double p2 = c % 50 == 0 ? p1 * 0.8 : p1 - 1.5;
            carcaca(1000 + l, p1, p2, lado1, lado1.addSecs(9), QStringLiteral("LINHA%1").arg(linha));
        }
    }
}
