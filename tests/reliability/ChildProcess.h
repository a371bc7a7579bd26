#pragma once
// Runs part of a test in a forked child process: with file size limits (a full disk), without
// root's right to write anywhere (a read-only folder), or to be killed. The child reports what
// went wrong as text; an empty report is a pass.

#include <sys/types.h>

#include <functional>
#include <string>

namespace reliability {

/// Collects failed expectations inside a child, where gtest's own macros cannot report.
class Report {
  public:
    void Expect(bool ok, const std::string& what) {
        if (!ok) text_ += what + "\n";
    }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

struct ChildOptions {
    /// Runs as an ordinary user (nobody) when the tests run as root, so folder rights hold.
    bool unprivileged = false;
    /// Largest file the child may write, in bytes (0: no limit); past it writes fail as on a full disk.
    long maxFileBytes = 0;
};

/// Runs `body` in a child process and returns its report, or a line saying how the child died.
std::string RunInChild(const ChildOptions& options, const std::function<void(Report&)>& body);

/// Lets the user that unprivileged children run as read and write a folder made by the test.
void ShareWithChildren(const std::string& folder);

}  // namespace reliability
