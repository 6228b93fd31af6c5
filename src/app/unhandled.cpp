#include "app/unhandled.h"

#include "platform/host.h"
#include "platform/ref.h"
#include "platform/work_limits.h"

#include <stdexcept>

std::string unhandledExceptionText(std::exception_ptr failure)
{
    std::string kind;
    std::string detail;
    try {
        std::rethrow_exception(failure);
    } catch (const WorkLimits::Stop &stop) {
        // A report too large to draw is said to be one, wherever its stop was not caught; a
        // cancel says nothing.
        return stop.message();
    } catch (const NilObjectException &) {
        kind = "NilObjectException";
    } catch (const std::out_of_range &e) {
        kind = "OutOfBoundsException";
        detail = e.what();
    } catch (const XmlException &e) {
        kind = "XmlException";
        detail = e.what();
    } catch (const PlatformException &e) {
        kind = "PlatformException";
        detail = e.what();
    } catch (const std::bad_alloc &) {
        kind = "OutOfMemoryException";
    } catch (const std::exception &e) {
        kind = "RuntimeException";
        detail = e.what();
    } catch (...) {
        kind = "RuntimeException";
    }
    std::string text = "An exception of class " + kind + " was not handled.";
    if (!detail.empty())
        text += "\n" + detail;
    return text;
}

void reportUnhandledException(std::exception_ptr failure)
{
    try {
        // Work its user cancelled has nothing to say.
        const std::string text = unhandledExceptionText(failure);
        if (!text.empty())
            MsgBox(text);
    } catch (...) {
        // The report itself must never throw into the event loop.
    }
}
