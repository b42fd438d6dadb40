/*
 * Removes the K-alpha-2 share from a curve, working from low to high 2θ. The menu command asks for
 * the slice count and the ratio, looks up the matching table and hands it to the strip. The strip
 * works on its own copy of the column and fills columns 6 and 7 only after the stripping pass is
 * over. That pass depends on its upward order, because each point is corrected with values found
 * at lower angles. Errors raised on the way end in the command's trap, which resets the pointer
 * and tells the user.
 */
#include "graph/LadellDong.h"

#include <cmath>
#include <string>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "graph/GraphCurves.h"
#include "graph/Treatment.h"

namespace orvel {

namespace {

// The weights add up to 0.5 (0.005134296 + 0.491686047 + 0.003179657), and each ratio is below 1,
// so a counterpart lies at a lower 2θ than the point it corrects.
constexpr Ka2Slice kSlices3[] = {
    {0.998506815, 0.005134296},
    {0.997503913, 0.491686047},
    {0.99669946, 0.003179657},
};

constexpr Ka2Slice kSlices5[] = {
    {0.998471576, 0.00261441},  {0.997935524, 0.011928014}, {0.99750353, 0.480406807},
    {0.997163494, 0.002121807}, {0.996606519, 0.002928802},
};

constexpr Ka2Slice kSlices7[] = {
    {0.998563433, 0.001580069}, {0.998204025, 0.003463773}, {0.997825027, 0.015566472},
    {0.997522195, 0.422601977}, {0.997297615, 0.053632977}, {0.996844235, 0.001572467},
    {0.996516288, 0.001615265},
};

// Slice 7 has a negative weight: where the intensity is positive it lowers the sum, so less is
// taken from the point.
constexpr Ka2Slice kSlices9[] = {
    {0.998609749, 0.001138001},  {0.998334027, 0.00195272},  {0.998054914, 0.004324464},
    {0.99776062, 0.019246541},   {0.997527844, 0.394175823}, {0.997327154, 0.079159001},
    {0.997028978, -0.003591547}, {0.996734639, 0.002505604}, {0.99646335, 0.001089392},
};

// Slice 7 is positive: with it the weights add up to 0.5 like those of the other tables.
constexpr Ka2Slice kSlices15[] = {
    {0.998671599, 0.000614225}, {0.998509111, 0.000810836},  {0.998346447, 0.001134775},
    {0.998183442, 0.001723265}, {0.998019704, 0.002968405},  {0.997854063, 0.006433676},
    {0.997680649, 0.025753847}, {0.997533314, 0.345872599},  {0.997377391, 0.100578092},
    {0.997266106, 0.014493969}, {0.997060614, -0.004176171}, {0.996888005, 0.000678688},
    {0.996741151, 0.001610333}, {0.996583672, 0.000918077},  {0.996418168, 0.000585391},
};

constexpr Ka2Slice kSlices25[] = {
    {0.998706192, 0.000349669},  {0.998608958, 0.000408044}, {0.998511721, 0.000484578},
    {0.998414475, 0.000587457},  {0.998317209, 0.000730087}, {0.998219906, 0.000935685},
    {0.998122538, 0.001247401},  {0.998025057, 0.001753233}, {0.997927367, 0.002657209},
    {0.997829244, 0.004531817},  {0.997730044, 0.009591103}, {0.997626987, 0.034998436},
    {0.997535705, 0.2876498},    {0.997458223, 0.074954321}, {0.997346989, 0.065000871},
    {0.997277763, 0.016762729},  {0.997161452, -0.00306221}, {0.997057942, -0.002717412},
    {0.996982688, -0.000902322}, {0.99686108, 0.000915701},  {0.996769728, 0.001036484},
    {0.996675255, 0.000808199},  {0.996578407, 0.000539899}, {0.996480641, 0.000398896},
    {0.99638324, 0.000330325},
};

// Halves the angle and converts it in one factor: a 2θ of 60 degrees becomes about 0.5236 radians
// of θ.
constexpr double kHalfAngleToRadians = 1 / 2.0 / 57.29577951307855;
constexpr double kRadiansToTwoTheta = 114.5915590261571;

// The counterpart's 2θ from the sine of the point's half angle.
double CounterpartAngle(double sineOfHalfAngle, double wavelengthRatio) {
    const double u = sineOfHalfAngle * wavelengthRatio;
    // The arcsine of u, written with the arctangent; it needs u below 1 in size, which a ratio
    // below 1 ensures. For 2θ = 60 and a ratio of 0.9975, u is 0.49875 and the result about 59.83.
    return std::atan(u / std::sqrt(1 - u * u)) * kRadiansToTwoTheta;
}

}  // namespace

// The spans refer to the constant tables above, so they stay valid for the whole run. The menu
// command recognises a refused count by the empty span.
std::span<const Ka2Slice> Ka2HistogramTable(int n) {
    switch (n) {
        case 3:
            return kSlices3;
        case 5:
            return kSlices5;
        case 7:
            return kSlices7;
        case 9:
            return kSlices9;
        case 15:
            return kSlices15;
        case 25:
            return kSlices25;
        default:
            return {};
    }
}

double SliceAngle(double twoTheta, double wavelengthRatio) {
    return CounterpartAngle(std::sin(twoTheta * kHalfAngleToRadians), wavelengthRatio);
}

void LadellDongStrip(Context& ctx, GraphCurves& curves, int column,
                     std::span<const Ka2Slice> slices, double ratio, double stepX) {
    const std::int32_t n = curves.n;
    const auto h = static_cast<long long>(slices.size());
    WorkingPoints<float> y(n);
    for (std::int32_t i = 1; i <= n; ++i)
        y(i) = curves.y(column, i);

    // The ratio acts only on these edge points; the main pass takes its amounts from the table's
    // weights alone. With a ratio of 0.49, an intensity of 149 becomes 100.
    for (long long i = 1; i <= h; ++i)
        y(i) = static_cast<float>(y(i) / (1 + ratio));
    for (long long i = n - h; i <= n; ++i)
        y(i) = static_cast<float>(y(i) / (1 + ratio));

    const double first = curves.x(1, 1);
    // Must run upwards: y holds stripped values below i and unstripped ones above it, and the
    // counterparts are looked up in y, not in the original column.
    for (long long i = h; i <= n - h; ++i) {
        double sum = 0;
        // Taken once per point, since only the wavelength ratio changes from slice to slice.
        const double sine = std::sin(curves.x(1, i) * kHalfAngleToRadians);
        for (const Ka2Slice& slice : slices) {
            const double angle = CounterpartAngle(sine, slice.wavelengthRatio);
            ctx.ports.events.letRepaint();
            if (angle < first) continue;  // before the first point: nothing to take
            // The offset in steps, rounded to a whole index. With a step of 0.02 and an angle
            // 0.055 above the first point, 2.75 + 0.5 is cut to 3, and points 3 and 4 lie 0.04 and
            // 0.06 above it.
            const long long d = toInt16(TruncateToInteger(checkedDiv(angle - first, stepX) + 0.5));
            const float yd = y(d);
            const float dy = y(d + 1) - yd;
            const float xd = curves.x(1, d);
            const float dx = curves.x(1, d + 1) - xd;
            // The straight line through points d and d + 1, taken at the counterpart's angle with
            // the curve's own 2θ values rather than the nominal step.
            const double v = yd + checkedDiv(dy * (angle - xd), dx);
            sum += v * slice.weight;
        }
        // The difference is not held at zero, so a stripped point can become negative.
        y(i) = toSingle(y(i) - sum);
    }

    // The seven-point quadratic smoothing, in place; the points it does not reach keep the
    // stripped values.
    const auto output = [&](long long i) {
        const float in = curves.y(column, i);  // read first: column may be 6 itself
        curves.y(6, i) = y(i);
        curves.y(7, i) = toSingle(static_cast<double>(in) - y(i));
    };
    // The weights add up to 21, so a level stretch keeps its height: for a constant 10 the sum is
    // 70 + 120 + 60 - 40 = 210, and 210 / 21 = 10.
    for (long long i = 8; i <= n - 8; ++i) {
        ctx.ports.events.letRepaint();
        y(i) = static_cast<float>((7.0 * y(i) + 6.0 * (y(i - 1) + y(i + 1)) +
                                   3.0 * (y(i - 2) + y(i + 2)) - 2.0 * (y(i - 3) + y(i + 3))) /
                                  21);
        output(i);
    }
    // Exactly the points the smoothing loop skipped, so each point is output once; with fewer than
    // 16 points that is the whole curve.
    for (long long i = 1; i <= n; ++i)
        if (i < 8 || i > n - 8) output(i);
}

// The result flag turns true only as the last step, so an empty ratio answer or an error at any
// stage returns false.
bool mnuKa2Dong_Click(Context& ctx, GraphCurves& curves, int activeSubset, double stepX) {
    bool written = false;
    Trap(
        [&] {
            const int column = SubsetColumn(activeSubset);
            const auto n = StrictNumberFromText<std::int16_t>(AskInput(
                ctx,
                "Input the number of points of the Ka2 histogram calculation (3, 5, 7, 9, 15 or "
                "25).  This procedure may take some time,...please wait ",
                "7"));
            const std::span<const Ka2Slice> slices = Ka2HistogramTable(n);
            if (slices.empty())
                Raise(err::InputCheck, "Your input was " + NumberText(n) +
                                           " Accepted values 3, 5, 7, 9, 15 or 25. Aborting "
                                           "operation....");
            // An empty answer ends the command quietly; the pointer has not been changed yet.
            const std::string answer = AskInput(ctx, "Input the Ka2/Ka1 ratio :", "0.49");
            if (answer.empty()) return;
            const double ratio = ParseNumberPrefix(answer);
            // Both limits are themselves accepted.
            if (ratio < 0.01 || ratio > 0.99) Raise(err::InputCheck, "Wrong value...");

            SetBusyCursor(ctx, true);
            LadellDongStrip(ctx, curves, column, slices, ratio, stepX);
            curves.ka2Ready = true;
            SetBusyCursor(ctx, false);
            written = true;
        },
        [&](const OrvelError& e) {
            // The normal reset is skipped when the strip raises an error, so the pointer is reset
            // here too, before the message appears.
            SetBusyCursor(ctx, false);
            ShowMessage(ctx, e.number() == err::InputCheck
                                 ? e.description()
                                 : "Error encountered:  " + e.description());
        });
    return written;
}

}  // namespace orvel
