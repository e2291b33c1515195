// Joining groups and asking for rights as slot-17 system cards, the leader's answers and
// the applicant collecting an approval: who each card goes to, what it carries, which
// answers grant anything, and the refusals (full slots, malformed keys, the group limit).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CardSlotStore.h"
#include "Globals.h"
#include "dgramSocket.h"
#include "page_fixture.h"
#include "testdrive.h"

namespace {

using vtest::PageAloneTest;
using vtest::PageInWindowTest;
using vtest::Utf8;

const char* const kApproval = "组长应答----恭喜，申请通过，请点击鼠标右键增加！";

class ApplicationTest : public PageAloneTest {
protected:
    void SetUp() override
    {
        PageAloneTest::SetUp();
        EditMember([&](OwnUserRecord& u) {
            u.homeServer = "home.host";
            u.web = "http://w.invalid";
            u.mail = "m@x.invalid";
        });
        // A socket, so that the lists the page saves do go (to a server that is not there).
        auto* socket = new CDgramSocket;
        Session().Link().Attach(socket);
        ASSERT_TRUE(socket->Create(0, SOCK_DGRAM, FD_READ, vtest::Loopback(0).c_str()));
    }
    void Select(const char* psId, const char* subject, const char* body, const char* classify = "Viz000002")
    {
        vtest::SelectCardFromSearch(*page, [&](carddetails::CardFields& sel) {
            sel.psId = psId;
            sel.subject = subject;
            sel.content = body;
            sel.classify = classify;
            sel.tradeway = "咨询";
        });
    }
    CString Attr(int slot, const char* name) { return page->AccessSlotAttribute(name, SlotAccess::Read, "read", slot); }
};

TEST_F(ApplicationTest, PublisherApplicationsGoToTheLeaderOrTheSeniorAdministrator)
{
    struct Case {
        const char* what;
        std::function<void()> apply;
        const char* addressee;
        const char* subject;
        const char* key;
    } cases[] = {
        {"group button",
         [&] {
             page->AimMenuAt(page->MenuButtonId(), "科技");
             page->ApplyGroupButtonPublisher();
         },
         "000789", "（王五）申请发布会员：科技000789", "科技000789"},
        {"category button",
         [&] {
             page->AimMenuAt(IDC_CAT_COMPANY, page->MenuKey());
             page->ApplyCategoryPublisher();
         },
         "200302", "（王五）申请发布会员：企业100012", "企业100012"},
        {"private group card",
         [&] {
             Select("000456-2", "私群", "(群组k:私群000456--)说明");
             page->ApplyPrivatePublisher();
         },
         "000456", "（王五）申请发布会员：私群000456", "私群000456"},
        {"public group card of a category",
         [&] {
             Select("000456-3", "群", "(群组k:企业100012++)说明");
             page->ApplyPublicGroupPublisher();
         },
         "200302", "（王五）等待审批：企业100012", "企业100012"},
        {"public group card",
         [&] {
             Select("000456-4", "群", "(群组k:公群000456++)说明");
             page->ApplyPublicGroupPublisher();
         },
         "000456", "（王五）等待审批：公群000456", "公群000456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A page of its own for each application: none is under way and no notice waits.
        ReopenPage();
        ASSERT_EQ(page->OwnSlots().PublishNotice(), "");
        c.apply();
        const CardSlot& card = page->OwnSlots().Slot(17);
        EXPECT_EQ(card.psID, "000123-17");
        EXPECT_EQ(card.subject, c.subject);
        EXPECT_EQ(card.content, "(申请k:" + CString(c.key) + ")w(lw:000123]王五]home.host] ");
        EXPECT_EQ(Attr(17, "classify"), "Viz" + CString(c.addressee));
        EXPECT_EQ(Attr(17, "psstreet"), "Viz" + CString(c.addressee));
        EXPECT_EQ(Attr(17, "deletedate"), "96");
        EXPECT_EQ(page->OwnSlots().PublishNotice(), "正在申请中，请等待...");
        EXPECT_EQ(page->OwnSlots().PublishingId(), "000123-17");
    }
    // Applying for a public group joins it read-only first; a category is no group.
    EXPECT_EQ(Member().groupList, "]]学习0004562]科技0007893]公群0004563]]");
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(ApplicationTest, ReadOnlyApplicationTakesAFreeSlotAndIsRefusedWhenAllSixteenAreTaken)
{
    Select("000456-2", "私群", "(群组k:私群000456--)说明");
    page->ApplyPrivateReader();
    const CardSlot& card = page->OwnSlots().Slot(1);
    EXPECT_EQ(card.psID, "000123-1");
    EXPECT_EQ(card.subject, "王五申请只读会员：私群000456");
    EXPECT_EQ(card.content, "(申请k:私群000456)r");
    EXPECT_EQ(Attr(1, "classify"), "Viz000002");
    EXPECT_EQ(Attr(1, "deletedate"), "48");
    EXPECT_EQ(Attr(1, "netadd"), "http://w.invalid");
    EXPECT_EQ(page->OwnSlots().PublishingId(), "000123-1");
    EXPECT_NE(dir.Read("ps_data.ini").find("000123-1]]"), std::string::npos);

    std::vector<CardSlot> full;
    for (int k = 1; k <= 16; k++)
        full.push_back(vtest::StoredCard(k, "卡", k == 16 ? "第十六张" : ""));
    vtest::StoreOwnCards(*page, full);
    desk.QueueAnswer(IDOK);
    page->ApplyPrivateReader();
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("提示：信息卡已满（16个），无法发布新信息！\r\n\r\n            请删除后再发布。"));
    EXPECT_EQ(page->OwnSlots().Slot(16).content, "第十六张");
}

TEST_F(ApplicationTest, AnApprovalGrantsOnlyFromTheLeaderAndChangesTheListOnce)
{
    // Another member's text holding the leader's block, then his own: nothing is granted.
    Select("a20", kApproval, "(申请k:新群000456)w(lw:000456]张三]h](lw:000999]李四]h]", "Viz000123");
    page->CollectApprovedGroup();
    EXPECT_EQ(Member().groupList, "]]学习0004562]科技0007893]]");
    EXPECT_EQ(page->OwnSlots().DeletingId(), CString());

    // The leader's approval adds the group as publisher, lists it and deletes the card quietly.
    Select("a21", kApproval, "(申请k:新群000456)w(lw:000456]张三]h]", "Viz000123");
    page->CollectApprovedGroup();
    EXPECT_EQ(Member().groupList, "]]学习0004562]科技0007893]新群0004562]]");
    EXPECT_NE(page->QueryWhere().Find("[psstreet] = '新群000456'"), -1);
    EXPECT_EQ(page->OwnSlots().DeletingId(), "a21");
    EXPECT_TRUE(page->OwnSlots().IsQuietDelete());

    // A read-only approval for a group he publishes in lowers his level.
    Select("a22", kApproval, "(申请k:学习000456)r(lw:000456]张三]h]", "Viz000123");
    desk.QueueAnswer(IDOK);
    page->CollectApprovedGroup();
    EXPECT_EQ(Member().groupList, "]]学习0004563]科技0007893]新群0004562]]");
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("提示：群组更新完成。\r\n\r\n"));
    EXPECT_EQ(page->OwnSlots().DeletingId(), "a22");

    // A category right from the senior administrator is on at once and its cards listed.
    Select("a23", kApproval, "(申请k:企业100012)w(lw:200302]高级管理员]h]", "Viz000123");
    page->CollectApprovedGroup();
    EXPECT_EQ(Member().categoryRights[0], '1');
    EXPECT_EQ(page->Groups().MarkOf(8), 1);
    EXPECT_NE(page->QueryWhere().Find("[psstreet] = '企业100012'"), -1);
    EXPECT_EQ(page->OwnSlots().DeletingId(), "a23");
}

TEST_F(ApplicationTest, EditingOneGroupLeavesTheItemsThisClientCannotReadAsTheyCame)
{
    // A key over 30 bytes, a leader ID with a letter, keys with "'" and ")".
    const CString unread = "长名字的群组超过三十个字节的那一个组0001112]字母组00a1112]O'Neil0001113]括号)组0001112]";
    EditMember([&](OwnUserRecord& u) { u.groupList = "]]学习0004562]" + unread + "科技0007893]]"; });
    page->LoadGroups();

    page->AimMenuAt(page->MenuButtonId(), "学习");
    desk.QueueAnswer(IDOK);
    page->DeleteGroup();
    EXPECT_EQ(Member().groupList, "]]" + unread + "科技0007893]]");

    Select("a30", kApproval, "(申请k:科技000789)w(lw:000789]张三]h]", "Viz000123");
    desk.QueueAnswer(IDOK);
    page->CollectApprovedGroup();
    EXPECT_EQ(Member().groupList, "]]" + unread + "科技0007892]]");
    EXPECT_EQ(desk.messageBoxes.back().text, Utf8("提示：群组更新完成。\r\n\r\n"));
}

TEST_F(ApplicationTest, AnApprovalWhoseGroupWasNotSavedStaysToBeCollectedAgain)
{
    // The lists of this sign-in are the built-in ones: nothing is saved, so nothing is
    // reported done and the answer card stays.
    page->Friends().Load(Member().friendListText, Member().id, /*builtInLists=*/true);
    for (const char* body : {"(申请k:学习000456)r(lw:000456]张三]h]", "(申请k:新群000456)w(lw:000456]张三]h]"}) {
        SCOPED_TRACE(body);
        desk.messageBoxes.clear();
        Select("a31", kApproval, body, "Viz000123");
        desk.QueueAnswer(IDOK);
        page->CollectApprovedGroup();
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(desk.messageBoxes[0].text,
                  Utf8("提示：好友名单和群组列表读取出错！\r\n\r\n本次登录对好友名单和群组的更改不会保存。"));
        EXPECT_EQ(page->OwnSlots().DeletingId(), CString());
    }
}

TEST_F(ApplicationTest, MalformedAndPrivateGroupCardsAreRefusedWithTheirBoxes)
{
    const std::string listError = Utf8("提示：群组列表出错，请重新登入。");
    Select("000456-2", "群", "(群组k:it's000456++)说明");
    desk.QueueAnswer(IDOK);
    page->AddGroupFromCard(0);
    Select("000456-2", "群", "(群组k:私群000456--)说明");
    desk.QueueAnswer(IDOK);
    page->AddGroupFromCard(0);
    // The member's own group card whose ")" stands too early names no key.
    vtest::StoreOwnCards(*page, {vtest::StoredCard(5, "", "(群组k:+)说明")});
    desk.QueueAnswer(IDOK);
    page->AddPublishedGroup("000123-5");
    ASSERT_EQ(desk.messageBoxes.size(), 3u);
    EXPECT_EQ(desk.messageBoxes[0].text, listError);
    EXPECT_EQ(desk.messageBoxes[1].caption, Utf8("提示：增加失败！"));
    EXPECT_EQ(desk.messageBoxes[2].text, listError);
    EXPECT_EQ(Member().groupList, "]]学习0004562]科技0007893]]");

    // A well-formed own group comes in as publisher, whatever the limit.
    vtest::StoreOwnCards(*page, {vtest::StoredCard(5, "", "(群组k:我的群000123++)说明")});
    page->AddPublishedGroup("000123-5");
    EXPECT_EQ(Member().groupList, "]]学习0004562]科技0007893]我的群0001232]]");
    EXPECT_EQ(desk.messageBoxes.size(), 3u);
}

TEST_F(ApplicationTest, DescriptionOffersTheGroupAndTheLimitStopsOnlyTheJoining)
{
    Select("000456-5", "群组介绍*", "(群组k:公群000456++)一起学习（网页：http://x.invalid）");
    desk.QueueAnswer(IDOK);
    page->ShowGroupDescription();
    const CString dashes = CString('-', 83) + "\r\n\r\n";
    const CString text = "\r\n群组[公群]介绍\r\n" + dashes + "一起学习\r\n\r\n" + dashes + "\r\n"
                         + "        1、★增加群组：享受该群组的信息和服务。★\r\n\r\n\r\n"
                         + "                            确 定 增 加 当 前 群 组 ？\r\n\r\n";
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8(text));
    EXPECT_EQ(Member().groupList, "]]学习0004562]科技0007893]公群0004563]]");
    EXPECT_NE(page->QueryWhere().Find("[psstreet] = '公群000456'"), -1);

