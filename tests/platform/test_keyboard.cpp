// The modelled keyboard: pressed and toggle bits, the Scroll Lock light and its trace.
#include <gtest/gtest.h>

#include <algorithm>

#include "afxkbd.h"
#include "proc_util.h"

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    // Clears all 256 key bytes so that toggles and held keys from another test do not leak in;
    // TearDown repeats this so the next test starts the same way.
    void SetUp() override
    {
        BYTE none[256] = {};
        SetKeyboardState(none);
    }
    void TearDown() override { SetUp(); }

    static void Tap(BYTE vk)
    {
        // A press followed by a release makes one complete tap, which flips the toggle once.
        keybd_event(vk, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
        keybd_event(vk, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    }
};

TEST_F(KeyboardTest, ScrollLockTapTogglesLightAndTracesChanges)
{
    ptest::TempFolder dir;
    // Points the trace variable at a file in a temporary folder, so the test can read the lines
    // the keyboard writes.
    ptest::ScopedEnv trace("VORNASIL_TRACE", dir / "trace.jsonl");

    Tap(VK_SCROLL);
    EXPECT_TRUE(platform::IsScrollLockOn());
    // Bit 0 is the toggle and a negative value means pressed, so after a full tap the state is
    // exactly 1.
    EXPECT_EQ(GetKeyState(VK_SCROLL), 1); // toggled, not pressed
    BYTE keys[256] = {};
    ASSERT_TRUE(GetKeyboardState(keys));
    // In the table, 0x80 marks pressed and 0x01 marks toggled.
    EXPECT_EQ(keys[VK_SCROLL] & 0x81, 0x01);

    // A held key repeating does not toggle again; the release does not either.
    keybd_event(VK_SCROLL, 0x45, 0, 0);
    // The first press turns the light off. Had this repeat toggled as well, the light would be on
    // again.
    keybd_event(VK_SCROLL, 0x45, 0, 0);
    EXPECT_LT(GetKeyState(VK_SCROLL), 0);
    EXPECT_FALSE(platform::IsScrollLockOn());
    keybd_event(VK_SCROLL, 0x45, KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(GetKeyState(VK_SCROLL), 0);

    std::string lines = ptest::ReadFile(dir / "trace.jsonl");
    EXPECT_NE(lines.find("\"event\":\"scroll_lock\""), std::string::npos) << lines;
    size_t on = lines.find("\"on\":true");
    size_t off = lines.find("\"on\":false");
    ASSERT_NE(on, std::string::npos) << lines;
    ASSERT_NE(off, std::string::npos) << lines;
    EXPECT_LT(on, off);
    // Exactly two lines: on from the tap and off from the first press, with nothing from the
    // repeat or the releases.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines; // one line per change
}

TEST_F(KeyboardTest, PressedKeysAndSides)
{
    // SetKeyDown sets only the pressed bit, which GetKeyState reports as a negative value.
    platform::SetKeyDown(VK_CONTROL, true);
    platform::SetKeyDown(VK_RETURN, true);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_RETURN), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    platform::SetKeyDown(VK_CONTROL, false);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_RETURN), 0);

    // Either side holds the key that stands for both.
    platform::SetKeyDown(VK_LCONTROL, true);
    platform::SetKeyDown(VK_RCONTROL, true);
    platform::SetKeyDown(VK_LCONTROL, false);
    // VK_CONTROL stays down while the right key is still held, because the combined key is down if
    // any side is.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    platform::SetKeyDown(VK_RCONTROL, false);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);

    BYTE keys[256] = {};
    keys[VK_SCROLL] = 0x01;
    keys[VK_ESCAPE] = 0x80;
    // SetKeyboardState replaces the whole table, so RETURN, which was held before, reads as up
    // afterwards.
    SetKeyboardState(keys);
    EXPECT_TRUE(platform::IsScrollLockOn());
    EXPECT_LT(GetKeyState(VK_ESCAPE), 0);
    EXPECT_GE(GetKeyState(VK_RETURN), 0);
}

} // namespace
