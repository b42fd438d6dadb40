#include "base/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Errors.h"
#include "base/TextRules.h"

namespace orvel {

void TextReader::allocate(std::size_t size) {
    data_ = std::make_unique_for_overwrite<char[]>(size + kPadding);
    size_ = size;
    pos_ = 0;
    std::memset(data_.get() + size, ' ', kPadding);
}

TextReader::TextReader(TextReader&& other) noexcept
    : data_(std::move(other.data_)), size_(other.size_), pos_(other.pos_) {
    other.size_ = other.pos_ = 0;
}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
    if (this != &other) {
        data_ = std::move(other.data_);
        size_ = other.size_;
        pos_ = other.pos_;
        other.size_ = other.pos_ = 0;
    }
    return *this;
}

TextReader TextReader::open(const std::string& path) {
    // Regular files only: a pipe would block until someone writes to it and a device (as
    // /dev/zero) may never end, so they are refused before a byte is read. O_NONBLOCK keeps the
    // opening of a pipe itself from waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Raise(errno == ENOENT || errno == ENOTDIR ? err::FileNotFound : err::PathFileAccess);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Raise(err::PathFileAccess);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        Raise(err::PathFileAccess);
    }
    // The bytes go straight into place; a file that grows meanwhile is read on in blocks.
    const auto size = static_cast<std::size_t>(st.st_size);
    TextReader in;
    in.allocate(size);
    std::size_t got = std::fread(in.data_.get(), 1, size, f);
    if (got == size) {
        std::string more;
        char block[65536];
        std::size_t n = 0;
        while ((n = std::fread(block, 1, sizeof block, f)) > 0)
            more.append(block, n);
        if (!more.empty()) {
            TextReader grown;
            grown.allocate(got + more.size());
            std::memcpy(grown.data_.get(), in.data_.get(), got);
            std::memcpy(grown.data_.get() + got, more.data(), more.size());
            got += more.size();
            in = std::move(grown);
        }
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) Raise(err::PathFileAccess);
    if (got < size) {
        in.size_ = got;  // the file shrank meanwhile
        std::memset(in.data_.get() + got, ' ', kPadding);
    }
    return in;
}

TextReader TextReader::fromBytes(std::string_view bytes) {
    TextReader in;
    in.allocate(bytes.size());
    if (!bytes.empty()) std::memcpy(in.data_.get(), bytes.data(), bytes.size());
    return in;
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

void RaiseWriteFailure() {
    Raise(errno == ENOSPC || errno == EDQUOT ? err::DiskFull : err::DeviceIO);
}

void TextWriter::write(std::string_view bytes) {
    if (!file_) Raise(err::BadFileName);
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) RaiseWriteFailure();
    // The column after the last line end written (a plain loop: find_last_of looks up each byte
    // in its set of characters).
    std::size_t after = bytes.size();
    while (after > 0 && bytes[after - 1] != '\r' && bytes[after - 1] != '\n')
        --after;
    column_ = after == 0 ? column_ + bytes.size() : bytes.size() - after;
}

void TextWriter::close() {
    if (!file_) return;
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fflush(f) != 0) {
        const int error = errno;
        std::fclose(f);
        errno = error;
        RaiseWriteFailure();
    }
    if (std::fclose(f) != 0) RaiseWriteFailure();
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

}  // namespace orvel