    // Ten groups fill the selector: the public group is not joined, its application goes out.
    EditMember([&](OwnUserRecord& u) {
        u.groupList = "]]";
        for (int k = 0; k < 10; k++)
            u.groupList += "组" + CString(char('a' + k), 1) + "0004563]";
        u.groupList += "]";
    });
    page->LoadGroups();
    const CString full = Member().groupList;
    Select("000456-6", "群", "(群组k:新群000456++)说明");
    desk.QueueAnswer(IDOK);
    page->ApplyPublicGroupPublisher();
    EXPECT_EQ(desk.messageBoxes.back().text,
              Utf8("可变群组数量已达到最大值（7个），增加失败！\r\n\r\n请点击[del]按钮减少群组后，再增加。\r\n\r\n"));
    EXPECT_EQ(Member().groupList, full);
    EXPECT_EQ(Attr(17, "classify"), "Viz000456");
    EXPECT_EQ(page->OwnSlots().Slot(17).content, "(申请k:新群000456)w(lw:000123]王五]home.host] ");
}

TEST_F(ApplicationTest, GroupButtonAndTemporaryGroupMenusDeleteAndCollect)
{
    platform::PopupMenuScript menus;
    menus.QueueChoice(ID_MENU_DELETE_GROUP);
    desk.QueueAnswer(IDOK);
    page->OnButtonRightClick(page->ButtonOf(IDC_GROUP_2));
    EXPECT_EQ(Member().groupList, "]]学习0004562]]");
    EXPECT_EQ(desk.messageBoxes.back().text, Utf8("提示：真的确定要删除[科技]群组？"));

    EditMember([&](OwnUserRecord& u) { u.tempGroupKey = "推荐群000777"; });
    menus.QueueChoice(ID_MENU_COLLECT_TEMP_GROUP);
    page->OnButtonRightClick(page->ButtonOf(IDC_VIEW_TEMP_GROUP));
    EXPECT_EQ(Member().groupList, "]]学习0004562]推荐群0007773]]");
    EXPECT_NE(page->QueryWhere().Find("[psstreet] = '推荐群000777'"), -1);
}

