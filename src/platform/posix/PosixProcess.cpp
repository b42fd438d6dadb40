#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "base/Errors.h"
#include "platform/posix/PosixProcess.h"

extern char** environ;

namespace orvel {
namespace {

int StartErrorNumber(int e) {
    switch (e) {
        case ENOENT:
        case ENOTDIR:
            return err::FileNotFound;
        case EACCES:
        case EPERM:
        case ENOEXEC:
        case EISDIR:
            return err::PermissionDenied;
        case ENOMEM:
        case EAGAIN:
            return err::OutOfMemory;
        default:
            return err::InvalidCall;
    }
}

class PosixProcesses : public ProcessPort {
  public:
    Started start(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingFolder, int /*windowStyle*/) override {
        collectReleased();
        std::vector<std::string> texts;
        texts.reserve(args.size() + 1);
        texts.push_back(program);
        texts.insert(texts.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& t : texts)
            argv.push_back(t.data());
        argv.push_back(nullptr);

        // The program gets the standard output and error, none of the other open files, and
        // the default signal handling. Its standard input is empty, so that a program that asks
        // for an answer reads the end of its input instead of waiting for one nobody can type.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (!workingFolder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return Started{0, StartErrorNumber(rc)};
        return Started{static_cast<std::int32_t>(pid), 0};
    }

    std::optional<std::int32_t> exitCode(std::int32_t taskId) override {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(static_cast<pid_t>(taskId), &status, WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) return std::nullopt;
        if (r < 0) return 0;  // not our child, or collected already
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return 0;
    }

    void release(std::int32_t taskId) override {
        released_.push_back(taskId);
        collectReleased();
    }

  private:
    // Ended processes nobody waits for are collected here, so none lingers as a zombie for
    // longer than until the next start.
    void collectReleased() {
        std::vector<std::int32_t> running;
        for (std::int32_t id : released_)
            if (!exitCode(id)) running.push_back(id);
        released_.swap(running);
    }

    std::vector<std::int32_t> released_;
};

class NoWindows : public WindowProbePort {
  public:
    std::int32_t findTopLevelWindow(std::int32_t) override { return 0; }
    std::string windowTitle(std::int32_t) override { return std::string(); }
    void requestClose(std::int32_t) override {}
};

}  // namespace

ProcessPort& SystemProcesses() {
    static PosixProcesses processes;
    return processes;
}

WindowProbePort& SystemWindowProbe() {
    static NoWindows probe;
    return probe;
}

}  // namespace orvel
