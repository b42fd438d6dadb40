/*
 * Maps the active subset to its curve column and records which commands have already shown their
 * notice.
 */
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
    // emplace tests and marks in one step: second is true only if the name was not yet there.
    return ctx.noticesShown.emplace(command).second;
}

}  // namespace orvel
