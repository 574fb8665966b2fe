#include "ErpDemoPlant.h"

#include "DatabaseRoutines.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "Transaction.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Species of the plant.  The weights are the mean and spread of one side (of
// the whole carcass for single weighing).
struct SpeciesData
{
    int id;
    const char *descricao;
    const char *pesagem;
    const char *sexo;
    int genero;
    int grupo;
    double pesoMinimo;
    int produto;
    double mean;
    double spread;
};

const SpeciesData kSpecies[] = {
    {1, "Boi", "D", "M", 1, 1, 80.0, 101, 141.0, 13.0},
    {2, "Vaca", "D", "F", 2, 1, 70.0, 102, 112.0, 11.0},
    {3, "Novilha", "D", "F", 2, 1, 60.0, 103, 101.0, 9.0},
    {4, "Novilho", "D", "M", 1, 1, 70.0, 104, 122.0, 10.0},
    {5, "Bezerro", "U", "M", 1, 2, 20.0, 105, 48.0, 7.0},
};

const SpeciesData &species(int id)
{
    return kSpecies[id - 1];
}

// Weight classes by total carcass weight, in arrobas of 15 kg.
struct WeightClass
{
    const char *descricao;
    double inicial;
    double final;
};

const WeightClass kTwoSideClasses[] = {
    {"Até 14 @", 0.0, 209.999},
    {"14 a 16 @", 210.0, 239.999},
    {"16 a 18 @", 240.0, 269.999},
    {"18 a 20 @", 270.0, 299.999},
    {"Acima de 20 @", 300.0, 9999.0},
};

const WeightClass kSingleClasses[] = {
    {"Até 3 @", 0.0, 44.999},
    {"3 a 4 @", 45.0, 59.999},
    {"Acima de 4 @", 60.0, 9999.0},
};

int classId(int especie, int index)
{
    return especie * 10 + index + 1;
}

// The state a lot is left in at the end of the generated day.
enum class LotState { NaoAbatido, Iniciado, Abatido, Encerrado };

struct LotItem
{
    int especie;
    int cabecas;
};

struct LotData
{
    int linha;
    int proprietario; // index into kOwners
    int assessor;     // entity id of the livestock agent
    LotItem itens[2];
    LotState estado;
    int pesadas;   // heads weighed (all the others when the lot is done)
    int graxaria;  // heads sent to the rendering plant
    int destino;
    const char *observacao;
};

const LotData kLots[] = {
    {1, 0, 7, {{1, 16}, {2, 4}}, LotState::Encerrado, 20, 0, 1, "Abate normal. Gado de pasto."},
    {1, 1, 8, {{1, 18}, {0, 0}}, LotState::Abatido, 18, 0, 2, "Lote habilitado China."},
    {1, 2, 7, {{1, 10}, {3, 8}}, LotState::Iniciado, 7, 0, 1, "Confinamento - 90 dias."},
    {1, 3, 8, {{2, 12}, {3, 6}}, LotState::NaoAbatido, 0, 0, 1, ""},
    {2, 4, 7, {{4, 14}, {2, 6}}, LotState::Abatido, 12, 8, 3, "Animais com contusões no transporte."},
    {2, 5, 8, {{5, 10}, {1, 6}}, LotState::Iniciado, 5, 0, 1, "Bezerros de descarte e bois de reposição."},
    {2, 0, 7, {{1, 14}, {0, 0}}, LotState::NaoAbatido, 0, 0, 4, "Cota Hilton - conferir rastreabilidade."},
};

struct City
{
    const char *nome;
    const char *uf;
    const char *cep;
    const char *ibge;
};

const City kCities[] = {
    {"Barra do Garças", "MT", "78600-000", "5101803"}, {"Água Boa", "MT", "78635-000", "5100201"},
    {"Nova Xavantina", "MT", "78690-000", "5106257"},  {"Aragarças", "GO", "76240-000", "5202155"},
    {"Rio Verde", "GO", "75900-000", "5218805"},       {"Canarana", "MT", "78640-000", "5102702"},
    {"Goiânia", "GO", "74000-000", "5208707"},
};

