// 8-bit text files as the system reads and writes them: bytes kept exactly, lines written with
// CR LF. A file belongs to the command that opens it and is closed when the object goes (RAII).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvel {

// A text file open for input, read into memory whole or a window at a time. The bytes in memory
// are followed by kPadding blanks that are not part of them, so that the readers below may load a
// word or a window of 64 bytes at a time near their end.
//
// Read whole (open(path), fromBytes(bytes)), bytes() is the file and its end is the end of the
// file. Read in windows (open(path, window)), bytes() is one window of the file: about `window`
// bytes from windowStart(), cut right after the last line end that lies whole in them (a CR LF
// is never split), so that a window always holds whole lines; a line longer than the window
// grows the window to hold it. Only the last window ends at the end of the file (lastWindow()).
// The readings that cross windows say so; the others see the end of the window as the end of the
// file. A reading's memory is then its window, not the whole file.
class TextReader {
  public:
    static constexpr std::size_t kPadding = 96;
    // The usual window: large enough that its reads cost little beside the reading of its bytes,
    // small beside the values a file of many points gives.
    static constexpr std::size_t kWindow = std::size_t{1} << 16;

    // Opens path for input and reads it whole. Only a regular file is read: a folder, a pipe or a
    // device fails at once with path/file access error (75), as does any other failure; a
    // missing file fails with file not found (53).
    static TextReader open(const std::string& path);
    // The same file read in windows of `window` bytes (0: whole); the file stays open with the
    // reader. A read that fails later: path/file access error (75).
    static TextReader open(const std::string& path, std::size_t window);
    // A reader over bytes already in memory (tests, fuzzing, the clipboard), whole or in windows.
    static TextReader fromBytes(std::string_view bytes);
    static TextReader fromBytes(std::string_view bytes, std::size_t window);

    TextReader(TextReader&& other) noexcept;
    TextReader& operator=(TextReader&& other) noexcept;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    ~TextReader();

    bool atEnd() const { return pos_ >= size_; }  // no character left in bytes()
    std::size_t position() const { return pos_; }
    std::size_t size() const { return size_; }
    std::string_view bytes() const { return std::string_view(data_.get(), size_); }
    // True when text lies within bytes(), so that the padding follows it.
    // (std::less_equal orders any two pointers, also those into other objects.)
    bool holds(std::string_view text) const {
        const std::less_equal<const char*> le;
        return size_ > 0 && le(data_.get(), text.data()) &&
               le(text.data() + text.size(), data_.get() + size_);
    }

    // Low-level access for the rules below.
    int get() { return atEnd() ? -1 : static_cast<unsigned char>(data_[pos_++]); }
    void seek(std::size_t pos) { pos_ = pos < size_ ? pos : size_; }

    // The windows. Read whole, the file is one window.
    std::uint64_t windowStart() const { return start_; }
    bool lastWindow() const { return last_; }
    // The file's size when it was opened (read whole: the bytes read).
    std::uint64_t fileSize() const { return window_ > 0 ? fileSize_ : size_; }
    // Where the reading stands in the file.
    std::uint64_t offset() const { return start_ + pos_; }
    // The window after this one, the reading at its start; false, nothing changed, after the last.
    bool nextWindow();
    // The reading at offset (at most the file's size): the window moves there when it does not
    // hold that place.
    void seekOffset(std::uint64_t offset);

  private:
    TextReader() = default;
    // Room for size bytes and the padding, the padding written.
    void allocate(std::size_t size);
    // The window from offset at.
    void loadWindow(std::uint64_t at);
    // Up to n bytes of the file from offset at into dst; fewer only at the end of the file.
    std::size_t readAt(std::uint64_t at, char* dst, std::size_t n) const;

    std::unique_ptr<char[]> data_;  // the bytes, then the padding
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    std::size_t capacity_ = 0;    // the bytes data_ has room for before the padding
    std::size_t window_ = 0;      // the window's size; 0: read whole
    std::uint64_t start_ = 0;     // the offset in the file of bytes()
    std::uint64_t fileSize_ = 0;  // read in windows: the file's size at the opening
    bool last_ = true;            // the window ends at the end of the file
    int fd_ = -1;                 // read in windows: the open file
    std::string memory_;          // read in windows from memory: the bytes
};

// One line: up to CR (a LF right after it is consumed), or up to a bare LF; neither is part of
// the result. The last line may lack a line end. No character left: end of file (62).
std::string ReadTextLine(TextReader& in);
// ReadTextLine without the copy: a view into the reader's bytes, valid until the reader moves
// to another window. Both go on into the next window when the reading stands at the end of one.
std::string_view ReadTextLineView(TextReader& in);
// The number of lines ReadTextLine finds in bytes.
std::size_t CountTextLines(std::string_view bytes);
// The same for the whole file of a reader, a window at a time; the reading stays where it stands.
std::size_t CountFileLines(TextReader& in);

