// A chat transcript as the chat window holds it: the file opened without sharing and read
// whole, its records parsed, a record put in front (the file rewritten through its
// temporary file and cut on a record boundary), and the file opened and parsed again.
// Input: the transcript file, then a record's six fields separated by "]".
#include <cstdint>
#include <cstdlib>

#include "ChatTranscript.h"
#include "readers_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    std::vector<std::string> parts = readers::Parts(data, size, 2);
    // The transcript and the temporary a failed rewrite may leave (a rewrite makes it
    // afresh) are all the folder ever holds.
    readers::PutFile("100001_100002.txt", parts[0], false);
    readers::PutFile("100001_100002.txt.new", "", true);
    const CString path = TranscriptPath(CString(fuzzsupport::Folder().c_str()), "100001", "100002");

    ChatTranscriptRecord record;
    CString rest(parts[1]);
    CString* fields[] = {&record.senderName, &record.text, &record.date, &record.senderId, &record.receiverId,
                         &record.senderServer};
    for (CString* field : fields) {
        int at = rest.Find("]");
        *field = at < 0 ? rest : rest.Left(at);
        rest = at < 0 ? CString() : rest.Mid(at + 1);
    }

    {
        CTranscriptFile file;
        if (!file.Open(path))
            std::abort(); // the folder's own file, which nothing else holds
        ParseTranscript(file.Text());
        const CString formatted = FormatTranscriptRecord(record);
        const CString expected = PrependTranscriptText(formatted, file.Text());
        if (file.Prepend(formatted) == 0 && file.Text() != expected)
            std::abort();
        std::vector<ChatTranscriptRecord> records = ParseTranscript(file.Text());
        (void)records;
    }
    CTranscriptFile again;
    if (again.Open(path))
        ParseTranscript(again.Text());
    return 0;
}
