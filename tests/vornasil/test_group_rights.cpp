// The group rules that read cards: which keys a card may bring into the group list, whose
// answer grants an application, and the category right an administrator's approval asks
// the server for.
#include <gtest/gtest.h>

#include "GroupList.h"
#include "GroupRights.h"
#include "SenderBlock.h"

namespace {

using namespace grouprights;

TEST(GroupRights, CategoryRightPositionAndBitForEveryCategory)
{
    // Four categories share one attribute letter, the lowest index in bit 1.
    const char* expected[16] = {"10~@1~@", "10~@2~@", "10~@4~@", "10~@8~@", "11~@1~@", "11~@2~@",
                                "11~@4~@", "11~@8~@", "12~@1~@", "12~@2~@", "12~@4~@", "12~@8~@",
                                "13~@1~@", "13~@2~@", "13~@4~@", "13~@8~@"};
    for (int index = 8; index <= 23; index++)
        EXPECT_EQ(CategoryRightRequest("000555", index), "change_use8_23but___000555~@" + CString(expected[index - 8]))
            << index;
    EXPECT_EQ(CategoryRightRequest("000555", 7), CString());
    EXPECT_EQ(CategoryRightRequest("000555", 24), CString());
}

TEST(GroupRights, OnlyTheLeaderOrForCategoriesAnAdministratorGrants)
{
    struct Case {
        const char* subject;
        const char* body;
        bool category;
        bool granted;
    } cases[] = {
        {kApprovalSubject, "(申请k:学习000456)w(lw:000456]张三]h]", false, true},
        // Another member's approval of the leader's group.
        {kApprovalSubject, "(申请k:学习000456)w(lw:000999]李四]h]", false, false},
        // A block the applicant wrote earlier in the body cannot pose as the leader's.
        {kApprovalSubject, "(申请k:学习000456)w(lw:000456]张三]h](lw:000999]李四]h]", false, false},
        // A refusal grants nothing, even the leader's.
        {kRefusalSubject, "(申请k:学习000456)w(lw:000456]张三]h]", false, false},
        // An administrator answers for his own groups only as their leader.
        {kApprovalSubject, "(申请k:学习000456)w(lw:000002]管理员]h]", false, false},
        // The categories and the help group are the administrators'.
        {kApprovalSubject, "(申请k:餐饮100003)w(lw:200302]高级管理员]h]", true, true},
        {kApprovalSubject, "(申请k:餐饮100003)w(lw:100003]某人]h]", true, false},
        {kApprovalSubject, "(申请k:PlImb群组000003)r(lw:000002]管理员]h]", false, true},
        {kApprovalSubject, "(申请k:学习000456)w", false, false},
    };
    for (const Case& c : cases) {
        Application app;
        ASSERT_EQ(ParseApplication(c.body, app), KeyFound::Ok) << c.body;
        EXPECT_EQ(IsGrantedBy(app, c.subject, c.category), c.granted) << c.body;
    }
    // A name holding a sender mark cannot make the block it stands in read as another's.
    EXPECT_EQ(SenderIdOf("(申请k:学习000456)w" + sender::WriteSenderBlock("000999", "x(lw:000456", "h")), "000999");
}

TEST(GroupRights, KeysFromCardsAreTakenWholeAndSane)
{
    struct Case {
        const char* body;
        const char* end;
        KeyFound found;
        const char* key;
    } cases[] = {
        {"(群组k:学习000456++)说明（网页：x）", "++)", KeyFound::Ok, "学习000456"},
        {"(群组k:学习000456--)说明", "++)", KeyFound::NoEnd, ""},
        {"(群组k:学习000456--)说明", "--)", KeyFound::Ok, "学习000456"},
        // Longer than thirty bytes: a private group, not a key.
        {"(群组k:一二三四五六七八九十一二三000456++)", "++)", KeyFound::NoEnd, ""},
        {"(群组k:it's000456++)", "++)", KeyFound::Malformed, ""},
        {"(群组k:a]b000456++)", "++)", KeyFound::Malformed, ""},
        {"(群组k:a~@b000456++)", "++)", KeyFound::Malformed, ""},
        {"(群组k:学习00045x++)", "++)", KeyFound::Malformed, ""},
        {"(群组k:000456++)", "++)", KeyFound::Malformed, ""},
        {"群组介绍", "++)", KeyFound::NotGroup, ""},
    };
    for (const Case& c : cases) {
        CString key;
        EXPECT_EQ(GroupCardKey(c.body, c.end, key), c.found) << c.body;
        if (c.found == KeyFound::Ok) {
            EXPECT_EQ(key, c.key) << c.body;
        }
    }
    // A published card's key ends two characters before its ")": one too early leaves none.
    CString key;
    EXPECT_EQ(PublishedGroupKey("(群组k:新群000123++)介绍", key), KeyFound::Ok);
    EXPECT_EQ(key, "新群000123");
    EXPECT_EQ(PublishedGroupKey("(群组k:)x", key), KeyFound::Malformed);
    EXPECT_EQ(PublishedGroupKey("(群组k:a+)x", key), KeyFound::Malformed);

    // The group list keeps only entries it could carry back.
    std::vector<GroupEntry> groups = ParseGroupList("]]学习0004562]it's0001232]短2]科技0007893]]");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Key(), "学习000456");
    EXPECT_EQ(groups[1].Key(), "科技000789");
}

TEST(GroupRights, ALevelThatWouldSwallowTheClosingBracketIsNoGroup)
{
    // Found by fuzz_signin_lists: a level byte that opens a double-byte character took the
    // "]" the list text puts after it as its second byte, so the text written from the
    // list read back as other groups.
    std::vector<GroupEntry> groups = ParseGroupList("]]学习0004562]老乡200302\xbb");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Key(), "学习000456");
    EXPECT_EQ(ParseGroupList(GroupListText(groups)).size(), 1u);
}

} // namespace
