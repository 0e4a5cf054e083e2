#pragma once
// Runs an installed or built program without a shell, its output and errors kept apart.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;  // the exit status, -1 when it did not exit
    std::string out;
    std::string err;
};

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// `unset` names environment variables the program must not see (DISPLAY, for a run as on a
// console). A program that is not there exits with 127.
inline ProgramRun RunProgram(const std::vector<std::string>& argv,
                             const std::vector<std::string>& unset = {}) {
    char folder[] = "/tmp/plavona-run-XXXXXX";
    EXPECT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path out = std::filesystem::path(folder) / "out";
    const std::filesystem::path err = std::filesystem::path(folder) / "err";
    const pid_t child = ::fork();
    if (child == 0) {
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nullFd = ::open("/dev/null", O_RDONLY);
        if (outFd < 0 || errFd < 0 || nullFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
            ::dup2(nullFd, 0) < 0) {
            ::_exit(126);
        }
        for (const std::string& name : unset) {
            ::unsetenv(name.c_str());
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ProgramRun run;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.out = ReadWhole(out);
    run.err = ReadWhole(err);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return run;
}

// Whether `program` is found on PATH.
inline bool OnPath(const std::string& program) {
    return RunProgram({"sh", "-c", "command -v \"$0\"", program}).status == 0;
}
