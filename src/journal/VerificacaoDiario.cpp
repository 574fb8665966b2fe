/*
 * Compares three records of the weighings: the journal chains, the sealed baseline and the live
 * carcass rows. entradas() loads the stored entries ordered by station and sequence, and
 * verifica() goes through that one list several times. It checks the chains and their heads, finds
 * the latest seal, then builds a map from carcass id to expected values out of the baseline and
 * the later entries. That map is finally set against the table. Each stage adds its findings to
 * the same list and goes on, so one broken link does not stop the later comparisons.
 */
#include "VerificacaoDiario.h"

#include "Dialect.h"
#include "Query.h"
#include "SeloDiario.h"
#include "TDataModule_Library.h"
#include "TextoCanonico.h"
#include "ValoresCarcaca.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

using E = EntradaDiario;
using Tipo = AchadoDiario::Tipo;

// What the journal says a carcass row holds now: its values, or that it was
// removed; and the entry that said it last.
struct Esperado {
    std::optional<ValoresCarcaca> valores;
    // Baseline rows carry the seal's station and sequence 0 here, which is how relataCarcaca later
    // tells them from rows last set by a journal entry.
    QString estacao;
    qlonglong sequencia = 0;
};

struct LinhaAtual {
    ValoresCarcaca valores;
    // Kept in upper case, because the station filter is compared in upper case too.
    QString terminal;
    // Filled only when a date filter is set; otherwise it stays null and is not consulted.
    QDate dataLote;
};

// Picks the events that the replay applies to a carcass. Seal entries sit in the same journal but
// say nothing of a single carcass, so they must not get into the map of expected rows.
bool alteraCarcaca(const QString &evento)
{
    return evento == E::banda1 || evento == E::banda2 || evento == E::unica || evento == E::carcaca
        || evento == E::estorno || evento == E::graxaria;
}

} // namespace

QList<VerificacaoDiario::EntradaGravada> VerificacaoDiario::entradas(const QString &estacao)
{
    // One statement serves both cases: with :todas at 1 the station condition is bypassed. The
    // order matters to verifica(), which expects each chain's entries in rising sequence. The hash
    // follows the columns of E::colunas(), so its index is E::QuantidadeCampos.
    Query consulta(m_dataModule, QStringLiteral("SELECT /*PRG# 7184*/ %1, hash FROM zepra_pec.diario_pesagem\n"
                                                " WHERE (:todas = 1 OR estacao = :estacao)\n"
                                                " ORDER BY estacao, sequencia")
                                     .arg(E::colunas()));
    consulta.bind(QStringLiteral("todas"), estacao.isEmpty() ? 1 : 0).bind(QStringLiteral("estacao"), estacao).exec();
    QList<EntradaGravada> lidas;
    while (consulta.next())
        lidas.append({E::daLinha(consulta), consulta.value(E::QuantidadeCampos).toString()});
    return lidas;
}

