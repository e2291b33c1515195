// The wave-sound call: which files it takes as sounds, what it records while a test
// desktop is active, and a play through a real ALSA device (its "null" device, which
// takes the samples without a sound card).
#include <gtest/gtest.h>

#include <string>

#include "afxsound.h"
#include "json.h"
#include "proc_util.h"
#include "testdesktop.h"

namespace {

// Packs the low n bytes of v least significant first, the byte order of RIFF sizes and fields:
// Le(0x1234, 2) gives "\x34\x12".
std::string Le(unsigned v, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (char)((v >> (8 * i)) & 0xFF);
    return s;
}

// Builds a chunk as its id, a four-byte size and its body. A nonzero claimed value is written in
// place of the real size, so a chunk can claim more bytes than follow.
std::string Chunk(const std::string& id, const std::string& body, unsigned claimed = 0)
{
    std::string c = id + Le(claimed ? claimed : (unsigned)body.size(), 4) + body;
    // An odd body gets one pad byte so the next chunk starts on an even offset. "abc" is written
    // with size 3 and four bytes of body. A claimed size skips the pad, leaving the layout exactly
    // as the test wrote it.
    if (!claimed && body.size() % 2)
        c += '\0';
    return c;
}

std::string Format(unsigned format, unsigned channels, unsigned rate, unsigned bits)
{
    // Bytes per sample frame: mono at 16 bits gives 2, so the byte rate at 8000 Hz is 16000.
    unsigned block = channels * bits / 8;
    return Chunk("fmt ", Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) + Le(bits, 2));
}

std::string Riff(const std::string& chunks)
{
    // The RIFF size counts the four bytes of "WAVE" as well as the chunks, hence the +4.
    return "RIFF" + Le((unsigned)chunks.size() + 4, 4) + "WAVE" + chunks;
}

// A tenth of a second of a plain 16-bit mono sound.
std::string PlainWave()
{
    // 1600 bytes at 16000 bytes a second is the tenth of a second.
    return Riff(Format(1, 1, 8000, 16) + Chunk("data", std::string(1600, '\x10')));
}

TEST(SoundTest, TakesPlainPcmWavesAndRefusesTheRest)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool played;
    };
    const Case cases[] = {
        {"16-bit mono", PlainWave(), true},
        {"8-bit stereo", Riff(Format(1, 2, 11025, 8) + Chunk("data", std::string(2000, '\x80'))), true},
        {"an odd-sized chunk before the format", Riff(Chunk("LIST", "abc") + Format(1, 1, 8000, 16) + Chunk("data", std::string(800, '\0'))), true},
        {"data claiming more than the file holds", Riff(Format(1, 1, 8000, 16) + Chunk("data", std::string(801, '\0'), 100000)), true},
        {"compressed samples", Riff(Format(2, 1, 8000, 4) + Chunk("data", std::string(800, '\0'))), false},
        {"24-bit samples", Riff(Format(1, 1, 8000, 24) + Chunk("data", std::string(900, '\0'))), false},
        {"data before the format", Riff(Chunk("data", std::string(800, '\0')) + Format(1, 1, 8000, 16)), false},
        {"no data", Riff(Format(1, 1, 8000, 16)), false},
        {"a chunk running past the end", Riff(Chunk("LIST", "ab", 5000) + Format(1, 1, 8000, 16)), false},
        {"not a wave", "RIFF1234AVI LIST", false},
        {"empty", "", false},
    };
    // One folder serves all cases; each case overwrites the same file name before it plays.
    ptest::TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir / "sound.wav";
        ptest::WriteFile(path, c.bytes);
        // A fresh desktop per case, so its sounds list holds only this case's play.
        platform::TestDesktop desk;
        EXPECT_EQ(PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_SYNC), c.played ? TRUE : FALSE);
        // A play that succeeds is recorded once; a refused file leaves no record.
        EXPECT_EQ(desk.sounds.size(), c.played ? 1u : 0u);
    }
}

TEST(SoundTest, OnlyFileNamesArePlayedAndAMissingFileIsNone)
{
    ptest::TempFolder dir;
    ptest::WriteFile(dir / "ding.wav", PlainWave());
    platform::TestDesktop desk;
    // Without SND_FILENAME the name is not opened as a file, even though the file exists.
    EXPECT_FALSE(PlaySound((dir / "ding.wav").c_str(), nullptr, SND_SYNC)); // an alias name, not a file
    EXPECT_FALSE(PlaySound((dir / "missing.wav").c_str(), nullptr, SND_FILENAME));
    EXPECT_FALSE(PlaySound(nullptr, nullptr, SND_FILENAME));
    // None of the refused calls reached the desktop's record.
    EXPECT_TRUE(desk.sounds.empty());
    EXPECT_TRUE(PlaySound((dir / "ding.wav").c_str(), nullptr, SND_FILENAME | SND_SYNC));
    ASSERT_EQ(desk.sounds.size(), 1u);
    // The record holds the path exactly as it was passed.
    EXPECT_EQ(desk.sounds[0], dir / "ding.wav");
}

// Without a test desktop the samples go to the audio device; a device that cannot be
// opened (no sound card) turns the play into a record in the trace.
TEST(SoundTest, PlaysOnTheDeviceOrRecordsWhenThereIsNone)
{
    ptest::TempFolder dir;
    ptest::WriteFile(dir / "ding.wav", PlainWave());
    std::string trace = dir / "trace.jsonl";
    // Sends trace events, one JSON object per line, to a file in the temporary folder.
    ptest::ScopedEnv traceEnv("VORNASIL_TRACE", trace);
    {
        ptest::ScopedEnv device("VORNASIL_SOUND_DEVICE", "null");
        // The "null" device opens, so this play is traced with found and device both true.
        EXPECT_TRUE(PlaySound((dir / "ding.wav").c_str(), nullptr, SND_FILENAME | SND_SYNC));
    }
    {
        ptest::ScopedEnv device("VORNASIL_SOUND_DEVICE", "hw:97");
        // This device name cannot be opened, yet the call still returns TRUE and is traced with
        // device false.
        EXPECT_TRUE(PlaySound((dir / "ding.wav").c_str(), nullptr, SND_FILENAME | SND_SYNC));
        // A missing file fails but is still traced, with found false.
        EXPECT_FALSE(PlaySound((dir / "none.wav").c_str(), nullptr, SND_FILENAME | SND_SYNC));
    }
    std::vector<std::pair<bool, bool>> seen; // found, device
    std::string text = ptest::ReadFile(trace);
    // Splits the trace at each newline; text after the last newline is not read.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        platform::json::Value line;
        ASSERT_TRUE(platform::json::Value::Parse(text.substr(at, end - at), line));
        EXPECT_EQ(line["event"].AsString(), "sound_played");
        seen.push_back({line["found"].AsBool(), line["device"].AsBool()});
    }
    // One event per call, in call order: played, recorded instead, not found.
    std::vector<std::pair<bool, bool>> expected{{true, true}, {true, false}, {false, false}};
    EXPECT_EQ(seen, expected);
}

} // namespace
