#pragma once

#include <QString>
#include <QVariant>

// One graphics file of a package, as the send dialog lists it.
struct ArquivoGrf {
    bool selecionado = true;
    QVariant id;
    QString nome;
    QString pacote;
    QString status;
};
