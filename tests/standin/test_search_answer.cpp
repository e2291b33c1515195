// How the stand-in splits a search page into answer datagrams, checked against the main
// client's reading of them; and what its log writes in place of a password.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CardStore.h"
#include "DatagramLog.h"
#include "DirectoryServer.h"
#include "StandinText.h"
#include "json.h"
#include "tempfolder.h"

using namespace standin;

namespace {

// The cards of a store of n cards whose bodies are bodyBytes long.
std::vector<Card> MakeCards(int n, int bodyBytes)
{
    // The psIDs run 100001-0, 100001-1 and so on in index order, so Ids() can name a page's cards
    // by position; only bodyBytes changes how many datagrams a page needs, as in the 1500-byte
    // cases below.
    std::vector<Card> cards(n);
    for (int i = 0; i < n; ++i) {
        cards[i].fields["psID"] = CString(("100001-" + std::to_string(i)).c_str());
        cards[i].fields["content"] = CString(std::string(bodyBytes, 'x'));
        cards[i].fields["star"] = "3";
    }
    return cards;
}

// The main client's result table, as far as the paging rules go: it stores each answer's
// records, starts over on a first field of 0 or when 18 are in use, and shows the table
// when the first field is negative or the text "00".
struct ClientTable {
    std::vector<std::string> stored;
    std::vector<std::string> shown;
    int showCount = 0;

