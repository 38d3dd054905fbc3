// Running a piece of a test in a child process, to learn how much memory it
// took at its peak (and to survive it taking too much).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

struct ChildRun {
    int exitCode = -1;  // -1: killed, or could not run
    long peakKiB = -1;  // the child's peak resident size
};

// `work` runs in a fork of this process; its return value is the child's
// exit code. A child still running after `seconds` is killed. The peak
// includes what the child shares with this process, so compare runs with
// each other, never with a fixed size. `headroomMiB`, when not 0, caps the
// child's address space at that much above this process's, so a reader that
// runs away fails alone instead of taking the machine's memory (not under a
// sanitizer, whose shadow memory needs the whole address space).
inline ChildRun runInChild(const std::function<int()>& work, unsigned seconds = 120,
                           unsigned long headroomMiB = 0) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(seconds);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        unsigned long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        if (headroomMiB != 0 && pages != 0) {
            const rlim_t cap = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                               (static_cast<rlim_t>(headroomMiB) << 20);
            const rlimit limit{cap, cap};
            setrlimit(RLIMIT_AS, &limit);
        }
#endif
        _exit(work());
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}
