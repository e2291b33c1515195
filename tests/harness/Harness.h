// The process harness of process-level tests: one object per test that owns a temporary
// program folder, loopback addresses, a shared-memory scope, a trace file, a drive
// directory, the stand-in service and every program it starts, and leaves none of them
// behind when it is destroyed.
//
// The service's server and the member machines listen on UDP ports 80 to 83, which need
// root on Linux: the tests that start the stand-in run as root, here and in CI.
//
// Every program is started with the test contract's environment:
//   QT_QPA_PLATFORM=offscreen, VORNASIL_ADDRESS=<its machine's address>,
//   VORNASIL_HOSTS=server.vornasil.invalid=<the stand-in's address>, VORNASIL_SCOPE,
//   VORNASIL_TRACE, VORNASIL_DRIVE (and VORNASIL_CHILD_STDERR, where the programs the
//   shell starts write their error output), and the program folder first on PATH, where
//   the desktop's opener is a stand-in that records what it is handed.
//
// Every bound a wait of the harness takes (WaitFor, Peer::Receive, WaitExit, Drive,
// AnswerBox, the stand-in's start) is a quiet machine's time, which the harness stretches
// by testsupport::Slowness() (waits.h): the programs run several times slower on a busy
// machine, and a wait still ends as soon as its condition holds. A bound for what comes
// after a timer's ticks is written from their count: TicksMs. Only the checks that nothing
// comes (Peer::Silent, Peer::ReceiveAll) look for the plain time they are given.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "afxprocess.h"
#include "afxshm.h"
#include "afxstr.h"
#include "afxsock.h"
#include "json.h"
#include "waits.h"

namespace harness {

using testsupport::kProgramStartMs;
using testsupport::Stretched;
using testsupport::TicksMs;

// The host name of the service's server, as the main client knows it.
inline constexpr const char* kServerHost = "server.vornasil.invalid";

// A loopback address of its own for each call: 127.a.b.c from this process's id and a
// counter, never in 127.0.0.0/16 (where the run command's machines live).
std::string NextLoopbackAddress();

// Polls cond until it holds or timeoutMs (stretched) passes (waits.h).
using testsupport::WaitFor;

// Reads a file of JSON lines; lines that are not JSON are skipped.
std::vector<platform::json::Value> ReadJsonLines(const std::string& path);
// Reads a whole file as bytes ("" when it cannot be read).
std::string ReadFile(const std::string& path);

// A literal of the sources (GBK at run time) as UTF-8, as the drive and the stand-in's log
// carry texts.
inline std::string Utf8(const char* gbk)
{
    return AfxGbkToUtf8(std::string(gbk));
}

// A control of a program's window as a drive dump shows it: the first with that id in a
// window of that template (in any window when templateId is 0); null when there is none.
platform::json::Value ControlOf(const platform::json::Value& dump, int id, int templateId = 0);
// The text (UTF-8) of the message box a drive dump shows, or "" when none is open.
std::string BoxText(const platform::json::Value& dump);

// A datagram as a peer received it.
struct Datagram {
    std::string text; // GBK bytes
    std::string address;
    UINT port = 0;
};

// A UDP endpoint of the test process on a loopback address, for talking to the stand-ins
// and the programs like a peer would.
class Peer {
public:
    // Binds address:port (port 0: any free port); check Ok().
    Peer(const std::string& address, UINT port = 0);
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Ok() const { return m_ok; }
    UINT Port() const { return m_port; }
    const std::string& Address() const { return m_address; }
    // Sends text (GBK bytes) as one datagram.
    void Send(const std::string& text, const std::string& address, UINT port);
    // The next datagram, waiting up to timeoutMs (stretched).
    std::optional<Datagram> Receive(int timeoutMs = 3000);
    // Every datagram that arrives within ms (not stretched).
    std::vector<Datagram> ReceiveAll(int ms);
    // True when no datagram arrives within ms (not stretched: a check that something does
    // not come); a datagram that comes is taken.
    bool Silent(int ms);

private:
    std::optional<Datagram> ReceiveWithin(int ms);

