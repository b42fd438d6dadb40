#include "graph/Rachinger.h"

#include <cctype>
#include <string>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "graph/GraphCurves.h"
#include "graph/Polynomial.h"
#include "graph/Treatment.h"

namespace orvel {

namespace {

constexpr const char* kNotice =
    "This procedure uses the Rachinger method for Ka2 stripping.\r\nIt is <normal> if you see "
    "meaningless fluctuations in the resulting intensity curve, at the end of the peak. These are "
    "due to the errors in the measurement, see H. P. Klug and L. E. Alexander, X-Ray Diffraction "
    "Procedures, pag. 628. You can later apply brute force, i.e. smoothing.";

}  // namespace

const KalphaPair* FindKalphaPair(std::string_view answer) {
    std::string code(answer.substr(0, 2));
    for (char& c : code)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const KalphaPair& pair : kKalphaPairTable)
        if (code == pair.code) return &pair;
    return nullptr;
}

void RachingerStrip(Context& ctx, GraphCurves& curves, int column, const KalphaPair& tube,
                    double ratio, std::int16_t shift) {
    const std::int32_t n = curves.n;
    const double step = static_cast<float>(curves.x(1, 2) - curves.x(1, 1));

    WorkingPoints<float> y(n);
    WorkingPoints<char> done(n);  // treated as a K-alpha-2 position (or scaled in place)
    for (std::int32_t i = 1; i <= n; ++i)
        y(i) = curves.y(column, i);

    const auto fill = [&](long long p) {
        y(p) = static_cast<float>((static_cast<double>(y(p + 1)) + y(p - 1)) / 2);
        done(p) = 1;
    };
    // A point about to be used as a K-alpha-1 source that the filling below would replace (a
    // gap that no K-alpha-2 position reached, or a point that the subtraction made negative)
    // takes the mean of its neighbours first, as the filling gives it, so that what is
    // subtracted is always stripped intensity.
    const auto complete = [&](long long p) {
        if (p >= 3 && p <= n - 3 && (!done(p) || y(p) < 0)) fill(p);
    };
    long long lastTarget = 0;

    const float lastX = curves.x(1, static_cast<long long>(n) - 1);
    for (long long i = shift + 1; i <= n - shift - 1; ++i) {
        const double twoTheta1 = curves.x(1, i);
        double twoTheta2 = 0;
        std::int16_t fault = 0;
        Kalpha2Angle(ctx, tube.lambda1, tube.lambda2, twoTheta1, twoTheta2, fault);
        if (fault != 0) Raise(err::InputCheck, "Untrappeable error...");
        if (static_cast<float>(twoTheta2) > lastX) break;
        const long long d = TruncateToInteger(checkedDiv(twoTheta2 - twoTheta1, step) + 0.5);
        const long long target = i + d;
        if (done(target)) continue;
        if (d >= 1) {
            // The K-alpha-2 part is subtracted at every K-alpha-2 position. Where noise or too
            // large a ratio takes a point below zero, the filling replaces it by the mean of its
            // neighbours. (A test of the point against half its source, instead, decides at
            // random where a resolved doublet's K-alpha-2 line stands alone, and leaves much of
            // that line in place.)
            complete(i - shift);
            y(target) = static_cast<float>(y(target) - ratio * y(i - shift));
            // Where the K-alpha-2 distance grows by one point, the point passed over lies between
            // two stripped points: it takes their mean now, before it is anyone's neighbour.
            if (target == lastTarget + 2 && !done(target - 1)) fill(target - 1);
            lastTarget = target;
        } else {
            y(i) = static_cast<float>(y(i) / (1 + ratio));
        }
        done(target) = 1;
    }

    for (long long i = 3; i <= n - 3; ++i)
        if (y(i) < 0 || !done(i))
            y(i) = static_cast<float>((static_cast<double>(y(i + 1)) + y(i - 1)) / 2);

    for (std::int32_t i = 1; i <= n; ++i) {
        const float in = curves.y(column, i);  // read first: column may be 6 itself
        curves.y(6, i) = y(i);
        curves.y(7, i) = toSingle(static_cast<double>(in) - y(i));
    }
}

bool mnuGraphK2strip_Click(Context& ctx, GraphCurves& curves, int activeSubset) {
    bool written = false;
    Trap(
        [&] {
            if (FirstUseThisRun(ctx, "mnuGraphK2strip")) ShowMessage(ctx, kNotice);
            const KalphaPair* tube = FindKalphaPair(
                AskInput(ctx, "Input the tube you used (Cu, Cr, Mo, Fe, Co, Ag )", "Cu"));
            if (tube == nullptr) return;
            const double ratio =
                ParseNumberPrefix(AskInput(ctx, "Input the Ka2/Ka1 ratio :", "0.49"));
            if (ratio < 0.01 || ratio > 0.99) Raise(err::InputCheck, "Wrong value...");
            const auto shift = StrictNumberFromText<std::int16_t>(
                AskInput(ctx, "Input a shift constant (0-4):", "0"));
            if (shift < 0 || shift > 50) Raise(err::InputCheck, "Incorrect value...");

            SetBusyCursor(ctx, true);
            RachingerStrip(ctx, curves, SubsetColumn(activeSubset), *tube, ratio, shift);
            curves.ka2Ready = true;
            SetBusyCursor(ctx, false);
            written = true;
        },
        [&](const OrvelError& e) {
            SetBusyCursor(ctx, false);
            if (e.number() == err::InputCheck) ShowMessage(ctx, e.description());
        });
    return written;
}

}  // namespace orvel
