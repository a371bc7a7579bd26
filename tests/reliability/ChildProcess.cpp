/*
 * Forks a child that applies the requested limits to itself, runs the test body and sends its
 * report text back through a pipe. The parent collects that text until the pipe closes, then reaps
 * the child and appends how it ended if that was abnormal. Setup failures come back as text too,
 * so an empty string means success.
 */
#include "ChildProcess.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace reliability {

namespace {
constexpr uid_t kNobody = 65534;

// A pipe may accept only part of the text, so this continues from `done`; an error other than
// EINTR drops the rest.
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}
}  // namespace

std::string RunInChild(const ChildOptions& options, const std::function<void(Report&)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t pid = ::fork();
    if (pid < 0) return std::string("fork: ") + std::strerror(errno);
    if (pid == 0) {
        ::close(fds[0]);
        Report report;
        if (options.unprivileged && ::geteuid() == 0) {
            // Groups go first: after setuid the process no longer has the right to change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                report.Expect(false, std::string("cannot drop root rights: ") + std::strerror(errno));
        }
        if (options.maxFileBytes > 0) {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit changes; the hard one stays as read.
            limit.rlim_cur = static_cast<rlim_t>(options.maxFileBytes);
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                report.Expect(false, std::string("cannot limit file sizes: ") + std::strerror(errno));
        }
        if (report.Text().empty()) body(report);
        WriteAll(fds[1], report.Text());
        ::close(fds[1]);
        ::_exit(0);  // no exit handlers: they belong to the parent's test run
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    // Reading to the end before waitpid matters: a report larger than the pipe's buffer would
    // block the child while the parent waited for it.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by SIGKILL adds "child died of signal 9".
    if (WIFSIGNALED(status))
        text += "child died of signal " + std::to_string(WTERMSIG(status)) + "\n";
    else if (WEXITSTATUS(status) != 0)
        text += "child exited with " + std::to_string(WEXITSTATUS(status)) + "\n";
    return text;
}

void ShareWithChildren(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The iterator below yields only the contents, so the folder itself is opened up here. Make
    // folders read-only after this call, which would undo it.
    fs::permissions(folder, fs::perms::all, fs::perm_options::replace, ec);
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        fs::permissions(entry.path(), fs::perms::all, fs::perm_options::replace, ec);
}

}  // namespace reliability
