// CFile, CFileFind, deleting and moving files, and the program's own path.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "afxerr.h"
#include "afxfile.h"
#include "proc_util.h"

namespace {

class FileTest : public ::testing::Test {
protected:
    // A name the program writes (GBK), and the one the file system holds (UTF-8).
    std::string Path(const std::string& name) const { return m_dir / name; }
    std::filesystem::path OnDisk(const char8_t* name) const { return std::filesystem::path(m_dir.Folder().str()) / name; }
    ptest::TempFolder m_dir;
};

// Each step reuses the file left by the one before, so the expected contents build on each other:
// "xyz", then "xyz!", then "x00!".
TEST_F(FileTest, CreateTruncatesNoTruncateKeepsMissingFails)
{
    std::string path = Path("ps_data.ini");
    CFileException ex;
    CFile f;
    // Passing ex as the third argument makes a failed Open fill m_cause, and GetLastError must
    // report the same cause.
    EXPECT_FALSE(f.Open(path.c_str(), CFile::modeRead, &ex));
    EXPECT_EQ(ex.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    ptest::WriteFile(path, "a longer old content");
    // modeCreate without modeNoTruncate cuts the 20 bytes written just before down to zero.
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(f.GetLength(), 0u);
    f.Write("xyz", 3);
    f.Close();

    // With modeNoTruncate the 3 bytes from the previous step survive, and SeekToEnd moves to
    // offset 3, so the "!" is appended.
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(f.GetLength(), 3u);
    f.SeekToEnd();
    f.Write("!", 1);
    f.Close();
    EXPECT_EQ(ptest::ReadFile(path), "xyz!");

    // setup.ini style: patch bytes in place without creating or cutting.
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeWrite));
    // Offset 1 overwrites bytes 1 and 2, so "xyz!" becomes "x00!". The length stays 4 because
    // modeWrite without modeCreate does not truncate.
    f.Seek(1, CFile::begin);
    f.Write("00", 2);
    f.Close();
    EXPECT_EQ(ptest::ReadFile(path), "x00!");
}

TEST_F(FileTest, FilesTheProgramsMakeArePrivateToTheMember)
{
    // Whatever the umask lets through, nobody but the member reads what he keeps.
    const std::string made = Path("ip.ini");
    const std::string rewritten = Path("my_data.ini");
    CFile f;
    ASSERT_TRUE(f.Open(made.c_str(), CFile::modeCreate | CFile::modeWrite));
    f.Close();
    // my_data.ini does not exist yet, so this checks the mode of a file that ReplaceFileBytes
    // creates, not only one CFile creates.
    ASSERT_TRUE(ReplaceFileBytes(rewritten.c_str(), "]]100001]]"));
    // Masking with perms::all drops the setuid, setgid and sticky bits. 0600 leaves only owner
    // read and write.
    for (const std::string& path : {made, rewritten})
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms(0600))
            << path;
}

