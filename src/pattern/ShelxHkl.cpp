/*
 * Reads reflections from a GSAS list item by item and formats reflections as fixed-column SHELX
 * lines. The two halves meet only in their callers: reading fills a record of single-precision
 * values, writing takes 16-bit indices. On the writing side each field is checked against its
 * width before the line is handed over, because a wider one would shift the columns after it.
 */
#include "pattern/ShelxHkl.h"

#include "base/Errors.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"

namespace orvel {

void ReadGsasReflistIndices(TextReader& in, GsasReflistRecord& rec) {
    rec.h = ReadFreeFormatItem<float>(in);
    rec.k = ReadFreeFormatItem<float>(in);
    rec.l = ReadFreeFormatItem<float>(in);
    // Cleared here so that a record used again does not carry the values of the reflection before.
    rec.fo2 = rec.sigma = 0;
}

void ReadGsasReflistValues(TextReader& in, GsasReflistRecord& rec) {
    // All eight numbers are consumed although two are kept, since the next record starts right
    // after the eighth.
    for (int i = 1; i <= 8; ++i) {
        const float v = ReadFreeFormatItem<float>(in);
        if (i == 5) rec.fo2 = v;
        if (i == 6) rec.sigma = v;
    }
}

GsasReflistRecord ReadGsasReflistRecord(TextReader& in) {
    GsasReflistRecord rec;
    ReadGsasReflistIndices(in, rec);
    // The values are absent after 0 0 0, so reading them would take items that do not belong to
    // this record or run into the end of the file.
    if (!rec.isZero()) ReadGsasReflistValues(in, rec);
    return rec;
}

namespace {

struct Reflection {
    std::int16_t h, k, l;
};

[[noreturn]] void RefuseField(const Reflection& r, std::string_view name, const std::string& value,
                              std::size_t width) {
    Raise(err::InputCheck, "Reflection " + NumberText(r.h) + " " + NumberText(r.k) + " " +
                               NumberText(r.l) + ": " + std::string(name) + " " + value +
                               " does not fit the " + NumberText(width) +
                               " columns of a Shelx .hkl line");
}

std::string IndexField(const Reflection& r, std::string_view name, std::int16_t v) {
    std::string field = MaskedField(v, "###0", 4);
    // The sign takes a column too: 9999 and -999 fit, -1000 is refused.
    if (field.size() > 4) RefuseField(r, name, NumberText(v), 4);
    return field;
}

// Fo2 and its deviation: the single-precision text cut to its first 8 characters, read back,
// then a whole number. A text in exponent form is read whole: the cut would drop its exponent and
// leave the mantissa as a wrong value (1.234568E-05 would become 1).
std::string IntensityField(const Reflection& r, std::string_view name, float v) {
    std::string text = NumberText(v);
    // The text -12345.68 has nine characters and is cut to -12345.6, which the mask then turns
    // into -12346 with its point.
    if (text.size() > 8 && text.find('E') == std::string::npos) text.resize(8);
    std::string field = MaskedField(ParseNumberPrefix(text), "######0.", 8);
    // The point takes one of the eight columns, which leaves seven for digits and sign: 9999999
    // fits, -1234567 does not.
    if (field.size() > 8) RefuseField(r, name, NumberText(v), 8);
    return field;
}

}  // namespace

std::string ShelxHklLine(std::int16_t h, std::int16_t k, std::int16_t l, float fo2, float sigma,
                         std::int16_t batch) {
    // Kept only so that a refusal can name the reflection whose field is too wide.
    const Reflection r{h, k, l};
    std::string line;
    line.reserve(32);
    line += IndexField(r, "h", h);
    line += IndexField(r, "k", k);
    line += IndexField(r, "l", l);
    line += IntensityField(r, "Fosq", fo2);
    line += IntensityField(r, "esd(Fosq)", sigma);
    line += IndexField(r, "batch number", batch);
    return line;
}

// The line is complete before anything is written, so a refused reflection leaves no partial line
// in the output.
void WriteShelxHklLine(TextWriter& out, std::int16_t h, std::int16_t k, std::int16_t l, float fo2,
                       float sigma, std::int16_t batch) {
    WriteLine(out, ShelxHklLine(h, k, l, fo2, sigma, batch));
}

}  // namespace orvel
