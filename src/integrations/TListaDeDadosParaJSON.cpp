/*
 * Holds the fixed tables that pair a dataset column with the JSON key and value type it is sent
 * as. The two local helpers build the entries, one for a key fed by a column and one for a key
 * without a source column. Each static method owns its table as a function-local static and
 * returns a reference to it, so callers share one instance and must not expect a copy. A table is
 * used either by walking entradas() in order or by asking busca() for one column.
 */
#include "TListaDeDadosParaJSON.h"

namespace {
using T = TJSONTipoCampo;
// The column name of a key that has no dataset column (one space, never a column).
const QString semColuna = QStringLiteral(" ");

// Builds an entry from plain literals. They are read as Latin-1, so names have to stay within that
// set, and an entry without an explicit type is text.
TDeDadosParaJSON e(const char *coluna, const char *chave, T tipo = T::tpString)
{
    return {QString::fromLatin1(coluna), QString::fromLatin1(chave), tipo};
}
// Keeps a key in the table although no column feeds it. Code that goes from columns to keys
// through busca never reaches such an entry; only a walk over entradas() does.
TDeDadosParaJSON semColunaPara(const char *chave, T tipo = T::tpString)
{
    return {semColuna, QString::fromLatin1(chave), tipo};
}
} // namespace

TListaDeDadosParaJSON::TListaDeDadosParaJSON(std::initializer_list<TDeDadosParaJSON> entradas) : m_entradas(entradas) {}

// Linear search where the first match wins, so a column listed twice would only yield its first
// key. The pointer refers into this list's own storage: it stays valid for the static tables, but
// for a local list only until that list is changed or destroyed.
const TDeDadosParaJSON *TListaDeDadosParaJSON::busca(const QString &nomeColunaDataSet) const
{
    // "data_abate" finds an entry written as "DATA_ABATE", which is why the tables can mix upper
    // and lower case column names.
    for (const TDeDadosParaJSON &entrada : m_entradas)
        if (entrada.FNomeColunaDataSet.compare(nomeColunaDataSet, Qt::CaseInsensitive) == 0)
            return &entrada;
    return nullptr;
}

// These entries are also the base of AtualizaPesoResgate, so an entry added, removed or retyped
// here changes that table too.
const TListaDeDadosParaJSON &TListaDeDadosParaJSON::AtualizaPeso()
{
    static const TListaDeDadosParaJSON lista{
        e("DATA_ABATE", "in_dt_abate", T::tpDate),
        e("SEQUENCIA", "in_nr_sequencial", T::tpInteger),
        e("CARCACA", "in_nr_banda", T::tpInteger),
        e("PESO", "in_peso", T::tpNumeric),
    };
    return lista;
}

const TListaDeDadosParaJSON &TListaDeDadosParaJSON::AtualizaPesoResgate()
{
    // The lambda runs once, copies the four entries of AtualizaPeso and appends the lot, giving
    // five with the lot last. The append detaches the copy, so the table of AtualizaPeso keeps its
    // four.
    static const TListaDeDadosParaJSON lista = [] {
        TListaDeDadosParaJSON l = AtualizaPeso();
        l.m_entradas << e("ID_LOTE_ECOTRACE", "in_nr_lote_abate");
        return l;
    }();
    return lista;
}

// Identifies a weighing by date, sequence, side and lot, with no weight entry. It is written out
// in full, so changes to AtualizaPeso do not reach it.
const TListaDeDadosParaJSON &TListaDeDadosParaJSON::CancelaPeso()
{
    static const TListaDeDadosParaJSON lista{
        e("DATA_ABATE", "in_dt_abate", T::tpDate),
        e("SEQUENCIA", "in_nr_sequencial", T::tpInteger),
        e("CARCACA", "in_nr_banda", T::tpInteger),
        e("ID_LOTE_ECOTRACE", "in_nr_lote_abate"),
    };
    return lista;
}

// The side is sent as in_nr_lado here, while the weight tables use in_nr_banda; the keys of one
// table cannot be reused for another.
const TListaDeDadosParaJSON &TListaDeDadosParaJSON::SolicitaCodigoBarras()
{
    static const TListaDeDadosParaJSON lista{
        e("dt_abate", "in_dt_abate", T::tpDate),
        e("nr_sequencial", "in_nr_sequencial", T::tpInteger),
        e("nr_lote_abate", "in_nr_lote_abate"),
        e("nr_lado", "in_nr_lado", T::tpInteger),
    };
    return lista;
}

// Keys start with v_ in this table and with in_ in the classification table, even where both read
// the same column, such as st_forn_cpf_cnpj.
const TListaDeDadosParaJSON &TListaDeDadosParaJSON::EnviaCorrelacionamentoAbate()
{
    static const TListaDeDadosParaJSON lista{
        e("data_abate", "v_dt_abate", T::tpDate),
        e("st_forn_cpf_cnpj", "v_forn_cpf_cnpj"),
        e("st_forn_ie", "v_forn_ie"),
        e("forn_nfs", "v_forn_nfes"),
        e("nr_lote_abate", "v_nr_lote_abate"),
        e("nr_sequencial", "v_nr_sequencial", T::tpInteger),
        e("nr_sequencial_final", "v_nr_sequencial_final", T::tpInteger),
        e("id_escala_abate", "v_nr_escala_abate", T::tpInteger),
    };
    return lista;
}

