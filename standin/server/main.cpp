// vornasil_standin: the service's server, its content and update servers and the local
// sign-in services, in one process on the layer's event loop, without a window. See
// StandinOptions.h for the command line.
#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

#include "CardStore.h"
#include "DatagramLog.h"
#include "DirectoryServer.h"
#include "DownloadServer.h"
#include "MemberTable.h"
#include "SignOnService.h"
#include "StandinOptions.h"
#include "afxloop.h"
#include "afxsock.h"
#include "afxwnd.h"

using namespace standin;

int main(int argc, char** argv)
{
    StandinOptions options;
    std::string error;
    // argv + 1 skips the program name; bad input exits with 2, a service that cannot start with 1.
    if (!ParseStandinOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "vornasil_standin: %s\n", error.c_str());
        return 2;
    }
    MemberTable members;
    // Without --members the table stays empty, so any --signon or --greet then fails its member
    // lookup.
    if (!options.membersFile.empty() && !members.Load(options.membersFile.c_str(), error)) {
        std::fprintf(stderr, "vornasil_standin: %s\n", error.c_str());
        return 2;
    }
    CardStore cards;
    if (!options.cardsFile.empty() && !cards.Load(options.cardsFile.c_str(), error)) {
        std::fprintf(stderr, "vornasil_standin: %s: %s\n", options.cardsFile.c_str(), error.c_str());
        return 2;
    }

    // The application and socket layer are set up only after every file has loaded, so a bad file
    // fails before any socket exists.
    platform::EnsureApplication();
    AfxSocketInit();
    // One log is shared by every service, so all their datagrams go to the same file.
    DatagramLog log(CString(options.logFile));

    std::unique_ptr<DirectoryServer> server;
    if (!options.address.empty()) {
        server = std::make_unique<DirectoryServer>(members, cards, log);
        // Every control is handed to the server before Start.
        for (const DropOption& drop : options.drops)
            if (drop.every)
                server->DropEvery(CString(drop.code), drop.nth);
            else
                server->DropNth(CString(drop.code), drop.nth);
        for (const std::string& id : options.offline)
            server->HoldOffline(CString(id));
        for (const GreetOption& greet : options.greetings) {
            // Both IDs of a greeting must be in the member table; parsing checks only their form,
            // and the text is converted from UTF-8 to GBK once, here.
            for (const std::string& id : {greet.from, greet.to})
                if (!members.Find(CString(id))) {
                    std::fprintf(stderr, "vornasil_standin: no member %s in the member table\n", id.c_str());
                    return 2;
                }
            server->Greet(CString(greet.from), CString(greet.to), CString(AfxUtf8ToGbk(greet.text)));
        }
        for (const CommentAnswerOption& answer : options.commentAnswers)
            server->AnswerComment(CString(answer.to), answer.ok);
        for (const std::string& address : options.serverNetwork)
            server->AddServerNetworkAddress(CString(address));
        if (!server->Start(CString(options.address), error)) {
            std::fprintf(stderr, "vornasil_standin: %s\n", error.c_str());
            return 1;
        }
    }
    // The services are owned here and live until Run returns; each sign-in service keeps a
    // reference to its Member inside members, which lives as long as main.
    std::vector<std::unique_ptr<DownloadServer>> downloads;
    for (auto [service, port, served] : {std::tuple{"content", (UINT)kContentServerPort, &options.content},
                                         std::tuple{"update", (UINT)kUpdateServerPort, &options.update}}) {
        if (!served->enabled)
            continue;
        downloads.push_back(std::make_unique<DownloadServer>(service, port, *served, log));
        // Parsing has already made sure the address is set for every enabled download server.
        if (!downloads.back()->Start(CString(options.address), error)) {
            std::fprintf(stderr, "vornasil_standin: %s\n", error.c_str());
            return 1;
        }
    }
    std::vector<std::unique_ptr<SignOnService>> signOns;
    for (const SignOnMachine& machine : options.signOns) {
        // A sign-in member ID is checked against the table only here.
        const Member* m = members.Find(CString(machine.memberId));
        if (!m) {
            std::fprintf(stderr, "vornasil_standin: no member %s in the member table\n", machine.memberId.c_str());
            return 2;
        }
        signOns.push_back(std::make_unique<SignOnService>(*m, machine.variant, log));
        if (!signOns.back()->Start(CString(machine.address))) {
            std::fprintf(stderr, "vornasil_standin: cannot bind UDP port 81 of %s\n", machine.address.c_str());
            return 1;
        }
    }
    // A download server alone cannot reach this point, since it needs --address, which also
    // creates the server.
    if (!server && signOns.empty()) {
        std::fprintf(stderr, "vornasil_standin: nothing to serve (give --address or --signon)\n");
        return 2;
    }
    log.Note("standin", "ready", CString(options.address));
    std::fprintf(stderr, "vornasil_standin: ready\n");
    // The services answer from the application's message loop, which waits on their
    // sockets alone (a loop pumped in slices woke every few milliseconds): the stand-in
    // runs until it is ended.
    CWinApp app("vornasil_standin");
    // Run's result becomes the process's exit code.
    return app.Run();
}
