#include "app/TextFile.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "app/Errors.h"
#include "app/TextRules.h"

namespace orvel {

namespace {

inline bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}
inline bool IsLineEnd(int c) {
    return c == '\r' || c == '\n';
}

// The first CR or LF in [p, last), or last. Eight bytes at a time: a word holds a CR or a LF
// exactly when one of its bytes XOR that character is zero.
const char* FindLineEnd(const char* p, const char* const last) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    while (last - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t cr = w ^ (kOnes * '\r');
        const std::uint64_t lf = w ^ (kOnes * '\n');
        if ((((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs) break;
        p += 8;
    }
    while (p < last && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// The first character in [p, last) that is not a blank, a tab or a line end, or last. Columns
// are padded with blanks, so the blanks at the start of each eight-byte word are stepped over
// at once.
const char* SkipSeparators(const char* p, const char* const last) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    for (;;) {
        while (last - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            const std::uint64_t other = w ^ kBlanks;  // nonzero in the bytes that are no blank
            if (other != 0) {
                p += std::countr_zero(other) / 8;
                break;
            }
            p += 8;
        }
        if (p == last) return p;
        const int c = static_cast<unsigned char>(*p);
        if (!IsBlank(c) && !IsLineEnd(c)) return p;
        ++p;
    }
}

// A reading position within bytes in memory: the rules below work on it alone, so that the
// same code reads a file and one line of it in place.
struct Cursor {
    const char* p;
    const char* const last;
};

// Consumes one line end (CR LF, CR or LF) when one stands at the reading position.
void SkipOneLineEnd(Cursor& c) {
    if (c.p == c.last) return;
    if (*c.p == '\r') {
        ++c.p;
        if (c.p < c.last && *c.p == '\n') ++c.p;
    } else if (*c.p == '\n') {
        ++c.p;
    }
}

// After an item: the blanks that follow, then one comma or one line end.
void SkipItemEnd(Cursor& c) {
    while (c.p < c.last && IsBlank(static_cast<unsigned char>(*c.p)))
        ++c.p;
    if (c.p < c.last && *c.p == ',')
        ++c.p;
    else
        SkipOneLineEnd(c);
}

// Blanks, tabs and line ends before an item; nothing left is the end of the file (62).
void SkipToItem(Cursor& c) {
    c.p = SkipSeparators(c.p, c.last);
    if (c.p == c.last) Raise(err::InputPastEnd);
}

// The text of a quoted item, the cursor standing on its opening quote. The item ends at the
// closing quote; an unclosed quote ends at the line end, so one stray quote cannot swallow the
// rest of the file.
std::string_view ReadQuoted(Cursor& c) {
    const char* const first = ++c.p;
    while (c.p < c.last && *c.p != '"' && !IsLineEnd(static_cast<unsigned char>(*c.p)))
        ++c.p;
    const std::string_view text(first, static_cast<std::size_t>(c.p - first));
    if (c.p < c.last && *c.p == '"') ++c.p;
    SkipItemEnd(c);
    return text;
}

// A number read as a double, in the item's target type.
template <class T>
T Converted(double value) {
    if constexpr (std::is_same_v<T, double>)
        return value;
    else if constexpr (std::is_same_v<T, float>)
        return toSingle(value);
    else
        return RoundHalfEven<T>(value);
}

// A number item: everything up to a blank, a tab, a comma or a line end, and it must be a number
// as a whole (the ParseNumberPrefix form: "D" exponents and "&H" allowed). An empty item (",,")
// reads as 0, like an empty cell. A quoted item is read as text and then taken as a number.
template <class T>
T ReadNumberItem(Cursor& c) {
    SkipToItem(c);
    double value = 0.0;
    std::size_t length = 0;
    if (ParsePlainItem(std::string_view(c.p, static_cast<std::size_t>(c.last - c.p)), &value,
                       &length)) {
        c.p += length;
        SkipItemEnd(c);
        return Converted<T>(value);
    }
    std::string_view item;
    if (*c.p == '"') {
        item = ReadQuoted(c);
    } else {
        const char* const first = c.p;
        while (c.p < c.last) {
            const int ch = static_cast<unsigned char>(*c.p);
            if (IsBlank(ch) || IsLineEnd(ch) || ch == ',') break;
            ++c.p;
        }
        item = std::string_view(first, static_cast<std::size_t>(c.p - first));
        SkipItemEnd(c);
    }
    if (!item.empty() && !ParseNumberItem(item, &value)) Raise(err::TypeMismatch);
    return Converted<T>(value);
}

Cursor CursorOf(const TextReader& in) {
    const std::string& b = in.bytes();
    return Cursor{b.data() + in.position(), b.data() + b.size()};
}

}  // namespace

TextReader TextReader::open(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) Raise(errno == ENOENT || errno == ENOTDIR ? err::FileNotFound : err::PathFileAccess);
    std::string data;
    // Room for a regular file's bytes first, so that they are copied once.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec) data.reserve(static_cast<std::size_t>(size));
    }
    char buf[65536];
    std::size_t got = 0;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) Raise(err::PathFileAccess);
    return TextReader(std::move(data));
}

