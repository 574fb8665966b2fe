/*
 * Holds one table that links each selector's scan code, its control on either side, its lists and
 * their key column, and searches it by code or by control. A scanned text goes through doCodigo,
 * which also tells where the value begins; valorLido cleans a value for lookup.
 */
#include "SeletoresClassificacao.h"

#include "ConsultasEstacao.h"
#include "ControlesEstacao.h"

namespace SeletoresClassificacao {

namespace C = ControlesEstacao;
using CE = ConsultasEstacao;

const QList<Seletor> &todos()
{
    // Built once and kept until the program ends, so the pointers returned by the searches stay
    // valid. Selectors with the same member pointer twice share one list, and thus one current
    // row, between both sides.
    static const QList<Seletor> seletores = {
        {QStringLiteral("F2"), C::Especie, C::EspecieB, &CE::Q_Especie, &CE::Q_Especie, QStringLiteral("ID_ESPECIE_GADO")},
        {QStringLiteral("F3"), C::Destino, C::DestinoB, &CE::Q_SiglaTipificacao, &CE::Q_SiglaTipificacaoBD2,
         QStringLiteral("ID_TIPIFICACAO_GADO")},
        {QStringLiteral("F4"), C::TipificacaoCarcaca, C::TipificacaoB, &CE::Q_TipificacaoCarcaca, &CE::Q_TipificacaoCarcaca,
         QStringLiteral("ID_TIPIFICACAO_CARCACA")},
        {QStringLiteral("F5"), C::Qualidade, C::QualidadeB, &CE::Q_QualidadeCarcaca, &CE::Q_QualidadeCarcacaBD2,
         QStringLiteral("ID_QUALIDADE_CARCACA")},
        {QStringLiteral("ALTF6"), C::Raca, QStringLiteral("cmbRacaB"), &CE::Q_Raca, &CE::Q_Raca, QStringLiteral("ID_RACA")},
        {QStringLiteral("ALTF7"), C::Idade, QStringLiteral("cmbIdadeB"), &CE::Q_Idade, &CE::Q_Idade, QStringLiteral("ID_IDADE")},
        {QStringLiteral("ALTF8"), C::Mercado, QStringLiteral("cmbMercadoB"), &CE::Q_Mercado, &CE::Q_Mercado,
         QStringLiteral("ID_DESTINO_ABATE")},
        {QStringLiteral("ALTF9"), C::Ocorrencia, QStringLiteral("cmbOcorrenciaB"), &CE::Q_Ocorrencia, &CE::Q_Ocorrencia,
         QStringLiteral("ID_OCORRENCIA_ABATE")},
        {QString(), C::Enderecamento, C::EnderecamentoB, &CE::Q_Enderecamento, &CE::Q_EnderecamentoBD2,
         QStringLiteral("ID_ENDERECO_ALMOXARIFADO")},
    };
    return seletores;
}

const Seletor *doCodigo(const QString &codigo, int *inicioValor)
{
    // Five-character selectors first: "ALTF6" is not "F..." at position 2.
    for (const int tamanho : {5, 2}) {
        // Position 0 is skipped without being tested. "XF2123" fails as "F2123", then matches "F2"
        // with the value starting at 3; "XALTF67" matches "ALTF6" with the value starting at 6.
        const QString nome = codigo.mid(1, tamanho);
        for (const Seletor &s : todos()) {
            // The size test matters for a code without a value: "XF2" also yields "F2" in the
            // five-character round, and a match there would put the value's start at 6 instead of
            // 3.
            if (s.codigo.size() == tamanho && s.codigo == nome) {
                *inicioValor = 1 + tamanho;
                return &s;
            }
        }
    }
    return nullptr;
}

const Seletor *doControle(const QString &controle, int *lado)
{
    for (const Seletor &s : todos()) {
        if (s.controle1 == controle || s.controle2 == controle) {
            *lado = s.controle1 == controle ? 1 : 2;
            return &s;
        }
    }
    return nullptr;
}

// Each "X" goes, not just the leading one: "x12\r" becomes "12".
QString valorLido(const QString &texto)
{
    QString valor = texto.toUpper();
    valor.remove(QLatin1Char('X'));
    valor.remove(QLatin1Char('\r'));
    valor.remove(QLatin1Char('\n'));
    return valor;
}

} // namespace SeletoresClassificacao
