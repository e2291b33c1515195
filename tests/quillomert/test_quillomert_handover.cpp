// The publisher's start: its request for the hand-over, whose answer it takes, and the
// category's texts and toggles that fill the form.
#include <gtest/gtest.h>

#include "CategoryCatalogue.h"
#include "CategoryTable.h"
#include "quillomert_fixture.h"

namespace {

using qtest::kMyId;
using qtest::PeerSocket;
using qtest::QuillomertTest;

TEST_F(QuillomertTest, AsksTheHubOnceForItsSlotAndWaitsDisabled)
{
    Open();
    EXPECT_EQ(first.text, "wps_get_data_init___" + kMyId);
    EXPECT_EQ(first.from, own.c_str());
    EXPECT_FALSE(Enabled(IDC_PUBLISH));
    EXPECT_EQ(Text(IDC_VALIDITY), "24");
    CRect client;
    dlg->GetClientRect(&client);
    EXPECT_EQ(client.Width(), kClientWidth);
    EXPECT_EQ(client.Height(), kClientHeight);
}

TEST_F(QuillomertTest, TakesTheHandOverOnlyFromTheHubAndWhole)
{
    PeerSocket stranger, otherPort;
    ASSERT_TRUE(stranger.Open(foreign, 80));
    ASSERT_TRUE(otherPort.Open(own, 0));
    Open();
    const std::string reply = "wps_get_data_init_ok" + kMyId + "-10]餐饮100003]";
    Deliver(stranger, reply);
    Deliver(otherPort, reply);
    Deliver(hub, "wps_get_data_init_ok" + kMyId + "-10]餐饮100003");
    Deliver(hub, "wps_get_data_init_ok" + kMyId + "-10]餐饮\r\n100003]");
    Deliver(hub, "wps_get_data_init_no" + kMyId + "-10]餐饮100003]");
    EXPECT_FALSE(Enabled(IDC_PUBLISH));
    EXPECT_EQ(Text(IDC_CONTENT), "");
    EXPECT_TRUE(dlg->CategoryKey().IsEmpty());

    Deliver(hub, reply);
    EXPECT_TRUE(Enabled(IDC_PUBLISH));
    EXPECT_EQ(dlg->CardId(), (kMyId + "-10").c_str());
    EXPECT_EQ(dlg->CategoryKey(), "餐饮100003");
    EXPECT_EQ(Text(IDC_TITLE_LINE), "正在进行【餐饮】信息卡制作");
}

TEST_F(QuillomertTest, TheCategoryGivesHintTemplateAndValidity)
{
    struct Case {
        const char* key;
        std::string hint;
        std::string content;
        std::string validity;
        bool toggles;
    };
    const Case cases[] = {
        {"笑话集锦009001", "如:电脑笑话、儿童笑话。", "\r\n\r\n\r\n\r\n注意：不接收留言。\r\n", "720", true},
        {"服务100002", "如：便民服务、家政服务。",
         "名称：\r\n业务：\r\n      \r\n      \r\n      \r\n电话：\r\n地址：\r\n      \r\n\r\n注意：只接受二星级会员留言。\r\n",
         "7200", true},
        {"二手市场100013", "如:联想电脑、电脑桌。",
         "名称：\r\n介绍：\r\n      \r\n报价：\r\n电话：\r\n\r\n注意：只接受二星级会员留言。\r\n", "72", true},
        {"影视在线009009", "如:影视交换、影视点播", "资源：\r\n      \r\n提供方式：\r\n      \r\n换入：\r\n\r\n注意：只接受二星级会员留言。\r\n",
         "7200", true},
        // A group's card and a message card: nothing to offer.
        {"朋友圈000456", "", "", "720", false},
        {"E卡通000123", "", "", "720", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        dlg.reset();
        Open();
        HandOver(c.key);
        EXPECT_EQ(Text(IDC_HINT), c.hint);
        EXPECT_EQ(Text(IDC_CONTENT), c.content);
        EXPECT_EQ(Text(IDC_VALIDITY), c.validity);
        EXPECT_EQ(Enabled(IDC_SHOW_EXAMPLE), c.toggles);
        EXPECT_EQ(Enabled(IDC_USE_TEMPLATE), c.toggles);
    }
}

// The four entries of the form: keyword, subject, content, web page.
struct Entries {
    std::string keyword, subject, content, web;
    bool operator==(const Entries&) const = default;
};

TEST_F(QuillomertTest, TheTogglesShareOneSavedCopy)
{
    Open();
    HandOver("服务100002");
    Type(IDC_KEYWORD, "小王");
    Type(IDC_SUBJECT, "修电脑");
    Type(IDC_CONTENT, "上门修理");
    Type(IDC_WEB_PAGE, "www.example.com");
    auto form = [&] { return Entries{Text(IDC_KEYWORD), Text(IDC_SUBJECT), Text(IDC_CONTENT), Text(IDC_WEB_PAGE)}; };
    const Entries own = form();
    const CatalogueEntry* e = FindCatalogueEntry("服务");
    ASSERT_NE(e, nullptr);
    const Entries example{e->exampleKeyword, e->exampleSubject, e->exampleContent, e->exampleWeb};
    const Entries templ{"", "提供:等服务", e->templateContent, ""};

    // On and off again gives the member's entries back as he typed them.
    ASSERT_TRUE(Click(IDC_SHOW_EXAMPLE));
    EXPECT_EQ(form(), example);
    EXPECT_EQ(Text(IDC_SHOW_EXAMPLE), "还 原");
    ASSERT_TRUE(Click(IDC_SHOW_EXAMPLE));
    EXPECT_EQ(form(), own);
    EXPECT_EQ(Text(IDC_SHOW_EXAMPLE), "看 举 例");

    // The template switched on over the example saves the example, which comes back.
    ASSERT_TRUE(Click(IDC_SHOW_EXAMPLE));
    ASSERT_TRUE(Click(IDC_USE_TEMPLATE));
    EXPECT_EQ(form(), templ);
    EXPECT_EQ(Text(IDC_USE_TEMPLATE), "还 原");
    ASSERT_TRUE(Click(IDC_USE_TEMPLATE));
    EXPECT_EQ(form(), example);
    EXPECT_EQ(Text(IDC_USE_TEMPLATE), "用 模 板");
    // Neither toggle touches the validity.
    EXPECT_EQ(Text(IDC_VALIDITY), "7200");
}

TEST(QuillomertCatalogue, EveryCategoryHasTextsThatFitTheForm)
{
    int count = 0;
    CatalogueEntries(count);
    ASSERT_EQ(count, kCategoryCount);
    for (const CategoryRow& row : kCategoryTable) {
        CString name = CategoryDisplayName(row.key);
        SCOPED_TRACE(name.str());
        const CatalogueEntry* e = FindCatalogueEntry(name);
        ASSERT_NE(e, nullptr);
        // An example the member publishes unchanged must pass the form's limits.
        EXPECT_LE(strlen(e->exampleKeyword), (size_t)kKeywordMax);
        EXPECT_LE(strlen(e->exampleSubject), (size_t)kSubjectMax);
        EXPECT_LE(strlen(e->exampleContent), (size_t)kContentMax);
        EXPECT_LE(strlen(e->exampleWeb), (size_t)kWebPageMax);
        EXPECT_EQ(std::string(e->exampleWeb).find("]]"), std::string::npos);
        // The example ends with the template's closing note (which for the consultation
        // card has no text of its own).
        std::string templ = e->templateContent, example = e->exampleContent;
        ASSERT_GE(templ.size(), 2u);
        EXPECT_EQ(templ.substr(templ.size() - 2), "\r\n");
        std::string note = templ.substr(templ.rfind("\r\n", templ.size() - 3) + 2);
        if (name == "咨询")
            note = "注意：只接受二星级会员留言。\r\n";
        EXPECT_EQ(example.substr(example.size() - note.size()), note);
        EXPECT_EQ(std::string(e->templateSubject).empty(), name != "服务");
    }
    EXPECT_EQ(FindCatalogueEntry("朋友圈"), nullptr);
    EXPECT_EQ(FindCatalogueEntry(""), nullptr);
}

// A socket layer that cannot start is told with the information icon; the publisher stays
// open without asking for its slot.
TEST_F(QuillomertTest, WithoutSocketsTheWindowInformsAndStays)
{
    ASSERT_TRUE(MakeWindowWithoutSockets());
    ExpectSocketLayerBox(MB_ICONINFORMATION);
    EXPECT_EQ(dlg->Socket(), nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
}

} // namespace