TextReader TextReader::fromBytes(std::string bytes) {
    return TextReader(std::move(bytes));
}

std::size_t NextItemStart(std::string_view text, std::size_t pos) {
    const char* const first = text.data();
    const char* const last = first + text.size();
    return static_cast<std::size_t>(
        SkipSeparators(first + (pos < text.size() ? pos : text.size()), last) - first);
}

std::string_view ReadTextLineView(TextReader& in) {
    if (in.atEnd()) Raise(err::InputPastEnd);
    const std::string& b = in.bytes();
    const std::size_t start = in.position();
    const char* const first = b.data() + start;
    const auto length = static_cast<std::size_t>(FindLineEnd(first, b.data() + b.size()) - first);
    Cursor c{first + length, b.data() + b.size()};
    SkipOneLineEnd(c);
    in.seek(static_cast<std::size_t>(c.p - b.data()));
    return std::string_view(first, length);
}

// Every LF ends a line, and so does every CR that no LF follows; a last line without a line end
// counts too. Eight bytes at a time: a byte is marked exactly when it equals the character.
std::size_t CountTextLines(std::string_view bytes) {
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    const auto marks = [](std::uint64_t w, char c) {
        const std::uint64_t x = w ^ (0x0101010101010101ull * static_cast<unsigned char>(c));
        return ~(((x & kLow7) + kLow7) | x | kLow7);
    };
    const char* p = bytes.data();
    const char* const last = p + bytes.size();
    std::size_t lines = 0;
    while (last - p >= 9) {
        std::uint64_t w, next;
        std::memcpy(&w, p, 8);
        std::memcpy(&next, p + 1, 8);
        // One mark (0x80) at most in each byte: their sum is gathered in the top byte.
        const std::uint64_t m = marks(w, '\n') | (marks(w, '\r') & ~marks(next, '\n'));
        lines += static_cast<std::size_t>(((m >> 7) * 0x0101010101010101ull) >> 56);
        p += 8;
    }
    for (; p < last; ++p)
        if (*p == '\n' || (*p == '\r' && (p + 1 == last || p[1] != '\n'))) ++lines;
    if (!bytes.empty() && !IsLineEnd(static_cast<unsigned char>(bytes.back()))) ++lines;
    return lines;
}

std::string ReadTextLine(TextReader& in) {
    return std::string(ReadTextLineView(in));
}

template <class T>
T ReadFreeFormatItem(TextReader& in) {
    Cursor c = CursorOf(in);
    const char* const first = in.bytes().data();
    try {
        const T value = ReadNumberItem<T>(c);
        in.seek(static_cast<std::size_t>(c.p - first));
        return value;
    } catch (...) {
        in.seek(static_cast<std::size_t>(c.p - first));
        throw;
    }
}

template <class T>
T ReadFreeFormatItem(std::string_view text, std::size_t& pos) {
    Cursor c{text.data() + (pos < text.size() ? pos : text.size()), text.data() + text.size()};
    try {
        const T value = ReadNumberItem<T>(c);
        pos = static_cast<std::size_t>(c.p - text.data());
        return value;
    } catch (...) {
        pos = static_cast<std::size_t>(c.p - text.data());
        throw;
    }
}

