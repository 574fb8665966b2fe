/*
 * Connects the classification reader to the station's selectors. A valid message travels from the
 * reader's signal through the step queue to aplica, which moves the current row of the matching
 * list and then the focus; an invalid one goes straight to the status text.
 */
#include "LeitorEstacao.h"

#include "ConexoesEstacao.h"
#include "ConsultasEstacao.h"
#include "ContextoEstacao.h"
#include "ControlesEstacao.h"
#include "EstacaoTela.h"
#include "EtapaEstacao.h"
#include "ExceptionGuard.h"

#include <QCoreApplication>

namespace C = ControlesEstacao;
using Campo = LeitorClassificacao::Campo;

LeitorEstacao::LeitorEstacao(ContextoEstacao &contexto, EtapaEstacao &etapa, QObject *parent)
    : QObject(parent), m_contexto(contexto), m_etapa(etapa),
      m_leitor(contexto.conexoes.ComDataPacket1, &contexto.conexoes.ComPortLeitor)
{
    // The accepted length: the raw parameter row's STRING_FIM_LEITOR (the
    // row is the weighing list's).
    m_leitor.setTamanhoMensagem([this] {
        // Read through a callback, not copied once here. Blank or non-numeric text gives a length
        // of 0.
        return m_contexto.conexoes.parametroBalanca().value(QStringLiteral("STRING_FIM_LEITOR")).toString().trimmed().toInt();
    });
    ExceptionGuard::connect(&m_leitor, &LeitorClassificacao::lida, this, [this](Campo campo, int id) {
        // The field and identifier are captured by value, because aplica may run after this
        // handler has returned.
        m_etapa.emSequencia(QStringLiteral("ComDataPacket1Packet"), [this, campo, id] { aplica(campo, id); });
    });
    ExceptionGuard::connect(&m_leitor, &LeitorClassificacao::invalida, this, [this](const QString &mensagem) {
        m_contexto.tela.escreve(C::StatusLeitor, textoLeituraInvalida(mensagem));
    });
}

QString LeitorEstacao::textoLeituraInvalida(const QString &mensagem)
{
    return QStringLiteral("Leitura inválida do leitor: ") + mensagem;
}

void LeitorEstacao::aplica(Campo campo, int id)
{
    ConsultasEstacao &c = m_contexto.consultas;
    EstacaoTela &tela = m_contexto.tela;
    // A valid reading clears the message left by an earlier invalid one.
    tela.escreve(C::StatusLeitor, QString());
    const auto seleciona = [id](LookupDataSet &lista, const char *chave) {
        if (lista.isOpen())
            lista.locate(QString::fromLatin1(chave), id);
    };
    switch (campo) {
    case Campo::Especie: seleciona(c.Q_Especie, "ID_ESPECIE_GADO"); break;
    case Campo::Destino: seleciona(c.Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO"); break;
    case Campo::Qualidade:
        if (tela.habilitado(C::Qualidade))
            seleciona(c.Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA");
        break;
    case Campo::Tipificacao: seleciona(c.Q_TipificacaoCarcaca, "ID_TIPIFICACAO_CARCACA"); break;
    case Campo::Nenhum: break;
    }
    // Events pending after the selection are handled before the focus is tested, so other handlers
    // can run inside this call.
    QCoreApplication::processEvents();
    if (tela.podeFocar(C::Peso1))
        tela.foca(C::Peso1);
}
