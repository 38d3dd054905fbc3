// Running a piece of a test in a child process, to learn how much memory it
// took at its peak (and to survive it taking too much).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

struct ChildRun {
    int exitCode = -1;   // -1: killed, or could not run
    long peakKiB = -1;   // the child's peak resident size
};

// `work` runs in a fork of this process; its return value is the child's
// exit code. A child still running after `seconds` is killed. The peak
// includes what the child shares with this process, so compare runs with
// each other, never with a fixed size.
inline ChildRun runInChild(const std::function<int()>& work, unsigned seconds = 120) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(seconds);
        _exit(work());
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}
