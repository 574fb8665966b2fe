#pragma once

#include "LeitorClassificacao.h"

#include <QObject>

class EtapaEstacao;
struct ContextoEstacao;

// The classification reader at the station: each message it reads selects
// the species, destination, quality (only while its selector is enabled) or
// typification, and puts the focus on the side-1 weight field, as the
// weighing then goes on.  A message whose identifier is not a number is
// shown as the reader's status text, without a dialog that would take the
// window's activation from the weighing.  A message that arrives during a step (a side
// being registered) waits for the step's end; messages are applied in the
// order they came.
class LeitorEstacao : public QObject
{
    Q_OBJECT
public:
    LeitorEstacao(ContextoEstacao &contexto, EtapaEstacao &etapa, QObject *parent = nullptr);

    LeitorClassificacao &leitor() { return m_leitor; }
    // Applies one message now (the work the reader's signal queues).
    void aplica(LeitorClassificacao::Campo campo, int id);
    static QString textoLeituraInvalida(const QString &mensagem);

private:
    ContextoEstacao &m_contexto;
    EtapaEstacao &m_etapa;
    LeitorClassificacao m_leitor;
};
