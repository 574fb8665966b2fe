#pragma once

#include <QString>

// The demo plant's fixed data: species, weight classes, lots, owners and
// their towns, shared by the files that fill the plant.
namespace DemoPlantData {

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

inline constexpr SpeciesData kSpecies[] = {
    {1, "Boi", "D", "M", 1, 1, 80.0, 101, 141.0, 13.0},
    {2, "Vaca", "D", "F", 2, 1, 70.0, 102, 112.0, 11.0},
    {3, "Novilha", "D", "F", 2, 1, 60.0, 103, 101.0, 9.0},
    {4, "Novilho", "D", "M", 1, 1, 70.0, 104, 122.0, 10.0},
    {5, "Bezerro", "U", "M", 1, 2, 20.0, 105, 48.0, 7.0},
};

inline const SpeciesData &species(int id)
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

inline constexpr WeightClass kTwoSideClasses[] = {
    {"Até 14 @", 0.0, 209.999},
    {"14 a 16 @", 210.0, 239.999},
    {"16 a 18 @", 240.0, 269.999},
    {"18 a 20 @", 270.0, 299.999},
    {"Acima de 20 @", 300.0, 9999.0},
};

inline constexpr WeightClass kSingleClasses[] = {
    {"Até 3 @", 0.0, 44.999},
    {"3 a 4 @", 45.0, 59.999},
    {"Acima de 4 @", 60.0, 9999.0},
};

inline int classId(int especie, int index)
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

inline constexpr LotData kLots[] = {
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

inline constexpr City kCities[] = {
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

inline constexpr Owner kOwners[] = {
    {"João Batista de Oliveira", "318.442.091-07", "Fazenda Santa Luzia", 1, "MT-5101803-0A1B2C3D4E5F"},
    {"Agropecuária Boa Esperança Ltda", "07.215.338/0001-42", "Fazenda Boa Esperança", 2, "MT-5100201-9F8E7D6C5B4A"},
    {"Maria Aparecida Souza Lima", "552.107.386-20", "Fazenda Três Irmãos", 3, "MT-5106257-11223344AABB"},
    {"Antônio Carlos Pereira", "204.993.571-68", "Fazenda São Bento", 4, "GO-5202155-CCDD55667788"},
    {"Sebastião Rodrigues da Silva", "671.830.245-11", "Fazenda Água Limpa", 5, "GO-5218805-99AA00BB11CC"},
    {"Luiz Fernando Cavalcanti", "439.618.752-93", "Fazenda Recanto do Cerrado", 6, "MT-5102702-DDEE22FF3344"},
};

// Storage addresses of the production warehouse: chamber, number of tracks.
inline constexpr int kWarehouse = 10;
inline constexpr int kCarcassAddresses[] = {1, 2, 3, 4, 5, 6, 7, 8};

inline QString text(const char *value)
{
    return QString::fromUtf8(value);
}

} // namespace DemoPlantData
