#include "shell/ShellErrorSink.h"

namespace horumina::shell {

namespace {
ErrorSink& sink()
{
    static ErrorSink current;
    return current;
}
}  // namespace

void SetErrorSink(ErrorSink s)
{
    sink() = std::move(s);
}

void DeliverError(const std::exception_ptr& error)
{
    if (!error || !sink())
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        sink()(e);
    } catch (...) {
        // Only std::exception carries a message for the box.
    }
}

}  // namespace horumina::shell
