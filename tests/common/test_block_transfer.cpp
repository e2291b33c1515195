// Block numbering, windows, the block and request datagrams and the relay size limit.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "BlockTransfer.h"
#include "WireCodes.h"

namespace {

// How a file of each size is cut, and what the window holding its last block reads.
struct LayoutCase {
    unsigned size;
    int lastBlock;
    int lastBlockSize;
    int lastWindow;
    int lastWindowFull;  // full blocks read for the last window
};

TEST(BlockTransfer, LayoutAndWindowsFollowTheFileSize)
{
    const LayoutCase cases[] = {
        {0, 0, 0, 0, 0},                       // the empty file: one block without data
        {999, 0, 999, 0, 0},
        {1000, 1, 0, 0, 1},                    // a full block and an empty last one
        {1001, 1, 1, 0, 1},
        {9999999, 9999, 999, 0, 9999},         // last block still in window 0
        {10000000, 10000, 0, 1, 0},            // window 1 holds only the empty last block
        {10000001, 10000, 1, 1, 0},
        {1000000000, 1000000, 0, 100, 0},      // the largest file a sender offers
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.size);
        BlockLayout layout = BlockLayoutFor(c.size);
        EXPECT_EQ(layout.lastBlock, c.lastBlock);
        EXPECT_EQ(layout.lastBlockSize, c.lastBlockSize);
        EXPECT_EQ(BlockDataLength(layout, c.lastBlock), c.lastBlockSize);
        EXPECT_EQ(BlockDataLength(layout, c.lastBlock + 1), -1);
        EXPECT_EQ(BlockDataLength(layout, -1), -1);
        if (c.lastBlock > 0) {
            EXPECT_EQ(BlockDataLength(layout, 0), 1000);
        }

        ASSERT_EQ(BlockWindow(c.lastBlock), c.lastWindow);
        WindowContents last = WindowContentsFor(layout, c.lastWindow);
        EXPECT_EQ(last.fullBlocks, c.lastWindowFull);
        EXPECT_TRUE(last.holdsLastBlock);
        EXPECT_EQ(last.fileOffset, (long long)c.lastWindow * 10000000);
        // Every window before the last one is full and holds no last block.
        if (c.lastWindow > 0) {
            WindowContents first = WindowContentsFor(layout, 0);
            EXPECT_EQ(first.fullBlocks, 10000);
            EXPECT_FALSE(first.holdsLastBlock);
            EXPECT_EQ(first.Records(), 10000);
        }
        // No window past the last block.
        EXPECT_EQ(WindowContentsFor(layout, c.lastWindow + 1).Records(), 0);

        // The number field of the last block never exceeds 009999; the receiver, whose
        // expected number is the last block, restores it from the field.
        int field = BlockIndexInWindow(c.lastBlock);
        EXPECT_LE(field, 9999);
        EXPECT_EQ(RestoreBlockNumber(c.lastBlock, field), c.lastBlock);
    }
}

