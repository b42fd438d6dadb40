// The notices by which commands explain themselves the first time they are used in a run. The
// marks live in the context (noticesShown) for the whole run, across closing and reopening a
// window.
#pragma once

#include <string_view>

#include "platform/Ports.h"

namespace orvel {

struct Context;

// How the notice's Cancel button counts.
enum class NoticeCancel {
    Continues,  // any answer continues, and the notice counts as shown
    Refuses,    // Cancel stops the command, and the notice comes again next time
};

// Shows request the first time the command named key asks for it in this run. False only when
// the notice was shown, its Cancel was chosen and cancel is Refuses: the caller then stops.
bool ShowNoticeOnce(Context& ctx, std::string_view key, const MessageRequest& request,
                    NoticeCancel cancel = NoticeCancel::Continues);

}  // namespace orvel
