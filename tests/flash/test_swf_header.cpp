// Reading a movie's header: what the generator writes, plain and compressed, and the
// files that are no movie.
#include <gtest/gtest.h>

#include "afxflash.h"
#include "movies.h"

namespace {

using flashtest::MovieFolder;

// The generator's defaults show up in the fourth case, which names no size or rate and reads back
// a 400 by 240 stage at 12 frames a second.
TEST(SwfHeaderTest, ReadsWhatTheGeneratorWrote)
{
    struct Case {
        const char* options;
        bool compressed;
        int width, height;
        double rate;
        int frames;
        COLORREF background;
    };
    const Case cases[] = {
        {"--kind FWS --width 400 --height 240 --rate 12 --frames 24 --colour 336699", false, 400, 240, 12, 24,
         RGB(0x33, 0x66, 0x99)},
        {"--kind CWS --width 537 --height 270 --rate 7.5 --frames 300 --colour ff8000 --box", true, 537, 270, 7.5, 300,
         RGB(0xff, 0x80, 0x00)},
        // One frame, a fractional rate, and no colour: the stage stays white.
        {"--kind CWS --width 1 --height 1 --rate 0.5 --frames 1 --colour none", true, 1, 1, 0.5, 1, RGB(255, 255, 255)},
        {"--kind FWS --frames 0 --colour 000000", false, 400, 240, 12, 0, RGB(0, 0, 0)},
    };
    // Every case writes the same name, m.swf, and each pass reads its bytes straight after making
    // them, so one movie never reads as another.
    MovieFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::string bytes = MovieFolder::Read(dir.Make("m.swf", c.options));
        platform::SwfInfo info;
        ASSERT_TRUE(platform::ReadSwfHeader(bytes, info));
        EXPECT_EQ(info.compressed, c.compressed);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        // Exact equality holds because the header keeps the rate as a fixed-point value with eight
        // fractional bits, in which 12, 7.5 and 0.5 are exact.
        EXPECT_DOUBLE_EQ(info.frameRate, c.rate);
        EXPECT_EQ(info.frameCount, c.frames);
        EXPECT_EQ(info.background, c.background);
        // A compressed movie's length field counts its uncompressed size, which differs from the
        // file's, so only plain movies are checked against the bytes read.
        if (!c.compressed) {
            EXPECT_EQ(info.length, bytes.size());
        }
    }
}

TEST(SwfHeaderTest, RefusesWhatIsNoMovie)
{
    MovieFolder dir;
    std::string plain = MovieFolder::Read(dir.Make("p.swf", "--kind FWS"));
    std::string packed = MovieFolder::Read(dir.Make("c.swf", "--kind CWS --box"));
    // Changing the first signature byte makes the CWS movie claim LZMA compression, which the
    // reader refuses.
    std::string lzma = packed;
    lzma[0] = 'Z';
    std::string broken = packed;
    // The first ten bytes stay as they are and every later byte is inverted, so the signature
    // still reads as compressed but the body cannot be unpacked.
    for (size_t i = 10; i < broken.size(); ++i)
        broken[i] = (char)~broken[i];
    // Bytes 4 to 7 hold the file length, least significant byte first, so this sets it to 4, fewer
    // bytes than the header itself.
    std::string shortLength = plain;
    shortLength[4] = 4;
    shortLength[5] = shortLength[6] = shortLength[7] = 0;
    std::string huge = plain;
    // Setting the top length byte to 0x7f makes the length at least 0x7f000000.
    huge[7] = 0x7f;
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"a picture", "GIF89a\x01\x00\x01\x00\x00\x00\x00"},
        {"the signature alone", "FWS"},
        {"LZMA-compressed", lzma},
        {"a corrupt compressed body", broken},
        {"cut inside the stage", plain.substr(0, 10)},
        {"cut before the frame count", plain.substr(0, 15)},
        {"a length below the header's", shortLength},
        {"a length of two gigabytes", huge},
    };
    for (const auto& [what, bytes] : cases) {
        platform::SwfInfo info;
        EXPECT_FALSE(platform::ReadSwfHeader(bytes, info)) << what;
    }
    // A movie cut after its frame count still tells its stage, rate and frames.
    platform::SwfInfo info;
    // Twenty-one bytes are enough to reach through the frame count, while the fifteen-byte cut
    // above stops short of it; the plain movie's default is 24 frames.
    ASSERT_TRUE(platform::ReadSwfHeader(plain.substr(0, 21), info));
    EXPECT_EQ(info.frameCount, 24);
}

} // namespace
