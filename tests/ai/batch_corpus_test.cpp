// The batch mode answers a recorded session of requests exactly as it did when
// the session was recorded: good questions at every level, resets between them,
// and bad lines of every kind (broken JSON at many positions, repeated members,
// numbers past 32 and 64 bits, bytes that are not UTF-8, control characters,
// hands of the wrong size, unknown levels). One opponent answers them all in
// order, so the answers also depend on what it remembered from earlier lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/corpus_file.h"
#include "tools/cpu_batch.h"

namespace {

TEST(CpuBatch, AnswersTheRecordedSessionByteForByte) {
    const auto records = corpus_file::Read(VELANTRA_BATCH_CORPUS);
    ASSERT_GT(records.size(), 400u) << "cannot read " << VELANTRA_BATCH_CORPUS;
    std::string input;
    for (const auto& record : records) {
        ASSERT_EQ(record.size(), 2u) << "a record is a request and its answer";
        input += record[0] + "\n";
    }
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCpuBatch(in, out, err), 0);
    std::istringstream answers(out.str());
    std::size_t i = 0;
    for (std::string answer; std::getline(answers, answer); ++i) {
        ASSERT_LT(i, records.size()) << "more answers than requests";
        EXPECT_EQ(answer, records[i][1]) << "request " << i << ": " << records[i][0];
    }
    EXPECT_EQ(i, records.size());
}

}  // namespace
