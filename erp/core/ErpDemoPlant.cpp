/*
 * Fills an empty ERP database with a made-up plant: company, user and products, places and owners,
 * classification tables, cold storage, the scale station and the parameters. fill() runs the steps
 * in one transaction, in an order that writes rows before the rows that name them. The steps hand
 * their rows to insert(), which builds the SQL from column and value pairs and reuses the
 * statements that prepared() keeps. Ids are fixed numbers given by position, so the steps agree on
 * them by value alone: reordering or lengthening a list in one step can change what a literal id
 * means in another.
 */
#include "ErpDemoPlant.h"

#include "DatabaseRoutines.h"
#include "ErpDemoPlantDados.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "Transaction.h"

#include <QStringList>

#include <iterator>
#include <memory>

using namespace DemoPlantData;

// The data module serves all the queries made later, so it has to outlive this object. The seed
// starts the generator behind pick(), so the same seed and the same calls give the same choices.
ErpDemoPlant::ErpDemoPlant(TDataModule_Library &dataModule, quint32 seed) : m_dataModule(dataModule), m_random(seed) {}

// Defined here, where Query is a complete type: destroying m_statements deletes its queries
// through unique_ptr, which needs the full class.
ErpDemoPlant::~ErpDemoPlant() = default;

// Both tables must be empty, so a database with a company and no lots yet already counts as in
// use. fill() does not ask this itself; the caller has to, before filling.
bool ErpDemoPlant::isNew(TDataModule_Library &dataModule)
{
    Query companies(dataModule, QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM zepra_fis.empresa"));
    Query lots(dataModule, QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM zepra_pec.lote_abate"));
    return companies.scalar().toInt() == 0 && lots.scalar().toInt() == 0;
}

// Takes the day from the database's clock instead of this computer's, so the rows are dated by
// what the database calls today, then hands over to fill(day).
void ErpDemoPlant::fill()
{
    Query clock(m_dataModule, QStringLiteral("SELECT {agora} AS AGORA {dual}"));
    clock.exec();
    clock.next();
    fill(clock.dateTime(QStringLiteral("AGORA")).date());
}

// Writes the whole plant for the given day as one unit. An exception in a step leaves before
// commit() is reached, so a half-filled plant is not committed.
void ErpDemoPlant::fill(const QDate &day)
{
    // The day and the station name are set before the steps run: at() builds its times on m_day,
    // and fillStation() stores m_terminal in the scale parameters.
    m_day = day;
    m_terminal = NomeTerminal();
    Transaction unit(m_dataModule);
    // The order follows the references between rows. The species of fillClassificationTables()
    // name products written by fillCompany(), the production lines of fillStorage() name addresses
    // written just before them, and fillParameters() names both the warehouse of fillStorage() and
    // entity 8 of fillPlaces(). Moving a step up can leave it pointing at rows that do not exist
    // yet, which a database checking foreign keys refuses.
    fillCompany();
    fillPlaces();
    fillClassificationTables();
    fillStorage();
    fillStation();
    fillLabelLayouts();
    fillParameters();
    fillLots();
    unit.commit();
}

// Returns the statement for this exact SQL text, making it on first use and keeping it for the
// life of the object. The map holds it by pointer, so the reference stays good when other
// statements are added. A reused statement may still carry the values of its last run, so the
// caller binds all its placeholders again, as insert() does.
Query &ErpDemoPlant::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<Query>(m_dataModule, sql)).first;
    return *it->second;
}

// Builds the statement from the row itself, each column name doubling as the name of its
// placeholder. A row with codigo_almoxarifado and username becomes (codigo_almoxarifado, username)
// VALUES (:codigo_almoxarifado, :username). The row must have at least one column, and no column
// twice, or the SQL is not valid.
void ErpDemoPlant::insert(const QString &table, const Row &row)
{
    // Column names are this file's own constants; every value is bound.
    QStringList columns;
    // Both lists grow in the same loop, which keeps the nth placeholder under the nth column.
    QStringList placeholders;
    for (const auto &field : row) {
        columns << field.first;
        placeholders << QLatin1Char(':') + field.first;
    }
    // The text is also the key in prepared(), so rows with the same columns in the same order
    // share one statement. Owners and agents go to the same table with different columns and
    // therefore use two.
    Query &statement = prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))));
    // Binding goes by name and covers all the placeholders, so nothing is left over from the
    // previous row.
    for (const auto &field : row)
        statement.bind(field.first, field.second);
    statement.exec();
}

// A moment on the day being filled, so it needs m_day set by fill(). Hour runs from 0 to 23 and
// minute from 0 to 59; QTime treats 24:00 as invalid.
QDateTime ErpDemoPlant::at(int hour, int minute) const
{
    return QDateTime(m_day, QTime(hour, minute));
}

