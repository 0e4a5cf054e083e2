#pragma once
// Runs a program that is not ours (ffmpeg, opusinfo, ...) on a rip's files, without a shell, and
// gives back its exit status and all it printed (standard output and error together), so that a
// test can hold our figures against an independent reader's.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace rip_test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it could not be started or was killed
    std::string output;
};

inline ProgramRun RunProgram(const std::vector<std::string>& arguments) {
    ProgramRun run;
    int pipe[2];
    if (arguments.empty() || ::pipe(pipe) != 0) {
        return run;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], 1);
        ::dup2(pipe[1], 2);
        ::close(pipe[0]);
        ::close(pipe[1]);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, size_t(got));
    }
    ::close(pipe[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    return run;
}

}  // namespace rip_test
