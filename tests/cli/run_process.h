// Starts a program with arguments and standard input and collects what it writes.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int exitStatus = -1;  // -1 when the program did not exit normally (a crash)
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {});

using Args = std::vector<std::string>;

inline Args Concat(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

#ifdef DOVREK_CALC
// The command line as built, which the suites that define DOVREK_CALC run.
inline ProcessResult Calc(const Args& args, const std::string& input = {}) {
    return RunProcess(DOVREK_CALC, args, input);
}
#endif
