#include "cell/ReflectionGeneration.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Matrix.h"
#include "base/Numerics.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "cell/CellForm.h"
#include "cell/CrystalSystem.h"
#include "cell/DataType.h"
#include "cell/GridEditing.h"
#include "cell/ReciprocalCell.h"

namespace orvel {
namespace {

constexpr double kDegree = 57.29577951307855;
constexpr double kTwoDegrees = 114.5915590261571;

// 16-bit integer arithmetic: every step beyond the range is an overflow.
struct Checked16 {
    static int sum(int a, int b) { return toInt16(static_cast<long long>(a) + b); }
    static int product(int a, int b) { return toInt16(static_cast<long long>(a) * b); }
};
// The same steps unchecked, for the triples of a run whose largest magnitudes have been checked.
struct Unchecked {
    static int sum(int a, int b) { return a + b; }
    static int product(int a, int b) { return a * b; }
};
std::int16_t Sum(int a, int b) {
    return static_cast<std::int16_t>(Checked16::sum(a, b));
}
std::int16_t Product(int a, int b) {
    return static_cast<std::int16_t>(Checked16::product(a, b));
}
bool par(std::int16_t x) {
    return x % 2 == 0;
}

// How a crystal system runs its three loops, outer to inner: the index each loop runs (0 h,
// 1 k, 2 l) and whether it runs from the limit down to its negative or from 0 up to the limit.
struct LoopPlan {
    int index[3];
    bool down[3];
};
constexpr LoopPlan kLoopPlans[7] = {
    {{2, 1, 0}, {false, false, false}},  // cubic
    {{2, 1, 0}, {false, false, false}},  // tetragonal
    {{2, 1, 0}, {false, false, false}},  // orthorhombic
    {{0, 1, 2}, {true, true, true}},     // rhombohedral
    {{2, 1, 0}, {false, true, true}},    // hexagonal
    {{2, 1, 0}, {true, false, true}},    // monoclinic
    {{2, 1, 0}, {true, true, true}},     // triclinic
};

// One loop: every value from the limit down to its negative, or from 0 up to the limit.
template <class F>
void Run(bool down, int limit, F&& body) {
    if (down) {
        for (int v = limit; v >= -limit; --v)
            body(v);
    } else {
        for (int v = 0; v <= limit; ++v)
            body(v);
    }
}

// The factors of the system's 1/d² expression, formed once per run.
struct Metric {
    double aa, bb, cc;  // a*², b*², c*²
    double cosAlpha;    // cos α* (rhombohedral)
    double ca, cb, ba;  // c*·a*·cos β*, c*·b*·cos α*, b*·a*·cos γ*
};

Metric MetricOf(const ReciprocalAxes& r) {
    const double cosAlpha = std::cos(r.alpha / kDegree);
    const double cosBeta = std::cos(r.beta / kDegree);
    const double cosGamma = std::cos(r.gamma / kDegree);
    return {r.a * r.a,           r.b * r.b,
            r.c * r.c,           cosAlpha,
            r.c * r.a * cosBeta, r.c * r.b * cosAlpha,
            r.b * r.a * cosGamma};
}

// 1/d² of a triple. The integer combinations are formed exactly first, in 16-bit steps, and
// each system adds its terms in one fixed order, so that symmetry-equivalent triples get
// bit-identical values: the repeat passes compare d for equality.
template <class Ops>
double InverseSquareSpacing(int system, const Metric& m, int h, int k, int l) {
    const auto sum = Ops::sum;
    const auto product = Ops::product;
    const int h2 = product(h, h), k2 = product(k, k), l2 = product(l, l);
    switch (system) {
        case kCubic:
            return sum(sum(h2, k2), l2) * m.aa;
        case kTetragonal:
            return sum(h2, k2) * m.aa + l2 * m.cc;
        case kOrthorhombic:
            return h2 * m.aa + k2 * m.bb + l2 * m.cc;
        case kRhombohedral: {
            const int mixed = sum(sum(product(h, k), product(h, l)), product(k, l));
            return (sum(sum(h2, k2), l2) + product(2, mixed) * m.cosAlpha) * m.aa;
        }
        case kHexagonal:
            return sum(sum(h2, k2), product(h, k)) * m.aa + l2 * m.cc;
        case kMonoclinic:
            return h2 * m.aa + k2 * m.bb + l2 * m.cc + product(product(2, h), l) * m.ca;
        default:  // triclinic
            return h2 * m.aa + k2 * m.bb + l2 * m.cc + product(product(2, h), l) * m.ca +
                   product(product(2, k), l) * m.cb + product(product(2, h), k) * m.ba;
    }
}

}  // namespace

ReflectionTable::ReflectionTable(Context& ctx, int crystalSystem, const ReciprocalAxes& recip,
                                 double lambda, std::int16_t maxH, std::int16_t maxK,
                                 std::int16_t maxL)
    : system_(crystalSystem), lambda_(lambda) {
    if (crystalSystem < kCubic || crystalSystem > kTriclinic) return;
    const LoopPlan& plan = kLoopPlans[crystalSystem];
    const std::int16_t limits[3] = {maxH, maxK, maxL};
    int loopLimit[3];
    std::int16_t n = 1;
    for (int i = 0; i < 3; ++i) {
        loopLimit[i] = limits[plan.index[i]];
        n = Product(n, plan.down[i] ? Sum(Product(2, loopLimit[i]), 1) : Sum(loopLimit[i], 1));
    }
    records_.reserve(static_cast<std::size_t>(n));

    const Metric metric = MetricOf(recip);
    // Every integer step of the expression is largest in magnitude at the limits themselves, all
    // positive: when they pass the 16-bit check, every triple of the run does.
    InverseSquareSpacing<Checked16>(crystalSystem, metric, maxH, maxK, maxL);
    const double quarterLambda2 = lambda * lambda / 4;
    const auto add = [&](std::int16_t h, std::int16_t k, std::int16_t l) {
        ReflectionRecord r;
        r.h = h, r.k = k, r.l = l;
        const double sinTheta = checkedSqrt(
            quarterLambda2 * InverseSquareSpacing<Unchecked>(crystalSystem, metric, h, k, l));
        const bool occurs =
            crystalSystem == kOrthorhombic ? sinTheta > 0.01 && sinTheta < 1 : sinTheta < 1;
        if (occurs) r.twoTheta = toSingle(ASN(ctx, sinTheta) * kTwoDegrees);
        // 0 < 2θ <= 180: the sine is above 0.
        if (r.twoTheta > 0) r.d = toSingle(lambda / 2 / std::sin(r.twoTheta / 2.0 / kDegree));
        records_.push_back(r);
    };
    int v[3] = {};  // h, k, l
    Run(plan.down[0], loopLimit[0], [&](int a) {
        v[plan.index[0]] = a;
        Run(plan.down[1], loopLimit[1], [&](int b) {
            v[plan.index[1]] = b;
            Run(plan.down[2], loopLimit[2], [&](int c) {
                v[plan.index[2]] = c;
                add(static_cast<std::int16_t>(v[0]), static_cast<std::int16_t>(v[1]),
                    static_cast<std::int16_t>(v[2]));
            });
        });
    });
}

void ReflectionTable::selectCandidates(float twoThetaLimit) {
    // Sorted as (d, record) pairs, which sit side by side in memory.
    struct Candidate {
        float d;
        int record;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (0.001f < records_[i].d && records_[i].twoTheta < twoThetaLimit)
            candidates.push_back({records_[i].d, static_cast<int>(i)});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.d > b.d; });
    kept_.clear();
    kept_.reserve(candidates.size());
    for (const Candidate& c : candidates)
        kept_.push_back(c.record);
}