// The leader's side, as the server receives it.
class LeaderTest : public PageInWindowTest {
protected:
    void Select(const char* psId, const char* body)
    {
        vtest::SelectCardFromSearch(Page(), [&](carddetails::CardFields& sel) {
            sel.psId = psId;
            sel.subject = "（李四）申请发布会员";
            sel.content = body;
            sel.classify = "Viz" + Member().id;
            sel.tradeway = "咨询";
        });
    }
    bool Got(const std::string& text)
    {
        return platform::RunUntil([&] {
            std::vector<std::string> t = server80.Texts();
            return std::find(t.begin(), t.end(), text) != t.end();
        }, 2000);
    }
    bool GotContaining(const std::string& code, const std::string& piece)
    {
        return platform::RunUntil([&] {
            for (const std::string& t : server80.Texts())
                if (t.rfind(code, 0) == 0 && t.find(piece) != std::string::npos)
                    return true;
            return false;
        }, 2000);
    }
};

TEST_F(LeaderTest, AnswersAreReplyCardsAndOnlyAdministratorsAskForCategoryRights)
{
    EditMember([&](OwnUserRecord& u) {
        u.name = "王五";
        u.homeServer = "home.host";
    });
    // The leader approves: the reply repeats the application's marker with his own block.
    Select("a11", "(申请k:我的000123)w(lw:000555]李四]h]");
    Page().ApproveApplication();
    EXPECT_TRUE(GotContaining("psm_data_publish_all", "000123~@000123-17~@Viz000555~@"));
    EXPECT_TRUE(GotContaining("psm_data_publish_all",
                              "~@" + std::string(kApproval) + "~@0~@(申请k:我的000123)w(lw:000123]王五]home.host] ~@96~@"));
    EXPECT_TRUE(Got("user_record_manage__a11~@2~@"));
    EXPECT_EQ(Page().OwnSlots().PublishNotice(), "“同意加入”操作完成！");

    Select("a12", "(申请k:我的000123)w(lw:000556]赵六]h]");
    Page().RefuseApplication();
    EXPECT_TRUE(GotContaining("psm_data_publish_all", "000123~@000123-17~@Viz000556~@"));
    EXPECT_TRUE(GotContaining("psm_data_publish_all", "~@组长应答----对不起，您的申请被拒绝。~@0~@(申请k:我的000123)w"));
    EXPECT_TRUE(Got("user_record_manage__a12~@2~@"));
    EXPECT_EQ(Page().OwnSlots().PublishNotice(), "拒绝操作完成！");

    // The senior administrator approves a category: the server sets the right.
    EditMember([&](OwnUserRecord& u) { u.id = "200302"; });
    Select("a13", "(申请k:餐饮100003)w(lw:000555]李四]h]");
    Page().ApproveApplication();
    EXPECT_TRUE(Got("change_use8_23but___000555~@10~@8~@"));
    EXPECT_TRUE(Got("user_record_manage__a13~@2~@"));
    // The ordinary leader's answers asked for no right.
    std::vector<std::string> t = server80.Texts();
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& x) { return x.rfind("change_use8_23but___", 0) == 0; }),
              1);
}

// The applicant's client takes a group's approval from its leader only: an administrator
// approving another leader's group is told so, and nothing goes out; he may refuse it.
TEST_F(LeaderTest, AnAdministratorsApprovalOfAnotherLeadersGroupIsRefusedWithABox)
{
    EditMember([&](OwnUserRecord& u) { u.id = "000002"; });
    Select("a14", "(申请k:学习000456)w(lw:000555]李四]h]");
    desk.QueueAnswer(IDOK);
    Page().ApproveApplication();
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text,
              Utf8("提示：只有该群组的组长才能同意加入！\r\n\r\n您可以拒绝申请，或请申请人向组长申请。"));
    platform::PumpEvents(100);
    for (const std::string& t : server80.Texts()) {
        EXPECT_NE(t.rfind("psm_data_publish_all", 0), 0u) << t;
        EXPECT_NE(t.rfind("user_record_manage__", 0), 0u) << t;
    }
    Page().RefuseApplication();
    EXPECT_TRUE(GotContaining("psm_data_publish_all", "~@组长应答----对不起，您的申请被拒绝。~@0~@(申请k:学习000456)w"));
}

} // namespace
