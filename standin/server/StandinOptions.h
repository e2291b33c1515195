// The stand-in program's command line:
//   vornasil_standin [--address A] [--members FILE] [--cards FILE] [--log FILE]
//                    [--signon A=ID[:variant]]... [--drop CODE:N]... [--drop-every CODE:K]...
//                    [--offline ID]...
//                    [--greet FROM:TO:TEXT]... [--comment ID:ok|error]...
//                    [--server-network A[,B]] [--content VERSION:DIR] [--update VERSION:DIR]
//                    [--block-size|--drop-block|--silent|--notice|--announce-as SERVER:...]...
//   --address A      run the service's server on UDP 80 and 83 of loopback address A
//   --members FILE   the member table (needed by the server and the sign-in services)
//   --cards FILE     the card store (the server answers no card with none)
//   --log FILE       the datagram log (JSON lines)
//   --signon ...     run the local sign-in service of member ID on UDP 81 of address A;
//                    variant: normal (default), silent, no-admin, no-separator
// Controls of the server for tests and the run command (each may be given again):
//   --drop CODE:N    lose the Nth (from 1) datagram of the 20-byte CODE that the server
//                    would send, e.g. a lost acknowledgement "jxx_data_out_all_ok_:1"
//   --drop-every CODE:K
//                    lose every Kth (K from 1) datagram of CODE that the server would
//                    send: a steady share of lost acknowledgements for a load test
//   --offline ID     hold member ID offline: he may sign in, but nothing is delivered to
//                    him, no presence question reaches him and nobody sees him online
//   --greet FROM:TO:TEXT
//                    once member TO has signed in, deliver him one chat message TEXT
//                    (UTF-8 here, sent as GBK) from member FROM, in a plain chat, so that
//                    TO can open a chat with FROM from his tray
//   --comment ID:ok|error
//                    once member ID has signed in, send his main client the short-comment
//                    service's answer: "leave_words_data2_ok" (ok) or "leave_words_da_error"
//   --server-network A[,B]
//                    the service network's fixed addresses (one or two dotted IPv4
//                    addresses): a member machine at one of them counts as a host of the
//                    service's own network. The file receivers take the same list from
//                    VORNASIL_SERVER_NETWORK to choose a transfer's transport; the server
//                    notes, with every file offer it delivers, whether the sender is on it.
// The content server (UDP 84) and the update server (UDP 85) on the server's address:
//   --content VERSION:DIR, --update VERSION:DIR
//                    serve every plain file of folder DIR, in name order, as version
//                    VERSION (five characters): the files are announced to a client
//                    that asks with another version; one that asks with VERSION is told
//                    nothing is new by the update server, and hears the list all the same
//                    from the content server (the flash player plays what it kept of it)
// and their controls for tests, SERVER being "content" or "update" (each may be given
// again):
//   --block-size SERVER:N   data bytes per block (default 1000; at most 10000 for the
//                    update server and 9974 for the content server)
//   --drop-block SERVER:N   lose the first sending of block N (from 0) of the download;
//                    the client's repeated request gets it
//   --silent SERVER[:N]     answer the first N datagrams (default none; a lost block
//                    counts), then nothing
//   --notice SERVER:TEXT    the announcement's closing text (UTF-8 here, sent as GBK)
//   --announce-as SERVER:FILE=NAME
//                    announce the folder's FILE under NAME (a hostile name, say)
// Member IDs are one to six letters or digits; TEXT is the rest after the second colon.
// Sockets bind to the address they are given, unless VORNASIL_ADDRESS is set: the layer
// then binds every socket there, so a stand-in that serves several addresses must be
// started without it.
#pragma once

#include <string>
#include <vector>

#include "DownloadServer.h"
#include "SignOnService.h"

namespace standin {

struct SignOnMachine {
    std::string address;
    std::string memberId;
    SignOnVariant variant = SignOnVariant::Normal;
};

struct DropOption {
    std::string code;
    int nth = 0;
    bool every = false; // every nth datagram of the code, not the nth alone
    bool operator==(const DropOption&) const = default;
};

struct GreetOption {
    std::string from;
    std::string to;
    std::string text; // UTF-8
    bool operator==(const GreetOption&) const = default;
};

struct CommentAnswerOption {
    std::string to;
    bool ok = true;
    bool operator==(const CommentAnswerOption&) const = default;
};

struct StandinOptions {
    std::string address;
    std::string membersFile;
    std::string cardsFile;
    std::string logFile;
    std::vector<SignOnMachine> signOns;
    std::vector<DropOption> drops;
    std::vector<std::string> offline;
    std::vector<GreetOption> greetings;
    std::vector<CommentAnswerOption> commentAnswers;
    std::vector<std::string> serverNetwork;
    DownloadServerOptions content;
    DownloadServerOptions update;
};

// Reads the arguments (without the program name); false, with the reason, for a bad one.
bool ParseStandinOptions(const std::vector<std::string>& args, StandinOptions& out, std::string& error);

// True for a dotted IPv4 address: four numbers from 0 to 255.
bool IsDottedAddress(const std::string& address);

// True for a dotted IPv4 address in 127.0.0.0/8: the only addresses the stand-ins serve.
bool IsLoopbackAddress(const std::string& address);

} // namespace standin
