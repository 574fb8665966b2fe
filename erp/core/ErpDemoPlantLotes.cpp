// The demo plant's slaughter day: the lots, their animals and carcasses.

#include "ErpDemoPlant.h"

#include "DatabaseRoutines.h"
#include "ErpDemoPlantDados.h"
#include "Query.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace DemoPlantData;

// Each draw lies between -1 and 1, so the result stays within three spreads of the mean: for a
// mean of 141 and a spread of 13, from 102 to 180 kg. Every call takes three draws from the shared
// generator, so an added or removed call changes all the random values that follow.
double ErpDemoPlant::sideWeight(double mean, double spread)
{
    // Sum of three uniform draws: a bell around the mean, never far off.
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += m_random.bounded(2.0) - 1.0;
    // Doubling, rounding and halving gives the half-kilo step: 141.3 becomes 282.6, then 283, then
    // 141.5.
    const double weight = mean + spread * sum;
    return std::round(weight * 2.0) / 2.0; // the scale's step of 0.5 kg
}

// Chooses the class table by the species' weighing mode and returns the class id. For species 1 a
// total of 284 kg falls in the fourth class (270 to 299.999), which gives 1 * 10 + 3 + 1 = 14; a
// single weighing of 48 kg for species 5 gives 52. The species id must exist in kSpecies, since it
// is used as an index.
QVariant ErpDemoPlant::weightClass(int especie, double total) const
{
    const bool single = QLatin1String(species(especie).pesagem) == QLatin1String("U");
    const WeightClass *classes = single ? kSingleClasses : kTwoSideClasses;
    const int count = single ? int(std::size(kSingleClasses)) : int(std::size(kTwoSideClasses));
    for (int i = 0; i < count; ++i) {
        // Both limits belong to the class. The gap between 209.999 and 210 does no harm because
        // weights come in steps of 0.5 kg.
        if (total >= classes[i].inicial && total <= classes[i].final)
            return classId(especie, i);
    }
    // Reached only when no class holds the total, for example above 9999 kg; the species' first
    // class is then used.
    return classId(especie, 0);
}

void ErpDemoPlant::fillLots()
{
    // Each line keeps its own slaughter sequence and clock.
    int sequence[2] = {1, 501};
    QDateTime clock[2] = {at(5, 0), at(5, 30)};
    for (int i = 0; i < int(std::size(kLots)); ++i) {
        const int line = kLots[i].linha - 1;
        fillLot(i, sequence[line], clock[line]);
    }
}

