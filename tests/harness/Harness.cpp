// The process harness.
#include "Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "afxenv.h"
#include "afxfile.h"
#include "afxprocscan.h"
#include "driveclient.h"

namespace fs = std::filesystem;

namespace harness {

using testsupport::PollUntil;

namespace {

// Per-process counter behind the last part of each loopback address; it is atomic, so concurrent
// calls still draw distinct values.
std::atomic<int> g_addressCounter{0};
// Suffix for the harness folder names; the constructor takes a new value on each try until the
// name is free.
std::atomic<int> g_folderCounter{0};

void WriteAll(const std::string& path, const std::string& bytes)
{
    // Truncating replaces the whole file, and binary mode writes the bytes exactly as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Hard links keep the copy cheap; a program finds its folder by the path it was started
// from, so a link is as good as a copy. Across file systems it is a real copy.
void LinkOrCopy(const fs::path& from, const fs::path& to)
{
    // The error-code form keeps a failed link from throwing. Any failure falls through to
    // copy_file, including a target that already exists or a link across file systems.
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (ec)
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

} // namespace

std::string NextLoopbackAddress()
{
    // Example: pid 70000 gives a = 128 + 273 % 127 = 147 and b = 70000 % 256 = 112. With the
    // counter at 0, c is 1, giving 127.147.112.1. The a part stays within 128..254 and c within
    // 1..254, so c repeats after 254 calls.
    int pid = platform::CurrentProcessId();
    // 127.128.0.0 and up: the in-process tests draw theirs below.
    int a = 128 + (pid / 256) % 127;
    int b = pid % 256;
    int c = 1 + g_addressCounter++ % 254;
    return "127." + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
}

std::vector<platform::json::Value> ReadJsonLines(const std::string& path)
{
    std::vector<platform::json::Value> lines;
    // A missing or unreadable file reads as "" and so yields no lines.
    std::string text = ReadFile(path);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Only lines ended by '\n' are parsed. A trailing piece without one is left for a later
        // read, once the writer has finished it.
        if (end == std::string::npos)
            break; // a line still being written
        platform::json::Value v;
        // Lines that Parse rejects are dropped without a trace, and the scan moves past their
        // newline.
        if (platform::json::Value::Parse(text.substr(start, end - start), v))
            lines.push_back(std::move(v));
        start = end + 1;
    }
    return lines;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open makes the begin iterator equal to end, so the result is "".
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

platform::json::Value ControlOf(const platform::json::Value& dump, int id, int templateId)
{
    // Windows are searched in dump order, and the first matching control wins. A templateId of 0
    // lets every window match.
    for (const platform::json::Value& w : dump["windows"].elements())
        if (!templateId || w["template"].AsInt() == templateId)
            for (const platform::json::Value& c : w["controls"].elements())
                if (c["id"].AsInt() == id)
                    return c;
    // A default Value stands for "no such control".
    return platform::json::Value();
}

std::string BoxText(const platform::json::Value& dump)
{
    const platform::json::Value& box = dump["msgbox"];
    // Anything but an object under "msgbox" counts as no box open.
    return box.IsObject() ? box["text"].AsString() : std::string();
}

Peer::Peer(const std::string& address, UINT port) : m_address(address)
{
    // Create binds the socket to address:port and asks for read notifications. m_ok records
    // whether the bind succeeded.
    m_ok = m_socket.Create(port, SOCK_DGRAM, FD_READ, address.c_str());
    CString bound;
    if (m_ok)
        m_socket.GetSockName(bound, m_port);
}

void Peer::Send(const std::string& text, const std::string& address, UINT port)
{
    // The text goes out as one datagram. SendTo's result is not looked at.
    m_socket.SendTo(text.data(), (int)text.size(), port, address.c_str());
}

std::optional<Datagram> Peer::Receive(int timeoutMs)
{
    // Only Receive stretches its bound; Silent and ReceiveAll use the plain time.
    return ReceiveWithin(Stretched(timeoutMs));
}

bool Peer::Silent(int ms)
{
    return !ReceiveWithin(ms).has_value();
}

std::optional<Datagram> Peer::ReceiveWithin(int ms)
{
    // 65536 bytes holds any UDP datagram whole, so none is cut short.
    std::vector<char> buf(65536);
    Datagram d;
    bool got = PollUntil(
        [&] {
            CString from;
            UINT port = 0;
            // PollUntil calls this repeatedly. A SOCKET_ERROR result counts as "nothing yet", and
            // the poll goes on until ms passes.
            int n = m_socket.ReceiveFrom(buf.data(), (int)buf.size(), from, port);
            if (n == SOCKET_ERROR)
                return false;
            d.text.assign(buf.data(), (size_t)n);
            d.address = from.str();
            d.port = port;
            return true;
        },
        ms);
    if (!got)
        return std::nullopt;
    return d;
}

std::vector<Datagram> Peer::ReceiveAll(int ms)
{
    std::vector<Datagram> all;
    // One fixed deadline for the whole collection; each receive gets only what is left of it.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        // The remaining time is clamped at 0 when the deadline passes between the loop check and
        // here. Datagrams are kept in arrival order.
        if (auto d = ReceiveWithin(left > 0 ? left : 0))
            all.push_back(*d);
    }
    return all;
}

namespace {

// The built programs are the test program's neighbours; the test programs stay behind.
void FillProgramFolder(const std::string& folder)
{
    // Only regular files of the built folder are linked, so subdirectories are skipped.
    fs::path built = std::string(AfxGetProgramFolder());
    for (const fs::directory_entry& e : fs::directory_iterator(built)) {
        std::string name = e.path().filename().string();
        // rfind with position 0 is a prefix test: names starting "test_" are the test programs and
        // stay behind.
        if (!e.is_regular_file() || name.rfind("test_", 0) == 0)
            continue;
        LinkOrCopy(e.path(), fs::path(folder) / name);
    }
}

} // namespace

Harness::Harness()
{
    int pid = platform::CurrentProcessId();
    // A short root keeps the drive sockets' paths within the system's limit. The program
    // folders lie beside the built programs instead, where hard links work: a /tmp of its
    // own file system would take a copy of every program for every member machine.
    fs::path built = std::string(AfxGetProgramFolder());
    // The names are tried in pairs. Example: pid 4242 and counter 0 give "vornasil-h4242-0" under
    // both the temp directory and <build>/../../harness.
    fs::path root, folders;
    do {
        std::string name = "vornasil-h" + std::to_string(pid) + "-" + std::to_string(g_folderCounter++);
        root = fs::temp_directory_path() / name;
        folders = built.parent_path().parent_path() / "harness" / name;
    } while (fs::exists(root) || fs::exists(folders));
    fs::create_directories(root / "drive");
    fs::create_directories(folders / "bin");
    m_root = root.string() + "/";
    m_folders = folders.string() + "/";
    m_programs = m_folders + "bin/";
    m_drive = m_root + "drive";
    m_trace = m_root + "trace.jsonl";
    m_serverLog = m_root + "standin.jsonl";
    m_childStderr = m_root + "stderr.log";
    // Example: the root above gives the scope "h4242-vornasil-h4242-0".
    m_scope = "h" + std::to_string(pid) + "-" + root.filename().string();
    m_serverAddress = NextLoopbackAddress();
    // The outer scope is saved so the destructor can put it back. The scope is then set in this
    // process, which places its own Blocks in the scope too.
    if (const char* outer = std::getenv("VORNASIL_SCOPE"))
        m_outerScope = outer;
    SetEnvironmentVariable("VORNASIL_SCOPE", m_scope.c_str());

    // Programs are linked only into the shared folder here. Machines that get their own folder are
    // filled later, by GiveOwnFolder.
    FillProgramFolder(m_programs);
    m_membersFile = m_root + "members.txt";
    m_cardsFile = m_root + "cards.txt";
    // copy_file without options throws if the target exists. The root was just made empty, so it
    // does not.
    fs::copy_file(fs::path(VORNASIL_STANDIN_DATA) / "members.txt", m_membersFile);
    fs::copy_file(fs::path(VORNASIL_STANDIN_DATA) / "cards.txt", m_cardsFile);
}

Harness::~Harness()
{
    // KillAll runs first, so every program has had its chance to remove its named blocks before
    // the check.
    KillAll();
    // A program removes the named blocks it made whenever it ends, asked to or by itself.
    std::vector<std::string> left = platform::NamedBlocksInScope(m_scope);
    if (!left.empty()) {
        std::string names;
        for (const std::string& n : left)
            names += " " + n;
        // ADD_FAILURE marks the running test failed without stopping the destructor. The leftover
        // blocks are then removed so later tests start clean.
        ADD_FAILURE() << "named blocks left behind in scope " << m_scope << ":" << names;
        platform::RemoveNamedBlocksInScope(m_scope);
    }
    // Passes null when there was no outer scope.
    SetEnvironmentVariable("VORNASIL_SCOPE", m_outerScope ? m_outerScope->c_str() : nullptr);
    std::error_code ec;
    // The error-code forms keep the destructor from throwing when a removal fails.
    fs::remove_all(fs::path(m_root), ec);
    fs::remove_all(fs::path(m_folders), ec);
}

void Harness::WriteMembers(const std::string& gbk)
{
    WriteAll(m_membersFile, gbk);
}

void Harness::WriteCards(const std::string& gbk)
{
    WriteAll(m_cardsFile, gbk);
}

void Harness::WriteProgramFile(const std::string& name, const std::string& bytes)
{
    WriteAll(m_programs + name, bytes);
}

const std::string& Harness::ProgramFolder(const std::string& machineAddress) const
{
    auto it = m_machineFolders.find(machineAddress);
    // find does not insert, so asking about an unknown machine leaves the map as it is. Such a
    // machine gets the shared folder.
    return it == m_machineFolders.end() ? m_programs : it->second;
}

const std::string& Harness::GiveOwnFolder(const std::string& machineAddress)
{
    // operator[] inserts an empty entry, so size() below already counts this machine: the first
    // one gets "m1/". A second call finds the entry filled and returns it unchanged.
    std::string& folder = m_machineFolders[machineAddress];
    if (folder.empty()) {
        // MoveFolderToTemp also adds entries, so the numbers count every machine the map holds.
        folder = m_folders + "m" + std::to_string(m_machineFolders.size()) + "/";
        fs::create_directories(folder);
        FillProgramFolder(folder);
    }
    return folder;
}

const std::string& Harness::MoveFolderToTemp(const std::string& machineAddress,
                                             const std::vector<std::string>& programs)
{
    // The map's nodes do not move, so the returned reference stays valid while other machines are
    // added.
    std::string& folder = m_machineFolders[machineAddress];
    // Example: a machine that was the map's second entry gets "<root>/own2/". It lives under the
    // root, so the destructor removes it along with the rest.
    const std::string moved = m_root + "own" + std::to_string(m_machineFolders.size()) + "/";
    fs::create_directories(moved);
    const fs::path built = std::string(AfxGetProgramFolder());
    if (!folder.empty()) {
        // Only files whose names are not among the built programs are carried over, for example
        // the .ini files a test wrote. Carrying them over is done by copying.
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            if (e.is_regular_file() && !fs::exists(built / e.path().filename()))
                fs::copy_file(e.path(), fs::path(moved) / e.path().filename());
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // The named programs are real copies taken from the build, not links.
    for (const std::string& program : programs)
        fs::copy_file(built / program, fs::path(moved) / program);
    folder = moved;
    return folder;
}

void Harness::WriteMachineFile(const std::string& machineAddress, const std::string& name, const std::string& bytes)
{
    WriteAll(ProgramFolder(machineAddress) + name, bytes);
}

void Harness::CopyProgramAs(const std::string& machineAddress, const std::string& program, const std::string& asName)
{
    // A program of that name already there may be a link to the built one: replaced, not
    // written through.
    fs::path target = fs::path(ProgramFolder(machineAddress)) / asName;
    // Removing first breaks a possible hard link, so the built program itself is never
    // overwritten. A missing target is not an error for fs::remove.
    fs::remove(target);
    LinkOrCopy(fs::path(std::string(AfxGetProgramFolder())) / program, target);
}

std::string Harness::ReadMachineFile(const std::string& machineAddress, const std::string& name) const
{
    return ReadFile(ProgramFolder(machineAddress) + name);
}

void Harness::PrepareMemberMachine(const std::string& machineAddress, const std::string& memberId)
{
    // Each file is written into whatever folder ProgramFolder gives for this machine, so
    // GiveOwnFolder or MoveFolderToTemp must come first for a machine that needs its own.
    WriteMachineFile(machineAddress, "hoskandel.ini", std::string(20, '0'));
    // Fields are separated by "]]". The member id, the server's host name and the machine's own
    // address sit at fixed positions among them.
    WriteMachineFile(machineAddress, "my_data.ini",
                     std::string("名字]]电话]]地址]]邮件]]网址]]公司]]") + memberId + "]]f8]]" + kServerHost + "]]城市]]自己]]"
                         + machineAddress + "]]公开]]f14]]/1/]]");
    WriteMachineFile(machineAddress, "setup.ini", std::string(100, 'S'));
    // The two ps_data files exist but are empty.
    WriteMachineFile(machineAddress, "ps_data.ini", "");
    WriteMachineFile(machineAddress, "ps_databak.ini", "");
}

std::map<std::string, std::string> Harness::ProgramEnvironment(const std::string& machineAddress) const
{
    // The program folder first on the search path: web addresses go to the opener's
    // stand-in there, never to a browser.
    const char* path = std::getenv("PATH");
    return {
        {"PATH", m_programs + (path && *path ? std::string(":") + path : std::string())},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"VORNASIL_ADDRESS", machineAddress},
        {"VORNASIL_HOSTS", std::string(kServerHost) + "=" + m_serverAddress},
        {"VORNASIL_SCOPE", m_scope},
        {"VORNASIL_TRACE", m_trace},
        {"VORNASIL_DRIVE", m_drive},
        {"VORNASIL_CHILD_STDERR", m_childStderr},
    };
}

bool Harness::StartStandin(const std::vector<std::string>& signOns, bool server, const std::vector<std::string>& options)
{
    // Options go after the fixed file arguments and before --address and the --signon pairs.
    std::vector<std::string> args = {"--members", m_membersFile, "--cards", m_cardsFile, "--log", m_serverLog};
    args.insert(args.end(), options.begin(), options.end());
    if (server) {
        args.push_back("--address");
        args.push_back(m_serverAddress);
    }
    for (const std::string& s : signOns) {
        args.push_back("--signon");
        args.push_back(s);
    }
    // The stand-in serves several addresses, so it must not be tied to one.
    std::map<std::string, std::string> env = ProgramEnvironment("");
    auto p = std::make_unique<platform::Process>();
    // All children share one error-output file, m_childStderr.
    p->SetOutputFile(m_childStderr);
    if (!p->Start(m_programs + "vornasil_standin", args, env))
        return false;
    // The raw pointer stays valid after the move, because moving the unique_ptr does not move the
    // Process it owns.
    platform::Process* proc = p.get();
    m_standinPid = proc->Pid();
    // The process is kept before the wait, so KillAll stops it even if it never becomes ready.
    m_processes.push_back(std::move(p));
    return WaitFor(
               [&] {
                   for (const platform::json::Value& line : ServerLogLines())
                       if (line["note"].AsString() == "ready")
                           return true;
                   return !proc->Running();
               },
               10000)
        && proc->Running();
}

int Harness::Start(const std::string& program, const std::string& machineAddress, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env)
{
    std::map<std::string, std::string> all = ProgramEnvironment(machineAddress);
    for (const auto& [k, v] : env)
        all[k] = v;
    auto p = std::make_unique<platform::Process>();
    p->SetOutputFile(m_childStderr);
    const std::string& folder = ProgramFolder(machineAddress);
    // The working directory is the machine's folder, so files named relative to it resolve there.
    p->SetWorkingDirectory(folder);
    // A failed start returns 0, and that Process object is dropped.
    if (!p->Start(folder + program, args, all))
        return 0;
    int pid = p->Pid();
    m_processes.push_back(std::move(p));
    return pid;
}

bool Harness::Running(int pid)
{
    // A process this harness started is asked through its own object. Any other pid, such as one
    // the shell started, falls back to a check of the system's process list.
    for (auto& p : m_processes)
        if (p->Pid() == pid)
            return p->Running();
    return platform::ProcessAlive(pid);
}

std::optional<int> Harness::WaitExit(int pid, int timeoutMs)
{
    for (auto& p : m_processes)
        if (p->Pid() == pid) {
            // For a started process, the process's own wait takes the stretched bound, and the
            // exit code is then read from it.
            if (!p->Wait(Stretched(timeoutMs)))
                return std::nullopt;
            return p->ExitCode();
        }
    // No exit code can be read for a process started elsewhere, so 0 is returned once it is gone.
    // WaitFor stretches the bound itself.
    if (!WaitFor([&] { return !platform::ProcessAlive(pid); }, timeoutMs))
        return std::nullopt;
    return 0;
}

std::vector<int> Harness::ScopeProcesses() const
{
    std::vector<int> alive;
    // Found pids are checked again for being alive before they are returned.
    for (int pid : platform::ProcessesWithEnvironment("VORNASIL_SCOPE", m_scope))
        if (platform::ProcessAlive(pid))
            alive.push_back(pid);
    return alive;
}

void Harness::Terminate(int pid)
{
    // Only processes this harness started are signalled; any other pid is ignored.
    for (auto& p : m_processes)
        if (p->Pid() == pid)
            p->Terminate();
}

bool Harness::KillAtOnce(int pid)
{
    if (!platform::KillProcess(pid))
        return false;
    // Running reports the process gone only after the kill has taken effect, within WaitFor's
    // default bound.
    if (!WaitFor([&] { return !Running(pid); }))
        return false;
    // The same cleanup the system does for a killed program's objects: blocks that no holder has
    // left are removed.
    platform::RemoveUnheldBlocksInScope(m_scope);
    return true;
}

void Harness::KillAll()
{
    using Clock = std::chrono::steady_clock;
    const auto grace = std::chrono::milliseconds(Stretched(2000));
    // When each process was asked to end.
    std::map<int, Clock::time_point> asked;
    // The first call for a pid asks it to end and notes the time. Later calls kill it, but only
    // once the grace has passed. Example: a process that ignores the request is killed in the
    // first round at least two stretched seconds later.
    auto stop = [&](int pid) {
        auto it = asked.find(pid);
        if (it == asked.end()) {
            asked[pid] = Clock::now();
            platform::AskProcessToEnd(pid);
        } else if (Clock::now() - it->second >= grace)
            platform::KillProcess(pid);
    };
    // What the programs started through the shell runs detached; it carries the scope.
    // A program may be starting another while we look, so look until none is left.
    // A process half way through starting another (the shell's double fork) can leave the
    // list empty for a moment, so the scope counts as empty only when it stays so a while.
    auto end = Clock::now() + std::chrono::milliseconds(Stretched(15000));
    int quietRounds = 0;
    while (quietRounds < 2 && Clock::now() < end) {
        std::vector<int> left = ScopeProcesses();
        // The processes this harness started are added to the scan's result, without duplicates,
        // so none of them is left out.
        for (auto& p : m_processes)
            if (p->Running() && std::find(left.begin(), left.end(), p->Pid()) == left.end())
                left.push_back(p->Pid());
        if (left.empty()) {
            // Two empty rounds in a row, about 20 ms apart, are needed; any non-empty round starts
            // the count again.
            ++quietRounds;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        quietRounds = 0;
        for (int pid : left)
            stop(pid);
        // Each busy round waits at most 50 ms (not stretched) for the scope to empty, and then
        // looks again.
        PollUntil([&] { return ScopeProcesses().empty(); }, 50);
    }
    // Whatever is still held after the deadline is killed. Clearing the list means Running and
    // WaitExit later fall back to the system's process list for these pids.
    for (auto& p : m_processes)
        p->Kill();
    m_processes.clear();
}

std::vector<std::string> Harness::ServerPayloads(const std::string& code, const std::string& machineAddress) const
{
    std::vector<std::string> payloads;
    // Only the server's incoming records match: the direction, service, sender address and code
    // must all equal. The log is appended in order, so the payloads come oldest first.
    for (const platform::json::Value& line : ServerLogLines())
        if (line["dir"].AsString() == "in" && line["service"].AsString() == "server"
            && line["addr"].AsString() == machineAddress && line["code"].AsString() == code)
            payloads.push_back(line["payload"].AsString());
    return payloads;
}

std::vector<int> Harness::DrivePids(const std::string& program) const
{
    std::vector<std::pair<fs::file_time_type, int>> found;
    std::error_code ec;
    const std::string prefix = program + ".";
    // If the drive directory cannot be read, ec is set and the loop runs zero times, giving an
    // empty result.
    for (const fs::directory_entry& e : fs::directory_iterator(m_drive, ec)) {
        const std::string name = e.path().filename().string();
        // Accepts only "<program>.<digits>". Example: "foo.1234" is taken, while "foo." and
        // "foo.12a" are skipped.
        if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()
            || name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
            continue;
        const int pid = std::atoi(name.c_str() + prefix.size());
        // A socket file whose program is no longer in /proc is left out.
        if (fs::exists("/proc/" + std::to_string(pid), ec))
            found.push_back({e.last_write_time(ec), pid});
    }
    // Pairs sort by write time first and then by pid, so the oldest sockets come first.
    std::sort(found.begin(), found.end());
    std::vector<int> pids;
    for (const auto& f : found)
        pids.push_back(f.second);
    return pids;
}

std::vector<int> Harness::DrivePids(const std::string& program, const std::string& machineAddress) const
{
    std::vector<int> pids;
    for (int pid : DrivePids(program))
        if (MachineOf(pid) == machineAddress)
            pids.push_back(pid);
    return pids;
}

std::string Harness::MachineOf(int pid)
{
    // A program that ends while it is read makes the read fail, which the stream's own
    // read takes as an end (reading through its buffer directly would throw).
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string env;
    char buf[4096];
    // The final partial chunk sets the fail bit but still has gcount > 0, so it is appended. The
    // next read gets 0 bytes and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        env.append(buf, (size_t)in.gcount());
    const std::string key = "VORNASIL_ADDRESS=";
    // environ holds "KEY=VALUE" entries, each ended by '\0'; at steps to the start of the next
    // entry.
    for (size_t at = 0; at < env.size(); at = env.find('\0', at) + 1) {
        if (env.compare(at, key.size(), key) == 0)
            return env.substr(at + key.size(), env.find('\0', at) - at - key.size());
        // Without this break, an entry with no '\0' after it would make find return npos, and npos
        // + 1 would send at back to 0.
        if (env.find('\0', at) == std::string::npos)
            break;
    }
    // A file that cannot be read, or no matching entry, gives "".
    return "";
}

ProcessUsage UsageOf(int pid)
{
    ProcessUsage usage;
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The command name in parentheses may hold spaces: the fields are counted after it.
    const size_t close = stat.rfind(')');
    // A process that has gone leaves stat empty, and ok stays false.
    if (close == std::string::npos)
        return usage;
    std::vector<std::string> fields;
    // close + 2 skips ") ", so fields[0] is field 3 (the state) and field n is fields[n - 3].
    for (size_t at = close + 2; at < stat.size();) {
        size_t end = stat.find(' ', at);
        if (end == std::string::npos)
            end = stat.size();
        fields.push_back(stat.substr(at, end - at));
        at = end + 1;
    }
    // Fields 14 and 15 of the line (utime, stime) are the 12th and 13th after the name.
    if (fields.size() < 13)
        return usage;
    const double ticks = (double)sysconf(_SC_CLK_TCK);
    // Example: utime 150 and stime 50 at 100 ticks per second give 2.0 seconds. 100 is used if
    // sysconf gives no positive value.
    usage.cpuSeconds = (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / (ticks > 0 ? ticks : 100);
    const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
    const size_t rss = status.find("VmRSS:");
    if (rss == std::string::npos)
        return usage;
    // atol skips the spaces after "VmRSS:" and stops at " kB". Without that line, cpuSeconds is
    // already filled in but ok stays false.
    usage.residentKb = std::atol(status.c_str() + rss + 6);
    usage.ok = true;
    return usage;
}

platform::json::Value Harness::Drive(const std::string& program, int pid, const platform::json::Value& request,
                                     int timeoutMs)
{
    platform::DriveClient client;
    // The same stretched bound is given to the connect and to the call.
    const int ms = Stretched(timeoutMs);
    if (!client.Connect(platform::DriveClient::SocketPath(m_drive, program, pid), ms)) {
        platform::json::Value fail = platform::json::Value::MakeObject();
        fail.Set("ok", false);
        fail.Set("error", "cannot reach the drive socket of " + program);
        return fail;
    }
    // Each call uses a fresh client, so no connection outlives one request.
    return client.Call(request, ms);
}

platform::json::Value Harness::Dump(const std::string& program, int pid)
{
    // Dump takes Drive's default timeout.
    return Drive(program, pid, Request({{"cmd", "dump"}}));
}

::testing::AssertionResult Harness::AnswerBox(const std::string& program, int pid, const std::string& text,
                                              const std::string& button, int timeoutMs)
{
    // The last box text seen is kept so the failure message can name it.
    std::string shown;
    // Every poll takes a whole new dump, and WaitFor stretches the bound.
    if (!WaitFor([&] { return (shown = BoxText(Dump(program, pid))) == text; }, timeoutMs))
        return ::testing::AssertionFailure() << program << " shows no box \"" << text << "\"; its box: \"" << shown
                                             << "\"";
    platform::json::Value answer = Drive(program, pid, Request({{"cmd", "answer"}, {"button", button}}));
    // An answer without "ok": true counts as a failure, and the whole answer is shown.
    if (!answer["ok"].AsBool())
        return ::testing::AssertionFailure() << "answering " << program << "'s box failed: " << answer.Dump();
    return ::testing::AssertionSuccess();
}

platform::json::Value Request(std::initializer_list<std::pair<const char*, platform::json::Value>> members)
{
    platform::json::Value r = platform::json::Value::MakeObject();
    // Members are set in the order they are listed.
    for (const auto& [key, value] : members)
        r.Set(key, value);
    return r;
}

Block::Block(const char* name, const CString& text)
{
    // The mapping is backed by no file, 256 bytes, under the given name.
    m_handle = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 256, name);
    if (char* view = m_handle ? (char*)MapViewOfFile(m_handle, FILE_MAP_ALL_ACCESS, 0, 0, 0) : nullptr) {
        // The text is copied in with its terminating zero. The view is then unmapped, but the
        // mapping stays alive through m_handle.
        std::memcpy(view, (LPCTSTR)text, std::min<size_t>(text.GetLength() + 1, 4096));
        UnmapViewOfFile(view);
    }
}

Block::~Block()
{
    // If creation failed there is no handle, so nothing is closed.
    if (m_handle)
        CloseHandle(m_handle);
}

std::string Block::Text() const
{
    // Each call maps a fresh read-only view and copies up to the first zero. A missing handle or a
    // failed map gives "".
    const char* view = m_handle ? (const char*)MapViewOfFile(m_handle, FILE_MAP_READ, 0, 0, 0) : nullptr;
    std::string s = view ? std::string(view) : std::string();
    if (view)
        UnmapViewOfFile(view);
    return s;
}

} // namespace harness