    // Each answer must carry the search code, a first field, a record count of 0 to 18 and exactly
    // 19 fields per record. For example, "0 6 11 -16" clears on 0, keeps adding through 6 and 11,
    // and shows the whole page on -16.
    void Take(const CString& datagram)
    {
        CString code, payload;
        ASSERT_TRUE(SplitDatagram(datagram, code, payload));
        ASSERT_EQ(code, "PS_had_get_data__ok_");
        std::vector<CString> f = EndedFields(payload, "~@");
        ASSERT_GE(f.size(), 2u);
        int first = AfxAtoi(f[0]);
        // AfxAtoi reads both "0" and "00" as 0, so only the text's length tells them apart. "0"
        // starts a page that more datagrams will complete; "00" is a whole page in one datagram,
        // which starts over and shows at once.
        bool showNow = first == 0 && f[0].GetLength() == 2;
        int count = AfxAtoi(f[1]);
        ASSERT_GE(count, 0);
        ASSERT_LE(count, 18);
        ASSERT_EQ(f.size(), 2u + 19u * count) << "every record has 19 fields";
        // A later page opens with a positive first field such as 19, so only the full table (18
        // entries) makes the client start over for it.
        if (first == 0 || stored.size() >= 18)
            stored.clear();
        for (int r = 0; r < count; ++r)
            stored.push_back(f[2 + 19 * r + 6].str()); // the psID field
        // A negative first field marks a page's last datagram; "00" is a page that needed only
        // one.
        if (first < 0 || showNow) {
            shown = stored;
            ++showCount;
        }
    }
};

// The pointers point into cards, so the vector must outlive every SearchAnswer call made with
// them.
std::vector<const Card*> Pointers(const std::vector<Card>& cards)
{
    std::vector<const Card*> p;
    for (const Card& c : cards)
        p.push_back(&c);
    return p;
}

// The psIDs of cards[from] up to but not including cards[to], in store order.
std::vector<std::string> Ids(const std::vector<Card>& cards, int from, int to)
{
    std::vector<std::string> ids;
    for (int i = from; i < to; ++i)
        ids.push_back(cards[i].Get("psID").str());
    return ids;
}

TEST(SearchAnswer, PagesReachTheClientWhole)
{
    // firstFields is each datagram's first field, joined by spaces, in the order the datagrams are
    // sent.
    struct Case {
        const char* name;
        int cards, body, offset;
        size_t datagrams;
        const char* firstFields;
    } cases[] = {
        {"a short first page in one datagram", 10, 20, 0, 1, "00"},
        {"a full first page in one datagram", 40, 20, 0, 1, "00"},
        {"a later page in one datagram", 40, 20, 18, 1, "-19"},
        {"the last, short page", 40, 20, 36, 1, "-37"},
        {"a first page too big for one datagram", 40, 1500, 0, 4, "0 6 11 -16"},
        {"a later page too big for one datagram", 40, 1500, 18, 4, "19 24 29 -34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Card> cards = MakeCards(c.cards, c.body);
        // Every case asks for 18 records, the most one answer carries.
        std::vector<CString> answer = SearchAnswer(Pointers(cards), c.offset, 18);
        ASSERT_EQ(answer.size(), c.datagrams);
        std::string firsts;
        ClientTable client;
        // The client asks for a later page only after a full one.
        if (c.offset > 0)
            client.stored.assign(18, "earlier");
        for (const CString& d : answer) {
            // No datagram may exceed kMaxAnswerBytes; this is why the 1500-byte bodies split a
            // page over four datagrams.
            EXPECT_LE(d.GetLength(), kMaxAnswerBytes);
            // The 20-character code "PS_had_get_data__ok_" comes first, so Mid(20) leaves the
            // payload, whose first field is the paging mark.
            firsts += (firsts.empty() ? "" : " ") + EndedFields(d.Mid(20), "~@")[0].str();
            client.Take(d);
        }
        EXPECT_EQ(firsts, c.firstFields);
        EXPECT_EQ(client.showCount, 1) << "shown once, after the page's last datagram";
        // The client must end up with exactly the page's cards, in order: rows offset to
        // offset+18, or fewer on the last page, e.g. 36 to 40.
        EXPECT_EQ(client.shown, Ids(cards, c.offset, std::min(c.offset + 18, c.cards)));
    }
}

// No cards, an offset equal to the card count, and an offset past it each get the single end code
// and no result datagram.
TEST(SearchAnswer, EmptyPagesEndTheSearch)
{
    std::vector<Card> cards = MakeCards(36, 10);
    std::vector<CString> end = {CString("DataBase_End_find___")};
    EXPECT_EQ(SearchAnswer({}, 0, 18), end);
    EXPECT_EQ(SearchAnswer(Pointers(cards), 36, 18), end);
    EXPECT_EQ(SearchAnswer(Pointers(cards), 500, 18), end);
}

TEST(SearchAnswer, NeverMoreThanEighteenRecords)
{
    std::vector<Card> cards = MakeCards(40, 10);
    // An ask above 18, of 0, or negative each give 18 records. An ask of 5 below gives exactly 5.
    for (int asked : {18, 40, 0, -5}) {
        std::vector<CString> answer = SearchAnswer(Pointers(cards), 0, asked);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(EndedFields(answer[0].Mid(20), "~@")[1], "18") << asked;
    }
    std::vector<CString> five = SearchAnswer(Pointers(cards), 0, 5);
    EXPECT_EQ(EndedFields(five[0].Mid(20), "~@")[1], "5");
}

TEST(SearchAnswer, RecordFieldsInWireOrder)
{
    Card card;
    // Nineteen fields with star last: the 18 of a slot line plus star. Each field, the last too,
    // ends with "~@", and a field outside the list such as pspromotion is left out.
    const char* order[] = {"coname", "deletedate", "mail",    "name",      "netadd",    "psconfigure", "psID",
                           "psname", "price",      "content", "psresetdate", "pstel",   "psaddress",   "psusersay",
                           "classify", "tradeway", "city",    "psstreet",  "star"};
    CString expected;
    for (const char* f : order) {
        card.fields[f] = CString(f) + "值";
        expected += CString(f) + "值~@";
    }
    card.fields["pspromotion"] = "not on the wire";
    EXPECT_EQ(CardRecordText(card), expected);
}

// Only the password field becomes "***". In a sign-in answer that is the field after the member
// ID, even with no delimiter after it; in the two profile saves it is the tenth field. Other texts
// are unchanged.
TEST(DatagramLogMask, PasswordsNeverReachTheLog)
{
    struct Case {
        const char* text;
        const char* masked;
    } cases[] = {
        {"go_to_system_now_ok_100001]]secret]]]]G1000012]]]]000002]管理员]",
         "go_to_system_now_ok_100001]]***]]]]G1000012]]]]000002]管理员]"},
        {"go_to_system_now_ok_100001]]secret", "go_to_system_now_ok_100001]]***"},
        {"user_Refurbish_all__1~@n~@p~@a~@m~@w~@c~@pub~@priv~@secret~@",
         "user_Refurbish_all__1~@n~@p~@a~@m~@w~@c~@pub~@priv~@***~@"},
        {"Selvonyra_save_all__1~@n~@p~@a~@c~@m~@w~@r~@priv~@secret~@",
         "Selvonyra_save_all__1~@n~@p~@a~@c~@m~@w~@r~@priv~@***~@"},
        {"Get_member_attrib2__100001", "Get_member_attrib2__100001"},
        {"go_to_system_now____", "go_to_system_now____"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatagramLog::MaskSecrets(c.text), c.masked) << c.text;
}

// A service's lines for one datagram go out together at the end of the outermost batch, in
// the order logged; a line outside a batch goes out at once.
TEST(DatagramLogBatch, LinesReachTheFileInTheirOrderWhenTheBatchEnds)
{
    testsupport::TempFolder folder;
    // The lambda below reopens the file on each call, so it shows exactly what has been written so
    // far, as each line's "dir".
    const std::string path = folder / "server.log";
    DatagramLog log(CString(path.c_str()));
    auto lines = [&] {
        std::vector<std::string> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            platform::json::Value v;
            EXPECT_TRUE(platform::json::Value::Parse(line, v)) << line;
            out.push_back(v["dir"].AsString());
        }
        return out;
    };
    // With no batch open, the note is written straight away.
    log.Note("s", "first", "alone");
    EXPECT_EQ(lines(), (std::vector<std::string>{"note"}));
    {
        DatagramLog::Batch outer(log);
        log.Received("s", 80, "127.0.0.2", 83, "Get_member_attrib2__100001");
        {
            DatagramLog::Batch inner(log);
            // Closing the inner batch writes nothing while the outer one is still open.
            log.Note("s", "why", "detail");
        }
        log.Sent("s", 80, "127.0.0.2", 83, "Get_member_attrib2_ok100001");
        EXPECT_EQ(lines().size(), 1u) << "a line went out before its datagram was handled";
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"note", "in", "note", "out"}));
    // After the outer batch has ended, the drop is written at once, after the four batched lines.
    log.Dropped("s", 80, "127.0.0.2", 83, "Get_member_attrib2_ok100001", 1);
    EXPECT_EQ(lines().back(), "drop");
}

