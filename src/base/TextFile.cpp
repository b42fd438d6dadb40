#include "base/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/Errors.h"
#include "base/TextRules.h"

namespace orvel {

void TextReader::allocate(std::size_t size) {
    data_ = std::make_unique_for_overwrite<char[]>(size + kPadding);
    capacity_ = size_ = size;
    pos_ = 0;
    std::memset(data_.get() + size, ' ', kPadding);
}

TextReader::TextReader(TextReader&& other) noexcept {
    *this = std::move(other);
}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        pos_ = std::exchange(other.pos_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        window_ = std::exchange(other.window_, 0);
        start_ = std::exchange(other.start_, 0);
        fileSize_ = std::exchange(other.fileSize_, 0);
        last_ = std::exchange(other.last_, true);
        fd_ = std::exchange(other.fd_, -1);
        memory_ = std::move(other.memory_);
    }
    return *this;
}

TextReader::~TextReader() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// Opens path for reading if it is a regular file (see TextReader::open); its size into size.
int OpenRegularFile(const std::string& path, std::uint64_t& size) {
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
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

// The length of the bytes up to and with the last line end that lies whole in them (a CR is
// whole when a byte other than LF follows it); 0 when there is none.
std::size_t AfterLastLineEnd(const char* p, std::size_t n) {
    for (std::size_t i = n; i > 0; --i) {
        if (p[i - 1] == '\n') return i;
        if (p[i - 1] == '\r' && i < n) return i;  // p[i] is no LF: it would have been found first
    }
    return 0;
}

}  // namespace

TextReader TextReader::open(const std::string& path) {
    std::uint64_t fileSize = 0;
    const int fd = OpenRegularFile(path, fileSize);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        Raise(err::PathFileAccess);
    }
    // The bytes go straight into place; a file that grows meanwhile is read on in blocks.
    const auto size = static_cast<std::size_t>(fileSize);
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

TextReader TextReader::open(const std::string& path, std::size_t window) {
    if (window == 0) return open(path);
    TextReader in;
    in.fd_ = OpenRegularFile(path, in.fileSize_);
    in.window_ = window;
    in.loadWindow(0);
    return in;
}

TextReader TextReader::fromBytes(std::string_view bytes) {
    TextReader in;
    in.allocate(bytes.size());
    if (!bytes.empty()) std::memcpy(in.data_.get(), bytes.data(), bytes.size());
    return in;
}

TextReader TextReader::fromBytes(std::string_view bytes, std::size_t window) {
    if (window == 0) return fromBytes(bytes);
    TextReader in;
    in.memory_ = std::string(bytes);
    in.fileSize_ = bytes.size();
    in.window_ = window;
    in.loadWindow(0);
    return in;
}

std::size_t TextReader::readAt(std::uint64_t at, char* dst, std::size_t n) const {
    if (fd_ < 0) {
        if (at >= memory_.size()) return 0;
        n = std::min<std::size_t>(n, memory_.size() - static_cast<std::size_t>(at));
        std::memcpy(dst, memory_.data() + at, n);
        return n;
    }
    std::size_t got = 0;
    while (got < n) {
        const ::ssize_t k = ::pread(fd_, dst + got, n - got, static_cast<::off_t>(at + got));
        if (k == 0) break;
        if (k < 0) {
            if (errno == EINTR) continue;
            Raise(err::PathFileAccess);
        }
        got += static_cast<std::size_t>(k);
    }
    return got;
}

void TextReader::loadWindow(std::uint64_t at) {
    // Nothing is kept of the window before: the bytes after its cut are read again.
    size_ = pos_ = 0;
    last_ = true;
    std::size_t want = window_;
    for (;;) {
        if (capacity_ < want) {
            data_.reset();  // the larger window replaces it, not beside it
            capacity_ = 0;
            data_ = std::make_unique_for_overwrite<char[]>(want + kPadding);
            capacity_ = want;
        }
        const std::size_t got = readAt(at, data_.get(), want);
        if (got < want) {
            size_ = got;  // the end of the file
            break;
        }
        const std::size_t cut = AfterLastLineEnd(data_.get(), got);
        if (cut > 0) {
            size_ = cut;
            last_ = false;
            break;
        }
        if (want > SIZE_MAX / 4) Raise(err::OutOfMemory);
        want *= 2;  // a line longer than the window
    }
    start_ = at;
    std::memset(data_.get() + size_, ' ', kPadding);
}

bool TextReader::nextWindow() {
    if (last_) return false;
    loadWindow(start_ + size_);
    return true;
}

void TextReader::seekOffset(std::uint64_t offset) {
    if (offset >= start_ && offset - start_ <= size_)
        pos_ = static_cast<std::size_t>(offset - start_);
    else if (window_ == 0)
        pos_ = size_;
    else
        loadWindow(std::min(offset, fileSize_));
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
