// Named shared-memory blocks: creating and opening, the one-page bound, scopes, the
// hand-over between two processes, and names others made first.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "afxerr.h"
#include "afxshm.h"
#include "proc_util.h"

namespace {

// Every test works in scopes of its own and checks that it leaves no object behind.
class ShmTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const std::string& scope : {m_scope, m_otherScope}) {
            for (const auto& e : std::filesystem::directory_iterator("/dev/shm"))
                EXPECT_NE(e.path().filename().string().rfind("vornasil." + scope + ".", 0), 0u)
                    << "left behind: " << e.path();
        }
    }
    char* Map(HANDLE h, DWORD access = FILE_MAP_ALL_ACCESS)
    {
        return static_cast<char*>(MapViewOfFile(h, access, 0, 0, 0));
    }
    static HANDLE Create(const char* name, DWORD size = 256)
    {
        return CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
    }

    std::string m_scope = "t" + ptest::UniqueSuffix();
    std::string m_otherScope = m_scope + "b";
    ptest::ScopedEnv m_env{"VORNASIL_SCOPE", m_scope};
};

TEST_F(ShmTest, SecondCreateOpensAndCreatorsLastCloseRemoves)
{
    HANDLE first = Create("PondreloFile");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    HANDLE second = Create("PondreloFile");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);

    char* a = Map(first);
    char* b = Map(second);
    ASSERT_TRUE(a && b);
    std::strcpy(a, "0123456789");
    std::strcpy(a, "second");
    EXPECT_STREQ(b, "second");
    EXPECT_STREQ(b + 7, "789"); // the older bytes after the new zero stay

    EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, "pondrelofile"), nullptr); // names keep their case
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    EXPECT_TRUE(CloseHandle(second));
    HANDLE reader = OpenFileMapping(FILE_MAP_READ, FALSE, "PondreloFile");
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(CloseHandle(reader));
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, "PondreloFile"), nullptr);
    EXPECT_STREQ(a, "second"); // a mapped view outlives the handles
    EXPECT_TRUE(UnmapViewOfFile(a));
    EXPECT_TRUE(UnmapViewOfFile(b));
    EXPECT_FALSE(UnmapViewOfFile(b));
    EXPECT_FALSE(CloseHandle(first));
}

TEST_F(ShmTest, BlockIsOnePageAndAccessIsChecked)
{
    EXPECT_EQ(Create("big", AFX_SHM_BLOCK_SIZE + 1), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Create("none", 0), nullptr);
    EXPECT_EQ(CreateFileMapping((HANDLE)(INT_PTR)3, nullptr, PAGE_READWRITE, 0, 256, "file"), nullptr);

    HANDLE h = Create("plimb", 256);
    ASSERT_NE(h, nullptr);
    char* view = Map(h);
    ASSERT_NE(view, nullptr);
    std::memset(view, 'x', AFX_SHM_BLOCK_SIZE); // the whole page is usable, whatever was asked
    EXPECT_EQ(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, AFX_SHM_BLOCK_SIZE + 1), nullptr);
    EXPECT_EQ(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 4096, 0), nullptr);

    HANDLE reader = OpenFileMapping(FILE_MAP_READ, FALSE, "plimb");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(Map(reader, FILE_MAP_WRITE), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    char* seen = Map(reader, FILE_MAP_READ);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen[AFX_SHM_BLOCK_SIZE - 1], 'x');

    // A name with '/' and dots is one name, not a path.
    HANDLE odd = Create("../a/b.c");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, "../a_b.c"), nullptr);

    UnmapViewOfFile(seen);
    UnmapViewOfFile(view);
    CloseHandle(odd);
    CloseHandle(reader);
    CloseHandle(h);
}

TEST_F(ShmTest, TwoProcessesShareABlockWithinTheirScope)
{
    HANDLE h = Create("plimb");
    ASSERT_NE(h, nullptr);
    char* view = Map(h);
    ASSERT_NE(view, nullptr);
    const std::string text = "1]]a1000-3]]100%满意]]";
    std::strcpy(view, text.c_str());

    std::string out;
    EXPECT_EQ(ptest::RunHelper("shm-read plimb", m_scope, &out), 0);
    EXPECT_EQ(out, text);
    EXPECT_EQ(ptest::RunHelper("shm-write plimb reply", m_scope), 0); // opened, not made
    EXPECT_STREQ(view, "reply");

    // Another scope sees nothing of this one, and its own block goes with its creator.
    EXPECT_EQ(ptest::RunHelper("shm-read plimb", m_otherScope), 3);
    EXPECT_EQ(ptest::RunHelper("shm-write plimb other", m_otherScope), 5);
    EXPECT_EQ(ptest::RunHelper("shm-read plimb", m_otherScope), 3);
    EXPECT_STREQ(view, "reply");

    // A block made by a process that has ended is gone.
    EXPECT_EQ(ptest::RunHelper("shm-write glemwik gone", m_scope), 5);
    EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, "glemwik"), nullptr);

    UnmapViewOfFile(view);
    CloseHandle(h);
}

