#pragma once

#include <QString>

#include <functional>

// The tape-2 slips of the whole module, one at a time per port.
//
// A slip runs on the user-interface thread (it reads the database on the
// module's one connection); while it waits for its printer the screen goes
// on processing events, and a second slip asked for meanwhile, or queued
// behind a command, waits until the first has been delivered: two slips
// never interleave on one printer.  What a slip throws is shown to the
// operator and the next one still runs.
namespace FilaExtratoFita2 {

// Runs the slip now when no slip of the port is running, otherwise after
// the running one (and those waiting before it) ends.
void executa(const QString &porta, std::function<void()> trabalho);
// Whether a slip of the port is running or waiting.
bool ocupada(const QString &porta);

} // namespace FilaExtratoFita2