// Unquoted text items keep no blanks at their ends: leading ones are skipped before the item and
// trailing ones before its comma or line end are dropped.
std::string ReadFreeFormatText(TextReader& in) {
    Cursor c = CursorOf(in);
    const char* const base = in.bytes().data();
    try {
        SkipToItem(c);
    } catch (...) {
        in.seek(static_cast<std::size_t>(c.p - base));
        throw;
    }
    std::string text;
    if (*c.p == '"') {
        text = std::string(ReadQuoted(c));
    } else {
        const char* const first = c.p;
        while (c.p < c.last && *c.p != ',' && !IsLineEnd(static_cast<unsigned char>(*c.p)))
            ++c.p;
        const char* e = c.p;
        while (e > first && IsBlank(static_cast<unsigned char>(e[-1])))
            --e;
        text.assign(first, e);
        if (c.p < c.last && *c.p == ',')
            ++c.p;
        else
            SkipOneLineEnd(c);
    }
    in.seek(static_cast<std::size_t>(c.p - base));
    return text;
}

TextWriter TextWriter::open(const std::string& path, Mode mode) {
    std::FILE* f = std::fopen(path.c_str(), mode == Mode::Append ? "ab" : "wb");
    if (!f) Raise(errno == ENOENT || errno == ENOTDIR ? err::PathNotFound : err::PathFileAccess);
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    return TextWriter(f);
}

TextWriter::TextWriter(TextWriter&& other) noexcept : file_(other.file_), column_(other.column_) {
    other.file_ = nullptr;
}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
    if (this != &other) {
        if (file_) std::fclose(file_);
        file_ = other.file_;
        column_ = other.column_;
        other.file_ = nullptr;
    }
    return *this;
}

// A writer that goes without close() closes quietly; commands call close() to learn of failures.
TextWriter::~TextWriter() {
    if (file_) std::fclose(file_);
}

void TextWriter::write(std::string_view bytes) {
    if (!file_) Raise(err::BadFileName);
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Raise(err::DeviceIO);
    const std::size_t last = bytes.find_last_of("\r\n");
    column_ = last == std::string_view::npos ? column_ + bytes.size() : bytes.size() - last - 1;
}

void TextWriter::close() {
    if (!file_) return;
    std::FILE* f = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!flushed || !closed) Raise(err::DeviceIO);
}

void WritePrintItems(TextWriter& out, const std::vector<PrintItem>& items) {
    constexpr std::size_t kZone = 14;
    std::string line;
    auto number = [&line](auto v, const std::string& text) {
        if (!(v < 0)) line.push_back(' ');
        line += text;
        line.push_back(' ');
    };
    const std::size_t startColumn = out.column();
    for (const PrintItem& item : items) {
        if (const auto* s = std::get_if<std::string>(&item.value))
            line += *s;
        else if (const auto* d = std::get_if<double>(&item.value))
            number(*d, NumberText(*d));
        else if (const auto* f = std::get_if<float>(&item.value))
            number(*f, NumberText(*f));
        else if (const auto* i = std::get_if<long long>(&item.value))
            number(*i, IntegerText(*i));
        if (item.sep == PrintItem::Sep::Comma) {
            // The first zone start strictly after the column where the next character would go.
            const std::size_t brk = line.find_last_of("\r\n");
            const std::size_t column =
                brk == std::string::npos ? startColumn + line.size() : line.size() - brk - 1;
            line.append((column / kZone + 1) * kZone - column, ' ');
        }
    }
    if (items.empty() || items.back().sep == PrintItem::Sep::None) line += "\r\n";
    out.write(line);
}

void WriteLine(TextWriter& out, std::string_view text) {
    out.write(text);
    out.write("\r\n");
}

template std::int16_t ReadFreeFormatItem<std::int16_t>(TextReader&);
template std::int32_t ReadFreeFormatItem<std::int32_t>(TextReader&);
template float ReadFreeFormatItem<float>(TextReader&);
template double ReadFreeFormatItem<double>(TextReader&);
template double ReadFreeFormatItem<double>(std::string_view, std::size_t&);

}  // namespace orvel