void ReflectionTable::dropRepeats() {
    const auto record = [&](std::size_t p) -> ReflectionRecord& {
        return records_[static_cast<std::size_t>(kept_[p])];
    };
    // Equal squares are equal magnitudes.
    const auto sameSquares = [](const ReflectionRecord& a, const ReflectionRecord& b) {
        return std::abs(a.h) == std::abs(b.h) && std::abs(a.k) == std::abs(b.k) &&
               std::abs(a.l) == std::abs(b.l);
    };
    for (std::size_t p = 0; p + 1 < kept_.size(); ++p) {
        const ReflectionRecord& a = record(p);
        ReflectionRecord& b = record(p + 1);
        if (a.d == b.d && sameSquares(a, b)) b.d = 0;
    }
    // The key of a triple by system; equivalent triples share it. Rhombohedral: h² + k² + l²
    // and hk + hl + kl kept apart, since their sum alone is shared by triples that are not
    // equivalent, such as 1 0 0 and 1 -1 0, which lie next to each other when the cell's angle
    // is obtuse. No real triple has the key (0, 0) the pass starts from. The enumeration has
    // formed each of these sums in 16 bits already.
    using Key = std::pair<int, int>;
    Key (*keyOf)(const ReflectionRecord&) = nullptr;
    switch (system_) {
        case kCubic:
            keyOf = [](const ReflectionRecord& r) -> Key {
                return {r.h * r.h + r.k * r.k + r.l * r.l, 0};
            };
            break;
        case kTetragonal:
            keyOf = [](const ReflectionRecord& r) -> Key {
                return {r.h * r.h + r.k * r.k, r.l * r.l};
            };
            break;
        case kRhombohedral:
            keyOf = [](const ReflectionRecord& r) -> Key {
                return {r.h * r.h + r.k * r.k + r.l * r.l, r.h * r.k + r.h * r.l + r.k * r.l};
            };
            break;
        default:
            return;
    }
    Key last{0, 0};
    for (std::size_t p = 0; p < kept_.size(); ++p) {
        ReflectionRecord& r = record(p);
        const Key key = keyOf(r);
        if (key != last)
            last = key;
        else
            r.d = 0;
    }
}