const TListaDeDadosParaJSON &TListaDeDadosParaJSON::EnviaClassificacaoAbate()
{
    // Types differ between similar columns: id_destino_mercado is numeric and id_empresa_abate is
    // text, while the other id_ columns are integers. Column and key names may also differ beyond
    // the prefix, as with id_contusao and in_flag_contusao.
    static const TListaDeDadosParaJSON lista{
        e("id_acabamento", "in_id_acabamento", T::tpInteger),
        e("id_conformacao", "in_id_conformacao", T::tpInteger),
        e("id_contusao", "in_flag_contusao", T::tpInteger),
        e("data_abate", "in_dt_abate", T::tpDate),
        e("id_destino_abate", "in_id_destino_abate", T::tpInteger),
        e("id_destino_mercado", "in_id_destino_mercado", T::tpNumeric),
        e("st_genero_animal", "in_st_genero_animal"),
        e("st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj"),
        e("id_escala_abate", "in_nr_escala_abate", T::tpInteger),
        e("id_empresa_abate", "in_id_empresa_abate"),
        e("st_forn_ie", "in_st_forn_ie"),
        e("id_status_integracao", "in_id_status_integracao", T::tpInteger),
        e("nr_banda", "in_nr_banda", T::tpInteger),
        e("id_maturidade", "in_id_maturidade", T::tpInteger),
        e("nr_lote_abate", "in_nr_lote_abate"),
        e("id_raca", "in_id_raca", T::tpInteger),
        e("nr_sequencial", "in_nr_sequencial", T::tpInteger),
        e("nr_sequencial_final", "in_nr_sequencial_final", T::tpInteger),
        e("st_sisbov", "in_st_sisbov"),
        e("st_chip", "in_st_chip"),
        e("peso", "in_peso", T::tpNumeric),
        e("in_dif", "in_dif"),
        e("cod_barra_ind", "in_cod_barra_ind"),
    };
    return lista;
}

// The keys have no in_ or v_ prefix here. SEQUENCIA also changes meaning between tables: it feeds
// nr_escala_abate as text in this one, but in_nr_sequencial as an integer in the weight tables.
const TListaDeDadosParaJSON &TListaDeDadosParaJSON::EscalaAbate()
{
    // Five entries share the one-space column name, so a search for that name would stop at
    // faz_num_lar_lau; the others can only be reached through entradas(). Apart from the three
    // dates and the integer QUANTIDADE, everything is text, including numbers such as SEQUENCIA.
    static const TListaDeDadosParaJSON lista{
        e("NUMERO_ORDEM_PRODUCAO", "nr_op"),
        e("DATA_ABATE", "dt_abate", T::tpDate),
        e("CNPJ_FRIGORIFICO", "cnpj_emp_destino"),
        e("PROPRIEDADE_RURAL", "faz_nome"),
        e("NUMERO_CAR", "faz_num_car"),
        e("INCRA", "faz_num_incra"),
        semColunaPara("faz_num_lar_lau"),
        semColunaPara("faz_num_licenca_ambiental"),
        semColunaPara("faz_num_licenca_operacao"),
        e("NIRF", "faz_num_nirf"),
        semColunaPara("faz_num_sisbov"),
        e("PROPRIEDADE_ENDERECO", "faz_endereco"),
        e("PROPRIEDADE_CIDADE", "faz_cidade"),
        e("PROPRIEDADE_ESTADO", "faz_estado"),
        e("PROPRIEDADE_CEP", "faz_cep"),
        e("ID_LOTE_ECOTRACE", "nr_lote_abate"),
        e("SEQUENCIA", "nr_escala_abate"),
        e("SEQUENCIA_INICIAL_LOTE", "nr_seq_abate"),
        e("CURRAIS", "nr_currais"),
        e("SIGLA", "mercado"),
        e("QUANTIDADE", "qtde", T::tpInteger),
        e("ESPECIE", "tipo_animal"),
        e("GTAS", "gtas"),
        e("NOME_PRODUTOR", "prod_nome_razaosocial"),
        e("CNPJ_PROPRIEDADE", "prod_cpf_cnpj"),
        e("INSCRICAO_PRODUTOR", "prod_num_ie"),
        e("NUMERO_RG", "prod_rg"),
        e("RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor"),
        e("DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", T::tpDate),
        e("ENDERECO", "prod_endereco"),
        e("CIDADE", "prod_cidade"),
        e("UF", "prod_estado"),
        e("CEP", "prod_cep"),
        e("E_MAIL", "prod_email"),
        semColunaPara("dt_alteracao_escala", T::tpDate),
        e("NUMERO_MONITORAMENTO_TAC", "id_monitoramento"),
    };
    return lista;
}

// A separate table for the invoice rows, whose number and series are typed as text like the access
// key.
const TListaDeDadosParaJSON &TListaDeDadosParaJSON::NotasFiscais()
{
    static const TListaDeDadosParaJSON lista{
        e("CHAVE_ACESSO", "chave"),
        e("NUMERO_NOTA_FISCAL_PRODUTOR", "numero"),
        e("SERIE", "serie"),
    };
    return lista;
}
