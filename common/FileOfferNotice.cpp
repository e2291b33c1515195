/*
 * Writes and reads the file-offer notice and the record it carries. Fields lists the record's nine
 * members in their wire order, and the record's format, parse and fit routines all walk that one
 * list, so the two ends stay in step. A notice wraps the sound between "(sd:" and ")", then the
 * hub address, "]" and the record between "(fl:" and ":fl)", then the prompt. FileOfferNoticeFits
 * is the check a writer can make first, so that no field ends early when the notice is read back.
 */
#include "FileOfferNotice.h"

#include <array>
#include <cstring>

#include "CommandDatagram.h"

namespace {

const char* const kSoundOpen = kFileOfferNoticeMark;
const char* const kSoundClose = ")";
const char* const kOfferOpen = "(fl:";
const char* const kOfferClose = ":fl)";

// The record's fields in their order on the wire.
template <class Record>
auto Fields(Record& r)
{
    // Works for a const or a non-const record, yielding const or non-const pointers, so a single
    // field order serves writing and reading.
    return std::array{&r.senderAddress,    &r.senderPortText, &r.fileName,      &r.sizeText, &r.senderName,
                      &r.senderLanAddress, &r.hubAddress,     &r.publicAddress, &r.senderId};
}

} // namespace

CString FormatFileOfferRecord(const FileOfferRecord& r)
{
    CString text;
    for (const CString* value : Fields(r))
        text += *value + kItemMark;
    return text;
}

FileOfferRecord ParseFileOfferRecord(const CString& text)
{
    FileOfferRecord r;
    CString rest = text;
    // Each field is taken off the front of rest in turn, so the fields are read in the same order
    // Fields writes them.
    for (CString* value : Fields(r))
        *value = TakeField(rest, kItemMark);
    return r;
}

CString FormatFileOfferNotice(const FileOfferNotice& n)
{
    return kSoundOpen + n.sound + kSoundClose + kOfferOpen + n.hubAddress + kItemMark
           + FormatFileOfferRecord(n.record) + kOfferClose + n.prompt;
}

bool ParseFileOfferNotice(const CString& text, FileOfferNotice& out)
{
    int open = text.Find(kOfferOpen);
    if (open < 0)
        return false;
    open += (int)std::strlen(kOfferOpen);
    int close = text.Find(kOfferClose, open);
    // Refuses both a missing ":fl)" (-1) and an empty offer "(fl::fl)".
    if (close <= open)
        return false;
    FileOfferNotice n;
    // The sound is optional and is searched from the start of the text. Without its ")" it stays
    // empty.
    int sound = text.Find(kSoundOpen);
    if (sound >= 0) {
        sound += (int)std::strlen(kSoundOpen);
        int end = text.Find(kSoundClose, sound);
        if (end >= 0)
            n.sound = text.Mid(sound, end - sound);
    }
    CString offer = text.Mid(open, close - open);
    n.hubAddress = TakeField(offer, kItemMark);
    n.record = ParseFileOfferRecord(offer);
    n.prompt = text.Mid(close + (int)std::strlen(kOfferClose));
    // out is assigned only here, so a refused notice leaves it unchanged.
    out = n;
    return true;
}

bool IsFileOfferNotice(const CString& text)
{
    return text.Find(kFileOfferNoticeMark) == 0;
}

bool FileOfferNoticeFits(const FileOfferNotice& n)
{
    auto fits = [](const CString& value) { return value.Find(kItemMark) < 0 && value.Find(kOfferClose) < 0; };
    if (!fits(n.hubAddress))
        return false;
    // The sound and the prompt are not checked, because nothing after them is cut.
    for (const CString* value : Fields(n.record))
        if (!fits(*value))
            return false;
    return true;
}
