#pragma once

// The report of unhandled exceptions: whatever escapes a handler is shown in a modal message that
// names the failure, and the application keeps running. No exception crosses the event loop.

#include <exception>
#include <string>

// The message for a failure that escaped a handler; empty for work its user cancelled.
std::string unhandledExceptionText(std::exception_ptr failure);
// Shows that message through the host.
void reportUnhandledException(std::exception_ptr failure);

// Runs a handler; a failure that escapes it becomes the report.
template<class F> void guarded(F &&handler)
{
    try {
        handler();
    } catch (...) {
        reportUnhandledException(std::current_exception());
    }
}
