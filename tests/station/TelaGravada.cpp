/*
 * Answers the station's prompts without an operator: each request is recorded for the test to
 * inspect, then answered from values the test set beforehand.
 */
#include "TelaGravada.h"

#include "Query.h"
#include "ReimpressaoCabecas.h"

QString TelaGravada::pedeTexto(const QString &titulo, const QString &rotulo, bool *ok)
{
    perguntas << titulo + QLatin1Char('|') + rotulo;
    std::optional<QString> resposta;
    // An exhausted queue and a queued empty optional both end as a cancel: *ok false and an empty
    // string.
    if (!respostas.empty()) {
        resposta = respostas.front();
        respostas.pop_front();
    }
    *ok = resposta.has_value();
    return resposta.value_or(QString());
}

QVariant TelaGravada::pesquisa(const QString &sql, const QVariantMap &valores,
                               const std::function<void(QSqlRecord &)> &calculo, int campoResultado,
                               const QString &campoOrdem, int alargamento)
{
    // Runs the statement as the lookup dialog would, values bound by name.
    Pesquisa p{sql, valores, campoResultado, campoOrdem, alargamento, {}};
    Query q(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    QVariant resultado;
    while (q.next()) {
        QSqlRecord linha = q.record();
        if (calculo)
            calculo(linha);
        // campoResultado counts from 1, so 3 reads index 2. The test runs after calculo, compares
        // as numbers, and the last matching row wins.
        if (!escolha.isNull() && linha.value(campoResultado - 1).toDouble() == escolha.toDouble())
            resultado = linha.value(campoResultado - 1);
        p.linhas << linha;
    }
    pesquisas.push_back(p);
    return resultado;
}

int TelaGravada::pedeQuantidadeCabecas(EstadoEstacao &estado)
{
    ++pedidosQuantidade;
    // The preset count is not used up, so repeated requests get the same answer.
    ReimpressaoCabecas::fecha(estado, quantidadeCabecas);
    return quantidadeCabecas;
}
