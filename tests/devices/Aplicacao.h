#pragma once

#include <QCoreApplication>

// The application object the event loop of device tests needs.
inline void garanteAplicacao()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nome[] = "devices-tests";
        static char *argv[] = {nome, nullptr};
        new QCoreApplication(argc, argv);
    }
}
