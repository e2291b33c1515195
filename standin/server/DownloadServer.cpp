// The content and update servers.
#include "DownloadServer.h"

#include <algorithm>

#include "BlockTransfer.h"
#include "CommandDatagram.h"
#include "ServiceSocket.h"
#include "WireCodes.h"
#include "afxfile.h"

namespace standin {

namespace {

// Reads a whole file; false when it cannot be opened or read to its end.
bool ReadWholeFile(const CString& path, std::string& bytes)
{
    // shareDenyNone opens the file even while another process holds it open, so a served folder
    // can be read while it is in use.
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    // The buffer is sized from the file's length up front; the loop then fills it, because one
    // Read may return fewer bytes than asked.
    bytes.assign(file.GetLength(), '\0');
    UINT done = 0;
    while (done < bytes.size()) {
        UINT n = file.Read(bytes.data() + done, (UINT)bytes.size() - done);
        // A zero-byte read before the buffer is full means the file ended early (for instance, it
        // shrank after GetLength), so the load fails rather than serving zero-filled bytes.
        if (n == 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool DownloadCatalogue::Load(const std::string& folder, int blockSize,
                             const std::map<std::string, std::string>& announceAs, std::string& error)
{
    // The catalogue is cleared before any check, so a failed load leaves no files and
    // TotalBlocks() returns 0.
    m_files.clear();
    m_blockSize = blockSize;
    if (blockSize < 1) {
        error = "a block must carry at least one byte";
        return false;
    }
    CString root(folder);
    // The trailing "/" lets both the search pattern root + "*" and the paths root + name be formed
    // by plain concatenation.
    if (!root.IsEmpty() && root.Right(1) != "/")
        root += "/";
    CFileFind find;
    BOOL more = find.FindFile(root + "*");
    std::vector<std::string> names;
    while (more) {
        // FindNextFile must run before the first entry is read; it returns whether another entry
        // follows, so the last entry is still handled on the final pass.
        more = find.FindNextFile();
        if (!find.IsDots() && !find.IsDirectory())
            names.push_back(find.GetFileName().str());
    }
    // Sorting fixes the name order, and the name order decides which block numbers each file gets.
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        error = "no file to serve in " + folder;
        return false;
    }
    // Every renamed file must be in the folder, so a misspelt test name fails the load instead of
    // being ignored.
    for (const auto& [name, announced] : announceAs)
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            error = "no file " + name + " in " + folder + " to announce as " + announced;
            return false;
        }
    long long end = 0;
    for (const std::string& name : names) {
        File file;
        file.name = name;
        auto renamed = announceAs.find(name);
        file.announcedName = CString(AfxUtf8ToGbk(renamed == announceAs.end() ? name : renamed->second));
        if (!ReadWholeFile(root + CString(name), file.bytes)) {
            error = "cannot read " + folder + "/" + name;
            return false;
        }
        // An empty file still takes one block, which carries no data.
        end += std::max<long long>(1, ((long long)file.bytes.size() + blockSize - 1) / blockSize);
        // end is the running block count, rounded up per file: with 1000-byte blocks, files of
        // 2500, 0 and 1000 bytes take 3, 1 and 1 blocks, giving ends 3, 4 and 5.
        if (end > kLargestDownloadBlocks) {
            error = "the files of " + folder + " need more blocks than six digits can number";
            return false;
        }
        file.end = (int)end;
        m_files.push_back(std::move(file));
    }
    return true;
}

CString DownloadCatalogue::Announcement(const CString& version, const CString& notice) const
{
    FileListAnnouncement announcement;
    announcement.version = version;
    for (const File& file : m_files)
        announcement.files.push_back(AnnouncedFile{file.announcedName, file.end});
    announcement.totalBlocks = TotalBlocks();
    announcement.notice = notice;
    return CString(kCodeNewVerKavrinotStart) + FileListAnnouncementPayload(announcement);
}

bool DownloadCatalogue::BlockDatagramOf(int block, CString& datagram) const
{
    // first tracks the previous file's end. With ends 3, 4 and 5, block 2 falls in the first file
    // at offset 2000 (500 bytes), and block 3 falls in the empty second file (head only); a
    // negative block never matches.
    int first = 0;
    for (const File& file : m_files) {
        if (block >= first && block < file.end) {
            const size_t offset = (size_t)(block - first) * (size_t)m_blockSize;
            const size_t length =
                offset < file.bytes.size() ? std::min(file.bytes.size() - offset, (size_t)m_blockSize) : 0;
            // The number is the block's own in the whole download: no windows here.
            char head[kBlockHeadLength];
            WriteBlockHead(head, block);
            datagram = CString(head, kBlockHeadLength);
            if (length > 0)
                datagram += CString(file.bytes.data() + offset, (int)length);
            return true;
        }
        first = file.end;
    }
    return false;
}

// The service pointer and the log are kept by reference, so both must outlive the server.
DownloadServer::DownloadServer(const char* service, UINT port, DownloadServerOptions options, DatagramLog& log)
    : m_service(service), m_port(port), m_options(std::move(options)), m_log(log)
{
}

DownloadServer::~DownloadServer() = default;

bool DownloadServer::Load(std::string& error)
{
    if (!m_catalogue.Load(m_options.folder, m_options.blockSize, m_options.announceAs, error)) {
        error = std::string(m_service) + " server: " + error;
        return false;
    }
    return true;
}

bool DownloadServer::Start(const CString& address, std::string& error)
{
    if (!Load(error))
        return false;
    // The callback captures this. m_socket is declared after m_catalogue, so it is destroyed first
    // and no datagram reaches a half-destroyed server.
    m_socket = std::make_unique<ServiceSocket>(
        m_service, m_log, [this](ServiceSocket& socket, const CString& text, const CString& from, UINT fromPort) {
            OnDatagram(socket, text, from, fromPort);
        });
    if (!m_socket->Open(address, m_port)) {
        error = std::string(m_service) + " server: cannot bind UDP port " + std::to_string(m_port) + " of "
            + address.str();
        return false;
    }
    return true;
}

CString DownloadServer::AnswerTo(const CString& text, bool& lost)
{
    lost = false;
    // Once silentAfter answers have been given, every datagram goes unanswered: with 2, the third
    // and later get nothing, and with 0 the server never answers.
    if (m_options.silentAfter >= 0 && m_answers >= m_options.silentAfter) {
        m_log.Note(m_service, "silent", text.Left(kCommandCodeLength));
        return CString();
    }
    CString answer;
    CString versionText;
    if (ParseVersionQuery(text, versionText)) {
        // The client is current when it holds exactly the served version; anything else
        // (an older, newer, short or missing one) gets the files. The flash player waits
        // for the list even when current: it plays the movies it kept from it.
        if (!m_options.announceToCurrent && versionText == CString(kVersionQueryLabel) + CString(m_options.version))
            answer = kCodeNotNewVersionOk;
        else
            answer = m_catalogue.Announcement(CString(m_options.version), CString(AfxUtf8ToGbk(m_options.notice)));
    } else if (text.Left(kCommandCodeLength) == kCodeGiveMeFileDataOk) {
        const int block = ParseBlockRequestNumber(text.Mid(kCommandCodeLength));
        // A block past the end gets no answer and is not counted towards silence.
        if (!m_catalogue.BlockDatagramOf(block, answer)) {
            m_log.Note(m_service, "no such block", text.Mid(kCommandCodeLength));
            return CString();
        }
        const bool toLose = std::find(m_options.dropBlocks.begin(), m_options.dropBlocks.end(), block)
            != m_options.dropBlocks.end();
        // m_lostOnce lets a block be lost only on its first sending, so the client's repeated
        // request gets it.
        if (toLose && std::find(m_lostOnce.begin(), m_lostOnce.end(), block) == m_lostOnce.end()) {
            m_lostOnce.push_back(block);
            lost = true;
        }
    } else {
        m_log.Note(m_service, "unknown datagram", text.Left(kCommandCodeLength));
        return CString();
    }
    // A lost answer still counts, because it was produced; unknown datagrams and missing blocks do
    // not count.
    ++m_answers;
    return answer;
}

void DownloadServer::OnDatagram(ServiceSocket& socket, const CString& text, const CString& address, UINT port)
{
    bool lost = false;
    CString answer = AnswerTo(text, lost);
    // An empty answer means none was produced, so nothing is sent and nothing more is logged here.
    if (answer.IsEmpty())
        return;
    if (lost)
        m_log.Dropped(m_service, m_port, address, port, answer, 1);
    else
        socket.SendText(answer, address, port);
}

} // namespace standin