    CAsyncSocket m_socket;
    std::string m_address;
    UINT m_port = 0;
    bool m_ok = false;
};

class Harness {
public:
    // Makes the folder with its copy of the built programs and the server's address.
    Harness();
    // Stops every process it started (and what they started), checks that they left no
    // named block of its scope, then removes the folder.
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // The test's own folder (small files: logs, drive sockets) and its program folder, which
    // lies beside the build's (each with a trailing '/').
    const std::string& Root() const { return m_root; }
    const std::string& ProgramFolder() const { return m_programs; }
    const std::string& Scope() const { return m_scope; }
    const std::string& TraceFile() const { return m_trace; }
    const std::string& DriveDir() const { return m_drive; }
    const std::string& ServerLog() const { return m_serverLog; }
    const std::string& ServerAddress() const { return m_serverAddress; }
    // A new simulated member machine: an address of its own.
    std::string NewMachineAddress() { return NextLoopbackAddress(); }

    // The member table and card store the stand-in reads: copies of the sample data,
    // which a test may replace (GBK text) before it starts the stand-in.
    const std::string& MembersFile() const { return m_membersFile; }
    const std::string& CardsFile() const { return m_cardsFile; }
    void WriteMembers(const std::string& gbk);
    void WriteCards(const std::string& gbk);
    // Writes a file of the program folder (bytes as they are).
    void WriteProgramFile(const std::string& name, const std::string& bytes);
    // Gives a machine a program folder of its own, with its copy of the built programs, so
    // that two members' machines never share a file; its folder (with a trailing '/').
    // The programs started on that machine run from it. Call before starting them.
    const std::string& GiveOwnFolder(const std::string& machineAddress);
    // Moves the machine's program folder into the test's own folder under the system's
    // temporary folder, which every user of the machine can reach (a checkout in root's
    // home is closed to the others): the files put there so far, and copies of only the
    // programs named.
    const std::string& MoveFolderToTemp(const std::string& machineAddress, const std::vector<std::string>& programs);
    // The program folder of a machine: its own, or the shared one.
    const std::string& ProgramFolder(const std::string& machineAddress) const;
    // Writes a file of a machine's program folder.
    void WriteMachineFile(const std::string& machineAddress, const std::string& name, const std::string& bytes);
    // Puts a built program into a machine's program folder under another name: a program
    // a test does not need stood in for by one that records its start and ends.
    void CopyProgramAs(const std::string& machineAddress, const std::string& program, const std::string& asName);
    // Reads a file of a machine's program folder ("" when it is not there).
    std::string ReadMachineFile(const std::string& machineAddress, const std::string& name) const;
    // Makes the program folder a member's machine as the main client finds it at start:
    // the local settings all off, the member's profile as last saved (with the machine's
    // address as the public one) and the update shell's setup file.
    void PrepareMemberMachine(const std::string& machineAddress, const std::string& memberId);

    // Starts vornasil_standin: the server on ServerAddress() and a sign-in service for
    // each "address=ID[:variant]", with further options of the stand-in's command line;
    // waits until it is ready. False when it did not start.
    bool StartStandin(const std::vector<std::string>& signOns = {}, bool server = true,
                      const std::vector<std::string>& options = {});
    // The stand-in's process id (0 before it started), to stop it alone.
    int StandinPid() const { return m_standinPid; }
    // Starts a program of the program folder on a machine address with extra arguments and
    // environment; its process id, or 0 when it did not start.
    int Start(const std::string& program, const std::string& machineAddress,
              const std::vector<std::string>& args = {}, const std::map<std::string, std::string>& env = {});
    // The environment a program on that machine gets (without the extra entries).
    std::map<std::string, std::string> ProgramEnvironment(const std::string& machineAddress) const;

