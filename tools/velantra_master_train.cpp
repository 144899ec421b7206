// velantra-master-train: fits the Master's learned evaluation (tools/master_train.h)
// and writes its weight table.
//
//   velantra-master-train [--matches N] [--rounds N] [--seed S] [--jobs N] [--ridge X]
//                         [--out FILE]
//
// --matches is per opponent (the plain strategy, "Very Hard", the Master) and
// round; without --out the table goes to the standard output. The jobs change
// how fast it runs, never what it writes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/master_train.h"

namespace {

// Reads the training settings, runs duel::TrainMaster once and writes the weights as a C++ header
// ready to be compiled in. main checks all options before the training starts and opens the output
// file only after it has ended. WriteTable takes the settings along with the result, because the
// header records the options that produced it. Bad options and files that cannot be written end
// with status 2.
int Fail(const std::string& what) {
    std::fprintf(stderr, "velantra-master-train: %s\n", what.c_str());
    return 2;
}

// The text must be a number from start to end, so "5" passes while "5x" and an empty string fail.
bool ParseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// The text below spells out the term counts, 7 and 5, while the loops take theirs from
// master_weights, so a change of the terms has to be made in both. With 8 discard terms in the
// loops alone, 40 numbers would be written into an array declared for 35.
void WriteTable(std::FILE* out, const duel::TrainSettings& s, const duel::TrainResult& r) {
    // The arguments after the text fill its % fields strictly in order, and a percent sign added
    // to the text must be doubled. The seed is cast because %llu needs exactly that type.
    std::fprintf(
        out,
        "#pragma once\n"
        "// The weights of the Master's learned evaluation (master_learned.cpp): the\n"
        "// deal's points for the Master's side, foretold from the terms of a discard\n"
        "// (what it keeps, how it feeds the human) by the deal's tempo (the stock, the\n"
        "// human's nearness to a knock, both scores). Term t * kPositionTerms + p is\n"
        "// discard term t times position term p; discard term 0 and position term 0\n"
        "// are 1.\n"
        "//\n"
        "// Discard terms: 1, the expected deadwood after the next draw / 10, the kept\n"
        "// cards' deadwood / 10, the share of worlds the thrown card melds in, the\n"
        "// share it lets knock, the share of draws that let this hand knock, and that\n"
        "// make gin. Position terms: 1, the stock / 31, the share of worlds one card\n"
        "// from a knock, this side's score / 100, the human's / 100.\n"
        "#include <array>\n\n"
        "namespace master_weights {\n\n"
        "constexpr int kDiscardTerms = 7;\n"
        "constexpr int kPositionTerms = 5;\n"
        "constexpr int kTerms = kDiscardTerms * kPositionTerms;\n"
        "using Table = std::array<float, kTerms>;\n\n"
        "// Made by velantra-master-train --matches %d --rounds %d --seed %llu --ridge %g\n"
        "// (make master-train): %ld discards, the fit's error %.2f points (the\n"
        "// mean's %.2f).\n"
        "constexpr Table kLearned = {\n"
        "    // clang-format off\n",
        s.matches, s.rounds, static_cast<unsigned long long>(s.seed), s.ridge, r.records,
        r.residual, r.baseline);
    // One row per discard term and one column per position term: t = 2 and p = 3 with five columns
    // is weight 13, the fourth number of the third row.
    for (int t = 0; t < master_weights::kDiscardTerms; ++t) {
        std::fputs("   ", out);
        // The f after the exponent is plain text that makes each number a float literal. The comma
        // after the last one is allowed in an initializer list.
        for (int p = 0; p < master_weights::kPositionTerms; ++p)
            std::fprintf(
                out, " %.6ef,",
                static_cast<double>(
                    r.weights[static_cast<std::size_t>(t * master_weights::kPositionTerms + p)]));
        std::fputc('\n', out);
    }
    std::fputs("    // clang-format on\n};\n\n}  // namespace master_weights\n", out);
}

}  // namespace

int main(int argc, char** argv) {
    duel::TrainSettings s;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::puts(
                "usage: velantra-master-train [--matches N] [--rounds N] [--seed S] [--jobs N] "
                "[--ridge X] [--out FILE]");
            return 0;
        }
        if (i + 1 >= argc) return Fail("option " + a + " needs a value");
        const char* v = argv[++i];
        // Handled before the number check, since a path is not a number.
        if (a == "--out") {
            out = v;
            continue;
        }
        double x = 0;
        if (!ParseNumber(v, x)) return Fail("option " + a + ": not a number: " + v);
        // As the ranges stand in the conditions, --rounds 0 ends in the final else like an unknown
        // option. Fractions are cut off: 2.7 matches become 2.
        if (a == "--matches" && x >= 1)
            s.matches = static_cast<int>(x);
        else if (a == "--rounds" && x >= 1)
            s.rounds = static_cast<int>(x);
        else if (a == "--seed" && x >= 0)
            s.seed = static_cast<std::uint64_t>(x);
        else if (a == "--jobs" && x >= 1)
            s.jobs = static_cast<int>(x);
        else if (a == "--ridge" && x >= 0)
            s.ridge = x;
        else
            return Fail("bad option or value: " + a + " " + v);
    }
    // The trainer gets standard error as its stream, which leaves standard output to the table.
    const duel::TrainResult r = duel::TrainMaster(s, stderr);
    if (out.empty()) {
        WriteTable(stdout, s, r);
        return 0;
    }
    // Opening with "w" empties an existing file, so it waits until the new weights are there; a
    // refused option leaves the old table as it was.
    std::FILE* file = std::fopen(out.c_str(), "w");
    if (!file) return Fail("cannot write " + out);
    WriteTable(file, s, r);
    // Buffered output may reach the disk only at fclose, so a full disk can show up here first,
    // and its result decides the exit status.
    return std::fclose(file) == 0 ? 0 : Fail("cannot write " + out);
}
