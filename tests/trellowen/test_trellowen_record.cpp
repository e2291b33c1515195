// The handed-over message split into its fields, and what the window shows of it.
#include <gtest/gtest.h>

#include <string>

#include "trellowen_fixture.h"

namespace {

using ttest::Record;

// The subject keeps a "]" when it ends in its blank line, and the message, as the last field,
// keeps every "]" and line break. A subject without its line breaks still ends at the first "]",
// and a record cut short leaves its missing fields empty.
TEST(TrellowenRecord, SplitsTheFieldsWhateverTheSubjectAndTextHold)
{
    struct Case {
        const char* what;
        std::string text;
        std::string subject, psId, host, name, id, server, time, message;
    };
    const Case cases[] = {
        {"a reply subject", Record("回复：聚会\r\n\r\n", "9-17-1", "127.0.0.1", "李四", "9", "S1", "t", "见面]谈"),
         "回复：聚会\r\n\r\n", "9-17-1", "127.0.0.1", "李四", "9", "S1", "t", "见面]谈"},
        {"a subject holding a ]", Record("回复：a]b\r\n\r\n", "9-17-1", "h", "李四", "9", "S1", "t", "x"),
         "回复：a]b\r\n\r\n", "9-17-1", "h", "李四", "9", "S1", "t", "x"},
        {"an empty subject and a text that looks like a subject's end",
         Record("", "9-17-1", "h", "李四", "9", "S1", "t", "a\r\n\r\n]b"), "", "9-17-1", "h", "李四", "9", "S1", "t",
         "a\r\n\r\n]b"},
        {"a subject without its line breaks", Record("主题", "9-17-1", "h", "李四", "9", "S1", "t", "x"), "主题",
         "9-17-1", "h", "李四", "9", "S1", "t", "x"},
        {"a record cut short", "回复：x\r\n\r\n]9-17-1]h]", "回复：x\r\n\r\n", "9-17-1", "h", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "回复：x\r\n\r\n]9-17-1]h]" gives the subject, psId "9-17-1" and host "h", with empty name,
        // ID, server, time and message.
        LeaveWordRecord r = ParseLeaveWordRecord(CString(c.text));
        EXPECT_EQ(r.subject.str(), c.subject);
        EXPECT_EQ(r.psId.str(), c.psId);
        EXPECT_EQ(r.host.str(), c.host);
        EXPECT_EQ(r.senderName.str(), c.name);
        EXPECT_EQ(r.senderId.str(), c.id);
        EXPECT_EQ(r.senderServer.str(), c.server);
        EXPECT_EQ(r.resetDate.str(), c.time);
        EXPECT_EQ(r.message.str(), c.message);
    }
}

// The view leads with a line break, then gives the sender's name with his ID, the text between two
// rules and the time; the subject "回复：秘密" appears nowhere.
TEST(TrellowenRecord, ViewShowsSenderTextAndTimeButNeverTheSubject)
{
    LeaveWordRecord r = ParseLeaveWordRecord(
        CString(Record("回复：秘密\r\n\r\n", "9-17-1", "h", "李四", "100002", "S1", "2026-12-14", "你好")));
    const std::string rule(52, '-');
    EXPECT_EQ(LeaveWordView(r).str(), "\r\n留言方：李四（ID100002）\r\n" + rule + "\r\n你好\r\n" + rule
                                          + "\r\n时  间：2026-12-14");
}

} // namespace
