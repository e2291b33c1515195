// Publishing: the card written into its slot of ps_data.ini, byte for byte, and the
// datagram that tells the hub.
#include <gtest/gtest.h>

#include "dulcament_fixture.h"

namespace {

using dtest::CardLine;
using dtest::DulcamentTest;
using dtest::kMyId;
using dtest::Utf8;

TEST_F(DulcamentTest, TheCardGoesIntoItsSlotAndTheHubIsTold)
{
    struct Case {
        const char* what;
        std::string key, keyword, subject, content, web;
        const char* validity;  // typed at step 3, or left as the step shows it
        std::string wantSubject, wantContent, wantHours;
    };
    const std::string site = "（网页：www.vornasil.invalid）";
    // In every case the keyword is padded with dashes to twelve single-byte columns, two per
    // Chinese character: 张三 gets eight, 川菜馆 six, 0123456789 two, and an empty keyword becomes the
    // member's name from the member card.
    const Case cases[] = {
        {"the member's name for an empty keyword, trimmed content, the service's page", "餐饮100003", "",
         " 川菜馆开业 ", "  \r\n麻婆豆腐\r\n回锅肉\r\n  ", "", "720", "张三--------川菜馆开业",
         "麻婆豆腐\r\n回锅肉" + site, "720"},
        {"a page of its own marks the subject", "餐饮100003", "群组介绍", "川菜馆", "", " www.chuancai.example ", nullptr,
         "张三--------川菜馆（链）", "无（网页：www.chuancai.example）", "24"},
        {"a page of five bytes is the service's", "餐饮100003", "川菜馆", "开业", "菜单", "a.b.c", nullptr,
         "川菜馆------开业", "菜单" + site, "24"},
        {"no mark where the subject has no room", "餐饮100003", "0123456789", std::string(33, 's'), "x",
         "www.chuancai.example", nullptr, "0123456789--" + std::string(33, 's'), "x（网页：www.chuancai.example）", "24"},
        {"brackets at the ends get a blank", "餐饮100003", "川菜", "开业]", "]菜单]", "", nullptr,
         "川菜--------开业] ", " ]菜单] " + site, "24"},
        {"a message card is kept for 7200 hours", "E卡通" + kMyId, "", "留言", "你好", "", nullptr,
         "张三--------留言", "你好" + site, "7200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        // The file is written again so that each case starts from the two-line file, with slots 2
        // to 17 absent.
        dir.Write("ps_data.ini", dtest::MemberCardLine() + dtest::OwnCardLine());
        OpenReady(kMyId + "-10", c.key);
        Type(IDC_KEYWORD, c.keyword);
        Type(IDC_SUBJECT, c.subject);
        Next();
        Type(IDC_CONTENT, c.content);
        Next();
        ASSERT_EQ(dlg->Step(), 3);
        Type(IDC_WEB_PAGE, c.web);
        // Without a typed validity the step shows the default for the key, 24 hours, or 7200 for a
        // key starting with E卡通, and that is what gets published.
        if (c.validity)
            Type(IDC_VALIDITY, c.validity);
        else
            EXPECT_EQ(Text(IDC_VALIDITY), c.wantHours);
        Next();
        EXPECT_TRUE(dlg->Closed());
        EXPECT_TRUE(desk.messageBoxes.empty());
        ASSERT_TRUE(hub.WaitFor(2));
        // The hub is told the count, the card ID and the hours, each field followed by ~@.
        EXPECT_EQ(hub.got[1].text, "publish_data_all____1~@" + kMyId + "-10~@" + c.wantHours + "~@");
        EXPECT_EQ(hub.got[1].port, windowPort);
        // The written card carries 答疑 as name and trade way, price 1, and the category key twice,
        // the way a publisher writes it.
        std::string line = CardLine(kMyId + "-10", c.wantSubject, c.wantContent, c.wantHours, "答疑", "1", c.key,
                                    "答疑", c.key);
        // Publishing fills the file out to 18 slots: the two existing cards stay, slots 2 to 17
        // get empty cards with their IDs, and slot 10 holds the new card.
        EXPECT_EQ(dir.Read("ps_data.ini"), dtest::SlotFile(10, line));
    }
}

// A card ID the file has no slot for is told, and nothing is written or sent.
TEST_F(DulcamentTest, ACardIdWithoutASlotIsRefused)
{
    // 000999 does not match the member ID 000123 in the file, so no slot belongs to this card.
    OpenReady("000999-10");
    ToStepThree();
    desk.QueueAnswer(IDOK);
    Next();
    EXPECT_EQ(LastBox(), Utf8("卡片数量出错！"));
    EXPECT_EQ(desk.messageBoxes.back().caption, Utf8("提示信息"));
    EXPECT_FALSE(dlg->Closed());
    // The refused card leaves the file byte for byte as it was.
    EXPECT_EQ(dir.Read("ps_data.ini"), dtest::MemberCardLine() + dtest::OwnCardLine());
    platform::PumpEvents(50);
    EXPECT_EQ(hub.got.size(), 1u);
}

} // namespace
