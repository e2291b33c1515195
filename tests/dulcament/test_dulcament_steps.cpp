// The wizard's steps: the checks of each step, the layout each step shows, going back and
// forth, and the hint line.
#include <gtest/gtest.h>

#include "dulcament_fixture.h"

namespace {

using dtest::DulcamentTest;
using dtest::kMyId;
using dtest::Utf8;

const std::string kRecordMarkBox = "提示：不能含有“]]”符号，请重新输入...";

// Each case fills the steps before its own with good entries, then types into the edits
// of its step and presses 下一步 (完  成 at step 3).
TEST_F(DulcamentTest, EachStepChecksItsEntries)
{
    struct Case {
        const char* what;
        int step;
        std::vector<std::pair<int, std::string>> typed;
        std::string box;  // the box it shows ("" none)
        int stepAfter;    // 0: the window closed
    };
    const Case cases[] = {
        {"an empty subject, whatever the keyword", 1, {{IDC_KEYWORD, "a]"}, {IDC_SUBJECT, " \r\n "}},
         "提示：主题不能为空，请重新输入...", 1},
        {"a bracket in the keyword", 1, {{IDC_KEYWORD, "a]b"}, {IDC_SUBJECT, "新店"}},
         "提示：关键字不能含有“]”符号，请重新输入...", 1},
        {"a record mark in the subject", 1, {{IDC_SUBJECT, "新]]店"}}, kRecordMarkBox, 1},
        {"a field mark in the keyword", 1, {{IDC_KEYWORD, "a~@"}, {IDC_SUBJECT, "新店"}}, "", 0},
        {"a field mark in the subject", 1, {{IDC_SUBJECT, "新~@店"}}, "", 0},
        {"a good step 1", 1, {{IDC_SUBJECT, "新店"}}, "", 2},
        {"a record mark in the content", 2, {{IDC_CONTENT, "甲]]乙"}}, kRecordMarkBox, 2},
        {"a field mark in the content", 2, {{IDC_CONTENT, "甲~@乙"}}, "", 0},
        {"an empty content", 2, {{IDC_CONTENT, ""}}, "", 3},
        {"a record mark in the web page", 3, {{IDC_WEB_PAGE, "www.a]]b.example"}}, kRecordMarkBox, 3},
        {"a field mark in the web page", 3, {{IDC_WEB_PAGE, "www.a~@b.example"}}, "", 0},
        {"validity 0", 3, {{IDC_VALIDITY, "0"}}, "提示：有效期不能小于1，请重新输入...", 3},
        {"validity past 7200, told by the form", 3, {{IDC_VALIDITY, "7201"}}, "请输入一个介于 0 和 7200 之间的整数。", 3},
        {"a validity that is no number, told by the form", 3, {{IDC_VALIDITY, "12a"}}, "请输入一个整数。", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        OpenReady();
        if (c.step >= 2) {
            Type(IDC_SUBJECT, "新店开业");
            Next();
        }
        if (c.step >= 3) {
            Type(IDC_CONTENT, "地址：东门大街12号");
            Next();
        }
        ASSERT_EQ(dlg->Step(), c.step);
        desk.messageBoxes.clear();
        for (const auto& [id, text] : c.typed)
            Type(id, text);
        if (!c.box.empty())
            desk.QueueAnswer(IDOK);
        Next();
        EXPECT_EQ(LastBox(), c.box.empty() ? "" : Utf8(c.box.c_str()));
        // The wizard's own messages; the form's range check has its own caption.
        if (!c.box.empty() && c.box.rfind("请输入", 0) != 0) {
            EXPECT_EQ(desk.messageBoxes.back().caption, Utf8("失败"));
        }
        EXPECT_EQ(dlg->Closed(), c.stepAfter == 0);
        if (c.stepAfter) {
            EXPECT_EQ(dlg->Step(), c.stepAfter);
        }
        // Nothing but the request went to the hub, and the file is as it was.
        platform::PumpEvents(20);
        EXPECT_EQ(hub.got.size(), 1u);
        EXPECT_EQ(dir.Read("ps_data.ini"), dtest::MemberCardLine() + dtest::OwnCardLine());
    }
}

// A refused subject shows the entries as the check saw them: trimmed, and the member's
// name for a keyword left empty.
TEST_F(DulcamentTest, ARefusedSubjectShowsTheTrimmedEntries)
{
    OpenReady();
    Type(IDC_KEYWORD, "  ");
    Type(IDC_SUBJECT, " 新]]店\r\n");
    desk.QueueAnswer(IDOK);
    Next();
    EXPECT_EQ(Text(IDC_KEYWORD), dtest::kMyName);
    EXPECT_EQ(Text(IDC_SUBJECT), "新]]店");
}

// Where each step's controls stand and whether they take input.
TEST_F(DulcamentTest, EachStepMovesItsControlsIntoViewAndTheOthersOut)
{
    struct Spot {
        int id, x, y;
        bool enabled;
    };
    struct StepView {
        int step;
        const char* title;
        const char* next;
        bool previous;
        std::vector<Spot> places;
    };
    const StepView views[] = {
        {1, "第一步：输入关键字、主题", "下一步", false,
         {{IDC_KEYWORD_LABEL, 75, 176, true}, {IDC_KEYWORD, 126, 173, true}, {IDC_SUBJECT, 126, 197, true},
          {IDC_RULE, 75, 222, true}, {IDC_HINT, 75, 230, true}, {IDC_CONTENT, 300, 1200, false}}},
        {2, "第二步：输入内容", "下一步", true,
         {{IDC_KEYWORD, 300, 800, false}, {IDC_SUBJECT_LABEL, 100, 900, false}, {IDC_RULE, 100, 1400, true},
          {IDC_CONTENT_LABEL, 46, 199, true}, {IDC_CONTENT, 95, 169, true}}},
        {3, "第三步：输入链接网页", "完  成", true,
         {{IDC_KEYWORD, 300, 800, false}, {IDC_CONTENT, 300, 1200, false}, {IDC_VALIDITY_LABEL, 75, 176, true},
          {IDC_HOURS_LABEL, 188, 176, true}, {IDC_VALIDITY, 126, 173, true}, {IDC_WEB_PAGE_LABEL, 75, 200, true},
          {IDC_WEB_PAGE, 126, 197, true}, {IDC_RULE, 75, 222, true}, {IDC_HINT, 75, 230, true}}},
    };
    OpenReady();
    auto check = [&](const StepView& v) {
        SCOPED_TRACE(v.step);
        EXPECT_EQ(dlg->Step(), v.step);
        EXPECT_EQ(Text(IDC_STEP_TITLE), v.title);
        EXPECT_EQ(Text(IDC_NEXT), v.next);
        EXPECT_EQ(Enabled(IDC_PREVIOUS), v.previous);
        for (const Spot& p : v.places) {
            SCOPED_TRACE(p.id);
            EXPECT_EQ(Place(p.id), CPoint(p.x, p.y));
            EXPECT_EQ(Enabled(p.id), p.enabled);
        }
    };
    // Forward, back to step 1, forward to 3, back to 2 and forward again: the content is
    // checked again on the way.
    Type(IDC_SUBJECT, "新店");
    Next();
    check(views[1]);
    Previous();
    check(views[0]);
    Next();
    Next();
    check(views[2]);
    EXPECT_EQ(Text(IDC_INFO).rfind("\r\n举例三：", 0), 0u);
    Previous();
    check(views[1]);
    EXPECT_EQ(Text(IDC_INFO).rfind("\r\n举例二：", 0), 0u);
    Type(IDC_CONTENT, "甲]]乙");
    desk.QueueAnswer(IDOK);
    Next();
    EXPECT_EQ(LastBox(), Utf8(kRecordMarkBox.c_str()));
    check(views[1]);
    Type(IDC_CONTENT, "甲乙");
    Next();
    check(views[2]);
}

TEST_F(DulcamentTest, AnEditTakingTheFocusShowsItsHint)
{
    struct Case {
        int step, id;
        const char* hint;
    };
    const Case cases[] = {
        {1, IDC_KEYWORD, "提示：请输入关键字。（如有疑问，请参考举例）"},
        {1, IDC_SUBJECT, "提示：请输入主题。（如有疑问，请参考举例）"},
        {2, IDC_CONTENT, "提示：请输入内容（如：电话号码等，请参考举例）"},
        {3, IDC_WEB_PAGE, "提示：信息卡链接的网页（如：www.mingyuan.example等，请参考举例）"},
        {3, IDC_VALIDITY, "提示：有效期单位是小时，到期时系统将自动删除。"},
    };
    OpenReady();
    Type(IDC_SUBJECT, "新店");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        while (dlg->Step() < c.step)
            Next();
        ASSERT_TRUE(Click(c.id));
        platform::PumpEvents(10);
        EXPECT_EQ(Text(IDC_HINT), c.hint);
    }
}

} // namespace