// A number from 0 to count - 1, fit to index a list of count entries. count must be positive: -1
// would turn into 4294967295 in the unsigned cast. Each call moves the generator on, so adding or
// removing one changes the choices made after it for the same seed.
int ErpDemoPlant::pick(int count)
{
    return int(m_random.bounded(quint32(count)));
}

// Writes the company first, because the rows of many later tables carry CodigoEmpresa, then its
// user, the configuration row and the carcass products.
void ErpDemoPlant::fillCompany()
{
    insert(QStringLiteral("zepra_fis.empresa"), {{QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                                 {QStringLiteral("nome"), text("Frigorífico Vale do Araguaia Ltda")},
                                                 {QStringLiteral("cgc"), QStringLiteral("12.345.678/0001-90")}});
    // ZEPRA is also the default user name of ErpConnection::open(), which stores the session's
    // user in upper case on SQLite; the spelling here has to stay in capitals to match it.
    insert(QStringLiteral("zepra.usuario_empresa"),
           {{QStringLiteral("username"), QStringLiteral("ZEPRA")}, {QStringLiteral("codigo_empresa"), CodigoEmpresa}});
    // The employee is tied to the login by username, the same ZEPRA as in the company link above,
    // with the three weighing flags switched on.
    insert(QStringLiteral("zepra_rh.funcionario"), {{QStringLiteral("id_funcionario"), 1},
                                                    {QStringLiteral("username"), QStringLiteral("ZEPRA")},
                                                    {QStringLiteral("nome"), text("José Carlos Ferreira")},
                                                    {QStringLiteral("imprimir_pesagem_carcaca"), 1},
                                                    {QStringLiteral("permite_acompanhar_peso_abate"), 1},
                                                    {QStringLiteral("permite_liberar_pes_carcaca"), 1}});
    // The empty QVariant at the end binds as NULL, so arquivo_balanca is stored as having no value
    // instead of an empty text.
    insert(QStringLiteral("zepra.config_zepra"), {{QStringLiteral("id_config_zepra"), 1},
                                                  {QStringLiteral("utiliza_rastreabilidade"), 0},
                                                  {QStringLiteral("gerar_estoque_abate"), QStringLiteral("E")},
                                                  // The lot report is the A4 page report, printed whole.
                                                  {QStringLiteral("layout_pesagem_carcaca"), QStringLiteral("LAYOUT_A")},
                                                  {QStringLiteral("arquivo_balanca"), QVariant()}});

    const char *products[] = {"CARCAÇA BOVINA - BOI", "CARCAÇA BOVINA - VACA", "CARCAÇA BOVINA - NOVILHA",
                              "CARCAÇA BOVINA - NOVILHO", "CARCAÇA BOVINA - BEZERRO"};
    // Position decides the id and the code: the third product, the heifer carcass, gets id 103 and
    // code 10103. Species refer to products by this id, so new names belong at the end of the
    // list, and the 5 must grow with them.
    for (int i = 0; i < 5; ++i) {
        insert(QStringLiteral("zepra_ven.produto"), {{QStringLiteral("sequencial_produto"), 101 + i},
                                                     {QStringLiteral("descricao"), text(products[i])},
                                                     {QStringLiteral("codigo_produto"), QString::number(10101 + i)},
                                                     {QStringLiteral("ativo"), 1}});
    }
}

// Writes the cities, then the owners with one rural property each, then the livestock agents.
// Owners and agents share the entity table and one running id.
void ErpDemoPlant::fillPlaces()
{
    int id = 1;
    // Cities are numbered from 1 in the order of kCities, the numbering that the owners' cidade
    // field counts on.
    for (const City &city : kCities) {
        insert(QStringLiteral("zepra_fin.cidade"), {{QStringLiteral("id_cidade"), id++},
                                                    {QStringLiteral("nome"), text(city.nome)},
                                                    {QStringLiteral("uf"), text(city.uf)},
                                                    {QStringLiteral("cep"), text(city.cep)},
                                                    {QStringLiteral("codigo_ibge"), text(city.ibge)}});
    }

    // Owners (entities 1 to 6) and their rural properties (1 to 6).
    id = 1;
    for (const Owner &owner : kOwners) {
        // cidade is the 1-based city id while the array starts at 0: an owner in city 3 reads
        // kCities[2]. A value of 0 would read before the array.
        const City &city = kCities[owner.cidade - 1];
        // A slash marks a company's document, as in 12.345.678/0001-90; a person's, as in
        // 123.456.789-00, has none. A company gets the farm's name as its trade name, a person
        // keeps his own.
        const bool company = QByteArray(owner.documento).contains('/');
        // Registration number and address are computed from the id, which keeps them different
        // from owner to owner and the same on each run. Owner 1 gets 13.107.213-0 and km 57, owner
        // 2 gets 13.114.226-0 and km 74.
        insert(QStringLiteral("zepra_ven.entidade"),
               {{QStringLiteral("id_entidade"), id},
                {QStringLiteral("nome"), text(owner.nome)},
                {QStringLiteral("nome_fantasia"), company ? text(owner.fazenda) : text(owner.nome)},
                {QStringLiteral("cnpj_cpf"), text(owner.documento)},
                {QStringLiteral("inscricao_estadual"), QStringLiteral("13.%1.%2-0").arg(100 + id * 7).arg(200 + id * 13)},
                {QStringLiteral("endereco"), text("Rodovia BR-158, km %1, Zona Rural").arg(40 + id * 17)},
                {QStringLiteral("id_cidade"), owner.cidade},
                {QStringLiteral("cep"), text(city.cep)}});
        // The property takes its owner's id as its own, so property 3 belongs to entity 3. Its
        // numbers are computed in the same way with other bases: property 1 is at km 11, with
        // registration 13.307.413-1, incra 91234111 and nirf 6.131-1.
        insert(QStringLiteral("zepra_pec.propriedade_rural"),
               {{QStringLiteral("id_propriedade_rural"), id},
                {QStringLiteral("id_entidade"), id},
                {QStringLiteral("descricao"), text(owner.fazenda)},
                {QStringLiteral("endereco"), text("Estrada vicinal, km %1").arg(8 + id * 3)},
                {QStringLiteral("id_cidade"), owner.cidade},
                {QStringLiteral("cep"), text(city.cep)},
                {QStringLiteral("inscricao_estadual"), QStringLiteral("13.%1.%2-1").arg(300 + id * 7).arg(400 + id * 13)},
                {QStringLiteral("numero_car"), text(owner.car)},
                {QStringLiteral("incra"), QStringLiteral("9%1").arg(1230000 + id * 4111)},
                {QStringLiteral("nirf"), QStringLiteral("%1.%2-%3").arg(5 + id).arg(100 + id * 31).arg(id)}});
        // Moves on only after both rows are written, since entity and property share the number.
        ++id;
    }

    // Livestock agents (entities 7 and 8).
    const char *agents[][3] = {{"Marcos Vinícius Almeida", "Marcão Assessoria Pecuária", "401.227.683-54"},
                               {"Rogério Nunes Pacheco", "Nunes Corretagem de Gado", "283.516.904-72"}};
    // id goes on from the owners, so six owners make the agents 7 and 8. fillParameters() names
    // agent 8 by that literal; another owner in kOwners would shift the agents and leave that row
    // on the wrong entity.
    for (const auto &agent : agents) {
        insert(QStringLiteral("zepra_ven.entidade"), {{QStringLiteral("id_entidade"), id},
                                                      {QStringLiteral("nome"), text(agent[0])},
                                                      {QStringLiteral("nome_fantasia"), text(agent[1])},
                                                      {QStringLiteral("cnpj_cpf"), text(agent[2])},
                                                      {QStringLiteral("id_cidade"), 7},
                                                      {QStringLiteral("cep"), text(kCities[6].cep)}});
        ++id;
    }
}

// Writes the lists that a carcass is classified by. Most are numbered from 1 in the order written
// here, so their order is part of the data: append new entries instead of inserting them. The
// sexes, ages, group tares and species come before the rows that combine or refine them.
void ErpDemoPlant::fillClassificationTables()
{
    // Sex 1 is male and 2 is female. The species rows store these numbers in id_genero, and the
    // loop over sexes and ages below counts on there being just these two.
    insert(QStringLiteral("zepra_pec.genero"), {{QStringLiteral("id_genero"), 1}, {QStringLiteral("descricao"), QStringLiteral("Macho")}});
    insert(QStringLiteral("zepra_pec.genero"), {{QStringLiteral("id_genero"), 2}, {QStringLiteral("descricao"), text("Fêmea")}});
    const char *ages[][2] = {{"Dente de leite", "0D"}, {"Dois dentes", "2D"}, {"Quatro dentes", "4D"},
                             {"Seis dentes", "6D"}, {"Oito dentes", "8D"}};
    // The id is the position plus one, not the number of teeth: "2D" is age 2, but "4D" is age 3.
    for (int i = 0; i < 5; ++i) {
        insert(QStringLiteral("zepra_pec.idade"), {{QStringLiteral("id_idade"), i + 1},
                                                   {QStringLiteral("descricao"), text(ages[i][0])},
                                                   {QStringLiteral("sigla"), text(ages[i][1])}});
    }
    // Pairs each sex with each age, 2 x 5 = 10 rows. A new age needs this upper bound raised as
    // well as the one in the loop above.
    for (int genero = 1; genero <= 2; ++genero) {
        for (int idade = 1; idade <= 5; ++idade)
            insert(QStringLiteral("zepra_pec.genero_idade"), {{QStringLiteral("id_genero"), genero}, {QStringLiteral("id_idade"), idade}});
    }

    // The tare belongs to the species group and the company: 2.5 for group 1 and 1.0 for group 2.
    // A species is linked to one of them by its grupo field, so a new group needs a row here too.
    insert(QStringLiteral("zepra_pec.tara_grupo_especie"),
           {{QStringLiteral("id_grupo_especie"), 1}, {QStringLiteral("codigo_empresa"), CodigoEmpresa}, {QStringLiteral("tara"), 2.5}});
    insert(QStringLiteral("zepra_pec.tara_grupo_especie"),
           {{QStringLiteral("id_grupo_especie"), 2}, {QStringLiteral("codigo_empresa"), CodigoEmpresa}, {QStringLiteral("tara"), 1.0}});

    // Each species is followed at once by its own weight classes, which carry its id. The product
    // and the sex it names have been written before.
    for (const SpeciesData &s : kSpecies) {
        insert(QStringLiteral("zepra_pec.especie_gado"), {{QStringLiteral("id_especie_gado"), s.id},
                                                          {QStringLiteral("descricao"), text(s.descricao)},
                                                          {QStringLiteral("pesagem"), text(s.pesagem)},
                                                          {QStringLiteral("sexo"), text(s.sexo)},
                                                          {QStringLiteral("ativo"), 1},
                                                          {QStringLiteral("id_genero"), s.genero},
                                                          {QStringLiteral("id_grupo_especie"), s.grupo},
                                                          {QStringLiteral("peso_minimo"), s.pesoMinimo},
                                                          {QStringLiteral("sequencial_produto"), s.produto}});
        // Species weighed with the mark "U" take the single-piece classes, and the others take the
        // two-side ones. The QLatin1String wrappers compare the characters; comparing the bare
        // pointers would compare addresses.
        const bool single = QLatin1String(s.pesagem) == QLatin1String("U");
        const WeightClass *classes = single ? kSingleClasses : kTwoSideClasses;
        // The size is taken from the arrays themselves because classes is a plain pointer and no
        // longer knows its length.
        const int count = single ? int(std::size(kSingleClasses)) : int(std::size(kTwoSideClasses));
        // Both tables are copied once per species, so the same class has a different id under each
        // one; classId() makes it from the species and the position. The first class of each
        // species, and no other, is marked for renegotiation.
        for (int i = 0; i < count; ++i) {
            insert(QStringLiteral("zepra_pec.classificacao_pesagem"),
                   {{QStringLiteral("id_classificacao_pesagem"), classId(s.id, i)},
                    {QStringLiteral("descricao"), text(classes[i].descricao)},
                    {QStringLiteral("peso_inicial"), classes[i].inicial},
                    {QStringLiteral("peso_final"), classes[i].final},
                    {QStringLiteral("codigo_empresa"), CodigoEmpresa},
                    {QStringLiteral("id_especie_gado"), s.id},
                    {QStringLiteral("renegociar"), i == 0 ? 1 : 0},
                    {QStringLiteral("ativo"), 1},
                    {QStringLiteral("rastreado"), 0}});
        }
    }

    // Typifications: id, description, abbreviation, discount, rendering, default, virtual quartering.
    struct Tipificacao { const char *descricao; const char *sigla; double desconto; int graxaria; int padrao; int quarteio; };
    // After the abbreviation come the discount, then the flags for rendering, default and virtual
    // quartering. Normal is the single default. Graxaria alone has the rendering flag, with a
    // discount of 100, and União Europeia and Cota Hilton are the two that generate virtual
    // quartering.
    const Tipificacao tipificacoes[] = {
        {"Normal", "N", 0.0, 0, 1, 0},          {"China", "CN", 0.0, 0, 0, 0},
        {"União Europeia", "UE", 0.0, 0, 0, 1}, {"Cota Hilton", "HL", 0.0, 0, 0, 1},
        {"Sequestro", "SQ", 2.5, 0, 0, 0},      {"Graxaria", "GX", 100.0, 1, 0, 0},
    };
    // Ids follow the list from 1, so Normal is 1 and Graxaria is 6. The same counter is set back
    // to 1 before each of the lists below.
    int id = 1;
    for (const Tipificacao &t : tipificacoes) {
        insert(QStringLiteral("zepra_pec.tipificacao_gado"), {{QStringLiteral("id_tipificacao_gado"), id++},
                                                              {QStringLiteral("descricao"), text(t.descricao)},
                                                              {QStringLiteral("sigla"), text(t.sigla)},
                                                              {QStringLiteral("desconto"), t.desconto},
                                                              {QStringLiteral("graxaria"), t.graxaria},
                                                              {QStringLiteral("ativo"), 1},
                                                              {QStringLiteral("padrao"), t.padrao},
                                                              {QStringLiteral("gera_quarteio_virtual"), t.quarteio}});
    }

    // The number in the text is typed by hand and the id comes from the position. They agree only
    // while the list keeps this order: "4 - Uniforme" is id 4.
    const char *qualities[] = {"1 - Ausente", "2 - Escassa", "3 - Mediana", "4 - Uniforme", "5 - Excessiva"};
    id = 1;
    for (const char *q : qualities)
        insert(QStringLiteral("zepra_pec.qualidade_carcaca"), {{QStringLiteral("id_qualidade_carcaca"), id++}, {QStringLiteral("descricao"), text(q)}});

    // Here the text starts with a letter and the id is still the position, so "F - Fêmea" is
    // stored as 3.
    const char *carcassTypes[] = {"M - Macho inteiro", "C - Macho castrado", "F - Fêmea", "B - Macho jovem"};
    id = 1;
    for (const char *t : carcassTypes) {
        insert(QStringLiteral("zepra_pec.tipificacao_carcaca"),
               {{QStringLiteral("id_tipificacao_carcaca"), id++}, {QStringLiteral("descricao"), text(t)}, {QStringLiteral("ativo"), 1}});
    }

    const char *breeds[] = {"Nelore", "Angus", "Brangus", "Cruzamento Industrial", "Tabapuã", "Senepol"};
    id = 1;
    for (const char *b : breeds)
        insert(QStringLiteral("zepra_pec.raca"), {{QStringLiteral("id_raca"), id++}, {QStringLiteral("descricao"), text(b)}});

    // Markets (type "D"); the last one is no longer offered.
    const char *markets[][2] = {{"Mercado Interno", "MI"}, {"Exportação China", "CHN"}, {"Exportação União Europeia", "UE"},
                                {"Cota Hilton", "HIL"},    {"Exportação Oriente Médio", "HAL"}};
    id = 1;
    // The inactive market is chosen by id 5, not by being last: a sixth entry would be active and
    // the fifth would stay off. This loop raises id at its end because the row uses it twice.
    for (const auto &m : markets) {
        insert(QStringLiteral("zepra_pec.destino_abate"), {{QStringLiteral("id_destino_abate"), id},
                                                           {QStringLiteral("descricao"), text(m[0])},
                                                           {QStringLiteral("sigla"), text(m[1])},
                                                           {QStringLiteral("tipo_destino"), QStringLiteral("D")},
                                                           {QStringLiteral("ativo"), id == 5 ? 0 : 1}});
        ++id;
    }

    // The entry for no occurrence stands first and so has id 1; total condemnation, the last, has
    // id 8.
    const char *occurrences[] = {"Sem ocorrência", "Contusão", "Hematoma", "Abscesso", "Fratura",
                                 "Tuberculose", "Cisticercose", "Condenação total - Graxaria"};
    id = 1;
    for (const char *o : occurrences)
        insert(QStringLiteral("zepra_pec.ocorrencia_abate"), {{QStringLiteral("id_ocorrencia_abate"), id++}, {QStringLiteral("descricao"), text(o)}});

    insert(QStringLiteral("zepra_pec.nomenclatura_abate"), {{QStringLiteral("id_nomenclatura_abate"), 1}, {QStringLiteral("nomenclatura"), QStringLiteral("Abate Linha 1")}});
    insert(QStringLiteral("zepra_pec.nomenclatura_abate"), {{QStringLiteral("id_nomenclatura_abate"), 2}, {QStringLiteral("nomenclatura"), QStringLiteral("Abate Linha 2")}});
}

// Writes two warehouses, the chambers with one storage address per rail, and the production lines.
// All the addresses and both lines belong to kWarehouse; the dispatch warehouse, 20, gets neither.
void ErpDemoPlant::fillStorage()
{
    insert(QStringLiteral("zepra_mat.almoxarifado"), {{QStringLiteral("codigo_almoxarifado"), kWarehouse},
                                                      {QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                                      {QStringLiteral("descricao"), text("Câmaras Frias - Abate")}});
    insert(QStringLiteral("zepra_mat.almoxarifado"), {{QStringLiteral("codigo_almoxarifado"), 20},
                                                      {QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                                      {QStringLiteral("descricao"), text("Expedição")}});
    // Each warehouse is also linked to the user ZEPRA, the same login that fillCompany() ties to
    // the company.
    insert(QStringLiteral("zepra_mat.almoxarifado_usuario"),
           {{QStringLiteral("codigo_almoxarifado"), kWarehouse}, {QStringLiteral("username"), QStringLiteral("ZEPRA")}});
    insert(QStringLiteral("zepra_mat.almoxarifado_usuario"),
           {{QStringLiteral("codigo_almoxarifado"), 20}, {QStringLiteral("username"), QStringLiteral("ZEPRA")}});

    // Chambers: number, description, capacity in carcasses, type.
    struct Camara { const char *descricao; int capacidade; const char *tipo; const char *sigla; int trilhos; };
    // The last two values of each chamber are the prefix of its search codes and its number of
    // rails. The rail count must be at least 1, because the capacity is divided by it.
    const Camara camaras[] = {
        {"Resfriamento 01", 160, "C", "C01", 4},
        {"Resfriamento 02", 160, "C", "C02", 4},
        {"Sequestro", 30, "S", "SEQ", 1},
        {"Túnel de Congelamento", 300, "T", "TUN", 1},
    };
    // Runs on through all the chambers without starting again: the first has addresses 1 to 4, the
    // second 5 to 8, Sequestro 9 and the tunnel 10. The production lines below refer to these
    // numbers.
    int address = 1;
    // The position plus one serves as both the id and the number of the chamber, and its addresses
    // point back to it with the same value. The 4 is the length of the list above.
    for (int c = 0; c < 4; ++c) {
        const Camara &camara = camaras[c];
        insert(QStringLiteral("zepra_mat.camara"), {{QStringLiteral("id_camara"), c + 1},
                                                    {QStringLiteral("numero_camara"), c + 1},
                                                    {QStringLiteral("descricao"), text(camara.descricao)},
                                                    {QStringLiteral("capacidade"), camara.capacidade},
                                                    {QStringLiteral("tipo_camara"), text(camara.tipo)}});
        for (int t = 1; t <= camara.trilhos; ++t) {
            // Rail numbers are padded to two digits, which keeps the search codes equally long:
            // rail 3 of the first chamber is "Resfriamento 01 - Trilho 03", found as C01T03. The
            // capacity is shared out evenly, 160 / 4 = 40 positions per rail; this is integer
            // division, so a capacity that is not a multiple of the rails would lose the
            // remainder.
            insert(QStringLiteral("zepra_mat.endereco_almoxarifado"),
                   {{QStringLiteral("id_endereco_almoxarifado"), address++},
                    {QStringLiteral("codigo_almoxarifado"), kWarehouse},
                    {QStringLiteral("descricao"), text("%1 - Trilho %2").arg(text(camara.descricao)).arg(t, 2, 10, QLatin1Char('0'))},
                    {QStringLiteral("busca"), QStringLiteral("%1T%2").arg(text(camara.sigla)).arg(t, 2, 10, QLatin1Char('0'))},
                    {QStringLiteral("ativo"), 1},
                    {QStringLiteral("id_camara"), c + 1},
                    {QStringLiteral("tipo_endereco"), QStringLiteral("C")},
                    {QStringLiteral("alocado"), 0},
                    {QStringLiteral("numero_posicoes"), camara.capacidade / camara.trilhos},
                    {QStringLiteral("modo_armazenagem"), QStringLiteral("C")},
                    {QStringLiteral("permite_misturar_produtos"), 1}});
        }
    }

    // Address 1 is the first rail of Resfriamento 01.
    insert(QStringLiteral("zepra_pcp.linha_producao"), {{QStringLiteral("id_linha_producao"), 1},
                                                        {QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                                        {QStringLiteral("descricao"), QStringLiteral("Linha 1 - Abate Bovinos")},
                                                        {QStringLiteral("ativa"), 1},
                                                        {QStringLiteral("codigo_almoxarifado_producao"), kWarehouse},
                                                        {QStringLiteral("id_endereco_almoxarifado"), 1},
                                                        {QStringLiteral("utiliza_plano_armazenagem"), 0},
                                                        {QStringLiteral("utiliza_integ_api_dravinor"), 0},
                                                        {QStringLiteral("modo_operacao_integracao"), 0}});
    // Address 5 is the first rail of Resfriamento 02, because the first chamber uses up four.
    // Changing the rails of the first chamber means changing this number too.
    insert(QStringLiteral("zepra_pcp.linha_producao"), {{QStringLiteral("id_linha_producao"), 2},
                                                        {QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                                        {QStringLiteral("descricao"), text("Linha 2 - Abate Bovinos Exportação")},
                                                        {QStringLiteral("ativa"), 1},
                                                        {QStringLiteral("codigo_almoxarifado_producao"), kWarehouse},
                                                        {QStringLiteral("id_endereco_almoxarifado"), 5},
                                                        {QStringLiteral("utiliza_plano_armazenagem"), 0},
                                                        {QStringLiteral("utiliza_integ_api_dravinor"), 0},
                                                        {QStringLiteral("modo_operacao_integracao"), 0}});
}

// Writes the scale models, this station's reading parameters and its scale item. The parameters
// describe the frame by position, counting from 1. In "\x02E 002455\r" the stability mark is
// character 2 and the weight starts at character 4 and is 6 long, with 1 decimal: 002455 reads as
// 245.5. The start and end of the frame are given as character codes, 2 for STX and 13 for CR.
// These values depend on each other, so another frame layout means changing them together.
void ErpDemoPlant::fillStation()
{
    // Scale models: the generic routine and the two model routines.
    const char *models[][2] = {{"GENERICA", "G"}, {"LIDER", "L"}, {"TOLEDO", "T"}};
    // The generic model comes first and gets id 1, which the station's parameters and its scale
    // item both store as id_balanca. The parameters repeat its name as well, so renaming or
    // reordering the models touches those rows too.
    for (int i = 0; i < 3; ++i) {
        insert(QStringLiteral("zepra_pcp.balanca"), {{QStringLiteral("id_balanca"), i + 1},
                                                     {QStringLiteral("nome_modelo_balanca"), text(models[i][0])},
                                                     {QStringLiteral("rotina"), text(models[i][1])},
                                                     {QStringLiteral("forma_envio_peso"), 0},
                                                     {QStringLiteral("posicao_inicio_seq_pesagem"), 0},
                                                     {QStringLiteral("tamanho_seq_pesagem"), 0}});
    }

    // This station reads a generic indicator whose frame is
    // STX, stability mark ('E' when stable), a space, six digits with one
    // implied decimal and CR, e.g. "\x02E 002455\r" for 245.5 kg.
    insert(QStringLiteral("zepra_pcp.parametro_balanca"),
           {{QStringLiteral("id_parametro_balanca"), 1},
            {QStringLiteral("codigo_empresa"), CodigoEmpresa},
            {QStringLiteral("estacao"), m_terminal},
            {QStringLiteral("id_balanca"), 1},
            {QStringLiteral("balanca"), QStringLiteral("GENERICA")},
            {QStringLiteral("armazena_buffer"), 0},
            {QStringLiteral("porta"), QStringLiteral("COM1")},
            {QStringLiteral("sleep"), 200},
            {QStringLiteral("caracter_estab"), QStringLiteral("E")},
            {QStringLiteral("caracter_zerada"), QStringLiteral("Z")},
            {QStringLiteral("utiliza_estabilizacao_balanca"), 1},
            {QStringLiteral("utiliza_estabilizacao_balancao"), 1},
            {QStringLiteral("tamanho_string"), 6},
            {QStringLiteral("numero_decimais"), 1},
            {QStringLiteral("inicio_string"), 2},
            {QStringLiteral("fim_string"), 13},
            {QStringLiteral("posicoes_peso"), 4},
            {QStringLiteral("posicoes_estab"), 2},
            {QStringLiteral("quantidade_verificacao_peso"), 3},
            {QStringLiteral("variacao_verificacao_peso"), 0},
            {QStringLiteral("bits_segundos"), 9600},
            {QStringLiteral("bits_dados"), 8},
            {QStringLiteral("bits_parada"), 1},
            {QStringLiteral("paridade"), QStringLiteral("Nenhum")},
            {QStringLiteral("controle_fluxo"), QStringLiteral("Nenhum")},
            {QStringLiteral("intervalo_peso"), 5},
            {QStringLiteral("enviar_feedback_leitor_serial"), 0},
            {QStringLiteral("ativa_leitor_2"), 0},
            {QStringLiteral("utiliza_leitor_ph"), 0},
            {QStringLiteral("usa_spool_impressao_etiqueta"), 0},
            {QStringLiteral("terminal_sem_porta_serial"), 1},
            {QStringLiteral("utiliza_rfid"), 0},
            {QStringLiteral("equip_clas_confirmacao_auto"), 0},
            {QStringLiteral("trocar_prod_balanca_zerada"), 0},
            {QStringLiteral("porta_impressora_1"), QStringLiteral("LPT1")},
            {QStringLiteral("porta_impressora_2"), QStringLiteral("LPT2")},
            {QStringLiteral("terminal_dif"), 0},
            {QStringLiteral("permite_enderecar_camara"), 1},
            {QStringLiteral("resolucao_impressora_zebra"), QStringLiteral("1")}});
    // Its default scale item: the indicator on the network, 127.0.0.1:4001.
    insert(QStringLiteral("zepra_pcp.parametro_balanca_item"), {{QStringLiteral("id_parametro_balanca_item"), 1},
                                                                {QStringLiteral("id_parametro_balanca"), 1},
                                                                {QStringLiteral("id_balanca"), 1},
                                                                {QStringLiteral("padrao"), 1},
                                                                {QStringLiteral("forma_envio_peso"), 0},
                                                                {QStringLiteral("comando_leitura_balanca"), 0},
                                                                {QStringLiteral("protocolo_captura_peso"), 0},
                                                                {QStringLiteral("comunicacao"), QStringLiteral("I")},
                                                                {QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                                                                {QStringLiteral("ip_porta"), 4001},
                                                                {QStringLiteral("detectar_porta_serial"), 0}});
}

// Writes the company's slaughter and purchase parameters and the weighing factors. They come after
// storage and places because they name the warehouse kWarehouse and agent 8.
void ErpDemoPlant::fillParameters()
{
    // One row for the company. Its tare of 2.5 equals that of species group 1 in
    // fillClassificationTables(), but it is stored separately, so changing one leaves the other as
    // it was.
    insert(QStringLiteral("zepra_pec.parametros"), {{QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                                    {QStringLiteral("exibir_media_pesagem_carcaca"), 1},
                                                    {QStringLiteral("tara_pesagem_carcaca"), 2.5},
                                                    {QStringLiteral("codigo_almoxarifado_padrao"), kWarehouse},
                                                    {QStringLiteral("codigo_tipo_movimentacao"), 1},
                                                    {QStringLiteral("utiliza_end_class_final"), 0},
                                                    {QStringLiteral("grava_dados_porta"), 1},
                                                    {QStringLiteral("imprime_romaneio_final"), 1},
                                                    {QStringLiteral("aguarda_estabilizacao"), 1},
                                                    {QStringLiteral("etq_abate_sem_rastreabilidade"), 1},
                                                    {QStringLiteral("porta_impressao_etq_abate"), QStringLiteral("LPT1")},
                                                    {QStringLiteral("id_layout_etq_abate"), 1},
                                                    {QStringLiteral("quando_imp_etq_carcaca_abate"), QStringLiteral("C")},
                                                    // ./run maps LPT4 to the folder demo/reports/.
                                                    {QStringLiteral("porta_impressao_romaneio_abate"), QStringLiteral("LPT4")},
                                                    {QStringLiteral("perc_desconto_acerto_preco"), 0.5},
                                                    {QStringLiteral("utiliza_desconto_default_preco"), 0},
                                                    {QStringLiteral("modo_classificacao_final"), 0},
                                                    {QStringLiteral("exibir_resumo_abate_destino"), 1},
                                                    {QStringLiteral("exibir_resumo_abate_sexo"), 1},
                                                    {QStringLiteral("exibir_resumo_abate_peso"), 1},
                                                    {QStringLiteral("exibir_resumo_abate_especie"), 1},
                                                    {QStringLiteral("exibir_resumo_abate_classif"), 1},
                                                    {QStringLiteral("local_imp_etq_rastreabilidade"), 0},
                                                    {QStringLiteral("layout_etiqueta_classificacao"), 2},
                                                    {QStringLiteral("utiliza_etiquetas_simultaneas"), 0},
                                                    {QStringLiteral("imprimir_p1_traseiro"), 1},
                                                    {QStringLiteral("imprimir_p2_traseiro"), 0},
                                                    {QStringLiteral("imprimir_p1_ponta_agulha"), 1},
                                                    {QStringLiteral("imprimir_p2_ponta_agulha"), 0},
                                                    {QStringLiteral("imprimir_p1_dianteiro"), 0},
                                                    {QStringLiteral("imprimir_p2_dianteiro"), 1},
                                                    {QStringLiteral("utiliza_class_auto_carcaca"), 0},
                                                    {QStringLiteral("utiliza_desclassificacao_banda"), 0},
                                                    {QStringLiteral("valida_classif_final_banda"), 1},
                                                    {QStringLiteral("exibir_carcaca_fora_sequencia"), 0},
                                                    {QStringLiteral("abate_genero_nao_negociado"), 0},
                                                    {QStringLiteral("fechamento_escala_abate"), 1}});
    insert(QStringLiteral("zepra_pec.parametro_ordem_compra"),
           {{QStringLiteral("codigo_empresa"), CodigoEmpresa}, {QStringLiteral("exibicao_assessor_recebimento"), QStringLiteral("F")}});

    // The weighing factor: enabled, in kilograms, at 0 (nothing deducted);
    // one agent has his own percentage row, not in force.
    insert(QStringLiteral("zepra_pec.parametro_pesagem"), {{QStringLiteral("id_parametro_pesagem"), 1},
                                                           {QStringLiteral("ativo"), 1},
                                                           {QStringLiteral("habilita_processo"), 1},
                                                           {QStringLiteral("tipo_fator"), QStringLiteral("K")},
                                                           {QStringLiteral("fator"), 0},
                                                           {QStringLiteral("k"), 1.0},
                                                           {QStringLiteral("fator_macho"), 0.5},
                                                           {QStringLiteral("fator_femea"), 0.3}});
    // Entity 8 is the second agent written by fillPlaces(). ativo = 0 is what keeps the row out of
    // force, although habilita_processo is 1; its type is P, a percentage, where the general row
    // above uses K, kilograms.
    insert(QStringLiteral("zepra_pec.parametro_pesagem_assessor"), {{QStringLiteral("id_parametro_pesagem_assessor"), 1},
                                                                    {QStringLiteral("id_entidade"), 8},
                                                                    {QStringLiteral("ativo"), 0},
                                                                    {QStringLiteral("habilita_processo"), 1},
                                                                    {QStringLiteral("tipo_fator"), QStringLiteral("P")},
                                                                    {QStringLiteral("fator"), 2},
                                                                    {QStringLiteral("k"), 0.5},
                                                                    {QStringLiteral("fator_macho"), 0.0},
                                                                    {QStringLiteral("fator_femea"), 0.0}});
}
