#pragma once
#include <QApplication>

#include <exception>
#include <type_traits>
#include <utility>

// The application object. An exception that escapes an event handler is shown to the player
// in a message dialog, and the program goes on with the next event.
class ZentrelApplication : public QApplication {
public:
    ZentrelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the error that stopped the running action in a message dialog.
void ShowUnhandledError(std::exception_ptr error);

// A handler for connect() that shows any error it lets escape with ShowUnhandledError, so the
// exception never unwinds through the toolkit's own frames. The signal's arguments are passed
// on when the handler takes them.
template <typename Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... arguments) {
        try {
            if constexpr (std::is_invocable_v<const Handler&, decltype(arguments)...>)
                handler(std::forward<decltype(arguments)>(arguments)...);
            else
                handler();
        } catch (...) {
            ShowUnhandledError(std::current_exception());
        }
    };
}