void ReflectionTable::dropForbidden(char centring) {
    for (const int i : kept_) {
        ReflectionRecord& r = records_[static_cast<std::size_t>(i)];
        bool forbidden = false;
        switch (centring) {
            case 'I':
                forbidden = !par(Sum(Sum(r.h, r.k), r.l));
                break;
            case 'C':
                forbidden = !par(Sum(r.h, r.k));
                break;
            case 'F': {
                const bool h = par(r.h), k = par(r.k), l = par(r.l);
                forbidden = !((h && k && l) || (!h && !k && !l));
                break;
            }
            default:
                break;
        }
        if (forbidden) r.d = 0;
    }
}

std::vector<ReflectionRecord> ReflectionTable::planes() const {
    // Every record with λ / 2 < d was a candidate (d is at least λ / 2 wherever it is not 0),
    // and a dropped one has d = 0: the candidates, in their order, hold the list. Below a
    // wavelength of 0.002 Å the candidates' bound 0.001 is the higher one and decides.
    const float halfLambda = toSingle(lambda_ / 2);
    std::vector<ReflectionRecord> list;
    for (const int i : kept_) {
        const ReflectionRecord& r = records_[static_cast<std::size_t>(i)];
        if (halfLambda < r.d) list.push_back(r);
    }
    return list;
}

namespace {

constexpr const char* kHeaderLine = "           h    k    l       d /A   2 theta /deg";
constexpr const char* kAllowedSymbols =
    "Allowed symbols: Triclinic P; Monoclinic P, C; Orthorombic P, C, I, F; Tetragonal P, I; "
    "Hexagonal P; Trigonal R; Cubic P, I, F.";

// The Bravais question of a crystal system and the symbols it allows.
struct BravaisQuestion {
    int system;
    const char* prompt;
    std::string_view allowed;
};
constexpr BravaisQuestion kBravaisQuestions[] = {
    {kCubic, "Input the Bravais symbol (standard setting only: P, I, F) :", "PIF"},
    {kTetragonal, "Input the Bravais symbol (standard setting only: P, I) :", "PI"},
    {kOrthorhombic, "Input the Bravais symbol (standard setting only: P, C, I, F) :", "PCIF"},
    {kMonoclinic, "Input the Bravais symbol (standard setting only : P, C) :", "PC"},
};

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A cell value as the log shows it: four decimals, right-aligned in ten characters.
struct CellFieldMasks {
    ParsedMask value{"##0.0000  "};
    ParsedMask field{"@@@@@@@@@@"};
};
std::string CellField(double v, const CellFieldMasks& m) {
    return FormatWithMask(FormatWithMask(v, m.value), m.field);
}

// The centring of the crystal system's lattice: the user's symbol for the systems that ask,
// 'P' for those that do not. A symbol the system does not allow stops the run silently.
char AskCentring(Context& ctx, const ReflectionInputs& in) {
    for (const BravaisQuestion& q : kBravaisQuestions) {
        if (q.system != in.crystalSystem) continue;
        const std::string symbol = Upper(AskInput(ctx, q.prompt, "P"));
        AppendToReportPad(ctx, Lower(in.crystalSystemName) + " cell, " + symbol);
        if (symbol.size() != 1 || q.allowed.find(symbol[0]) == std::string_view::npos) {
            AppendToReportPad(ctx, std::string(kAllowedSymbols) + "\r\n");
            Raise(err::SilentStop);
        }
        return symbol[0];
    }
    if (in.crystalSystem == kHexagonal || in.crystalSystem == kTriclinic)
        AppendToReportPad(ctx, "assuming P cell");
    return 'P';
}

}  // namespace

