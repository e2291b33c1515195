// The tray: icons added, changed and removed through the shell's record, and the mouse
// callbacks delivered to the icon's window.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "afxdlg.h"
#include "afxloop.h"
#include "afxres.h"
#include "afxtray.h"
#include "testdrive.h"

namespace {

#define IDD_TRAY_OWNER 9301
#define IDI_TRAY_ON 9311
#define IDI_TRAY_OFF 9312
#define WM_TRAY (WM_USER + 100)

// The owner dialog's template, loaded when CTrayOwner creates itself.
AFX_RESOURCE(platform::DialogResource{IDD_TRAY_OWNER, WS_POPUP | WS_CAPTION, "托盘", 0, 0, 80, 40, "宋体", 9, {}});
AFX_RESOURCE(platform::IconResource{IDI_TRAY_ON, 16, RGB(0, 128, 0), RGB(255, 255, 255), "On"});
AFX_RESOURCE(platform::IconResource{IDI_TRAY_OFF, 16, RGB(128, 128, 128), RGB(255, 255, 255), "Off"});

class CTrayOwner : public CDialog {
public:
    CTrayOwner() : CDialog(IDD_TRAY_OWNER) {}
    // Each WM_TRAY the dialog receives, as its wParam and lParam, in order of arrival.
    std::vector<std::pair<WPARAM, LPARAM>> callbacks;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg LRESULT OnTray(WPARAM wParam, LPARAM lParam)
    {
        callbacks.emplace_back(wParam, lParam);
        // Marks the message as handled.
        return 1;
    }
};

BEGIN_MESSAGE_MAP(CTrayOwner, CDialog)
    ON_MESSAGE(WM_TRAY, OnTray)
END_MESSAGE_MAP()

class TrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sets up the application before any window is created.
        platform::EnsureApplication();
        ASSERT_TRUE(owner.Create(IDD_TRAY_OWNER));
        // The smallest accepted size; a full-size structure is accepted too.
        nid.cbSize = NOTIFYICONDATA_V1_SIZE;
        nid.hWnd = owner.m_hWnd;
        nid.uID = 236;
        nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        nid.uCallbackMessage = WM_TRAY;
        nid.hIcon = LoadIcon(nullptr, IDI_TRAY_ON);
        std::strcpy(nid.szTip, "ZUB_ONLINE");
    }
    void TearDown() override
    {
        // A delete matches only on hWnd and uID, so no other fields are needed. Deleting an icon
        // that is already gone just returns FALSE.
        nid.uFlags = 0;
        Shell_NotifyIcon(NIM_DELETE, &nid);
    }
    CTrayOwner owner;
    NOTIFYICONDATA nid{};
};

TEST_F(TrayTest, AddModifyDeleteKeepTheIconState)
{
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid));
    // A second add with the same window and id is refused.
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &nid)); // there already
    std::vector<platform::TrayIconView> icons = platform::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].hWnd, owner.m_hWnd);
    EXPECT_EQ(icons[0].id, 236u);
    EXPECT_EQ(icons[0].callbackMessage, (UINT)WM_TRAY);
    EXPECT_EQ(icons[0].iconId, (UINT)IDI_TRAY_ON);
    EXPECT_EQ(icons[0].tip, "ZUB_ONLINE");

    // Only the fields the flags name change.
    NOTIFYICONDATA change = nid;
    // Only the icon is named, so the new tip written below must not be applied.
    change.uFlags = NIF_ICON;
    change.hIcon = LoadIcon(nullptr, IDI_TRAY_OFF);
    std::strcpy(change.szTip, "ignored");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &change));
    icons = platform::TrayIcons();
    EXPECT_EQ(icons[0].iconId, (UINT)IDI_TRAY_OFF);
    EXPECT_EQ(icons[0].tip, "ZUB_ONLINE");

    // A tip of 64 bytes without its terminator keeps 63.
    change.uFlags = NIF_TIP;
    // With no terminator anywhere in the buffer, the recorded tip is cut to 63 bytes.
    std::memset(change.szTip, 'x', sizeof change.szTip);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &change));
    EXPECT_EQ(platform::TrayIcons()[0].tip, std::string(63, 'x'));

    change.uFlags = 0;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &change));
    EXPECT_TRUE(platform::TrayIcons().empty());
    // Once the icon is gone, both delete and modify are refused.
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &change));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &change));
}

TEST_F(TrayTest, RecordsTheShellRefuses)
{
    NOTIFYICONDATA bad = nid;
    // A cbSize the shell does not accept refuses the add.
    bad.cbSize = 40;
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &bad));
    bad = nid;
    bad.hWnd = nullptr;
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &bad));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, nullptr));
    // A message value that is not one of the NIM_ codes is refused.
    EXPECT_FALSE(Shell_NotifyIcon(7, &nid));
    // None of the refused calls left an icon behind.
    EXPECT_TRUE(platform::TrayIcons().empty());
    bad = nid;
    bad.cbSize = sizeof(NOTIFYICONDATA);
    // This icon has the fixture's window and id, so TearDown removes it.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &bad));
}

TEST_F(TrayTest, ClicksReachTheWindowAsTheCallbackMessage)
{
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid));
    // The callback's wParam is the icon's id. A right click arrives as WM_RBUTTONUP, a double
    // click as WM_LBUTTONDBLCLK.
    EXPECT_TRUE(platform::TrayClick(236, "rclick"));
    EXPECT_TRUE(platform::TrayClick(236, "dblclick"));
    // An unknown gesture is refused and sends nothing.
    EXPECT_FALSE(platform::TrayClick(236, "hover"));
    // No icon has id 237.
    EXPECT_FALSE(platform::TrayClick(237, "rclick"));
    std::vector<std::pair<WPARAM, LPARAM>> want = {{236, WM_RBUTTONUP}, {236, WM_LBUTTONDBLCLK}};
    EXPECT_EQ(owner.callbacks, want);

    // Without a callback message the shell has nobody to tell.
    NOTIFYICONDATA quiet = nid;
    // A second icon with an id of its own and no NIF_MESSAGE.
    quiet.uID = 300;
    quiet.uFlags = NIF_TIP;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &quiet));
    EXPECT_FALSE(platform::TrayClick(300, "rclick"));
    // TearDown deletes only id 236, so this icon is removed here.
    quiet.uFlags = 0;
    Shell_NotifyIcon(NIM_DELETE, &quiet);
}

} // namespace
