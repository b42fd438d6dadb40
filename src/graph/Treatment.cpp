#include "graph/Treatment.h"

#include "base/Context.h"
#include "base/Errors.h"

namespace orvel {

int SubsetColumn(int k) {
    static constexpr int kColumns[] = {1, 2, 4, 6};
    if (k < kSubsetRaw || k > kSubsetKa2) Raise(err::SubscriptOutOfRange);
    return kColumns[k];
}

bool FirstUseThisRun(Context& ctx, std::string_view command) {
    return ctx.noticesShown.emplace(command).second;
}

void ShowMessage(Context& ctx, const std::string& text) {
    MessageRequest box;
    box.text = text;
    ctx.ports.messages.show(box);
}

std::string AskInput(Context& ctx, const std::string& prompt, const std::string& defaultAnswer,
                     const std::string& title) {
    InputRequest r;
    r.prompt = prompt;
    r.title = title;
    r.defaultAnswer = defaultAnswer;
    return ctx.ports.input.ask(r);
}

}  // namespace orvel