// A file made anew beside a name someone else chose never goes through what stands under
// that name: only a leftover of the member's own that nobody holds is replaced.
TEST_F(FileTest, CreateNewReplacesOnlyTheMembersOwnLeftover)
{
    namespace fs = std::filesystem;
    // kept is the target of the "link to a kept file" case and must read "kept" after every case.
    // unmade must never come into being through the dangling link.
    const std::string kept = Path("my_data.ini");
    const std::string unmade = Path("autostart.desktop");
    // holder sits outside the loop so that, in the third case, the leftover stays open while
    // modeCreateNew is tried. It is closed at the end of each iteration.
    CFile holder;
    // plant prepares whatever stands at the .part name before the open. made says whether
    // modeCreateNew must succeed on it.
    const struct {
        const char* what;
        std::function<void(const std::string&)> plant;
        bool made;
    } cases[] = {
        {"nothing", [](const std::string&) {}, true},
        {"a leftover of his own", [](const std::string& part) { ptest::WriteFile(part, "leftover"); }, true},
        {"a leftover another open holds",
         [&](const std::string& part) {
             ptest::WriteFile(part, "leftover");
             ASSERT_TRUE(holder.Open(part.c_str(), CFile::modeRead | CFile::shareDenyNone));
         },
         false},
        {"a link to a kept file", [&](const std::string& part) { fs::create_symlink(kept, part); }, false},
        {"a link leading nowhere yet", [&](const std::string& part) { fs::create_symlink(unmade, part); }, false},
        {"a folder", [](const std::string& part) { fs::create_directory(part); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ptest::WriteFile(kept, "kept");
        // &c - cases is the case's index, so the cases use report0.txt.part up to report5.txt.part
        // and none sees another's leftover.
        const std::string part = Path("report" + std::to_string(&c - cases) + ".txt.part");
        c.plant(part);
        CFile f;
        // Open returns a BOOL. Comparing it with FALSE turns it into a bool that can match made.
        EXPECT_EQ(f.Open(part.c_str(), CFile::modeCreateNew | CFile::modeWrite) != FALSE, c.made);
        if (c.made) {
            EXPECT_EQ(f.GetLength(), 0u);
            f.Write("new", 3);
            f.Close();
            EXPECT_EQ(ptest::ReadFile(part), "new");
            // A leftover that was replaced also comes out 0600, not with the mode the leftover
            // had.
            EXPECT_EQ(fs::status(part).permissions() & fs::perms::all, fs::perms(0600));
        } else {
            // Every refusal, whether of a link, a folder or a held file, reports
            // ERROR_FILE_EXISTS.
            EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
        }
        holder.Close();
        // These two checks after each case show that no link was followed: the kept file is
        // untouched and the dangling target was not created.
        EXPECT_EQ(ptest::ReadFile(kept), "kept");
        EXPECT_FALSE(fs::exists(unmade));
    }
}

TEST_F(FileTest, SeekReadWriteKeepGbkBytes)
{
    // GBK text, a NUL, Ctrl-Z and CR LF: all must come back byte for byte.
    const std::string bytes = std::string("中文]]乗\r\n") + std::string("\0\x1a\n", 3) + "100%满意";
    std::string path = Path("talk.txt");
    CFile f;
    // typeText is given, yet the checks expect no CR LF translation: the bytes read back must
    // equal those written.
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeText));
    f.Write(bytes.data(), (UINT)bytes.size());
    EXPECT_EQ(f.GetLength(), (DWORD)bytes.size());
    EXPECT_EQ(f.GetPosition(), (DWORD)bytes.size());

    // buf is larger than the file, so one Read returns fewer bytes than asked, the file's whole
    // length.
    char buf[64] = {};
    f.SeekToBegin();
    ASSERT_EQ(f.Read(buf, sizeof buf), (UINT)bytes.size());
    EXPECT_EQ(std::string(buf, bytes.size()), bytes);
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u); // at the end

    // Offset 6 lies after the four bytes of 中文 and the two of ]], so the two bytes read next are
    // 乗.
    EXPECT_EQ(f.Seek(4, CFile::begin), 4);
    EXPECT_EQ(f.Seek(2, CFile::current), 6);
    ASSERT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), bytes.substr(6, 2));
    EXPECT_EQ(f.Seek(-4, CFile::end), (LONG)bytes.size() - 4);
    // A target before the start yields -1.
    EXPECT_EQ(f.Seek(-1, CFile::begin), -1);
    EXPECT_EQ(f.SeekToEnd(), (DWORD)bytes.size());

    // SetLength(4) keeps only 中文. SetLength(6) then extends the file with two zero bytes, the tail
    // the final check expects.
    f.SetLength(4);
    EXPECT_EQ(f.GetLength(), 4u);
    f.SetLength(6);
    f.Close();
    EXPECT_EQ(ptest::ReadFile(path), std::string("中文", 4) + std::string(2, '\0'));
}

