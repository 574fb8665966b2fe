/*
 * Checks how reader messages are understood, first as plain text through interpreta and then over
 * a real port. In the second test bytes written to the pseudo-terminal pass through PortaSerial
 * and ComDataPacket to LeitorClassificacao, which signals each line and, depending on its content,
 * a read or an invalid message. The packet component and the reader are attached before the port
 * opens.
 */
#include "Aplicacao.h"
#include "ComDataPacket.h"
#include "LeitorClassificacao.h"
#include "PortaSerial.h"
#include "PseudoTerminal.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Campo = LeitorClassificacao::Campo;
using Tipo = LeitorClassificacao::Mensagem::Tipo;

TEST(LeitorClassificacao, WhatAMessageSays)
{
    struct Caso {
        const char *pacote;
        int tamanho;
        Tipo tipo;
        Campo campo;
        int id;
    } casos[] = {
        {"1 0012", 6, Tipo::Lida, Campo::Especie, 12},
        {"2 0003", 6, Tipo::Lida, Campo::Destino, 3},
        {"3-0002", 6, Tipo::Lida, Campo::Qualidade, 2},
        {"4 0005", 6, Tipo::Lida, Campo::Tipificacao, 5},
        {"\n 1 0012 \r", 6, Tipo::Lida, Campo::Especie, 12},
        {"1 0012XY", 8, Tipo::Lida, Campo::Especie, 12},
        {"1 12", 6, Tipo::Ignorada, Campo::Nenhum, 0},
        {"1 001234", 6, Tipo::Ignorada, Campo::Nenhum, 0},
        {"", 0, Tipo::Ignorada, Campo::Nenhum, 0},
        {"9 0012", 6, Tipo::Lida, Campo::Nenhum, 0},
        {"X 0012", 6, Tipo::Lida, Campo::Nenhum, 0},
        {"1 00A2", 6, Tipo::Invalida, Campo::Nenhum, 0},
        {"1 ????", 6, Tipo::Invalida, Campo::Nenhum, 0},
    };
    for (const Caso &c : casos) {
        const LeitorClassificacao::Mensagem m = LeitorClassificacao::interpreta(QString::fromLatin1(c.pacote), c.tamanho);
        EXPECT_EQ(m.tipo, c.tipo) << c.pacote;
        EXPECT_EQ(m.campo, c.campo) << c.pacote;
        EXPECT_EQ(m.id, c.id) << c.pacote;
    }
}

// The reader on a pseudo-terminal: what the terminal sends, line by line.
TEST(LeitorClassificacao, TheReaderOnItsPortSignalsEachMessageOfTheRightLength)
{
    // The port delivers its data through the event loop, which needs an application object.
    garanteAplicacao();
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.valido());
    PortaSerial porta;
    porta.setPorta(terminal.caminho());
    porta.setVelocidade(9600);
    ComDataPacket pacotes;
    pacotes.setComPort(&porta);
    LeitorClassificacao leitor(pacotes, &porta);
    leitor.setTamanhoMensagem([] { return 6; });
    ASSERT_TRUE(porta.abre());
    QSignalSpy lidas(&leitor, &LeitorClassificacao::lida);
    QSignalSpy invalidas(&leitor, &LeitorClassificacao::invalida);

    struct Caso {
        QByteArray enviado;
        int lidas;
        int invalidas;
        Campo campo;
        // The order of the rows counts, because the last two share one message: "4 00" stays
        // pending until "05\r" completes it.
        int id;
    } casos[] = {
        {"1 0012\r\n", 1, 0, Campo::Especie, 12},
        {"3 0002\r", 1, 0, Campo::Qualidade, 2},
        // A line feed alone ends a line too.
        {"2 0007\n", 1, 0, Campo::Destino, 7},
        {"\r\n3 0004\n", 1, 0, Campo::Qualidade, 4},
        {"1 12\r", 0, 0, Campo::Nenhum, 0},
        {"7 0001\r", 1, 0, Campo::Nenhum, 0},
        {"1 AB12\r", 0, 1, Campo::Nenhum, 0},
        // A message cut in two by the line arrives whole.
        {"4 00", 0, 0, Campo::Nenhum, 0},
        {"05\r", 1, 0, Campo::Tipificacao, 5},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.enviado.toStdString());
        lidas.clear();
        invalidas.clear();
        // The spy is created before the bytes are sent, so the signal cannot be missed. The other
        // two spies live on and are emptied so that their counts belong to this row.
        QSignalSpy linha(&leitor, &LeitorClassificacao::linhaRecebida);
        terminal.escreve(c.enviado);
        // A line's end delivers its message; half a line waits for the rest.
        if (c.enviado.endsWith('\r') || c.enviado.endsWith('\n'))
            ASSERT_TRUE(linha.wait(5000));
        EXPECT_EQ(lidas.size(), c.lidas);
        EXPECT_EQ(invalidas.size(), c.invalidas);
        if (c.lidas == 1) {
            EXPECT_EQ(lidas[0][0].value<Campo>(), c.campo);
            EXPECT_EQ(lidas[0][1].toInt(), c.id);
        }
    }
}
