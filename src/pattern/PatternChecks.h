// The store's check-and-complete operation and the two Tools commands that work on the store.
#pragma once

namespace orvel {

struct Context;
struct PatternSession;

// `verificadate`: makes sure that what a caller needs is in the store. cerex: start, step and
// end; cerefullx: one X per point; cerey: intensities (a store without points has none, whatever
// its flags say, so that nothing is written from it). Asks for a missing range, computes X from
// start and step, creates the deviations (0.1, or the root of a positive intensity) unless they
// were read from a file. False: the caller stops without a message of its own (the user has been
// told already).
bool verificadate(Context& ctx, PatternSession& pattern, bool cerex, bool cerefullx, bool cerey);
// The same check under the name the other windows use.
inline bool CheckData(Context& ctx, PatternSession& pattern, bool needXRange, bool needXValues,
                      bool needY) {
    return verificadate(ctx, pattern, needXRange, needXValues, needY);
}

// Tools > "&Swap X, Y".
void mnuSwap_Click(Context& ctx, PatternSession& pattern);
// Tools > "Truncate data".
void mnuTruncate_Click(Context& ctx, PatternSession& pattern);

}  // namespace orvel