QList<AchadoDiario> VerificacaoDiario::verifica(const Filtro &filtro)
{
    QList<AchadoDiario> achados;
    // Kept as ISO text, since the journal's time is compared as text: "2024-05-10 06:00:00" sorts
    // after "2024-05-10", so the first day itself is included.
    const QString desde = filtro.desde.isValid() ? filtro.desde.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    const auto relataCadeia = [&](const EntradaGravada &gravada) {
        const QString estacao = gravada.entrada.texto(E::Estacao);
        // Findings in the seal's own chain pass a station filter as well, because the baseline
        // taken from that chain underlies the comparison for every station.
        if (!filtro.estacao.isEmpty() && estacao != filtro.estacao && estacao != SeloDiario::estacao())
            return false;
        return desde.isNull() || gravada.entrada.texto(E::DataHora) >= desde;
    };

    // 1. Every chain: each entry's hash, its link to the one before, no
    //    sequence number missing, and the head where the last entry is.
    const QList<EntradaGravada> todas = entradas();
    QHash<QString, std::pair<qlonglong, QString>> ultimas; // station -> last sequence, hash
    for (const EntradaGravada &gravada : todas) {
        const EntradaDiario &entrada = gravada.entrada;
        const QString estacao = entrada.texto(E::Estacao);
        const qlonglong sequencia = entrada.valor(E::Sequencia).toLongLong();
        // A chain seen for the first time starts from sequence 0 and the initial hash, so its
        // first entry has to be number 1 and link to that hash.
        const auto anterior = ultimas.value(estacao, {0, E::hashInicial()});
        AchadoDiario base{Tipo::EntradaAlterada, estacao, sequencia, entrada.valor(E::IdCarcacaPesagem),
                          entrada.valor(E::Banda).toInt()};
        const bool relata = relataCadeia(gravada);
        // A gap gives one finding however many entries it spans. If 4 is followed by 7, antes is
        // 5, the first number missing, and agora is 7, the number found instead.
        if (sequencia != anterior.first + 1 && relata) {
            AchadoDiario ausente = base;
            ausente.tipo = Tipo::EntradaAusente;
            ausente.idCarcacaPesagem = QVariant();
            ausente.banda = 0;
            ausente.antes = QString::number(anterior.first + 1);
            ausente.agora = QString::number(sequencia);
            ausente.campo = QStringLiteral("sequência");
            achados << ausente;
        }
        if (entrada.calculaHash() != gravada.hash && relata)
            achados << base;
        if (entrada.texto(E::HashAnterior) != anterior.second && relata) {
            AchadoDiario ligacao = base;
            ligacao.tipo = Tipo::LigacaoQuebrada;
            achados << ligacao;
        }
        // Done for filtered entries too, or the next reported entry would be compared with a stale
        // predecessor. The stored hash is kept, not the recomputed one, so an entry changed
        // without its hash gives one finding and does not also break the link of the entry after
        // it.
        ultimas.insert(estacao, {sequencia, gravada.hash});
    }
    {
        // Entries cut from the end of a chain leave no gap for the walk above to notice; the
        // separately stored head shows them. A head whose chain has no entries at all is compared
        // with sequence 0 and the initial hash.
        Query cabecas(m_dataModule, QStringLiteral("SELECT /*PRG# 7184*/ ESTACAO, SEQUENCIA, HASH FROM zepra_pec.diario_pesagem_cabeca"));
        cabecas.exec();
        while (cabecas.next()) {
            const QString estacao = cabecas.value(0).toString();
            const auto ultima = ultimas.value(estacao, {0, E::hashInicial()});
            const qlonglong sequencia = cabecas.value(1).toLongLong();
            if ((sequencia != ultima.first || cabecas.value(2).toString() != ultima.second)
                && (filtro.estacao.isEmpty() || filtro.estacao == estacao)) {
                achados << AchadoDiario{Tipo::EntradaAusente, estacao, sequencia, {}, 0, QStringLiteral("cabeça da cadeia"),
                                        QString::number(sequencia), QString::number(ultima.first)};
            }
        }
    }

    // 2. The baseline: the last seal and the rows it digested.
    QHash<qlonglong, Esperado> esperados;
    QHash<QString, qlonglong> cobertas; // station -> last sequence the baseline holds
    const EntradaGravada *selo = nullptr;
    // The last match wins, which is the newest seal because the list rises by sequence within a
    // station. The pointer refers into todas, which is const and outlives it.
    for (const EntradaGravada &gravada : todas) {
        if (gravada.entrada.texto(E::Estacao) == SeloDiario::estacao() && gravada.entrada.texto(E::Evento) == E::selo)
            selo = &gravada;
    }
    if (selo) {
        const QString dados = selo->entrada.texto(E::Dados);
        cobertas = SeloDiario::cabecas(dados);
        // The seal's data holds the baseline's digest before the first separator and the chain
        // heads covered by it after that. On a mismatch the finding is recorded and the replay
        // still starts from the baseline as it stands.
        const QString selada = dados.section(SeloDiario::separadorCabecas(), 0, 0);
        const QString agora = SeloDiario::descricaoBase(m_dataModule);
        if (agora != selada) {
            achados << AchadoDiario{Tipo::BaseAlterada, SeloDiario::estacao(), selo->entrada.valor(E::Sequencia).toLongLong(),
                                    {}, 0, QString(), selada, agora};
        }
        // The id is column 0, so the carcass values are read from column 1 onwards.
        Query base(m_dataModule, QStringLiteral("SELECT /*PRG# 7184*/ ID_CARCACA_PESAGEM, %1 FROM zepra_pec.diario_pesagem_base")
                                     .arg(ValoresCarcaca::colunas()));
        base.exec();
        while (base.next())
            esperados.insert(base.value(0).toLongLong(), {ValoresCarcaca::daLinha(base, 1), SeloDiario::estacao(), 0});
    }

    // 3. Replay the entries the baseline does not hold over it, in time
    //    order (a chain's own order within a second).
    QList<const EntradaGravada *> posteriores;
    for (const EntradaGravada &gravada : todas) {
        const EntradaDiario &entrada = gravada.entrada;
        // With no seal cobertas is empty, each chain counts as covered up to 0, and the whole
        // journal is replayed over an empty map.
        if (alteraCarcaca(entrada.texto(E::Evento))
            && entrada.valor(E::Sequencia).toLongLong() > cobertas.value(entrada.texto(E::Estacao), 0))
            posteriores << &gravada;
    }
    // The sort must be stable: entries with equal times keep the order of todas, so two entries of
    // one station in the same second are still applied by sequence.
    std::stable_sort(posteriores.begin(), posteriores.end(), [](const EntradaGravada *a, const EntradaGravada *b) {
        return a->entrada.texto(E::DataHora) < b->entrada.texto(E::DataHora);
    });
    for (const EntradaGravada *gravada : std::as_const(posteriores)) {
        const EntradaDiario &entrada = gravada->entrada;
        Esperado esperado{ValoresCarcaca::daEntrada(entrada), entrada.texto(E::Estacao), entrada.valor(E::Sequencia).toLongLong()};
        // Reversing side 2 leaves a carcass with its first side, so the row is still expected,
        // with a second weight of zero. Reversing anything else means the row should be gone; the
        // record stays in the map without values, so that a row still present can be reported with
        // the station and sequence that removed it.
        if (entrada.texto(E::Evento) == E::estorno) {
            if (entrada.valor(E::Banda).toInt() == 2)
                esperado.valores->define(ValoresCarcaca::Peso2, TextoCanonico::de(TextoCanonico::Tipo::Peso, 0));
            else
                esperado.valores.reset();
        }
        // Replaces what an earlier entry or the baseline said, so after the loop the latest entry
        // for each carcass decides.
        esperados.insert(entrada.valor(E::IdCarcacaPesagem).toLongLong(), esperado);
    }

    // 4. The rows as they are now.
    QHash<qlonglong, LinhaAtual> linhas;
    {
        // The outer join keeps carcasses whose lot is not found. Id, terminal and date take
        // columns 0 to 2, so the values start at 3.
        Query atuais(m_dataModule, QStringLiteral("SELECT /*PRG# 7184*/ C.ID_CARCACA_PESAGEM, C.NOME_TERMINAL, L.DATA, %1\n"
                                                  "  FROM zepra_pec.carcaca_pesagem C\n"
                                                  "  LEFT JOIN zepra_pec.lote_abate L ON L.ID_LOTE_ABATE = C.ID_LOTE_ABATE")
                                       .arg(ValoresCarcaca::colunas(QStringLiteral("C."))));
        atuais.exec();
        while (atuais.next()) {
            linhas.insert(atuais.value(0).toLongLong(), {ValoresCarcaca::daLinha(atuais, 3), atuais.value(1).toString().toUpper(),
                                                         filtro.desde.isValid() ? Dialect::toDateTime(atuais.value(2)).date() : QDate()});
        }
    }
    // A station filter accepts a carcass that either side assigns to the station, so a row moved
    // to another terminal is still shown. Under a date filter a present row goes by its lot's
    // date; a missing row has no lot to ask, so it is shown only when a journal entry after the
    // seal, not the baseline, expected it.
    const auto relataCarcaca = [&](const Esperado *esperado, const LinhaAtual *linha) {
        if (!filtro.estacao.isEmpty()) {
            const bool daEstacao = (esperado && esperado->estacao == filtro.estacao)
                || (linha && linha->terminal == filtro.estacao.toUpper());
            if (!daEstacao)
                return false;
        }
        return !filtro.desde.isValid() || (linha ? linha->dataLote >= filtro.desde : esperado && esperado->estacao != SeloDiario::estacao());
    };
    // The ids of both sides are joined without duplicates, then sorted, because QHash has no fixed
    // order and the findings should come out alike on each run.
    QList<qlonglong> ids = esperados.keys();
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it) {
        if (!esperados.contains(it.key()))
            ids << it.key();
    }
    std::sort(ids.begin(), ids.end());
    for (qlonglong id : std::as_const(ids)) {
        const auto esperado = esperados.constFind(id);
        const auto linha = linhas.constFind(id);
        const Esperado *e = esperado == esperados.cend() ? nullptr : &esperado.value();
        const LinhaAtual *l = linha == linhas.cend() ? nullptr : &linha.value();
        if (!relataCarcaca(e, l))
            continue;
        // Both sides have values: one finding for each column that differs. A carcass that the
        // journal removed and the table no longer has matches none of the three branches and gives
        // no finding.
        if (e && e->valores && l) {
            for (ValoresCarcaca::Campo campo : e->valores->diferencas(l->valores)) {
                achados << AchadoDiario{Tipo::LinhaAlterada, e->estacao, e->sequencia, id, ValoresCarcaca::banda(campo),
                                        ValoresCarcaca::coluna(campo), e->valores->texto(campo), l->valores.texto(campo)};
            }
        } else if (e && e->valores) {
            achados << AchadoDiario{Tipo::LinhaApagada, e->estacao, e->sequencia, id, 0, QString(), e->valores->descricao(), QString()};
        } else if (l) {
            // The row exists although the journal either never mentioned it, in which case the
            // station is empty and the sequence 0, or last said it was removed.
            achados << AchadoDiario{Tipo::LinhaSemEntrada, e ? e->estacao : QString(), e ? e->sequencia : 0, id, 0, QString(),
                                    QString(), l->valores.descricao()};
        }
    }
    return achados;
}