TEST_F(FileTest, ShareModesBetweenTwoFiles)
{
    const UINT R = CFile::modeRead, RW = CFile::modeReadWrite;
    struct Case {
        const char* what;
        UINT first, second;
        bool secondOpens;
    };
    const Case cases[] = {
        {"exclusive, then exclusive", RW | CFile::shareExclusive, RW | CFile::shareExclusive, false},
        {"exclusive, then shared reader", RW | CFile::shareExclusive, R | CFile::shareDenyNone, false},
        {"shared reader, then exclusive", R | CFile::shareDenyNone, RW | CFile::shareExclusive, false},
        {"no share flag is exclusive", R, R | CFile::shareDenyNone, false},
        {"shared, then shared", RW | CFile::shareDenyNone, R | CFile::shareDenyNone, true},
        {"deny-write, then shared reader", R | CFile::shareDenyWrite, R | CFile::shareDenyNone, true},
    };
    std::string path = Path("peer.txt");
    ptest::WriteFile(path, "x");
    // For each case: open first, try second, and on refusal expect ERROR_SHARING_VIOLATION. After
    // both are closed, the same second open must succeed, which shows that Close releases the
    // share lock.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFile first, second;
        ASSERT_TRUE(first.Open(path.c_str(), c.first));
        EXPECT_EQ(second.Open(path.c_str(), c.second), c.secondOpens ? TRUE : FALSE);
        if (!c.secondOpens) {
            EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
        }
        first.Close();
        second.Close();
        EXPECT_TRUE(second.Open(path.c_str(), c.second)); // free again once closed
    }
}

TEST_F(FileTest, ExcludedOpenNeitherCutsNorDeletes)
{
    std::string path = Path("1000_2000.txt");
    ptest::WriteFile(path, "keep me");
    CFile holder;
    ASSERT_TRUE(holder.Open(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive));

    CFile other;
    CFileException ex;
    // Even modeCreate, which would truncate, is refused with sharingViolation, and "keep me" stays
    // whole: the share check comes before any cutting.
    EXPECT_FALSE(other.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone, &ex));
    EXPECT_EQ(ex.m_cause, CFileException::sharingViolation);
    EXPECT_FALSE(DeleteFile(path.c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(MoveFile(path.c_str(), Path("moved.txt").c_str()));
    EXPECT_EQ(ptest::ReadFile(path), "keep me");

    holder.Close();
    // Once the exclusive holder closes, deletion works. A second delete then finds nothing.
    EXPECT_TRUE(DeleteFile(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(DeleteFile(path.c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    // DeleteFile refuses a folder even when its name looks like a file's.
    std::filesystem::create_directory(Path("folder.txt"));
    EXPECT_FALSE(DeleteFile(Path("folder.txt").c_str()));
}

TEST_F(FileTest, ExclusiveHoldsAgainstAnotherProcess)
{
    std::string path = Path("transcript.txt");
    ptest::WriteFile(path, "x");
    // The helper opens the path in another process with the flags given in decimal. Going by the
    // pairs below, it returns 0 when the open succeeded and 1 when it was refused.
    auto helperOpens = [&](UINT flags) {
        return ptest::RunHelper("open " + ptest::Quote(path) + " " + std::to_string(flags), "");
    };
    const UINT sharedRead = CFile::modeRead | CFile::shareDenyNone;
    const UINT exclusive = CFile::modeReadWrite | CFile::shareExclusive;
    {
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), exclusive));
        EXPECT_EQ(helperOpens(sharedRead), 1);
        EXPECT_EQ(helperOpens(exclusive), 1);
    }
    {
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), sharedRead));
        EXPECT_EQ(helperOpens(sharedRead), 0);
        EXPECT_EQ(helperOpens(exclusive), 1);
    }
    EXPECT_EQ(helperOpens(exclusive), 0);
}

