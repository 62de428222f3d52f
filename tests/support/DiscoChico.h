#pragma once
// A child process, and a real full disk for it: a small tmpfs mounted over a folder in a mount namespace of the process's
// own, so neither the parent nor the machine sees it. For the child of a fork only: the namespace is the process's.
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a forked process and gives its exit code (128 + signal when it was killed).
template <typename F>
int inChildProcess(F body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 100;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Mounts an empty tmpfs of `kib` KiB over `folder`; false when this machine gives no mount namespace (no root and
// no user namespaces), and the caller skips.
bool MontaDiscoChico(const QString& folder, int kib);

// Fills the disk holding `folder` with a file named `name` until the disk answers that it is full; false when it
// did not fill.
bool LlenaDisco(const QString& folder, const QString& name = QStringLiteral(".relleno"));
