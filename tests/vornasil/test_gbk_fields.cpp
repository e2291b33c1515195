// Texts whose characters end in a byte that reads as ']', '~' or '@' on its own come
// through every reader of fields whole: my_data.ini, the sign-on lists and the fields of
// a datagram. A mark is only ever found where a character starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CommandDatagram.h"
#include "Globals.h"
#include "LoginDlg.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "main_client_support.h"
#include "testdesktop.h"

namespace {

using vtest::Loopback;
using vtest::PeerSocket;
using vtest::ScopedEnv;
using vtest::TempFolder;

const std::string kOwn = Loopback(0);
const std::string kServer = Loopback(1);

class GbkFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(signOn.Open(kOwn, CLoginDlg::kSignOnServicePort));
        ASSERT_TRUE(server.Open(kServer, 80));
    }
    void TearDown() override { dlg.reset(); }

    // Signs in with the lists of a sign-on answer, up to the server being asked for the
    // member's attributes.
    void SignOnWith(const std::string& lists)
    {
        dlg.reset();
        session = MemberSession();
        signOn.got.clear();
        server.got.clear();
        dlg = std::make_unique<CLoginDlg>(session);
        ASSERT_TRUE(dlg->Create(CLoginDlg::IDD, nullptr));
        ASSERT_TRUE(signOn.WaitFor(1));
        signOn.Send("go_to_system_now_ok_000123]]pw9]]" + lists, kOwn, CLoginDlg::kSignInPort);
        ASSERT_TRUE(server.WaitFor(1));
    }

    ScopedEnv address{"VORNASIL_ADDRESS", kOwn};
    ScopedEnv hosts{"VORNASIL_HOSTS", kServerHost + ("=" + kServer)};
    vtest::MemberDesktop desk;
    TempFolder dir;
    PeerSocket signOn, server;
    // The session the window signs in; it outlives the window.
    MemberSession session;
    std::unique_ptr<CLoginDlg> dlg;
};

TEST_F(GbkFieldsTest, SecondBytesThatReadAsMarksNeverCutAField)
{
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"沒 (9B 5D) ends the text, right before a mark", "陳沒"},
        {"塢 (89 5D) and 誡 (D5 5D) inside", "塢誡明"},
        {"紐 (BC 7E) before an '@'", "紐@家"},
        {"園 (88 40) and 嘆 (87 40)", "園嘆"},
        {"the bytes of a banned word across four characters", "陈舳酒发"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string t = c.text;
        const CString text(t);
        EXPECT_FALSE(HoldsFieldMarks(text));
        EXPECT_FALSE(HoldsBannedWord(text));

        // my_data.ini: the text as the name and the city.
        OwnUserRecord user;
        dir.Write("my_data.ini", t + "]]电话]]地址]]邮件]]网址]]公司]]001234]]f8]]home.host]]" + t
                                     + "]]自己]]203.0.113.9]]公开]]f14]]");
        LoadMyDataFile(user, dir.Folder(), nullptr);
        EXPECT_EQ(user.name, text);
        EXPECT_EQ(user.phone, "电话");
        EXPECT_EQ(user.id, "001234");
        EXPECT_EQ(user.city, text);
        EXPECT_EQ(user.carriedField14, "f14");

        // The sign-on lists: the text names the member's groups and a friend.
        SignOnWith("]]" + t + "0000012]Viz0000023]E卡通0001233]" + t + "乙0007772]]" + "]]000002]管理员]h]朋友]]]000777]"
                   + t + "]h]朋友]]]");
        EXPECT_EQ(session.User().groupList, "]]" + text + "0000012]" + text + "乙0007772]]");
        EXPECT_EQ(session.User().friendListText, "]]000002]管理员]h]朋友]]]000777]" + text + "]h]朋友]]]");
        EXPECT_EQ(session.User().titleText, text + "000001");

        // A datagram: the text as a field, a record field and a list item.
        CommandDatagram d;
        const std::string bytes = "Are_You_Online_uID?1000123~@" + t + "~@" + t + "]]p]]~@" + t + "]h]~@";
        ASSERT_TRUE(CommandDatagram::Parse(bytes.data(), (int)bytes.size(), d));
        CString rest = d.payload;
        EXPECT_EQ(TakeField(rest, kFieldMark), "000123");
        EXPECT_EQ(TakeField(rest, kFieldMark), text);
        CString record = TakeField(rest, kFieldMark);
        CString items = TakeField(rest, kFieldMark);
        EXPECT_EQ(rest, "");
        EXPECT_EQ(TakeField(record, kRecordMark), text);
        EXPECT_EQ(TakeField(record, kRecordMark), "p");
        EXPECT_EQ(TakeField(items, kItemMark), text);
        EXPECT_EQ(TakeField(items, kItemMark), "h");
    }
}

} // namespace