// The next free-format item. Blanks, tabs and line ends before it are skipped; a number ends at
// a blank, a tab, a comma or a line end; the blanks after it and one comma or one line end go
// with it. Only blanks and line ends left: end of file (62). A number wanted where the item is
// not a number as a whole (ParseNumberItem): type mismatch (13); an empty item (",,") is 0; a
// value beyond the target type: overflow (6). T is std::int16_t, std::int32_t, float or double.
template <class T>
T ReadFreeFormatItem(TextReader& in);
// The same over bytes in memory (one line of a file, read in place): pos is the reading
// position and moves past the item; the end of text is the end of the file. T is double.
template <class T>
T ReadFreeFormatItem(std::string_view text, std::size_t& pos);
// Free-format numbers in bulk: the values, errors and final position of ReadFreeFormatItem<double>
// called once for each, read a window of the file at a time (TextScan.h).
// Exactly count numbers into out[0..count); done counts those stored, also when an item fails.
void ReadFreeFormatNumbers(TextReader& in, double* out, std::size_t count, std::size_t& done);
// Numbers appended to out until only blanks, tabs and line ends are left (what a loop of
// `while (!OnlyBlanksLeft(in)) ReadFreeFormatItem<double>(in)` reads), or until limit have been
// read; returns how many were appended. When an item fails, out keeps the numbers before it.
std::size_t ReadFreeFormatNumbersToEnd(TextReader& in, std::vector<double>& out, std::size_t limit);
// The same over text, a part of in's bytes, from pos (which moves on), into out[0..limit): the
// end of text is the end of the file. text outside in's bytes is read item by item. done, when
// given, counts the numbers stored, also when an item fails.
std::size_t ReadFreeFormatNumbersToEnd(const TextReader& in, std::string_view text,
                                       std::size_t& pos, double* out, std::size_t limit,
                                       std::size_t* done = nullptr);
// The runs of bytes of text that are neither blanks, tabs, line ends nor commas: the number of
// free-format numbers text holds when they are plain items (no empty or quoted ones), the room a
// reading of them needs.
std::size_t CountTokens(std::string_view text);
// Lines in bulk: `lines` lines from in's position, as that many calls of ReadTextLineView take
// them (no line left: end of file (62)), read 64 bytes at a time and going on through the
// reader's windows; done counts the lines taken, also when one fails. ReadLinePrefixes: each
// line's ParseNumberPrefix, into out[0..lines). ReadLineValues: each line's first `count` (1..3)
// values, separated as free-format items are, into columns[0..count)[0..lines); missing values
// are 0 and what follows them is ignored.
void ReadLinePrefixes(TextReader& in, double* out, std::size_t lines, std::size_t& done);
void ReadLineValues(TextReader& in, std::size_t count, double* const* columns, std::size_t lines,
                    std::size_t& done);

// The position of the first character from pos on that is not a blank, a tab or a line end
// (text.size() when there is none): where the next free-format item starts.
std::size_t NextItemStart(std::string_view text, std::size_t pos);
// A text item: ends at a comma or a line end, or at the closing double quote when quoted (an
// unclosed quote ends at the line end). Blanks at the ends of an unquoted item are not kept.
std::string ReadFreeFormatText(TextReader& in);

class SafeFile;

// The error of a write that failed, from errno: disk full (61) when the disk (or the user's quota)
// has no room left, else device I/O error (57).
[[noreturn]] void RaiseWriteFailure();

// A text file open for output, buffered, closed when the object goes.
class TextWriter {
  public:
    enum class Mode { Create, Append };
    // Opens path for output (Create truncates); failure: path/file access error (75) or path not
    // found (76).
    static TextWriter open(const std::string& path, Mode mode = Mode::Create);
    TextWriter(TextWriter&& other) noexcept;
    TextWriter& operator=(TextWriter&& other) noexcept;
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter();

    // Raw bytes, no line end. A failed write: disk full (61) when the disk has no room left,
    // else device I/O error (57); so for close().
    void write(std::string_view bytes);
    void close();                                   // flushes
    std::size_t column() const { return column_; }  // 0-based column of the next character

  private:
    friend class SafeFile;  // writes its temporary file through a TextWriter
    explicit TextWriter(std::FILE* f) : file_(f) {}
    std::FILE* file_ = nullptr;
    std::size_t column_ = 0;
};

// One print item of WritePrintItems: a text, or a number (written as NumberText with a leading
// blank when not negative and one trailing blank), followed by its separator.
struct PrintItem {
    enum class Sep { None, Semicolon, Comma };
    std::variant<std::string, double, float, long long> value;
    Sep sep = Sep::None;
};

// Writes one line: items joined in order (";" directly, "," to the next print zone, zones at
// columns 1, 15, 29, ... every 14 columns), then CR LF, unless the last item carries a separator.
void WritePrintItems(TextWriter& out, const std::vector<PrintItem>& items);
// The common case: one text item, then CR LF.
void WriteLine(TextWriter& out, std::string_view text);

}  // namespace orvel