TEST_F(FileTest, FindFilePatterns)
{
    // sub.txt is a folder, there to show that directories match *.txt too.
    for (const char* name : {"a.txt", "B.TXT", "ab_1.txt", "c.txt.bak", "note.ini"})
        ptest::WriteFile(Path(name), "1234");
    // The Chinese name is created through its UTF-8 form, as the file system holds it.
    ptest::WriteFile(OnDisk(u8"中文.txt").string(), "1234");
    std::filesystem::create_directory(Path("sub.txt"));

    // FindFile starts the search, and each FindNextFile moves onto an entry and returns whether
    // another follows. The entry is read after the call, so the last one is still read when more
    // turns FALSE. Folders get a trailing '/'.
    auto find = [&](const std::string& pattern) {
        std::vector<std::string> names;
        CFileFind finder;
        BOOL more = finder.FindFile(pattern.c_str());
        while (more) {
            more = finder.FindNextFile();
            EXPECT_EQ(finder.GetFilePath(), Path(finder.GetFileName().str()).c_str());
            names.push_back(finder.GetFileName().str() + (finder.IsDirectory() ? "/" : ""));
        }
        return names;
    };
    using V = std::vector<std::string>;
    struct Case {
        std::string pattern;
        V expected;
    };
    // Each expected list is in byte order: "./" before "../", "B.TXT" before "a.txt", and the GBK
    // name last. Matching ignores case, since "?.txt" finds B.TXT and "A?_1.TXT" finds ab_1.txt.
    const Case cases[] = {
        {"*.txt", V{"B.TXT", "a.txt", "ab_1.txt", "sub.txt/", "中文.txt"}},
        {"?.txt", V{"B.TXT", "a.txt"}},
        {"??.txt", V{"中文.txt"}}, // a GBK character is one '?'
        {"A?_1.TXT", V{"ab_1.txt"}},
        {"c*", V{"c.txt.bak"}},
        {"note.ini", V{"note.ini"}},
        {"*.none", V{}},
        {"*.*", V{"./", "../", "B.TXT", "a.txt", "ab_1.txt", "c.txt.bak", "note.ini", "sub.txt/", "中文.txt"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(Path(c.pattern)), c.expected) << c.pattern;

    CFileFind finder;
    // A pattern in a missing folder already fails at FindFile.
    EXPECT_FALSE(finder.FindFile(Path("missing/*.txt").c_str()));
    ASSERT_TRUE(finder.FindFile(Path("*.*").c_str()));
    int dots = 0;
    // The loop uses the same read-after-advance order as find. IsDots holds only for "." and "..",
    // hence 2.
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        dots += finder.IsDots() ? 1 : 0;
    }
    EXPECT_EQ(dots, 2);
}

TEST_F(FileTest, BackslashIsSeparatorOnlyWhereNeeded)
{
    std::filesystem::create_directory(Path("sub"));
    CFile f;
    // A '\' written as a folder separator reaches the folder.
    ASSERT_TRUE(f.Open((Path("sub") + "\\a.ini").c_str(), CFile::modeCreate | CFile::modeWrite));
    f.Close();
    EXPECT_TRUE(std::filesystem::exists(Path("sub/a.ini")));
    // 0x5C as the second byte of a GBK character is part of the name.
    ASSERT_TRUE(f.Open(Path("乗.ini").c_str(), CFile::modeCreate | CFile::modeWrite));
    f.Close();
    // The file exists under the UTF-8 name of 乗, so the 0x5C byte did not split the name into a
    // folder and a file.
    EXPECT_TRUE(std::filesystem::exists(OnDisk(u8"乗.ini")));
    CFileFind finder;
    // Every separator in this pattern is '\'. The path the finder reports uses '/'.
    ASSERT_TRUE(finder.FindFile((m_dir.Root() + "\\sub\\*.ini").c_str()));
    finder.FindNextFile();
    EXPECT_EQ(finder.GetFilePath(), Path("sub/a.ini").c_str());
}

TEST_F(FileTest, ChineseNamesAreTheFileSystemsUtf8Names)
{
    // Written by the program in GBK, named on disk in UTF-8, and read back in GBK.
    std::filesystem::create_directory(OnDisk(u8"资料"));
    CFile f;
    // The '\' between the GBK folder and the file name acts as a separator, and the file lands in
    // the folder with the UTF-8 name.
    ASSERT_TRUE(f.Open(Path("资料\\报告.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
    f.Write("abc", 3);
    f.Close();
    EXPECT_EQ(std::filesystem::file_size(OnDisk(u8"资料/报告.txt")), 3u);
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(Path("资料/*.txt").c_str()));
    finder.FindNextFile();
    EXPECT_EQ(finder.GetFileName(), "报告.txt");
    EXPECT_EQ(finder.GetFilePath(), Path("资料/报告.txt").c_str());
    // Moving and deleting by GBK names act on the UTF-8 entries. The folder ends up empty, so
    // nothing stray is left behind.
    EXPECT_TRUE(MoveFile(Path("资料/报告.txt").c_str(), Path("资料/旧报告.txt").c_str()));
    EXPECT_TRUE(std::filesystem::exists(OnDisk(u8"资料/旧报告.txt")));
    EXPECT_TRUE(DeleteFile(Path("资料/旧报告.txt").c_str()));
    EXPECT_TRUE(std::filesystem::is_empty(OnDisk(u8"资料")));

    // A program folder named in Chinese reads as GBK.
    const std::string folder = (OnDisk(u8"资料") / "").string();
    platform::SetTestProgramFolder(folder.c_str());
    EXPECT_EQ(std::string(AfxGetProgramFolder()), Path("资料/"));
    // nullptr restores the real program folder, as the last check of ModulePathAndProgramFolder
    // shows.
    platform::SetTestProgramFolder(nullptr);
}

TEST_F(FileTest, CopyAndMoveRefuseToOverwrite)
{
    ptest::WriteFile(Path("a.ini"), "AAA");
    ptest::WriteFile(Path("b.ini"), "B");
    // With TRUE, CopyFile refuses an existing target and leaves it alone. With FALSE it
    // overwrites.
    EXPECT_FALSE(CopyFile(Path("a.ini").c_str(), Path("b.ini").c_str(), TRUE));
    EXPECT_EQ(ptest::ReadFile(Path("b.ini")), "B");
    EXPECT_TRUE(CopyFile(Path("a.ini").c_str(), Path("b.ini").c_str(), FALSE));
    EXPECT_EQ(ptest::ReadFile(Path("b.ini")), "AAA");
    // MoveFile always refuses an existing target. Moving to a free name removes the source.
    EXPECT_FALSE(MoveFile(Path("a.ini").c_str(), Path("b.ini").c_str()));
    EXPECT_TRUE(MoveFile(Path("a.ini").c_str(), Path("c.ini").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Path("a.ini")));
    EXPECT_EQ(ptest::ReadFile(Path("c.ini")), "AAA");
}

TEST_F(FileTest, ModulePathAndProgramFolder)
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileName(nullptr, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    std::string full(path, n);
    // canonical resolves the /proc/self/exe link, so both sides are the real path of the test
    // binary.
    EXPECT_EQ(full, std::filesystem::canonical("/proc/self/exe").string());
    std::string folder(AfxGetProgramFolder());
    // The program folder is everything up to and including the last '/'.
    EXPECT_EQ(folder, full.substr(0, full.rfind('/') + 1));

    char small[6];
    // With a 6-byte buffer the call returns the buffer size, writes 5 characters and a zero, and
    // sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), (DWORD)sizeof small);
    EXPECT_EQ(std::string(small), full.substr(0, 5)); // cut, with its zero
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);

    std::string dir = m_dir.Folder().str();
    // The test folder is handed over without its trailing '/', and AfxGetProgramFolder gives it
    // back with one. GetModuleFileName then reports that folder joined with the real executable's
    // file name.
    platform::SetTestProgramFolder(dir.substr(0, dir.size() - 1).c_str());
    EXPECT_EQ(std::string(AfxGetProgramFolder()), dir);
    n = GetModuleFileName(nullptr, path, MAX_PATH);
    EXPECT_EQ(std::string(path, n), dir + full.substr(full.rfind('/') + 1));
    platform::SetTestProgramFolder(nullptr);
    EXPECT_EQ(std::string(AfxGetProgramFolder()), folder);
}

} // namespace