// A program killed at once cannot let its blocks go; the system drops its hold with it, so
// the next program finds the name free, as it would after a clean end.
TEST_F(ShmTest, ABlockWhoseHolderWasKilledIsGoneForTheNextProgram)
{
    ptest::ScopedEnv ownFolder{"VORNASIL_BLOCK_FOLDER", std::nullopt};
    platform::NameBlockFolder(); // the session's folder, which the programs started share
    ptest::RunHelper("shm-write-killed glemwik stale", m_scope);
    ASSERT_EQ(platform::NamedBlocksInScope(m_scope), std::vector<std::string>{"glemwik"});
    EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, "glemwik"), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(platform::NamedBlocksInScope(m_scope).empty());

    ptest::RunHelper("shm-write-killed glemwik stale", m_scope);
    ASSERT_EQ(platform::NamedBlocksInScope(m_scope), std::vector<std::string>{"glemwik"});
    HANDLE h = Create("glemwik");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    char* view = Map(h);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view, "");
    // Made anew, it is this process's own: a reader meets it and its close removes it.
    std::strcpy(view, "fresh");
    std::string out;
    EXPECT_EQ(ptest::RunHelper("shm-read glemwik", m_scope, &out), 0);
    EXPECT_EQ(out, "fresh");
    UnmapViewOfFile(view);
    CloseHandle(h);
    EXPECT_TRUE(platform::NamedBlocksInScope(m_scope).empty());
}

} // namespace

namespace {

// Another user, or this one's program open to all, made every name of the member's it
// could know first: the predictable one and the folder it saw while the member's last
// block lived there.
TEST_F(ShmTest, NamesMadeFirstByOthersNeitherDenyNorSeeTheHandOver)
{
    namespace fs = std::filesystem;
    const fs::path shm = "/dev/shm";
    const std::string predictable = "vornasil." + m_scope + ".PondreloFile";
    struct Intruder {
        const char* who;
        bool otherUser;
    } intruders[] = {{"this user's program open to all", false}, {"another user", true}};
    for (const Intruder& in : intruders) {
        SCOPED_TRACE(in.who);
        if (in.otherUser && geteuid() != 0)
            GTEST_SKIP() << "starting a program as another user needs root";
        std::vector<std::string> seen;
        [&] {
            // What anybody could list while a block of the member's lived.
            HANDLE first = Create("PondreloFile");
            ASSERT_NE(first, nullptr);
            for (const auto& e : fs::directory_iterator(shm))
                if (e.path().filename().string().rfind("vornasil." + m_scope + ".", 0) == 0)
                    seen.push_back(e.path().filename().string());
            CloseHandle(first);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_NE(seen[0], predictable) << "the system name follows from the scope and the block's name";

            std::string made = "umask 0; printf intruder > " + ptest::Quote((shm / predictable).string());
            if (seen[0] != predictable)
                made += "; mkdir " + ptest::Quote((shm / seen[0]).string());
            std::string cmd = std::string(in.otherUser ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "")
                + "sh -c " + ptest::Quote(made);
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

            // The member's writer and the reader it starts still meet, and the intruder's
            // objects get nothing of what they hand each other.
            HANDLE h = Create("PondreloFile");
            ASSERT_NE(h, nullptr) << "denied: " << GetLastError();
            char* view = Map(h);
            ASSERT_NE(view, nullptr);
            std::strcpy(view, "1]]a1000-3]]报价.doc]]");
            std::string out;
            EXPECT_EQ(ptest::RunHelper("shm-read PondreloFile", m_scope, &out), 0);
            EXPECT_EQ(out, "1]]a1000-3]]报价.doc]]");
            EXPECT_EQ(ptest::ReadFile((shm / predictable).string()), "intruder");
            EXPECT_TRUE(fs::is_empty(shm / seen[0]));

            // A session that does not share the member's secret makes a block of its own
            // under the same name, and leaves his as it was.
            {
                ptest::ScopedEnv outside{"VORNASIL_BLOCK_FOLDER", std::nullopt};
                EXPECT_EQ(ptest::RunHelper("shm-write PondreloFile other", m_scope), 5);
            }
            EXPECT_STREQ(view, "1]]a1000-3]]报价.doc]]");
            UnmapViewOfFile(view);
            CloseHandle(h);
        }();
        std::error_code ec;
        fs::remove(shm / predictable, ec);
        for (const std::string& name : seen)
            fs::remove(shm / name, ec);
    }
}

} // namespace
