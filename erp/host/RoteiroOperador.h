#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class QWidget;

// An operator played from a script, for tests and demonstrations that run
// the host without a person: the host reads it from the environment
// variable ZEPRA_HOST_ROTEIRO and plays it on whatever window is active,
// through the widgets' own events, as a person at the keyboard would.
//
// Steps are separated by ';', each a word and its argument:
//   janela TEXTO    wait for an active window whose title holds TEXTO
//   escolhe TEXTO   make current, in the window's grid, the row with a cell
//                   showing TEXTO (waits for it); "TITULO=TEXTO" looks in
//                   the column of that title only
//   botao NOME      click the window's button whose object name or caption
//                   is NOME, once it is enabled
//   tecla TECLA     press a key ("F6", "Return", "Alt+M"): the window's
//                   action of that shortcut, else the focused widget's key
//   espera MS       wait
// Each step done is told on stderr; a step that cannot be done within 60
// seconds ends the host with a line on stderr and exit code 5.
class RoteiroOperador : public QObject
{
    Q_OBJECT
public:
    explicit RoteiroOperador(const QString &roteiro, QObject *parent = nullptr);

    void inicia();

private:
    void passo();
    // Whether the step is done (false: try again shortly).
    bool executa(const QString &verbo, const QString &argumento);
    static QWidget *janelaAtiva();

    QStringList m_passos;
    int m_atual = 0;
    int m_tentativas = 0;
    QTimer m_relogio;
};