std::optional<std::vector<ReflectionRecord>> putdata(Context& ctx, const ReflectionInputs& in,
                                                     std::int16_t dest) {
    std::optional<std::vector<ReflectionRecord>> sent;
    Trap(
        [&] {
            for (const std::string& text : in.cell) {
                const double v = ParseNumberPrefix(text);
                if (!(v > 0) || v > 180)
                    Raise(err::InputCheck, "Incorrect cell parameters. Try again.");
            }
            const double lambda = ParseNumberPrefix(in.wavelength);
            if (lambda < 0 || lambda > 5) Raise(err::InputCheck, "Wrong wavelength...");

            const float limit =
                StrictNumberFromText<float>(AskInput(ctx, "Input the maximum 2 theta : ", "60"));
            if (limit < 2 || limit > 160)
                Raise(err::InputCheck, "Choose another value for 2 theta limit.");
            AppendToReportPad(ctx,
                              "The maximum value for h,k,l is related to the available memory... ");
            const auto askLimit = [&](const char* prompt) {
                return StrictNumberFromText<std::int16_t>(AskInput(ctx, prompt, "10"));
            };
            const std::int16_t maxH = askLimit("Input the maximum h value : ");
            const std::int16_t maxK = askLimit("Input the maximum k value : ");
            const std::int16_t maxL = askLimit("Input the maximum l value :");
            if (maxH < 1 || maxK < 1 || maxL < 1)
                Raise(err::InputCheck, "Choose another values for max H, K, L (higher than 1).");

            ctx.ports.busy.setBusy(true);
            Vector cell(7), recip(7);
            for (int i = 1; i <= 6; ++i)
                cell(i) = ParseNumberPrefix(in.cell[static_cast<std::size_t>(i - 1)]);
            cell(7) = CellVolume(cell);
            std::int16_t failed = 0;
            ReciprocalCell(ctx, cell, recip, failed);
            if (failed) Raise(err::InputCheck, "Error in computing the reciproc cell.");

            AppendToReportPad(ctx, kSeparatorLine);
            AppendToReportPad(ctx, "Direct and reciprocal values of the parameters:");
            const CellFieldMasks cellMasks;
            for (int i = 1; i <= 7; ++i)
                AppendToReportPad(ctx, CellField(cell(i), cellMasks) + "       " +
                                           CellField(recip(i), cellMasks));
            AppendToReportPad(ctx, kSeparatorLine);
            AppendToReportPad(ctx, "Computing d, theta. This may take a while, please wait.");
            ctx.ports.events.letRepaint();
            AppendToReportPad(ctx, "Wavelength used : " + NumberText(lambda));
            AppendToReportPad(ctx, "2 theta limit : " + NumberText(limit));
            AppendToReportPad(ctx, "HKL limits :" + NumberText(maxH) + "  " + NumberText(maxK) +
                                       "  " + NumberText(maxL));

            ReflectionTable table(ctx, in.crystalSystem,
                                  {recip(1), recip(2), recip(3), recip(4), recip(5), recip(6)},
                                  lambda, maxH, maxK, maxL);
            table.selectCandidates(limit);
            if (in.crystalSystem == kRhombohedral) AppendToReportPad(ctx, "assuming R cell.");
            table.dropRepeats();
            table.dropForbidden(AskCentring(ctx, in));
            std::vector<ReflectionRecord> planes = table.planes();
            AppendToReportPad(ctx, NumberText(planes.size()) + " planes...");

            if (dest == kToReportPad || dest == kToStandardGrid) {
                AppendToReportPad(ctx, kSeparatorLine);
                if (dest == kToStandardGrid) {
                    AppendToReportPad(
                        ctx, "Data sent to standard grid, theroretical values, as d values");
                    AppendToReportPad(ctx, kSeparatorLine);
                }
                AppendToReportPad(ctx, kHeaderLine);
                AppendToReportPad(ctx, kSeparatorLine);
                const ReflectionTableMasks masks;
                for (std::size_t p = 0; p < planes.size(); ++p)
                    AppendToReportPad(
                        ctx, ReflectionTableLine(static_cast<int>(p) + 1, planes[p], masks));
            } else if (dest == kToDataGrid) {
                AppendToReportPad(ctx, "data sent to grid, as h,k,l and d; weigth is 1");
            }
            sent = std::move(planes);
            ctx.ports.busy.setBusy(false);
        },
        [&](const OrvelError& e) {
            ctx.ports.busy.setBusy(false);
            if (e.number() != err::SilentStop) AppendToReportPad(ctx, e.description());
        });
    return sent;
}

