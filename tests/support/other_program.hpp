#pragma once
// A second program in the same folder, as a child process of the test: it
// takes a co-ownership's lock and holds it until it is told to let go or is
// killed (its lock then left behind, as by a program that died).  Also the
// helper that runs a body in a child and gives its exit code.
#include <csignal>
#include <functional>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"

namespace testsupport {

// The exit code of body run in a child process (-signal when one ended it).
inline int inChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        dosfs::setOperationHook(nullptr);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class OtherProgram {
public:
    // Takes the lock of the family of path; false when it could not.
    bool holdLockOf(const std::string& path) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            dosfs::setOperationHook(nullptr);
            ::close(ready[0]);
            ::close(release[1]);
            filelock::Lock lock;
            filelock::LockRecord holder;
            const char answer = filelock::claim(path, lock, holder) == filelock::Claim::Taken ? 'y' : 'n';
            filelock::Lock none = filelock::exchange(std::move(lock));
            (void)!::write(ready[1], &answer, 1);
            char c;
            (void)!::read(release[0], &c, 1);
            filelock::release();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char answer = 'n';
        (void)!::read(ready[0], &answer, 1);
        ::close(ready[0]);
        return answer == 'y';
    }
    pid_t pid() const { return pid_; }
    // Lets go of its lock and ends.
    void stop() {
        if (pid_ <= 0) return;
        (void)!::write(release_, "x", 1);
        reap();
    }
    // Dies without a word: the lock stays.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        reap();
    }
    ~OtherProgram() { stop(); }

private:
    void reap() {
        ::close(release_);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
    }
    pid_t pid_ = 0;
    int release_ = -1;
};

}  // namespace testsupport
