#pragma once
// The command line the two picture tools share: OUT_FOLDER [--seed N]
// [--size WIDTHxHEIGHT] [--language CODE] [--help]. The language is one the
// game speaks ("de"), or "qps" for the fit test's made-up long one. The size is the frame's in
// pixels: a phone's screen (2532x1170), a 4:3 tablet (1024x768); by default the design size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/out_folder.h"

namespace shot_arguments {

struct Arguments {
    std::string out;
    uint32_t seed = 7;
    int width = 1136, height = 640;
    std::string language = "en";
};

// Reads the arguments of `tool`. Returns -1 to go on, else the exit status:
// 0 after --help (usage on standard output), 2 after a bad argument (one line
// naming it), no folder (usage on standard error) or a folder that cannot take
// the files (one line).
inline int Read(int argc, char** argv, const char* tool, const char* usage, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(argv[++i], &end, 10);
            if (!end || *end) {
                std::fprintf(stderr, "%s: --seed wants a number, not '%s'\n", tool, argv[i]);
                return 2;
            }
            a.seed = static_cast<uint32_t>(v);
            continue;
        }
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            const char* text = argv[++i];
            char* end = nullptr;
            const long w = std::strtol(text, &end, 10);
            long h = 0;
            if (end && *end == 'x') {
                const char* rest = end + 1;
                h = std::strtol(rest, &end, 10);
            }
            if (!end || *end || w < 64 || h < 64 || w > 8192 || h > 8192) {
                std::fprintf(stderr,
                             "%s: --size wants WIDTHxHEIGHT in pixels (64 to 8192), not '%s'\n",
                             tool, text);
                return 2;
            }
            a.width = static_cast<int>(w);
            a.height = static_cast<int>(h);
            continue;
        }
        if (!std::strcmp(argv[i], "--language") && i + 1 < argc) {
            a.language = argv[++i];
            continue;
        }
        if (argv[i][0] == '-' || !a.out.empty()) {
            std::fprintf(stderr, "%s: unexpected argument '%s' (try --help)\n", tool, argv[i]);
            return 2;
        }
        a.out = argv[i];
    }
    if (a.out.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (const std::string problem = out_folder::Problem(a.out); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", tool, problem.c_str());
        return 2;
    }
    return -1;
}

}  // namespace shot_arguments
