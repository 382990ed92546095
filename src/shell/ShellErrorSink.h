#pragma once
// Where the folder controls send the errors of their own user interactions,
// such as an in-place rename that the system refuses. The application points
// the sink at its error box. The controls deliver each error from the event
// loop once the interaction is over, so no error travels through the
// toolkit's own code.

#include <exception>
#include <functional>

namespace horumina::shell {

using ErrorSink = std::function<void(const std::exception&)>;

// An empty sink drops the errors.
void SetErrorSink(ErrorSink sink);

// Hands `error` to the sink now (nothing when none is set).
void DeliverError(const std::exception_ptr& error);

}  // namespace horumina::shell
