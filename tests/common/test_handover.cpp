// The hand-over block: what a child reads is what the writer wrote, never more than the
// block holds, and the writer's blocks live as long as the writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HandOverMapping.h"
#include "afxprocscan.h"

namespace {

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope = "handover" + std::to_string(platform::CurrentProcessId());
        setenv("VORNASIL_SCOPE", m_scope.c_str(), 1);
    }
    void TearDown() override { unsetenv("VORNASIL_SCOPE"); }

    CString Read(const char* name)
    {
        CString text = "untouched";
        HANDLE keep = nullptr;
        EXPECT_EQ(ReadHandOverMapping(name, text, keep), HandOverResult::Done);
        if (keep)
            CloseHandle(keep);
        return text;
    }

    std::string m_scope;
};

TEST_F(HandOverTest, ReaderSeesTheLastTextWrittenByteForByte)
{
    CHandOverWriter writer;
    ASSERT_EQ(writer.Write("PondreloFile", "first and longer text"), HandOverResult::Done);
    ASSERT_EQ(writer.Write("PondreloFile", "100%满意 %s %d"), HandOverResult::Done);
    EXPECT_EQ(Read("PondreloFile"), CString("100%满意 %s %d"));
    EXPECT_EQ(Read("belmuthe"), CString()); // a block never written reads empty
}

TEST_F(HandOverTest, TextIsCutToTheBlockBetweenCharacters)
{
    CHandOverWriter writer;
    CString exact('x', kHandOverTextMax);
    writer.Write("plimb", exact);
    EXPECT_EQ(Read("plimb"), exact);

    // One byte too many, ending in a double-byte character: the character goes whole.
    CString over = CString('y', kHandOverTextMax - 1) + "中";
    writer.Write("plimb", over);
    EXPECT_EQ(Read("plimb"), CString('y', kHandOverTextMax - 1));
}

TEST_F(HandOverTest, BlocksLiveAsLongAsTheirWriter)
{
    {
        CHandOverWriter writer;
        writer.Write("glemwik", "kept");
        for (int i = 0; i < 5; i++)
            writer.Write("glemwik", "kept");
        HANDLE open = OpenFileMapping(FILE_MAP_READ, FALSE, "glemwik");
        EXPECT_NE(open, nullptr);
        if (open)
            CloseHandle(open);
    }
    EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, "glemwik"), nullptr);
}

TEST(HandOverText, FailuresHaveTheirBoxTexts)
{
    EXPECT_STREQ(HandOverFailureText(HandOverResult::CreateFailed), "CreateFileMapping() failed.");
    EXPECT_STREQ(HandOverFailureText(HandOverResult::MapFailed), "MapViewOfFile() failed.");
}

} // namespace