struct Owner
{
    const char *nome;
    const char *documento;
    const char *fazenda;
    int cidade;
    const char *car;
};

const Owner kOwners[] = {
    {"João Batista de Oliveira", "318.442.091-07", "Fazenda Santa Luzia", 1, "MT-5101803-0A1B2C3D4E5F"},
    {"Agropecuária Boa Esperança Ltda", "07.215.338/0001-42", "Fazenda Boa Esperança", 2, "MT-5100201-9F8E7D6C5B4A"},
    {"Maria Aparecida Souza Lima", "552.107.386-20", "Fazenda Três Irmãos", 3, "MT-5106257-11223344AABB"},
    {"Antônio Carlos Pereira", "204.993.571-68", "Fazenda São Bento", 4, "GO-5202155-CCDD55667788"},
    {"Sebastião Rodrigues da Silva", "671.830.245-11", "Fazenda Água Limpa", 5, "GO-5218805-99AA00BB11CC"},
    {"Luiz Fernando Cavalcanti", "439.618.752-93", "Fazenda Recanto do Cerrado", 6, "MT-5102702-DDEE22FF3344"},
};

// Storage addresses of the production warehouse: chamber, number of tracks.
const int kWarehouse = 10;
const int kCarcassAddresses[] = {1, 2, 3, 4, 5, 6, 7, 8};

QString text(const char *value)
{
    return QString::fromUtf8(value);
}

} // namespace

ErpDemoPlant::ErpDemoPlant(TDataModule_Library &dataModule, quint32 seed) : m_dataModule(dataModule), m_random(seed) {}

ErpDemoPlant::~ErpDemoPlant() = default;

bool ErpDemoPlant::isNew(TDataModule_Library &dataModule)
{
    Query companies(dataModule, QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM zepra_fis.empresa"));
    Query lots(dataModule, QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM zepra_pec.lote_abate"));
    return companies.scalar().toInt() == 0 && lots.scalar().toInt() == 0;
}

void ErpDemoPlant::fill()
{
    Query clock(m_dataModule, QStringLiteral("SELECT {agora} AS AGORA {dual}"));
    clock.exec();
    clock.next();
    fill(clock.dateTime(QStringLiteral("AGORA")).date());
}

void ErpDemoPlant::fill(const QDate &day)
{
    m_day = day;
    m_terminal = NomeTerminal();
    Transaction unit(m_dataModule);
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

Query &ErpDemoPlant::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<Query>(m_dataModule, sql)).first;
    return *it->second;
}

void ErpDemoPlant::insert(const QString &table, const Row &row)
{
    // Column names are this file's own constants; every value is bound.
    QStringList columns;
    QStringList placeholders;
    for (const auto &field : row) {
        columns << field.first;
        placeholders << QLatin1Char(':') + field.first;
    }
    Query &statement = prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))));
    for (const auto &field : row)
        statement.bind(field.first, field.second);
    statement.exec();
}

QDateTime ErpDemoPlant::at(int hour, int minute) const
{
    return QDateTime(m_day, QTime(hour, minute));
}

int ErpDemoPlant::pick(int count)
{
    return int(m_random.bounded(quint32(count)));
}

double ErpDemoPlant::sideWeight(double mean, double spread)
{
    // Sum of three uniform draws: a bell around the mean, never far off.
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += m_random.bounded(2.0) - 1.0;
    const double weight = mean + spread * sum;
    return std::round(weight * 2.0) / 2.0; // the scale's step of 0.5 kg
}

