// The chat window: the transcript of the conversation, loaded at start and kept up to
// date with every message.
#include "TalkDlg.h"

#include "ChatText.h"

namespace {
// Records of the transcript shown in the display at start.
constexpr int kLoadedEntries = 5;
} // namespace

bool CTalkDlg::LoadTranscript()
{
    // Only IDs of letters and digits may name a file: either one could otherwise lead
    // the transcript out of the program folder.
    if (!IsPlainMemberId(m_strPeerId) || !IsPlainMemberId(m_strMyId))
        return false;
    m_strTranscriptPath = TranscriptPath(ProgramFolder(), m_strMyId, m_strPeerId);
    if (!m_transcriptFile.Open(m_strTranscriptPath))
        return false;
    m_strTranscript = m_transcriptFile.Text();

    std::vector<ChatTranscriptRecord> records = ParseTranscript(m_strTranscript);
    for (size_t i = 0; i < records.size(); ++i) {
        const ChatTranscriptRecord& r = records[i];
        if ((int)i < kLoadedEntries) {
            ChatEntry entry;
            entry.messageId.Format("[%d", (int)i);
            entry.messageId += r.date + "]";
            entry.header = r.senderName + " （" + r.date + "）";
            entry.text = r.text;
            entry.own = r.senderId == m_strMyId;
            m_display.push_back(entry);
        }
        m_strHistory += r.senderName + " （" + r.date + "）\r\n" + r.text + "\r\n\r\n";
    }
    UpdateData(FALSE);
    return true;
}

void CTalkDlg::KeepTranscriptAfterDrawing(const UnkeptRecord& record)
{
    // The transcript may have been held only for a moment at start (the hub writing a
    // message of the peer into it). A window ended by the hub has let it go for good.
    if (!m_transcriptFile.IsOpen()) {
        if (m_bLeaving || m_strTranscriptPath.IsEmpty() || !m_transcriptFile.Open(m_strTranscriptPath))
            return;
        m_strTranscript = m_transcriptFile.Text();
    }
    m_unkeptRecords.push_back(record);
    // A timer fires only after the event loop has drawn what is due and read what
    // waits on its sockets.
    if (!m_bKeepArmed && m_hWnd && SetTimer(kKeepTranscriptTimer, kKeepTranscriptMs))
        m_bKeepArmed = 1;
    else if (!m_bKeepArmed)
        KeepWaitingRecords();
}

void CTalkDlg::KeepWaitingRecords()
{
    if (m_bKeepArmed) {
        KillTimer(kKeepTranscriptTimer);
        m_bKeepArmed = 0;
    }
    int failed = 0;
    while (!m_unkeptRecords.empty()) {
        UnkeptRecord waiting = m_unkeptRecords.front();
        m_unkeptRecords.pop_front();
        int result = m_transcriptFile.Prepend(FormatTranscriptRecord(waiting.record));
        if (result != 0) {
            if (failed == 0)
                failed = result;
            continue;
        }
        if (waiting.keptMessage.IsEmpty())
            continue;
        TellHubKept(waiting.keptMessage);
        auto seen = m_seenMessages.find(waiting.seenKey);
        if (seen != m_seenMessages.end())
            seen->second = 1;
    }
    m_strTranscript = m_transcriptFile.Text();
    // Incoming messages write here too: a failing file shows its box once at a time.
    if (failed == 2)
        RemoteBox("transcript_2", "历史记录文件出错！2");
    else if (failed == 3)
        RemoteBox("transcript_3", "历史记录文件出错！3");
}