// Works in an order the data depends on: purchase order, receipt and lot first, then items and
// pens, then one register row for each animal. The weighing records are only collected during that
// pass and inserted after it, and the lot row is updated last, when its times and rendering counts
// are known. `sequenciaAbate` and `clock` are advanced for the next lot of the line.
void ErpDemoPlant::fillLot(int index, int &sequenciaAbate, QDateTime &clock)
{
    const LotData &lot = kLots[index];
    const int id = index + 1;
    const Owner &owner = kOwners[lot.proprietario];
    // One number serves as the key of both the owner and the rural property, so owner 0 of kOwners
    // is entity 1 with property 1.
    const int entity = lot.proprietario + 1;
    // The lot id is padded to three digits, so the third lot's number ends in "-003" after the six
    // digits of the day.
    const QString numeroLote = QStringLiteral("%1-%2").arg(m_day.toString(QStringLiteral("ddMMyy"))).arg(id, 3, 10, QLatin1Char('0'));

    insert(QStringLiteral("zepra_pec.ordem_compra_gado"),
           {{QStringLiteral("id_ordem_compra_gado"), 4800 + id},
            {QStringLiteral("codigo_empresa"), CodigoEmpresa},
            {QStringLiteral("id_linha_producao"), lot.linha},
            {QStringLiteral("id_propriedade_rural"), entity},
            {QStringLiteral("id_entidade_proprietario"), entity},
            {QStringLiteral("id_entidade_acessor"), lot.assessor},
            {QStringLiteral("tipo_abate"), QStringLiteral("NORMAL")},
            {QStringLiteral("observacao"), text("Compra a prazo, 30 dias. %1").arg(text(owner.fazenda))},
            {QStringLiteral("codigo_indice"), 1}});
    insert(QStringLiteral("zepra_pec.recebimento_gado"), {{QStringLiteral("id_recebimento_gado"), 4800 + id},
                                                          {QStringLiteral("id_ordem_compra_gado"), 4800 + id},
                                                          {QStringLiteral("id_propriedade_rural"), entity},
                                                          {QStringLiteral("id_entidade_proprietario"), entity}});

    const QDateTime closedSchedule(m_day.addDays(-1), QTime(17, 30));
    // The schedule was closed the evening before, at 17:30. The start, end and closing times of
    // the weighing are left out here and the rendering counts start at 0; the UPDATE at the end
    // sets them.
    insert(QStringLiteral("zepra_pec.lote_abate"), {{QStringLiteral("id_lote_abate"), id},
                                                    {QStringLiteral("id_ordem_compra_gado"), 4800 + id},
                                                    {QStringLiteral("data"), QDateTime(m_day, QTime(0, 0))},
                                                    {QStringLiteral("sequencia"), id},
                                                    {QStringLiteral("numero_lote"), numeroLote},
                                                    {QStringLiteral("id_destino_abate"), lot.destino},
                                                    {QStringLiteral("observacoes"), text(lot.observacao)},
                                                    {QStringLiteral("data_fechamento"), closedSchedule},
                                                    {QStringLiteral("rastreado"), 0},
                                                    {QStringLiteral("qtde_graxa_boi"), 0},
                                                    {QStringLiteral("qtde_graxa_vaca"), 0}});

    // Receipt items, each standing in its own pen; the animals of the lot in
    // slaughter order.
    std::vector<int> animals;
    for (const LotItem &item : lot.itens) {
        // A head count of 0 marks the unused second entry of a lot with a single species.
        if (item.cabecas == 0)
            continue;
        const int itemId = m_nextItem++;
        insert(QStringLiteral("zepra_pec.item_recebimento_gado"), {{QStringLiteral("id_item_recebimento_gado"), itemId},
                                                                   {QStringLiteral("id_recebimento_gado"), 4800 + id},
                                                                   {QStringLiteral("id_especie_gado"), item.especie},
                                                                   {QStringLiteral("quantidade"), item.cabecas}});
        insert(QStringLiteral("zepra_pec.lote_abate_curral"), {{QStringLiteral("id_lote_abate_curral"), m_nextCurral++},
                                                               {QStringLiteral("id_lote_abate"), id},
                                                               {QStringLiteral("id_item_recebimento_gado"), itemId},
                                                               {QStringLiteral("numero_curral"), QString::number(3 + pick(28))},
                                                               {QStringLiteral("quantidade"), item.cabecas}});
        // One entry per head, holding the species id: 16 heads of species 1 and 4 of species 2
        // give 20 entries, still grouped by species.
        animals.insert(animals.end(), item.cabecas, item.especie);
    }
    // A Fisher-Yates shuffle that mixes the species into a random slaughter order. It relies on
    // pick(i + 1) giving 0 to i, so an animal may also keep its place.
    for (int i = int(animals.size()) - 1; i > 0; --i)
        std::swap(animals[i], animals[pick(i + 1)]);

    const int heads = int(animals.size());
    const int rendering = lot.graxaria;
    // In a finished lot everything not sent to rendering counts as weighed, and `pesadas` is not
    // read: 20 heads with 8 for rendering give 12. The other states use `pesadas` as it stands.
    const int weighed = (lot.estado == LotState::Abatido || lot.estado == LotState::Encerrado) ? heads - rendering : lot.pesadas;
    // A closed lot has one condemned carcass, halfway through: with 20 heads, index 10. The -1
    // matches no animal.
    const int condemnedAt = lot.estado == LotState::Encerrado ? heads / 2 : -1;
    // Both times stay invalid in a lot where nothing is weighed, and are then stored as null.
    QDateTime first;
    QDateTime last;
    int graxaBoi = 0;
    int graxaVaca = 0;
    QVariant especieGraxaMacho;
    QVariant especieGraxaFemea;
    // Runs parallel to storedSides: the same index in both means the same carcass, so the two must
    // be filled together.
    std::vector<Row> carcasses;     // weighing records, in weighing order
    std::vector<int> storedSides;   // sides of each put in a chamber

    for (int a = 0; a < heads; ++a) {
        const SpeciesData &s = species(animals[a]);
        const bool male = QLatin1String(s.sexo) == QLatin1String("M");
        const bool single = QLatin1String(s.pesagem) == QLatin1String("U");
        // The rendering animals are the last of the shuffled order: with 20 heads and 8 for
        // rendering, indexes 12 to 19.
        const bool toRendering = a >= heads - rendering;
        const bool isWeighed = !toRendering && a < weighed;
        // Classification runs up to three animals ahead of the scale, so a started lot with 7
        // weighed has 10 classified, and a lot not yet weighed has 3. Every weighed animal is
        // thereby also classified, which the linking of the weighing records needs.
        const bool classified = !toRendering && a < weighed + 3;
        const int sequencia = sequenciaAbate++;

        // The classification of the animal.
        const int tipificacao = toRendering ? 6 : (pick(10) < 6 ? 1 : 2 + pick(3));
        const int qualidade = 2 + pick(3);
        const int tipificacaoCarcaca = male ? (pick(3) == 0 ? 1 : (single ? 4 : 2)) : 3;
        // Six animals in ten get breed 1, the others one of 2 to 6.
        const int raca = 1 + (pick(10) < 6 ? 0 : 1 + pick(5));
        const int idade = single ? 1 : 2 + pick(4);
        const int mercado = lot.destino;
        // Rendering animals get 8; of the others, eight in ten get 1 and the rest 2 to 5. The
        // condemned animal is drawn like the others and then overwritten, so condemning it does
        // not shift the later random values.
        int ocorrencia = toRendering ? 8 : (pick(10) < 8 ? 1 : 2 + pick(4));
        const bool condemned = a == condemnedAt;
        if (condemned)
            ocorrencia = 6;
        // Ten stored carcasses fill an address before the next one is used, and after the eighth
        // the first comes round again: counts 0 to 9 give address 1, 10 to 19 address 2, and 80
        // address 1. The count runs on across lots and leaves out condemned carcasses, which go to
        // address 9.
        const int endereco = condemned ? 9 : kCarcassAddresses[(m_nextAddressUse / 10) % int(std::size(kCarcassAddresses))];

        if (isWeighed) {
            const double peso1 = condemned ? 0.0 : sideWeight(s.mean, s.spread);
            // The second side is drawn around the first, not around the species' mean, so the two
            // halves differ by at most 6 kg unless the minimum weight lifts the second. Single
            // weighing and a condemned carcass leave it at 0.
            const double peso2 = (condemned || single) ? 0.0 : std::max(s.pesoMinimo, sideWeight(peso1, 2.0));
            // Carcass numbers follow the position in the lot: the fifth animal (a = 4) has 9 and
            // 10. A single-weighed animal uses up two numbers as well, which keeps the numbering
            // in step. Its side B columns are null. The record's own id is added only when it is
            // inserted.
            carcasses.push_back({{QStringLiteral("id_lote_abate"), id},
                                 {QStringLiteral("carcaca1"), 2 * a + 1},
                                 {QStringLiteral("carcaca2"), 2 * a + 2},
                                 {QStringLiteral("peso1"), peso1},
                                 {QStringLiteral("peso2"), peso2},
                                 {QStringLiteral("sequencia1"), 0},
                                 {QStringLiteral("sequencia2"), 0},
                                 {QStringLiteral("tara"), single ? 1.0 : 2.5},
                                 {QStringLiteral("id_especie_gado"), s.id},
                                 {QStringLiteral("id_classificacao_pesagem"), weightClass(s.id, peso1 + peso2)},
                                 {QStringLiteral("id_tipificacao_gado"), tipificacao},
                                 {QStringLiteral("id_qualidade_carcaca"), qualidade},
                                 {QStringLiteral("id_qualidade_carcaca_b"), single ? QVariant() : QVariant(qualidade)},
                                 {QStringLiteral("id_tipificacao_gado_b"), single ? QVariant() : QVariant(tipificacao)},
                                 {QStringLiteral("id_tipificacao_carcaca"), tipificacaoCarcaca},
                                 {QStringLiteral("codigo_almoxarifado"), kWarehouse},
                                 {QStringLiteral("id_endereco_almoxarifado"), endereco},
                                 {QStringLiteral("id_endereco_almoxarifado_b"), single ? QVariant() : QVariant(endereco)},
                                 {QStringLiteral("id_raca"), raca},
                                 {QStringLiteral("id_idade"), idade},
                                 {QStringLiteral("id_destino_abate"), mercado},
                                 {QStringLiteral("id_ocorrencia_abate"), ocorrencia},
                                 {QStringLiteral("impresso"), 1},
                                 {QStringLiteral("nome_terminal"), m_terminal},
                                 {QStringLiteral("percentual_desconto_peso"), 0.5},
                                 {QStringLiteral("condenado"), condemned ? 1 : 0},
                                 {QStringLiteral("origem"), QStringLiteral("BALANCA")},
                                 {QStringLiteral("modificado"), 0}});
            // The number of label positions to write later: none for a condemned carcass, one for
            // single weighing, two otherwise.
            storedSides.push_back(condemned ? 0 : (single ? 1 : 2));
            if (!condemned)
                ++m_nextAddressUse;
            if (!first.isValid())
                first = clock;
            last = clock;
        } else if (toRendering) {
            (male ? graxaBoi : graxaVaca) += 1;
            // The first rendering animal of each sex sets the species recorded for that sex; later
            // ones only raise the count.
            QVariant &especieGraxa = male ? especieGraxaMacho : especieGraxaFemea;
            if (especieGraxa.isNull())
                especieGraxa = s.id;
        }

        // The clock stands at the animal's weighing time, so classification is dated three minutes
        // earlier.
        const QDateTime classifiedAt = clock.addSecs(-180);
        // The animal's badge begins with its slaughter sequence of the day
        // (four digits; the lines' sequences never meet): the register and
        // the rendering weighing tell the animals of a day apart by a
        // badge's first four characters.
        const QString cracha = QStringLiteral("%1%2").arg(sequencia, 4, 10, QLatin1Char('0')).arg(m_day.toString(QStringLiteral("yyMMdd")));
        // Every animal gets a row, including those not yet classified, whose classification
        // columns stay null. Rendering animals are marked as not classified but do carry their
        // type and occurrence. The weighing record's id is left null because that record does not
        // exist yet.
        insert(QStringLiteral("zepra_pec.registro_abate"),
               {{QStringLiteral("id_registro_abate"), m_nextRegistro++},
                {QStringLiteral("id_lote_abate"), id},
                {QStringLiteral("data_abate"), QDateTime(m_day, QTime(0, 0))},
                {QStringLiteral("sequencia_abate"), sequencia},
                {QStringLiteral("id_carcaca_pesagem"), QVariant()},
                {QStringLiteral("classificado"), classified ? 1 : 0},
                {QStringLiteral("classificado_banda_b"), classified && !single ? 1 : 0},
                {QStringLiteral("classificado_dif"), 0},
                {QStringLiteral("data_classificacao"), classified ? QVariant(classifiedAt) : QVariant()},
                {QStringLiteral("data_class_banda_b"), classified && !single ? QVariant(classifiedAt) : QVariant()},
                {QStringLiteral("sequencia_classificacao"), classified ? QVariant(sequencia) : QVariant()},
                {QStringLiteral("id_especie"), s.id},
                {QStringLiteral("id_tipificacao"), classified || toRendering ? QVariant(tipificacao) : QVariant()},
                {QStringLiteral("id_tipificacao_b"), classified && !single ? QVariant(tipificacao) : QVariant()},
                {QStringLiteral("id_tipificacao_carcaca"), classified ? QVariant(tipificacaoCarcaca) : QVariant()},
                {QStringLiteral("id_qualidade"), classified ? QVariant(qualidade) : QVariant()},
                {QStringLiteral("id_qualidade_b"), classified && !single ? QVariant(qualidade) : QVariant()},
                {QStringLiteral("id_idade"), classified ? QVariant(idade) : QVariant()},
                {QStringLiteral("id_raca"), classified ? QVariant(raca) : QVariant()},
                {QStringLiteral("id_destino_abate"), classified ? QVariant(mercado) : QVariant()},
                {QStringLiteral("id_ocorrencia_abate"), classified || toRendering ? QVariant(ocorrencia) : QVariant()},
                {QStringLiteral("id_endereco_almoxarifado"), classified ? QVariant(endereco) : QVariant()},
                {QStringLiteral("id_endereco_almoxarifado_b"), classified && !single ? QVariant(endereco) : QVariant()},
                {QStringLiteral("id_nomenclatura_abate"), lot.linha},
                {QStringLiteral("cracha"), cracha},
                {QStringLiteral("imprimiu"), isWeighed ? 1 : 0},
                {QStringLiteral("segunda_via"), 0}});
        // A two-sided carcass takes two minutes and a single one takes one. Rendering and
        // unclassified animals take no time, so they leave no gap in the day.
        if (isWeighed || classified)
            clock = clock.addSecs(single ? 60 : 120);
    }

    // The carcasses, weighed in slaughter order: the database links each new
    // weighing record to the next classified animal of its lot.
    for (std::size_t c = 0; c < carcasses.size(); ++c) {
        // The id is fetched before the insert because the label positions below need it too.
        const qlonglong carcassId = ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM"));
        Row row = carcasses[c];
        row.prepend({QStringLiteral("id_carcaca_pesagem"), carcassId});
        insert(QStringLiteral("zepra_pec.carcaca_pesagem"), row);
        // The label positions of the sides stored in the chamber.
        QVariant endereco;
        // The comparison is exact, so the side B column does not match. One address is enough,
        // since both sides of a carcass were given the same one.
        for (const auto &field : row) {
            if (field.first == QLatin1String("id_endereco_almoxarifado"))
                endereco = field.second;
        }
        // Sides are numbered from 1; with 0 stored sides the loop does not run, and a condemned
        // carcass gets no position.
        for (int banda = 1; banda <= storedSides[c]; ++banda) {
            insert(QStringLiteral("zepra.posicao_etiqueta"), {{QStringLiteral("id_posicao_etiqueta"), m_nextPosicao++},
                                                              {QStringLiteral("id"), carcassId},
                                                              {QStringLiteral("tipo"), QStringLiteral("G")},
                                                              {QStringLiteral("banda_carcaca"), banda},
                                                              {QStringLiteral("id_endereco_almoxarifado"), endereco},
                                                              {QStringLiteral("data_abate"), QDateTime(m_day, QTime(0, 0))},
                                                              {QStringLiteral("cancelado"), 0},
                                                              {QStringLiteral("liberado_saida"), 0}});
        }
    }

    // The lot's weighing times, rendering heads and closing.
    Query &update = prepared(QStringLiteral("UPDATE zepra_pec.lote_abate"
                                            "   SET data_inicio = :data_inicio, data_fim = :data_fim,"
                                            "       data_encerramento = :data_encerramento, usuario_encerramento = :usuario,"
                                            "       qtde_graxa_boi = :graxa_boi, qtde_graxa_vaca = :graxa_vaca,"
                                            "       id_especie_graxa_macho = :especie_macho, id_especie_graxa_femea = :especie_femea"
                                            " WHERE id_lote_abate = :id_lote_abate"));
    const bool done = lot.estado == LotState::Abatido || lot.estado == LotState::Encerrado;
    const bool closed = lot.estado == LotState::Encerrado;
    // Each parameter is bound for every lot, with null where the lot has no value, because the
    // prepared statement is reused. Twenty two-sided carcasses from 05:00 have the last weighing
    // at 05:38, the end at 05:40 and the closing at 05:48. A closed lot must have at least one
    // weighed animal, as its closing time is counted from the last weighing.
    update.bind(QStringLiteral("data_inicio"), first.isValid() ? QVariant(first) : QVariant())
        .bind(QStringLiteral("data_fim"), done && last.isValid() ? QVariant(last.addSecs(120)) : QVariant())
        .bind(QStringLiteral("data_encerramento"), closed ? QVariant(last.addSecs(600)) : QVariant())
        .bind(QStringLiteral("usuario"), closed ? QVariant(QStringLiteral("ZEPRA")) : QVariant())
        .bind(QStringLiteral("graxa_boi"), graxaBoi)
        .bind(QStringLiteral("graxa_vaca"), graxaVaca)
        .bind(QStringLiteral("especie_macho"), especieGraxaMacho)
        .bind(QStringLiteral("especie_femea"), especieGraxaFemea)
        .bind(QStringLiteral("id_lote_abate"), id)
        .exec();
    // A pause between lots.
    clock = clock.addSecs(15 * 60);
}
