// The sound players: each plays its own sound from the folder it was started from and
// ends, with no window and no message, whether or not the sound is there. The machine has
// no audio device in the tests, so the layer records each play in the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Harness.h"
#include "afxfile.h"
#include "afxsound.h"
#include "testdesktop.h"

namespace {

struct Play {
    int events = 0; // every trace event of the player's process
    int sounds = 0;
    std::string file;
    bool found = false;
};

Play PlayOf(const harness::Harness& h, int pid)
{
    Play play;
    for (const platform::json::Value& line : h.TraceLines()) {
        if (line["pid"].AsInt() != pid)
            continue;
        play.events++;
        if (line["event"].AsString() == "sound_played") {
            play.sounds++;
            play.file = line["file"].AsString();
            play.found = line["found"].AsBool();
        }
    }
    return play;
}

TEST(PlayerProcess, PlaysItsOwnSoundFromItsFolderAndEnds)
{
    struct Case {
        const char* program; // as started
        const char* copyOf;  // the built player it is a copy of ("" for itself)
        bool soundThere;
        std::string file; // the sound it looks for, in the machine's folder
        bool found;
    };
    const Case cases[] = {
        {"playjvx", "", true, "jvxsound.wav", true},
        {"playzub", "", true, "zub_send.wav", true},
        {"playjvx", "", false, "jvxsound.wav", false},
        // A name of another length cuts the path in the wrong place.
        {"playjvx_old", "playjvx", true, "playjvxsound.wav", false},
        {"playzub2", "playzub", true, "pzub_send.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + (c.soundThere ? " with" : " without") + " its sound");
        harness::Harness h;
        std::string machine = h.NewMachineAddress();
        std::string folder = h.GiveOwnFolder(machine);
        if (*c.copyOf)
            h.CopyProgramAs(machine, c.copyOf, c.program);
        if (!c.soundThere) {
            std::filesystem::remove(folder + "jvxsound.wav");
            std::filesystem::remove(folder + "zub_send.wav");
        }
        int pid = h.Start(c.program, machine);
        ASSERT_NE(pid, 0);
        std::optional<int> code = h.WaitExit(pid, 10000);
        ASSERT_TRUE(code.has_value()) << "the player did not end";
        EXPECT_EQ(*code, 0);
        Play play = PlayOf(h, pid);
        EXPECT_EQ(play.sounds, 1);
        EXPECT_EQ(play.file, folder + c.file);
        EXPECT_EQ(play.found, c.found);
        // Nothing else: no window, no box.
        EXPECT_EQ(play.events, 1);
    }
}

// The sounds the build makes are short plain PCM waves the wave-sound call takes, and
// each player has a sound of its own.
TEST(NotificationSounds, AreShortPlayableWavesOfTheirOwn)
{
    std::string folder(AfxGetProgramFolder());
    std::string jvx = harness::ReadFile(folder + "jvxsound.wav");
    std::string zub = harness::ReadFile(folder + "zub_send.wav");
    EXPECT_NE(jvx, zub);
    for (const std::string* wave : {&jvx, &zub}) {
        ASSERT_GT(wave->size(), 44u);
        auto le = [&](size_t at, int n) {
            unsigned v = 0;
            for (int i = n - 1; i >= 0; --i)
                v = v << 8 | (unsigned char)(*wave)[at + i];
            return v;
        };
        unsigned bytesPerSecond = le(28, 4);
        ASSERT_GT(bytesPerSecond, 0u);
        double seconds = (double)(wave->size() - 44) / bytesPerSecond;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 1.5);
    }
    platform::TestDesktop desk;
    EXPECT_TRUE(PlaySound((folder + "jvxsound.wav").c_str(), nullptr, SND_FILENAME | SND_SYNC));
    EXPECT_TRUE(PlaySound((folder + "zub_send.wav").c_str(), nullptr, SND_FILENAME | SND_SYNC));
    EXPECT_EQ(desk.sounds.size(), 2u);
}

} // namespace
