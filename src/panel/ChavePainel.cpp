/*
 * Keeps the SHA-256 digest of the panel's token, not the token itself, and checks offered tokens
 * against it.
 */
#include "ChavePainel.h"

#include "ModuleError.h"

#include <QCryptographicHash>
#include <QFile>

namespace {
QByteArray resumo(const QByteArray &texto)
{
    return QCryptographicHash::hash(texto, QCryptographicHash::Sha256);
}
} // namespace

// An empty token leaves the digest empty, which exigida() reads as "no token required".
ChavePainel::ChavePainel(const QByteArray &token) : m_resumo(token.isEmpty() ? QByteArray() : resumo(token)) {}

ChavePainel ChavePainel::doArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ModuleError(QStringLiteral("não foi possível ler o arquivo da chave %1: %2").arg(caminho, arquivo.errorString()));
    const QByteArray token = arquivo.readLine().trimmed();
    if (token.isEmpty())
        throw ModuleError(QStringLiteral("o arquivo da chave %1 está vazio").arg(caminho));
    return ChavePainel(token);
}

bool ChavePainel::confere(const QByteArray &oferecida) const
{
    if (!exigida())
        return true;
    const QByteArray outro = resumo(oferecida);
    unsigned char diferenca = 0;
    // Both digests have the same fixed length, so the index fits either one.
    for (int i = 0; i < m_resumo.size(); ++i)
        diferenca |= static_cast<unsigned char>(m_resumo[i] ^ outro[i]);
    return diferenca == 0;
}
