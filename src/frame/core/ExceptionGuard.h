#pragma once

#include "ModuleError.h"
#include "OperatorUi.h"

#include <QObject>

#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>

// The one place where an exception that escapes a handler of the module
// reaches the operator (the error form, through OperatorUi::showError).
//
// Qt has no application-wide exception event, and an exception must never
// travel through Qt's event loop.  So every signal of the module is
// connected through ExceptionGuard::connect, and every event handler of a
// base form runs under ExceptionGuard::run; handlers themselves need no
// try/catch to reach the operator.  A SilentAbort (the handler has already
// spoken) stops the action quietly.
class ExceptionGuard
{
public:
    // Shows an error that escaped an action; never throws.
    static void report(const std::exception &error) noexcept;

    // Runs an action; whatever it throws is reported, nothing leaves.
    // Returns false when the action failed.
    template <typename Action>
    static bool run(Action &&action) noexcept
    {
        try {
            std::forward<Action>(action)();
            return true;
        } catch (const SilentAbort &) {
        } catch (const std::exception &error) {
            report(error);
        } catch (...) {
            report(ModuleError(QStringLiteral("Erro desconhecido.")));
        }
        ++s_failures;
        return false;
    }

    // How many actions have failed under the guard so far.  A caller that
    // emits a signal whose handlers run guarded compares it before and after
    // to learn that a handler failed (and has been reported).
    static int failures() noexcept { return s_failures; }

    // Calls the slot with as many leading arguments of the signal as it takes.
    template <std::size_t N, typename Slot, typename Tuple>
    static void callLeading(Slot &slot, Tuple &args)
    {
        if constexpr (takes<Slot, Tuple>(std::make_index_sequence<N>{}))
            callIndices(slot, args, std::make_index_sequence<N>{});
        else
            callLeading<N - 1>(slot, args);
    }

    // QObject::connect with the slot run under the guard.
    template <typename Sender, typename Signal, typename Slot>
    static QMetaObject::Connection connect(const Sender *sender, Signal signal, const QObject *context, Slot slot,
                                           Qt::ConnectionType type = Qt::AutoConnection)
    {
        return QObject::connect(
            sender, signal, context,
            [slot = std::move(slot)](auto &&...args) mutable {
                auto all = std::forward_as_tuple(args...);
                run([&] { callLeading<sizeof...(args)>(slot, all); });
            },
            type);
    }

private:
    inline static int s_failures = 0;

    template <typename Slot, typename Tuple, std::size_t... I>
    static constexpr bool takes(std::index_sequence<I...>)
    {
        return std::is_invocable_v<Slot &, std::tuple_element_t<I, Tuple>...>;
    }
    template <typename Slot, typename Tuple, std::size_t... I>
    static void callIndices(Slot &slot, Tuple &args, std::index_sequence<I...>)
    {
        slot(std::get<I>(args)...);
    }
};
