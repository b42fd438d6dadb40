#include "base/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "base/Errors.h"

namespace orvel {

namespace {

namespace fs = std::filesystem;

// The file a save replaces: a symbolic link is followed, so that the link stays and the file it
// names gets the new content.
std::string RealTarget(const std::string& target) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) return target;
    const fs::path real = fs::weakly_canonical(target, ec);
    return ec ? target : real.string();
}

fs::path FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Creates a new, empty temporary file in folder, named after the target so that a user who sees
// it knows where it belongs, with the permissions a new file gets (or the target's).
int CreateTemporary(const fs::path& folder, const std::string& name, std::string& path,
                    const struct stat* target) {
    std::random_device device;
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, ' ');
        for (char& c : suffix)
            c = kLetters[device() % (sizeof kLetters - 1)];
        path = (folder / ("." + name + ".orvel-" + suffix)).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (target) ::fchmod(fd, target->st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    const int error = errno;
    path.clear();
    if (error == ENOENT || error == ENOTDIR) Raise(err::PathNotFound);
    if (error == ENOSPC || error == EDQUOT) Raise(err::DiskFull);
    Raise(err::PathFileAccess);
}

// The target's bytes copied into out (the start of an append).
void CopyInto(const std::string& target, TextWriter& out) {
    const TextReader old = TextReader::open(target);
    out.write(old.bytes());
}

}  // namespace

SafeFile::SafeFile(const std::string& target, Start start) : target_(RealTarget(target)) {
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    // A file the user may not write stays so: the rename would replace it all the same.
    if (exists && (!S_ISREG(st.st_mode) || ::access(target_.c_str(), W_OK) != 0))
        Raise(err::PathFileAccess);
    const int fd = CreateTemporary(FolderOf(target_), fs::path(target_).filename().string(), temp_,
                                   exists ? &st : nullptr);
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        discard();
        Raise(err::PathFileAccess);
    }
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    out_.emplace(TextWriter(f));
    if (start == Start::WithTarget && exists) {
        try {
            CopyInto(target_, *out_);
        } catch (...) {
            discard();
            throw;
        }
    }
}

SafeFile::~SafeFile() {
    discard();
}

TextWriter& SafeFile::out() {
    if (!out_) Raise(err::BadFileName);  // committed or discarded
    return *out_;
}

void SafeFile::discard() {
    out_.reset();  // closes quietly
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

void SafeFile::commit() {
    std::FILE* f = out().file_;
    out_->file_ = nullptr;
    out_.reset();
    int error = 0;
    if (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0) error = errno;
    if (std::fclose(f) != 0 && error == 0) error = errno;
    if (error != 0) {
        discard();
        errno = error;
        RaiseWriteFailure();
    }
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        discard();
        Raise(err::PathFileAccess);
    }
    temp_.clear();
    // The rename itself reaches the disk with the folder; a folder that cannot be synced leaves
    // the new file in place all the same.
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void WriteFileSafely(const std::string& target, const std::function<void(TextWriter&)>& write,
                     SafeFile::Start start) {
    SafeFile file(target, start);
    write(file.out());
    file.commit();
}

std::string UnchangedFileLine(const std::string& target, const OrvelError& e) {
    std::error_code ec;
    if (fs::exists(target, ec))
        return e.description() + ": the old file " + target + " is unchanged.";
    return e.description() + ": nothing was written to " + target + ".";
}

}  // namespace orvel