// A batch writes its lines out when it ends, from what was logged: they read as the same
// lines logged one by one, byte for byte, even when the caller's texts changed meanwhile.
TEST(DatagramLogBatch, LinesWrittenAtTheEndReadAsLinesWrittenAtOnce)
{
    testsupport::TempFolder folder;
    // The lambda changes and empties text and address after logging them. The batched log must
    // keep its own copies for its file to match the unbatched one.
    auto logAll = [](DatagramLog& log) {
        CString text = "user_Refurbish_all__1~@名~@p~@a~@m~@w~@c~@pub~@priv~@secret~@";
        CString address = "127.0.0.2";
        log.Received("s", 80, address, 83, text);
        log.Note("s", "profile", text);
        log.Dropped("s", 80, address, 83, text, 2);
        // The block holds an embedded NUL, a control byte, a quote and a backslash. sizeof - 1
        // drops only the literal's closing NUL.
        const char block[] = "file_command_data___100002~@file_data_blocks_num000017\0\x01\"\\";
        text = CString(block, (int)sizeof block - 1);
        address = "127.0.0.3";
        log.Sent("s", 83, address, 4000, text);
        text.Empty();
        address.Empty();
    };
    const std::string once = folder / "once.log", batched = folder / "batched.log";
    {
        DatagramLog log(CString(once.c_str()));
        logAll(log);
    }
    {
        DatagramLog log(CString(batched.c_str()));
        DatagramLog::Batch batch(log);
        logAll(log);
    }
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string expected = read(once);
    // Four calls give four lines, so a batch may neither merge nor drop lines.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 4);
    EXPECT_EQ(read(batched), expected);
}

