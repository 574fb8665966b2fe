#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

class RegistroCarcaca;
struct ContextoEstacao;

// A side whose COMMIT the connection took (the server may hold it or not):
// looked up right after the registration that met it, or, while the server
// is away, when the weighing is opened again, before anything else.  Stored,
// what follows a stored side runs once (label, totals, slip line, scale log,
// traceability) and the weighing goes on; not stored, the side's failure
// stands.
class ConferenciaDuvida
{
public:
    ConferenciaDuvida(ContextoEstacao &contexto, RegistroCarcaca &registro);

    // Right after the registration that left the side in doubt.  Nothing
    // when the side is stored (what follows it has run); otherwise the words
    // the side's failure adds: not stored, or still in doubt while the
    // server is away.
    std::optional<QString> confereAgora();
    // At the opening of the weighing: a side still in doubt is looked up;
    // throws ConexaoPerdida (saying the side is in doubt) while the server
    // is away.
    void confereNaAbertura();

    // A carcass weighed once whose side 1 was found stored at the opening:
    // the opening resumes it and completes it, once.
    const QVariant &unicaACompletar() const { return m_unicaACompletar; }
    QVariant tomaUnicaACompletar() { return std::exchange(m_unicaACompletar, QVariant()); }

private:
    void concluiGravado(bool continua);

    ContextoEstacao &m_contexto;
    RegistroCarcaca &m_registro;
    QVariant m_unicaACompletar;
};
