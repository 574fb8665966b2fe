/*
 * Remembers one side whose store is uncertain and compares its weight with the row on the server.
 * anota fills the record, confere only reads, and the messages are built from the remembered
 * values. Take a message before calling esquece: that clears the side number, and side 2 would
 * then be named as the first.
 */
#include "LadoEmDuvida.h"

#include "Query.h"

#include <cmath>

void LadoEmDuvida::anota(const QVariant &idCarcaca, int lado, double peso, double carcaca1, double carcaca2)
{
    m_id = idCarcaca;
    m_lado = lado;
    m_peso = peso;
    m_carcaca1 = carcaca1;
    m_carcaca2 = carcaca2;
}

bool LadoEmDuvida::confere(TDataModule_Library &dataModule) const
{
    Query q(dataModule, QStringLiteral("SELECT /*PRG# 7184*/ PESO1, PESO2 FROM zepra_pec.carcaca_pesagem\n"
                                       " WHERE ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM"));
    q.bind(QStringLiteral("ID_CARCACA_PESAGEM"), m_id).exec();
    // A missing row counts as not stored. Only the remembered side's column is compared, so a
    // matching weight on the other side proves nothing.
    return q.next() && mesmoPeso(q.value(m_lado == 2 ? QStringLiteral("PESO2") : QStringLiteral("PESO1")), m_peso);
}

bool LadoEmDuvida::mesmoPeso(const QVariant &gravado, double peso)
{
    if (gravado.isNull())
        return false;
    // Whole thousandths are compared because doubles may differ in their last bits: 120.4 and
    // 120.4000001 both give 120400.
    return std::llround(gravado.toDouble() * 1000) == std::llround(peso * 1000);
}

QString LadoEmDuvida::nomeLado() const
{
    return QStringLiteral("%1 peso da carcaça %2/%3 (%4 kg)")
        .arg(m_lado == 2 ? QStringLiteral("segundo") : QStringLiteral("primeiro"), QString::number(m_carcaca1, 'f', 0),
             QString::number(m_carcaca2, 'f', 0), QString::number(m_peso, 'f', 1));
}

QString LadoEmDuvida::mensagemEmDuvida() const
{
    return QStringLiteral("O %1 está em dúvida: a conexão caiu enquanto ele era confirmado. A estação confere se ele foi "
                          "gravado assim que o servidor responder, antes da próxima pesagem.")
        .arg(nomeLado());
}

QString LadoEmDuvida::mensagemGravado() const
{
    return QStringLiteral("O %1 foi gravado: a conexão caiu depois da confirmação e a estação conferiu a gravação.")
        .arg(nomeLado());
}

QString LadoEmDuvida::mensagemNaoGravado() const
{
    // Its label had not been printed yet: the label follows the stored row.
    return QStringLiteral("O %1 não chegou a ser gravado: pese este lado de novo.").arg(nomeLado());
}