TEST(BlockTransfer, BlockDatagramRoundTripsBinaryData)
{
    const std::string data("\0\x01\xff~@]]\0text", 12);
    struct Case {
        int block;
        const char* field;
        int dataLength;
    } cases[] = {
        {0, "000000", 0},
        {7, "000007", 12},
        {9999, "009999", 12},
        {10000, "000000", 0},  // first block of window 1
        {1000000, "000000", 12},
        {123456, "003456", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        CString datagram = BlockDatagram(c.block, data.data(), c.dataLength);
        ASSERT_EQ(datagram.GetLength(), 26 + c.dataLength);
        EXPECT_EQ(datagram.str().substr(0, 26), std::string("file_data_blocks_num") + c.field);
        ReceivedBlock block;
        ASSERT_TRUE(ParseBlockDatagram(datagram, datagram.GetLength(), block));
        EXPECT_EQ(block.field, c.block % 10000);
        EXPECT_EQ(std::string(block.data, block.dataLength), data.substr(0, c.dataLength));
    }
}

TEST(BlockTransfer, MalformedBlockDatagramsAreDropped)
{
    const std::string cases[] = {
        "file_data_blocks_num00000",            // 25 bytes: shorter than the head
        "file_data_blocks_num",                 // the code alone
        "file_data_blocks_nun000001data",       // another code
        "file_data_blocks_num00a001data",       // a number that is not six digits
        "file_data_blocks_num-00001data",
        std::string("file_data_blocks_num\0\0\0\0\0\0", 26),
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        ReceivedBlock block;
        EXPECT_FALSE(ParseBlockDatagram(c.data(), (int)c.size(), block));
    }
    // A request code is not a block.
    CString request = BlockRequest(0);
    ReceivedBlock block;
    EXPECT_FALSE(ParseBlockDatagram(request, request.GetLength(), block));
}

TEST(BlockTransfer, RequestNumbersAreWholeFileNumbers)
{
    EXPECT_EQ(BlockRequest(0), "Give_me_file_data_ok0");
    EXPECT_EQ(BlockRequest(10000), "Give_me_file_data_ok10000");
    EXPECT_EQ(BlockRequest(1000000), "Give_me_file_data_ok1000000");
    EXPECT_EQ(BlockRequest(INT_MAX), "Give_me_file_data_ok2147483647");

    const struct {
        const char* payload;
        int number;
    } cases[] = {
        {"0", 0}, {"10000", 10000}, {"", 0}, {"abc", 0}, {"12x7", 12}, {"-5", 0},
        {"007", 7}, {"99999999999999", INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(ParseBlockRequestNumber(c.payload), c.number);
    }
}

TEST(BlockTransfer, ProgressGrowsInThirtySixSteps)
{
    EXPECT_EQ(ProgressAfterBlock(0, 0), 0);  // the one-block file
    EXPECT_EQ(ProgressAfterBlock(0, 100), 0);
    EXPECT_EQ(ProgressAfterBlock(3, 100), 1);
    EXPECT_EQ(ProgressAfterBlock(99, 100), 35);
    EXPECT_EQ(ProgressAfterBlock(100, 100), 36);
    // No overflow for the largest file.
    EXPECT_EQ(ProgressAfterBlock(1000000, 1000000), 36);
    EXPECT_EQ(ProgressAfterBlock(999999, 1000000), 35);
}

TEST(BlockTransfer, RelaySizeLimitFollowsTheLevelDigit)
{
    const struct {
        const char* level;
        int limit;
    } cases[] = {
        {"0", 0},       {"1", 100000},   {"5", 500000},       {"7", 700000},
        {"8", 1000000}, {"9", 10000000}, {"10", 1234},        {"", 1234},
        {"x", 1234},    {"-1", 1234},    {"3 ", 300000},      {"99999999999", 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(RelaySizeLimit(c.level, 1234), c.limit);
    }
}

TEST(BlockTransfer, OfferedNamesCarryNoFieldMarks)
{
    // "乚" ends with the byte of "]" and "亊" with that of "~": whole characters stay.
    const struct {
        const char* chosen;
        const char* offered;
    } cases[] = {
        {"报告.doc", "报告.doc"},
        {"a~@b].txt", "a_@b_.txt"},
        {"x:fl)y", "x_fl)y"},
        {"乚亊.txt", "乚亊.txt"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfferedFileName(c.chosen), CString(c.offered)) << c.chosen;
}

TEST(BlockTransfer, OffersAndCallBacksReadTheirFields)
{
    FileOffer offer;
    offer.receiverId = "20002";
    offer.senderId = "10001";
    offer.fileName = "报告.doc";
    offer.sizeText = "1234";
    offer.senderName = "张三";
    offer.senderLanAddress = "127.0.0.1";
    EXPECT_EQ(FileOfferDatagram(offer),
              "please_receive_file_20002~@10001~@报告.doc~@1234~@张三~@127.0.0.1~@");
    // The server reads what the sender wrote; bytes after the last field are not read.
    FileOffer read;
    ASSERT_TRUE(ParseFileOffer("20002~@10001~@报告.doc~@1234~@张三~@127.0.0.1~@more", read));
    EXPECT_EQ(FileOfferDatagram(read), FileOfferDatagram(offer));
    EXPECT_FALSE(ParseFileOffer("20002~@10001~@报告.doc~@1234~@张三~@127.0.0.1", read));

    DeliveredFileOffer delivered;
    ASSERT_TRUE(ParseDeliveredFileOffer("20002~@127.0.0.5~@90~@10001~@报告.doc~@1234~@张三~@127.0.0.1~@",
                                        delivered));
    EXPECT_EQ(delivered.receiverId, "20002");
    EXPECT_EQ(delivered.senderAddress, "127.0.0.5");
    EXPECT_EQ(delivered.senderPortText, "90");
    EXPECT_EQ(delivered.senderId, "10001");
    EXPECT_EQ(delivered.fileName, "报告.doc");
    EXPECT_EQ(delivered.senderLanAddress, "127.0.0.1");
    EXPECT_EQ(DeliveredFileOfferDatagram(delivered),
              "please_receive_file_20002~@127.0.0.5~@90~@10001~@报告.doc~@1234~@张三~@127.0.0.1~@");
    EXPECT_FALSE(ParseDeliveredFileOffer("20002~@127.0.0.5~@90~@10001~@name~@", delivered));

    const struct {
        const char* payload;
        bool ok;
        const char* address;
        int port;
    } calls[] = {
        {"127.0.0.9~@4321~@", true, "127.0.0.9", 4321},
        {"127.0.0.9~@4321~@extra~@", true, "127.0.0.9", 4321},
        {"127.0.0.9~@4321", true, "127.0.0.9", 4321},
        {"127.0.0.9~@99999~@", true, "127.0.0.9", 0},
        {"127.0.0.9", false, "", 0},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.payload);
        CString address;
        int port = -1;
        ASSERT_EQ(ParseCallBackRequest(c.payload, address, port), c.ok);
        if (c.ok) {
            EXPECT_EQ(address, c.address);
            EXPECT_EQ(port, c.port);
        }
    }
}

}  // namespace