// Each line as its readers have always had it, byte for byte: what a line shows of a block,
// an envelope, a short or binary datagram, GBK text, a password and a note.
TEST(DatagramLogLines, EachKindOfDatagramReadsAsItAlwaysHas)
{
    const std::string data(1000, '\x01');
    // Built from std::string, so the embedded NULs below count toward the length and "bytes".
    auto bytes = [](std::string s) { return CString(std::move(s)); };
    // Literals are GBK in the program; the line shows their UTF-8.
    const CString gbkName = "名字";
    const std::string utf8Name = AfxGbkToUtf8(gbkName);
    struct Case {
        const char* what;
        std::function<void(DatagramLog&)> log;
        std::string line;
    } cases[] = {
        {"a relayed block: its member ID and block head",
         [&](DatagramLog& l) {
             // bytes is 20 (code) + 6 (ID) + 2 (mark) + 26 (block head) + 1000 = 1054, but the
             // payload stops after the head.
             l.Received("server", 83, "127.0.0.2", 4000,
                        bytes("file_command_data___100002~@file_data_blocks_num000017" + data));
         },
         R"({"dir":"in","service":"server","local_port":83,"addr":"127.0.0.2","port":4000,)"
         R"("code":"file_command_data___","payload":"100002~@file_data_blocks_num000017","bytes":1054})"},
        {"a block head cut by a NUL",
         [&](DatagramLog& l) {
             // The literal is split after \0 so that "17" is not read into the octal escape. The
             // text is 20 + 8 + 22 + 1 + 2 = 53 bytes, and the payload ends at the NUL.
             l.Sent("server", 83, "127.0.0.3", 4001,
                    bytes(std::string("file_command_data_ok100002~@file_data_blocks_num00\0" "17", 53) + data));
         },
         R"({"dir":"out","service":"server","local_port":83,"addr":"127.0.0.3","port":4001,)"
         R"("code":"file_command_data_ok","payload":"100002~@file_data_blocks_num00","bytes":1053})"},
        {"a relayed request: the inner datagram up to its NUL",
         [&](DatagramLog& l) {
             // The NUL ends the logged payload, so the "x" and the quote after it never appear,
             // but all 53 bytes are counted.
             l.Received("server", 83, "127.0.0.3", 4001,
                        bytes(std::string("receive_file_comm___100001~@Give_me_file_data_ok12\0x\"", 53)));
         },
         R"({"dir":"in","service":"server","local_port":83,"addr":"127.0.0.3","port":4001,)"
         R"("code":"receive_file_comm___","payload":"100001~@Give_me_file_data_ok12","bytes":53})"},
        {"an envelope without its mark: the payload whole, escaped",
         [&](DatagramLog& l) { l.Sent("server", 83, "127.0.0.3", 4001, bytes("receive_file_comm_ok100001\x01\"\\\n")); },
         R"({"dir":"out","service":"server","local_port":83,"addr":"127.0.0.3","port":4001,)"
         R"("code":"receive_file_comm_ok","payload":"100001\u0001\"\\\n","bytes":30})"},
        {"a download server's block: its number alone",
         [&](DatagramLog& l) { l.Sent("download", 90, "127.0.0.4", 91, bytes("file_data_blocks_num000017" + data)); },
         R"({"dir":"out","service":"download","local_port":90,"addr":"127.0.0.4","port":91,)"
         R"("code":"file_data_blocks_num","payload":"000017","bytes":1026})"},
        {"a datagram shorter than a code",
         [&](DatagramLog& l) { l.Received("server", 80, "127.0.0.2", 83, "short"); },
         R"({"dir":"in","service":"server","local_port":80,"addr":"127.0.0.2","port":83,)"
         R"("code":"short","payload":"","bytes":5})"},
        {"GBK text in UTF-8, a mark in a text that is no envelope",
         [&](DatagramLog& l) {
             // bytes counts the GBK text: 20 + 4 + 2 + 1 = 27. The payload shows the name in UTF-8
             // and the tab escaped.
             l.Received("server", 80, "127.0.0.2", 83, CString("jxx_data_out_to_ser_") + gbkName + "~@\t");
         },
         R"({"dir":"in","service":"server","local_port":80,"addr":"127.0.0.2","port":83,)"
         R"("code":"jxx_data_out_to_ser_","payload":")" + utf8Name + R"(~@\t","bytes":27})"},
        {"a password, dropped",
         [&](DatagramLog& l) {
             // bytes is the unmasked length, 20 + 22 = 42; "nth" appears only on drops.
             l.Dropped("server", 80, "127.0.0.2", 83, "go_to_system_now_ok_100001]]secret]]]]G1]]", 2);
         },
         R"({"dir":"drop","service":"server","local_port":80,"addr":"127.0.0.2","port":83,)"
         R"("code":"go_to_system_now_ok_","payload":"100001]]***]]]]G1]]","bytes":42,"nth":2})"},
        {"a note: its detail masked and in UTF-8",
         [&](DatagramLog& l) {
             // A note line has no ports, address or byte count, only the note and its masked
             // detail.
             l.Note("server", "profile", CString("user_Refurbish_all__1~@") + gbkName + "~@p~@a~@m~@w~@c~@pub~@priv~@secret~@");
         },
         R"({"dir":"note","service":"server","note":"profile",)"
         R"("detail":"user_Refurbish_all__1~@)" + utf8Name + R"(~@p~@a~@m~@w~@c~@pub~@priv~@***~@"})"},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder / "line.log";
        // Each case gets a fresh file, so it must come out as exactly one line.
        std::remove(path.c_str());
        {
            DatagramLog log(CString(path.c_str()));
            DatagramLog::Batch batch(log);
            c.log(log);
        }
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.line + "\n") << c.what;
    }
    // One log that writes them all, twice over, reads the same: a line's head (direction,
    // service, ports and address), kept from the lines before, is never another line's.
    const std::string path = folder / "lines.log";
    // Here there is no batch: every line is written as it is logged, after the lines of every
    // other case.
    std::string expected;
    {
        DatagramLog log(CString(path.c_str()));
        for (int round = 0; round < 2; round++)
            for (const Case& c : cases) {
                c.log(log);
                expected += c.line + "\n";
            }
        // Heads that differ in one field only.
        const struct {
            const char* dir;
            UINT localPort;
            const char* address;
            UINT port;
        } heads[] = {{"in", 80, "127.0.0.3", 4001}, {"in", 80, "127.0.0.3", 4002}, {"out", 80, "127.0.0.3", 4002},
                     {"out", 83, "127.0.0.3", 4002}, {"out", 83, "127.0.0.4", 4002}, {"in", 80, "127.0.0.3", 4001}};
        for (const auto& h : heads) {
            const CString block = "file_data_blocks_num000017" + data;
            if (std::string(h.dir) == "in")
                log.Received("server", h.localPort, h.address, h.port, block);
            else
                log.Sent("server", h.localPort, h.address, h.port, block);
            // Each head in this list differs from the one before it in one field only, and the
            // last one repeats the first. A head reused from an earlier line would show up as a
            // mismatch here.
            expected += std::string(R"({"dir":")") + h.dir + R"(","service":"server","local_port":)"
                + std::to_string(h.localPort) + R"(,"addr":")" + h.address + R"(","port":)" + std::to_string(h.port)
                + R"(,"code":"file_data_blocks_num","payload":"000017","bytes":1026})" + "\n";
        }
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
}

} // namespace
