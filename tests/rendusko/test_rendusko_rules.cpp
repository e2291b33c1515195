// The receiver's plain rules: the transport table, the record and the save dialog's
// default name.
#include <gtest/gtest.h>

#include "ReceiverRules.h"

namespace {

TEST(RenduskoRules, TransportFollowsTheTable)
{
    const std::vector<CString> servers = {"127.1.1.1", "127.1.1.2"};
    struct Case {
        const char* what;
        const char *sp, *sl, *op, *ol;
        Transport want;
    };
    const Case cases[] = {
        {"sender and receiver on the service network", "127.1.1.1", "127.1.1.1", "127.1.1.2", "127.1.1.2", Transport::Lan},
        {"sender on the network, receiver seen as it is elsewhere", "127.1.1.1", "127.1.1.1", "127.8.8.4", "127.8.8.4",
         Transport::CallBack},
        {"sender on the network, receiver behind translation", "127.1.1.1", "127.1.1.1", "127.8.8.4", "127.168.0.2",
         Transport::Relay},
        {"sender seen as it is, off the network", "127.8.8.8", "127.8.8.8", "127.9.9.9", "127.168.0.2", Transport::Direct},
        {"sender behind translation, receiver on the network", "127.8.8.8", "127.168.0.9", "127.1.1.2", "127.1.1.2",
         Transport::Relay},
        {"sender behind translation, receiver seen as it is", "127.8.8.8", "127.168.0.9", "127.9.9.9", "127.9.9.9",
         Transport::CallBack},
        {"both behind translation on one LAN", "127.8.8.8", "127.168.0.9", "127.9.9.9", "127.168.0.2", Transport::Lan},
        {"both behind translation on different LANs", "127.8.8.8", "127.168.0.9", "127.9.9.9", "127.168.1.2",
         Transport::Relay},
        // The prefix is text up to the third dot: 10.1.1.x and 10.1.10.x differ.
        {"prefixes compared as text, dot included", "127.8.8.8", "127.1.1.9", "127.9.9.9", "127.1.10.2", Transport::Relay},
        {"a server address only counts when it is one of the two", "127.1.1.3", "127.1.1.3", "127.1.1.2", "127.1.1.2",
         Transport::Direct},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(TransportName(ChooseTransport(c.sp, c.sl, c.op, c.ol, servers)), TransportName(c.want));
    }
    // With no service network set, the sender seen as it is goes direct.
    EXPECT_EQ(ChooseTransport("127.8.8.8", "127.8.8.8", "127.9.9.9", "127.9.9.9", {}), Transport::Direct);
    EXPECT_EQ(ParseServerAddresses(" 127.1.1.1,,127.1.1.2 ").size(), 2u);
}

TEST(RenduskoRules, RecordFieldsAndMissingMarks)
{
    IncomingFileRecord r = ParseIncomingFileRecord("127.8.8.8]4096]报价单.doc]12345]张三]127.168.0.9]127.168.0.2]127.9.9.9]000123]");
    EXPECT_EQ(r.peerAddress, "127.8.8.8");
    EXPECT_EQ(r.peerPort, 4096);
    EXPECT_EQ(r.fileName, "报价单.doc");
    EXPECT_EQ(r.fileSize, 12345u);
    EXPECT_EQ(r.senderLanAddress, "127.168.0.9");
    EXPECT_EQ(r.hubAddress, "127.168.0.2");
    EXPECT_EQ(r.publicAddress, "127.9.9.9");
    EXPECT_EQ(r.peerId, "000123");

    // A missing "]" leaves the rest empty; numbers that are no file size read as 0.
    r = ParseIncomingFileRecord("127.8.8.8]90]a.txt]1000000001]张三]127.168.0.9");
    EXPECT_EQ(r.fileSize, 0u);
    EXPECT_EQ(r.senderLanAddress, "");
    EXPECT_EQ(r.peerId, "");
    EXPECT_EQ(ParseIncomingFileRecord("x]90]a]99999999999999]").fileSize, 0u);
    EXPECT_EQ(ParseIncomingFileRecord("x]90]a]1000000000]").fileSize, 1000000000u);
}

TEST(RenduskoRules, SaveDialogTakesOnlyTheOfferedBaseName)
{
    struct Case {
        const char* offered;
        const char* name;
    };
    // The second byte of "癨" (0xB0 0x5C) is the byte of "\\": a path cut must not split it.
    const Case cases[] = {
        {"报价单.doc", "报价单.doc"},
        {"..\\..\\Windows\\system.ini", "system.ini"},
        {"/etc/passwd", "passwd"},
        {"C:autoexec.bat", "autoexec.bat"},
        {"..", "接收文件"},
        {"", "接收文件"},
        {"a\\", "接收文件"},
        {"..\\.hidden", "hidden"},
        {"癨.txt", "癨.txt"},
        {"a\\癨癨", "癨癨"},
        {"a\tb\r\n.txt", "ab.txt"},
        // A lead byte with no trail after it stands alone: the "/" or ":" behind it is
        // still a separator, and the lone byte is dropped.
        {"..\x81/..\x81/etc\x81/passwd", "passwd"},
        {"C\xfe:autoexec.bat", "autoexec.bat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveDialogDefaultName(c.offered), c.name) << c.offered;
}

} // namespace