    // True while a started process runs.
    bool Running(int pid);
    // Waits for a started process to end; its exit code (or -signal) when it did.
    std::optional<int> WaitExit(int pid, int timeoutMs = 5000);
    // Asks a started process to end (SIGTERM), as the desktop does at log-off.
    void Terminate(int pid);
    // Kills a process at once (SIGKILL), as a crash would end it, and waits until it is
    // gone; the named blocks nobody holds any more (those it could not let go) are then
    // removed, as the system drops a killed program's objects. False when it was not running.
    bool KillAtOnce(int pid);
    // Stops every process of this harness, those it started and those they started: each
    // is asked to end, and killed when it has not after a grace of two seconds (stretched).
    void KillAll();
    // The running processes that carry this harness's scope (this process left out).
    std::vector<int> ScopeProcesses() const;

    // The stand-in's datagram log and the trace, as JSON lines.
    std::vector<platform::json::Value> ServerLogLines() const { return ReadJsonLines(m_serverLog); }
    std::vector<platform::json::Value> TraceLines() const { return ReadJsonLines(m_trace); }
    // The payloads (UTF-8), oldest first, of the datagrams of a code that the stand-in's
    // server (not a sign-in service) received from a machine address.
    std::vector<std::string> ServerPayloads(const std::string& code, const std::string& machineAddress) const;
    // How many datagrams of a code the server received from a machine address.
    size_t ServerCount(const std::string& code, const std::string& machineAddress) const
    {
        return ServerPayloads(code, machineAddress).size();
    }

    // The process ids of the running programs of that name whose drive sockets are open,
    // oldest first: a program the shell started has no other trace of its id.
    std::vector<int> DrivePids(const std::string& program) const;
    // The same, of the programs running on one machine address.
    std::vector<int> DrivePids(const std::string& program, const std::string& machineAddress) const;
    // The machine address a running program was started on ("" when it cannot be read).
    static std::string MachineOf(int pid);

    // Sends one request on a program's drive socket and returns the answer
    // ({"ok":false,...} when the program cannot be reached).
    platform::json::Value Drive(const std::string& program, int pid, const platform::json::Value& request,
                                int timeoutMs = 5000);
    // A program's windows, tray icons, open box and menu, as its drive dumps them.
    platform::json::Value Dump(const std::string& program, int pid);
    // Waits up to timeoutMs for the program's message box to read text (UTF-8) and answers
    // it with button ("ok", "cancel", ...). A failure tells which box was open.
    ::testing::AssertionResult AnswerBox(const std::string& program, int pid, const std::string& text,
                                         const std::string& button = "ok", int timeoutMs = 5000);

private:
    std::string m_root, m_folders, m_programs, m_scope, m_trace, m_drive, m_serverLog, m_childStderr;
    std::string m_serverAddress, m_membersFile, m_cardsFile;
    std::map<std::string, std::string> m_machineFolders;
    int m_standinPid = 0;
    std::optional<std::string> m_outerScope;
    std::vector<std::unique_ptr<platform::Process>> m_processes;
};

// What a running process has used, as the system counts it: processor time (user and
// system) and resident memory. ok is false once the process has gone.
struct ProcessUsage {
    bool ok = false;
    double cpuSeconds = 0;
    long residentKb = 0;
};
ProcessUsage UsageOf(int pid);

// A drive request of the given members, for Harness::Drive.
platform::json::Value Request(std::initializer_list<std::pair<const char*, platform::json::Value>> members);

// A named shared-memory block of the harness's scope (this process is in it while a
// Harness exists), holding a text, alive until the object goes.
class Block {
public:
    Block(const char* name, const CString& text);
    ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    bool Ok() const { return m_handle != nullptr; }
    // The text the block holds now.
    std::string Text() const;

private:
    HANDLE m_handle = nullptr;
};

} // namespace harness
