/*
 * Lets a command pass at once when its key is already recorded; otherwise shows the message and
 * records the key, unless Cancel was chosen and refuses.
 */
#include "base/Notices.h"

#include <string>

#include "base/Context.h"

namespace orvel {

bool ShowNoticeOnce(Context& ctx, std::string_view key, const MessageRequest& request,
                    NoticeCancel cancel) {
    const std::string name(key);
    if (ctx.noticesShown.contains(name)) return true;
    const MsgAnswer answer = ctx.ports.messages.show(request);
    if (answer == MsgAnswer::Cancel && cancel == NoticeCancel::Refuses) return false;
    ctx.noticesShown.insert(name);
    return true;
}

}  // namespace orvel
