#pragma once

#include <QByteArray>

// The panel's access token: when set, every request must carry it.  The
// comparison takes the same time whatever the text offered (both sides are
// hashed first, and every byte of the hashes is compared).
class ChavePainel
{
public:
    ChavePainel() = default;
    explicit ChavePainel(const QByteArray &token);

    // Reads the token from the first line of a file; throws ModuleError
    // when the file cannot be read or holds no token.
    static ChavePainel doArquivo(const QString &caminho);

    bool exigida() const { return !m_resumo.isEmpty(); }
    bool confere(const QByteArray &oferecida) const;

private:
    QByteArray m_resumo;
};
