/*
 * Checks that RawFile reads a file in chunks as text-mode reads into a 100-byte buffer would. A
 * chunk ends after a line feed or after 99 characters, and a carriage return right before a line
 * feed is dropped. A run must give the same chunks again after SeekToBegin. ReadString returns
 * false at the end of the file, Open refuses paths it cannot read, and a failed read throws
 * RawFileError.
 */
#include "raw_file.h"

#include <string.h>

#include <gtest/gtest.h>

#include "fit_test_support.h"

namespace {

// The 100-byte buffer caps each chunk at 99 characters plus its terminator.
std::vector<std::string> ReadAllChunks(RawFile &file)
{
   std::vector<std::string> chunks;
   char buf[100];
   while (file.ReadString(buf, sizeof buf)) chunks.push_back(buf);
   return chunks;
}

struct ChunkCase {
   const char *name;
   std::string contents;
   std::vector<std::string> chunks;
};

// 98 characters and a line feed make 99, which fits one chunk. 99 characters fill the buffer, so
// the line feed that follows becomes a chunk of its own.
const std::string k98(98, 'a');
const std::string k99(99, 'b');

const ChunkCase kChunkCases[] = {
   {"empty file", "", {}},
   {"final line feed adds no chunk", "1 2 3\n4 5 6\n", {"1 2 3\n", "4 5 6\n"}},
   {"last line without line feed", "1 2 3\n4 5 6", {"1 2 3\n", "4 5 6"}},
   {"carriage return before line feed dropped", "1 2 3\r\n4 5 6\r\n", {"1 2 3\n", "4 5 6\n"}},
   {"lone carriage returns kept", "1\r2\r\n\r", {"1\r2\n", "\r"}},
   {"blank lines are chunks", "\n\n \n", {"\n", "\n", " \n"}},
   {"98 characters fit one chunk", k98 + "\n", {k98 + "\n"}},
   {"98 characters and CRLF fit one chunk", k98 + "\r\n", {k98 + "\n"}},
   {"99 characters leave the line feed alone", k99 + "\n", {k99, "\n"}},
   {"99 characters and CRLF", k99 + "\r\nx", {k99, "\n", "x"}},
   {"long line in chunks of 99", k99 + k99 + "cc\n", {k99, k99, "cc\n"}},
   {"99 characters at the end", k99, {k99}},
};

class RawFileChunks : public testing::TestWithParam<ChunkCase> {};

TEST_P(RawFileChunks, SplitsAsTextModeReads)
{
   TempDir dir;
   RawFile file;
   ASSERT_TRUE(file.Open(dir.Write("raw.txt", GetParam().contents)));
   EXPECT_EQ(ReadAllChunks(file), GetParam().chunks);
   // Rewound, the file gives the same chunks again.
   file.SeekToBegin();
   EXPECT_EQ(ReadAllChunks(file), GetParam().chunks);
}

INSTANTIATE_TEST_SUITE_P(Table, RawFileChunks, testing::ValuesIn(kChunkCases),
                         [](const auto &info) {
                            // Test names may hold only letters, digits and underscores, so every
                            // other character becomes '_'.
                            std::string name = info.param.name;
                            for (char &c : name)
                               if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                            return name;
                         });

TEST(RawFile, EndOfFileLeavesBufferAlone)
{
   TempDir dir;
   RawFile file;
   ASSERT_TRUE(file.Open(dir.Write("raw.txt", "1 2 3")));
   char buf[100];
   ASSERT_TRUE(file.ReadString(buf, sizeof buf));
   EXPECT_FALSE(file.ReadString(buf, sizeof buf));
   EXPECT_STREQ(buf, "1 2 3");
}

TEST(RawFile, RefusesWhatIsNoReadableFile)
{
   TempDir dir;
   RawFile file;
   // Tries an empty path, a missing file, and the directory itself, which is named with a trailing
   // separator. After each refusal, IsOpen must still be false.
   for (const std::string &path : {std::string(), dir.Path("missing.txt"), dir.Path("")}) {
      EXPECT_FALSE(file.Open(path)) << "'" << path << "'";
      EXPECT_FALSE(file.IsOpen());
   }
}

TEST(RawFile, ReadErrorRaisesException)
{
   // Reading this process's memory at address 0 fails with an I/O error.
   RawFile file;
   // Opening the file succeeds, so the exception comes from the read alone.
   ASSERT_TRUE(file.Open("/proc/self/mem"));
   char buf[100];
   EXPECT_THROW(file.ReadString(buf, sizeof buf), RawFileError);
}

}  // namespace
