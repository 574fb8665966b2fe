#include "LotListFixture.h"

#include <QDateTime>

const QDate LotListFixture::hoje(2026, 12, 15);
const QDate LotListFixture::ontem(2026, 12, 14);

void LotListFixture::SetUp()
{
    // Must come first: exec needs the database and the module made there.
    DatabaseTest::SetUp();
    exec("INSERT INTO zepra_fis.empresa (codigo_empresa, nome, cgc) VALUES (1, 'Frigorífico Vale', '12.345.678/0001-90')");
    exec("INSERT INTO zepra_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, "
         "codigo_almoxarifado_producao) VALUES (3, 1, 'Bovinos', 1, 10)");
    exec("INSERT INTO zepra_fin.cidade (id_cidade, nome, uf) VALUES (1, 'Barra do Garças', 'MT')");
    exec("INSERT INTO zepra_ven.entidade (id_entidade, nome, nome_fantasia) VALUES (1, 'João Pecuarista', 'João')");
    exec("INSERT INTO zepra_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, id_cidade) "
         "VALUES (1, 1, 'Fazenda Boa Vista', 1)");
    exec("INSERT INTO zepra_pec.especie_gado (id_especie_gado, descricao, pesagem) VALUES (1, 'Boi', 'D')");
    exec("INSERT INTO zepra_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
         "id_propriedade_rural, id_entidade_proprietario, id_ordem_compra_integracao) VALUES (40, 1, 3, 1, 1, 'OC-40')");
    exec("INSERT INTO zepra_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural, "
         "id_entidade_proprietario) VALUES (1, 40, 1, 1)");
    exec("INSERT INTO zepra_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, "
         "quantidade) VALUES (1, 1, 1, 200)");
    exec("INSERT INTO zepra_rh.funcionario (id_funcionario, username, nome, permite_liberar_pes_carcaca) "
         "VALUES (1, 'ZEPRA', 'Operador', 1)");
    exec("INSERT INTO zepra.config_zepra (id_config_zepra, utiliza_rastreabilidade) VALUES (1, 0)");
    exec("INSERT INTO zepra_pec.parametros (codigo_empresa, utiliza_end_class_final) VALUES (1, 1)");
}

void LotListFixture::lote(int id, const QDate &dia, int heads, int weighed, int rendering, bool closed, int sequencia,
                          int item)
{
    // A sequencia of 0 means the lot's id serves as its sequence too. An open lot gets a typed
    // null closing time; a closed one gets 17:00 of its day.
    exec("INSERT INTO zepra_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, data, sequencia, numero_lote, "
         "qtde_graxa_boi, data_encerramento, rastreado) VALUES (?, 40, ?, ?, ?, ?, ?, 0)",
         {id, dia, sequencia ? sequencia : id, QString::number(id), rendering,
          closed ? QVariant(QDateTime(dia, QTime(17, 0))) : QVariant(QMetaType(QMetaType::QDateTime))});
    exec("INSERT INTO zepra_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
         "numero_curral, quantidade) VALUES (?, ?, ?, ?, ?)",
         {id, id, item, QStringLiteral("C%1").arg(id), heads});
    // Each record holds two carcasses and gets the id 1000 * id + i: lot 7 with two records gives
    // 7000 with carcasses 1 and 2, and 7001 with 3 and 4. Beyond 1000 records the ids would run
    // into those of lot 8.
    for (int i = 0; i < weighed; ++i)
        exec("INSERT INTO zepra_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2, "
             "id_especie_gado) VALUES (?, ?, ?, ?, 120, 118, 1)",
             {id * 1000 + i, id, 2 * i + 1, 2 * i + 2});
}
