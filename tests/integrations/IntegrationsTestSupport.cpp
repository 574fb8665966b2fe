/*
 * Builds in-memory dataset rows for the tests and creates the Qt application object they need,
 * once per process.
 */
#include "IntegrationsTestSupport.h"

#include <QCoreApplication>
#include <QSqlField>

QSqlRecord registro(const QList<QPair<QString, QVariant>> &campos)
{
    QSqlRecord r;
    for (const auto &[nome, valor] : campos) {
        // The field takes its type from the value, so a typed null stays typed.
        QSqlField campo(nome, valor.metaType());
        campo.setValue(valor);
        r.append(campo);
    }
    return r;
}

AplicacaoQt::AplicacaoQt()
{
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps referring to argc and argv, so both must outlive this
        // constructor.
        static int argc = 1;
        static char nome[] = "integrations-tests";
        static char *argv[] = {nome, nullptr};
        new QCoreApplication(argc, argv);
    }
}