QVariant ErpDemoPlant::weightClass(int especie, double total) const
{
    const bool single = QLatin1String(species(especie).pesagem) == QLatin1String("U");
    const WeightClass *classes = single ? kSingleClasses : kTwoSideClasses;
    const int count = single ? int(std::size(kSingleClasses)) : int(std::size(kTwoSideClasses));
    for (int i = 0; i < count; ++i) {
        if (total >= classes[i].inicial && total <= classes[i].final)
            return classId(especie, i);
    }
    return classId(especie, 0);
}

void ErpDemoPlant::fillCompany()
{
    insert(QStringLiteral("zepra_fis.empresa"), {{QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                                 {QStringLiteral("nome"), text("Frigorífico Vale do Araguaia Ltda")},
                                                 {QStringLiteral("cgc"), QStringLiteral("12.345.678/0001-90")}});
    insert(QStringLiteral("zepra.usuario_empresa"),
           {{QStringLiteral("username"), QStringLiteral("ZEPRA")}, {QStringLiteral("codigo_empresa"), CodigoEmpresa}});
    insert(QStringLiteral("zepra_rh.funcionario"), {{QStringLiteral("id_funcionario"), 1},
                                                    {QStringLiteral("username"), QStringLiteral("ZEPRA")},
                                                    {QStringLiteral("nome"), text("José Carlos Ferreira")},
                                                    {QStringLiteral("imprimir_pesagem_carcaca"), 1},
                                                    {QStringLiteral("permite_acompanhar_peso_abate"), 1},
                                                    {QStringLiteral("permite_liberar_pes_carcaca"), 1}});
    insert(QStringLiteral("zepra.config_zepra"), {{QStringLiteral("id_config_zepra"), 1},
                                                  {QStringLiteral("utiliza_rastreabilidade"), 0},
                                                  {QStringLiteral("gerar_estoque_abate"), QStringLiteral("E")},
                                                  // The lot report is the A4 page report, printed whole.
                                                  {QStringLiteral("layout_pesagem_carcaca"), QStringLiteral("LAYOUT_A")},
                                                  {QStringLiteral("arquivo_balanca"), QVariant()}});

    const char *products[] = {"CARCAÇA BOVINA - BOI", "CARCAÇA BOVINA - VACA", "CARCAÇA BOVINA - NOVILHA",
                              "CARCAÇA BOVINA - NOVILHO", "CARCAÇA BOVINA - BEZERRO"};
    for (int i = 0; i < 5; ++i) {
        insert(QStringLiteral("zepra_ven.produto"), {{QStringLiteral("sequencial_produto"), 101 + i},
                                                     {QStringLiteral("descricao"), text(products[i])},
                                                     {QStringLiteral("codigo_produto"), QString::number(10101 + i)},
                                                     {QStringLiteral("ativo"), 1}});
    }
}

void ErpDemoPlant::fillPlaces()
{
    int id = 1;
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
        const City &city = kCities[owner.cidade - 1];
        const bool company = QByteArray(owner.documento).contains('/');
        insert(QStringLiteral("zepra_ven.entidade"),
               {{QStringLiteral("id_entidade"), id},
                {QStringLiteral("nome"), text(owner.nome)},
                {QStringLiteral("nome_fantasia"), company ? text(owner.fazenda) : text(owner.nome)},
                {QStringLiteral("cnpj_cpf"), text(owner.documento)},
                {QStringLiteral("inscricao_estadual"), QStringLiteral("13.%1.%2-0").arg(100 + id * 7).arg(200 + id * 13)},
                {QStringLiteral("endereco"), text("Rodovia BR-158, km %1, Zona Rural").arg(40 + id * 17)},
                {QStringLiteral("id_cidade"), owner.cidade},
                {QStringLiteral("cep"), text(city.cep)}});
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
        ++id;
    }

    // Livestock agents (entities 7 and 8).
    const char *agents[][3] = {{"Marcos Vinícius Almeida", "Marcão Assessoria Pecuária", "401.227.683-54"},
                               {"Rogério Nunes Pacheco", "Nunes Corretagem de Gado", "283.516.904-72"}};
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

void ErpDemoPlant::fillClassificationTables()
{
    insert(QStringLiteral("zepra_pec.genero"), {{QStringLiteral("id_genero"), 1}, {QStringLiteral("descricao"), QStringLiteral("Macho")}});
    insert(QStringLiteral("zepra_pec.genero"), {{QStringLiteral("id_genero"), 2}, {QStringLiteral("descricao"), text("Fêmea")}});
    const char *ages[][2] = {{"Dente de leite", "0D"}, {"Dois dentes", "2D"}, {"Quatro dentes", "4D"},
                             {"Seis dentes", "6D"}, {"Oito dentes", "8D"}};
    for (int i = 0; i < 5; ++i) {
        insert(QStringLiteral("zepra_pec.idade"), {{QStringLiteral("id_idade"), i + 1},
                                                   {QStringLiteral("descricao"), text(ages[i][0])},
                                                   {QStringLiteral("sigla"), text(ages[i][1])}});
    }
    for (int genero = 1; genero <= 2; ++genero) {
        for (int idade = 1; idade <= 5; ++idade)
            insert(QStringLiteral("zepra_pec.genero_idade"), {{QStringLiteral("id_genero"), genero}, {QStringLiteral("id_idade"), idade}});
    }

    insert(QStringLiteral("zepra_pec.tara_grupo_especie"),
           {{QStringLiteral("id_grupo_especie"), 1}, {QStringLiteral("codigo_empresa"), CodigoEmpresa}, {QStringLiteral("tara"), 2.5}});
    insert(QStringLiteral("zepra_pec.tara_grupo_especie"),
           {{QStringLiteral("id_grupo_especie"), 2}, {QStringLiteral("codigo_empresa"), CodigoEmpresa}, {QStringLiteral("tara"), 1.0}});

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
        const bool single = QLatin1String(s.pesagem) == QLatin1String("U");
        const WeightClass *classes = single ? kSingleClasses : kTwoSideClasses;
        const int count = single ? int(std::size(kSingleClasses)) : int(std::size(kTwoSideClasses));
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
    const Tipificacao tipificacoes[] = {
        {"Normal", "N", 0.0, 0, 1, 0},          {"China", "CN", 0.0, 0, 0, 0},
        {"União Europeia", "UE", 0.0, 0, 0, 1}, {"Cota Hilton", "HL", 0.0, 0, 0, 1},
        {"Sequestro", "SQ", 2.5, 0, 0, 0},      {"Graxaria", "GX", 100.0, 1, 0, 0},
    };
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

    const char *qualities[] = {"1 - Ausente", "2 - Escassa", "3 - Mediana", "4 - Uniforme", "5 - Excessiva"};
    id = 1;
    for (const char *q : qualities)
        insert(QStringLiteral("zepra_pec.qualidade_carcaca"), {{QStringLiteral("id_qualidade_carcaca"), id++}, {QStringLiteral("descricao"), text(q)}});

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
    for (const auto &m : markets) {
        insert(QStringLiteral("zepra_pec.destino_abate"), {{QStringLiteral("id_destino_abate"), id},
                                                           {QStringLiteral("descricao"), text(m[0])},
                                                           {QStringLiteral("sigla"), text(m[1])},
                                                           {QStringLiteral("tipo_destino"), QStringLiteral("D")},
                                                           {QStringLiteral("ativo"), id == 5 ? 0 : 1}});
        ++id;
    }

    const char *occurrences[] = {"Sem ocorrência", "Contusão", "Hematoma", "Abscesso", "Fratura",
                                 "Tuberculose", "Cisticercose", "Condenação total - Graxaria"};
    id = 1;
    for (const char *o : occurrences)
        insert(QStringLiteral("zepra_pec.ocorrencia_abate"), {{QStringLiteral("id_ocorrencia_abate"), id++}, {QStringLiteral("descricao"), text(o)}});

    insert(QStringLiteral("zepra_pec.nomenclatura_abate"), {{QStringLiteral("id_nomenclatura_abate"), 1}, {QStringLiteral("nomenclatura"), QStringLiteral("Abate Linha 1")}});
    insert(QStringLiteral("zepra_pec.nomenclatura_abate"), {{QStringLiteral("id_nomenclatura_abate"), 2}, {QStringLiteral("nomenclatura"), QStringLiteral("Abate Linha 2")}});
}

void ErpDemoPlant::fillStorage()
{
    insert(QStringLiteral("zepra_mat.almoxarifado"), {{QStringLiteral("codigo_almoxarifado"), kWarehouse},
                                                      {QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                                      {QStringLiteral("descricao"), text("Câmaras Frias - Abate")}});
    insert(QStringLiteral("zepra_mat.almoxarifado"), {{QStringLiteral("codigo_almoxarifado"), 20},
                                                      {QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                                      {QStringLiteral("descricao"), text("Expedição")}});
    insert(QStringLiteral("zepra_mat.almoxarifado_usuario"),
           {{QStringLiteral("codigo_almoxarifado"), kWarehouse}, {QStringLiteral("username"), QStringLiteral("ZEPRA")}});
    insert(QStringLiteral("zepra_mat.almoxarifado_usuario"),
           {{QStringLiteral("codigo_almoxarifado"), 20}, {QStringLiteral("username"), QStringLiteral("ZEPRA")}});

    // Chambers: number, description, capacity in carcasses, type.
    struct Camara { const char *descricao; int capacidade; const char *tipo; const char *sigla; int trilhos; };
    const Camara camaras[] = {
        {"Resfriamento 01", 160, "C", "C01", 4},
        {"Resfriamento 02", 160, "C", "C02", 4},
        {"Sequestro", 30, "S", "SEQ", 1},
        {"Túnel de Congelamento", 300, "T", "TUN", 1},
    };
    int address = 1;
    for (int c = 0; c < 4; ++c) {
        const Camara &camara = camaras[c];
        insert(QStringLiteral("zepra_mat.camara"), {{QStringLiteral("id_camara"), c + 1},
                                                    {QStringLiteral("numero_camara"), c + 1},
                                                    {QStringLiteral("descricao"), text(camara.descricao)},
                                                    {QStringLiteral("capacidade"), camara.capacidade},
                                                    {QStringLiteral("tipo_camara"), text(camara.tipo)}});
        for (int t = 1; t <= camara.trilhos; ++t) {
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

    insert(QStringLiteral("zepra_pcp.linha_producao"), {{QStringLiteral("id_linha_producao"), 1},
                                                        {QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                                        {QStringLiteral("descricao"), QStringLiteral("Linha 1 - Abate Bovinos")},
                                                        {QStringLiteral("ativa"), 1},
                                                        {QStringLiteral("codigo_almoxarifado_producao"), kWarehouse},
                                                        {QStringLiteral("id_endereco_almoxarifado"), 1},
                                                        {QStringLiteral("utiliza_plano_armazenagem"), 0},
                                                        {QStringLiteral("utiliza_integ_api_dravinor"), 0},
                                                        {QStringLiteral("modo_operacao_integracao"), 0}});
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

void ErpDemoPlant::fillStation()
{
    // Scale models: the generic routine and the two model routines.
    const char *models[][2] = {{"GENERICA", "G"}, {"LIDER", "L"}, {"TOLEDO", "T"}};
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

void ErpDemoPlant::fillParameters()
{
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

void ErpDemoPlant::fillLot(int index, int &sequenciaAbate, QDateTime &clock)
{
    const LotData &lot = kLots[index];
    const int id = index + 1;
    const Owner &owner = kOwners[lot.proprietario];
    const int entity = lot.proprietario + 1;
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
        animals.insert(animals.end(), item.cabecas, item.especie);
    }
    for (int i = int(animals.size()) - 1; i > 0; --i)
        std::swap(animals[i], animals[pick(i + 1)]);

    const int heads = int(animals.size());
    const int rendering = lot.graxaria;
    const int weighed = (lot.estado == LotState::Abatido || lot.estado == LotState::Encerrado) ? heads - rendering : lot.pesadas;
    const int condemnedAt = lot.estado == LotState::Encerrado ? heads / 2 : -1;
    QDateTime first;
    QDateTime last;
    int graxaBoi = 0;
    int graxaVaca = 0;
    QVariant especieGraxaMacho;
    QVariant especieGraxaFemea;
    std::vector<Row> carcasses;     // weighing records, in weighing order
    std::vector<int> storedSides;   // sides of each put in a chamber

    for (int a = 0; a < heads; ++a) {
        const SpeciesData &s = species(animals[a]);
        const bool male = QLatin1String(s.sexo) == QLatin1String("M");
        const bool single = QLatin1String(s.pesagem) == QLatin1String("U");
        const bool toRendering = a >= heads - rendering;
        const bool isWeighed = !toRendering && a < weighed;
        const bool classified = !toRendering && a < weighed + 3;
        const int sequencia = sequenciaAbate++;

        // The classification of the animal.
        const int tipificacao = toRendering ? 6 : (pick(10) < 6 ? 1 : 2 + pick(3));
        const int qualidade = 2 + pick(3);
        const int tipificacaoCarcaca = male ? (pick(3) == 0 ? 1 : (single ? 4 : 2)) : 3;
        const int raca = 1 + (pick(10) < 6 ? 0 : 1 + pick(5));
        const int idade = single ? 1 : 2 + pick(4);
        const int mercado = lot.destino;
        int ocorrencia = toRendering ? 8 : (pick(10) < 8 ? 1 : 2 + pick(4));
        const bool condemned = a == condemnedAt;
        if (condemned)
            ocorrencia = 6;
        const int endereco = condemned ? 9 : kCarcassAddresses[(m_nextAddressUse / 10) % int(std::size(kCarcassAddresses))];

        if (isWeighed) {
            const double peso1 = condemned ? 0.0 : sideWeight(s.mean, s.spread);
            const double peso2 = (condemned || single) ? 0.0 : std::max(s.pesoMinimo, sideWeight(peso1, 2.0));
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
            storedSides.push_back(condemned ? 0 : (single ? 1 : 2));
            if (!condemned)
                ++m_nextAddressUse;
            if (!first.isValid())
                first = clock;
            last = clock;
        } else if (toRendering) {
            (male ? graxaBoi : graxaVaca) += 1;
            QVariant &especieGraxa = male ? especieGraxaMacho : especieGraxaFemea;
            if (especieGraxa.isNull())
                especieGraxa = s.id;
        }

        const QDateTime classifiedAt = clock.addSecs(-180);
        const QString cracha = QStringLiteral("%1%2").arg(m_day.toString(QStringLiteral("yyMMdd"))).arg(sequencia, 7, 10, QLatin1Char('0'));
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
        if (isWeighed || classified)
            clock = clock.addSecs(single ? 60 : 120);
    }

    // The carcasses, weighed in slaughter order: the database links each new
    // weighing record to the next classified animal of its lot.
    for (std::size_t c = 0; c < carcasses.size(); ++c) {
        const qlonglong carcassId = ProximoSequencial(QStringLiteral("ZEPRA_PEC.SQ_CARCACA_PESAGEM"));
        Row row = carcasses[c];
        row.prepend({QStringLiteral("id_carcaca_pesagem"), carcassId});
        insert(QStringLiteral("zepra_pec.carcaca_pesagem"), row);
        // The label positions of the sides stored in the chamber.
        QVariant endereco;
        for (const auto &field : row) {
            if (field.first == QLatin1String("id_endereco_almoxarifado"))
                endereco = field.second;
        }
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
