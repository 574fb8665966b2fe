#include "Rotinas.h"

#include "OperatorUi.h"

#include <QDir>

QString ApenasDigitos(QStringView texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r.append(c);
    return r;
}

QString TiraEspacos(const QString &texto)
{
    qsizetype ini = 0, fim = texto.size();
    while (ini < fim && texto[ini] == u' ')
        ++ini;
    while (fim > ini && texto[fim - 1] == u' ')
        --fim;
    return texto.mid(ini, fim - ini);
}

QString Espacos(int n)
{
    return RepeteCaracter(u' ', n);
}

QString RepeteCaracter(QChar caracter, int n)
{
    return n > 0 ? QString(n, caracter) : QString();
}

QString AlinhaDireita(const QString &texto, int largura)
{
    return Espacos(largura - int(texto.size())) + TiraEspacos(texto);
}

QString AlinhaDireitaCorta(const QString &texto, int largura)
{
    const QString limpo = TiraEspacos(texto);
    if (limpo.size() > largura)
        return limpo.left(qMax(largura, 0));
    return AlinhaDireita(texto, largura);
}

QString AlinhaEsquerdaCorta(const QString &texto, int largura)
{
    const QString limpo = TiraEspacos(texto);
    if (limpo.size() > largura)
        return limpo.left(qMax(largura, 0));
    return limpo + Espacos(largura - int(texto.size()));
}

QString PastaConfiguracao()
{
    QString temporaria = QDir::tempPath();
    QString pasta = temporaria.isEmpty() ? QStringLiteral("/tmp/ZEPRA/")
                                         : QDir(temporaria).filePath(QStringLiteral("DRAVINOR")) + QLatin1Char('/');
    QDir().mkpath(pasta);
    return pasta;
}

QString PortaImpressoraPadrao()
{
    const QString porta = qEnvironmentVariable("ZEPRA_IMPRESSORA_PADRAO").trimmed();
    if (porta.isEmpty())
        OperatorUi::current().warn(
            QStringLiteral("Atenção! Impressora padrão não localizada, verifique se a impressora está instalada!"),
            adviceCaption());
    return porta;
}