std::vector<std::array<std::string, 5>> DataGridRows(const std::vector<ReflectionRecord>& planes) {
    std::vector<std::array<std::string, 5>> rows;
    rows.reserve(planes.size());
    for (const ReflectionRecord& r : planes)
        rows.push_back({NumberText(r.h), NumberText(r.k), NumberText(r.l), NumberText(r.d), "1"});
    return rows;
}

std::vector<std::string> StandardGridTexts(const std::vector<ReflectionRecord>& planes) {
    std::vector<std::string> texts;
    texts.reserve(planes.size());
    const ParsedMask d("##0.00###");
    for (const ReflectionRecord& r : planes)
        texts.push_back(FormatWithMask(NumberText(r.d), d));
    return texts;
}

std::string ReflectionTableLine(int p, const ReflectionRecord& r, const ReflectionTableMasks& m) {
    const auto index = [&m](std::int16_t v) {
        return FormatWithMask(FormatWithMask(static_cast<double>(v), m.index), m.indexField);
    };
    const auto value = [&m](float v) {
        return FormatWithMask(FormatWithMask(NumberText(v), m.value), m.valueField);
    };
    return FormatWithMask(NumberText(p), m.number) + index(r.h) + index(r.k) + index(r.l) +
           value(r.d) + value(r.twoTheta);
}

namespace {

ReflectionInputs InputsOf(const CellForm& f) {
    ReflectionInputs in;
    for (std::size_t i = 0; i < in.cell.size(); ++i)
        in.cell[i] = f.txtRefine[i].text;
    in.wavelength = f.txt.text;
    in.crystalSystem = f.cmbCellType.listIndex;
    const int entry = f.cmbCellType.listIndex;
    if (entry >= 0 && entry < static_cast<int>(f.cmbCellType.items.size()))
        in.crystalSystemName = f.cmbCellType.items[static_cast<std::size_t>(entry)];
    return in;
}

}  // namespace

void mnuGenerate_Click(Context& ctx, CellSession& cell) {
    EnsureLoaded(ctx, cell);
    putdata(ctx, InputsOf(cell.frmRefine), kToReportPad);
}

void mnuPutinGrid_Click(Context& ctx, CellSession& cell) {
    mnuSetDataType_Click(ctx, cell, 2);
    const auto planes = putdata(ctx, InputsOf(cell.frmRefine), kToDataGrid);
    if (!planes) return;
    Trap(
        [&] {
            mnuErase_Click(ctx, cell);
            ctx.ports.events.letRepaint();
            Grid& g = cell.frmRefine.grid;
            // The heading row, the planes and two empty rows.
            g.setRows(static_cast<int>(planes->size()) + 3);
            const auto rows = DataGridRows(*planes);
            for (std::size_t p = 0; p < rows.size(); ++p)
                for (int c = datagrid::kH; c <= datagrid::kWeight; ++c)
                    g.setCell(static_cast<int>(p) + 1, c, rows[p][static_cast<std::size_t>(c - 1)]);
        },
        [&](const OrvelError& e) { AppendToReportPad(ctx, e.description()); });
}

void mnuSendHKLToStd_Click(Context& ctx, CellSession& cell) {
    EnsureLoaded(ctx, cell);
    const auto planes = putdata(ctx, InputsOf(cell.frmRefine), kToStandardGrid);
    if (!planes) return;
    Trap(
        [&] {
            Grid& g = cell.frmRefine.grid1;
            g.setRows(static_cast<int>(planes->size()) + 2);
            ctx.ports.events.letRepaint();
            g.setRow(1);
            g.setCol(0);
            for (const std::string& text : StandardGridTexts(*planes)) {
                g.setText(text);
                g.setRow(g.Row() + 1);
            }
        },
        [&](const OrvelError& e) { AppendToReportPad(ctx, e.description()); });
}

}  // namespace orvel
