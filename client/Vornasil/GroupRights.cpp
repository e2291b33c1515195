// The group membership rules that read cards.
#include "GroupRights.h"

#include "CommandDatagram.h"
#include "QueryClauses.h"
#include "SenderBlock.h"
#include "WireCodes.h"

namespace grouprights {

namespace {

const char* const kGroupMarker = "(群组k:";
const char* const kApplicationMarker = "(申请k:";
constexpr int kLeaderLength = 6;

bool StartsWith(const CString& text, const char* head)
{
    return text.Find(head) == 0;
}

// True when text is made of whole GBK characters: no lead byte stands alone.
bool WholeCharacters(const CString& text)
{
    const char* p = text;
    const int n = text.GetLength();
    // A one-byte width for a byte at or above 0x80 means a lead byte with no valid trail byte,
    // such as a name cut after a lead byte.
    for (int i = 0; i < n;) {
        int width = AfxGbkCharWidth(p, n, i);
        if (width == 1 && (unsigned char)p[i] >= 0x80)
            return false;
        i += width;
    }
    return true;
}

} // namespace

bool IsAdministrator(const CString& id)
{
    return id == "000002" || id == "000003" || id == kSeniorAdministrator;
}

bool IsSaneGroupKey(const CString& key)
{
    const int n = key.GetLength();
    // The key must be longer than the six-digit leader so that the name is never empty: "ab000003"
    // (8 bytes) passes this test, "000003" does not.
    if (n <= kLeaderLength || n > kMaxKeyLength)
        return false;
    for (int i = n - kLeaderLength; i < n; i++)
        if (key[i] < '0' || key[i] > '9')
            return false;
    if (key.Find('\'') >= 0 || key.Find(']') >= 0 || key.Find(kFieldMark) >= 0 || key.Find(')') >= 0)
        return false;
    // Only the name part is checked here, since the last six bytes are already known to be ASCII
    // digits.
    return WholeCharacters(key.Left(n - kLeaderLength));
}

CString LeaderOf(const CString& key)
{
    // A key of six bytes or fewer has neither a leader nor a name, and both functions give "".
    return key.GetLength() > kLeaderLength ? key.Right(kLeaderLength) : CString();
}

CString NameOf(const CString& key)
{
    return key.GetLength() > kLeaderLength ? key.Left(key.GetLength() - kLeaderLength) : CString();
}

KeyFound GroupCardKey(const CString& body, const char* end, CString& key)
{
    key = "";
    if (!StartsWith(body, kGroupMarker))
        return KeyFound::NotGroup;
    const int start = CString(kGroupMarker).GetLength();
    int at = body.Find(end, start);
    // The end marker is searched only after the key's start. A key of 31 bytes or more counts as
    // NoEnd rather than Malformed.
    if (at < 0 || at - start > kMaxKeyLength)
        return KeyFound::NoEnd;
    key = body.Mid(start, at - start);
    return IsSaneGroupKey(key) ? KeyFound::Ok : KeyFound::Malformed;
}

KeyFound PublishedGroupKey(const CString& body, CString& key)
{
    key = "";
    if (!StartsWith(body, kGroupMarker))
        return KeyFound::NotGroup;
    const int start = CString(kGroupMarker).GetLength();
    int close = body.Find(')');
    if (close < 0)
        return KeyFound::NoEnd;
    // Two characters ("++" or "--") stand between the key and its ")"; a ")" too early
    // leaves no key at all.
    if (close - 2 <= start)
        return KeyFound::Malformed;
    // For "(群组k:ab000003++)" the key runs from the marker's end to two bytes before ")", giving
    // "ab000003"; a ")" exactly two bytes after the marker would leave an empty key and is refused
    // above.
    key = body.Mid(start, close - 2 - start);
    return IsSaneGroupKey(key) ? KeyFound::Ok : KeyFound::Malformed;
}

CString SenderIdOf(const CString& body)
{
    sender::Block block = sender::ReadSenderBlock(body);
    return block.found && cardquery::IsMemberId(block.id) ? block.id : CString();
}

CString Application::Marker() const
{
    return kApplicationMarker + key + ")" + CString(mode, 1);
}

KeyFound ParseApplication(const CString& body, Application& app)
{
    app = Application();
    if (!StartsWith(body, kApplicationMarker))
        return KeyFound::NotGroup;
    const int start = CString(kApplicationMarker).GetLength();
    int close = body.Find(')');
    if (close < 0)
        return KeyFound::NoEnd;
    app.key = body.Mid(start, close - start);
    // The mode is the character just after the first ")". The sender ID is read from the whole
    // body, and the result depends only on the key.
    app.mode = body[close + 1];
    app.senderId = SenderIdOf(body);
    return IsSaneGroupKey(app.key) ? KeyFound::Ok : KeyFound::Malformed;
}

CString ApplicationBody(const CString& key, const CString& id, const CString& name, const CString& server)
{
    // Applications built here always carry mode 'w', the publisher mode.
    return kApplicationMarker + key + ")w" + sender::WriteSenderBlock(id, name, server);
}

bool MayAnswer(const CString& ownId, const CString& key)
{
    // An empty ownId is refused first, so it can never equal the empty leader that LeaderOf gives
    // a short key.
    return !ownId.IsEmpty() && (LeaderOf(key) == ownId || IsAdministrator(ownId));
}

bool MayGrant(const CString& approverId, const CString& key, bool categoryKey)
{
    if (approverId.IsEmpty())
        return false;
    // A category's six digits are its number, and the help group is the administrators':
    // only they grant those.
    if (categoryKey || key == kHelpGroupKey)
        return IsAdministrator(approverId);
    return approverId == LeaderOf(key);
}

bool IsGrantedBy(const Application& answer, const CString& subject, bool categoryKey)
{
    // The refusal subject shares the "组长应答----" head but lacks "恭喜", so only approvals pass this
    // test.
    if (subject.Find("组长应答----恭喜") < 0)
        return false;
    return MayGrant(answer.senderId, answer.key, categoryKey);
}

bool CategoryRightBit(int index, int& position, int& bit)
{
    if (index < 8 || index > 23)
        return false;
    // Four categories share one position: index 8 gives position 10 with bit 1, index 13 gives 11
    // with bit 2, and index 23 gives 13 with bit 8.
    position = 10 + (index - 8) / 4;
    bit = 1 << ((index - 8) % 4);
    return true;
}

CString CategoryRightRequest(const CString& applicantId, int index)
{
    int position = 0;
    int bit = 0;
    if (!CategoryRightBit(index, position, bit))
        return CString();
    CString text;
    // For applicant "123456" and index 13, the text ends "123456~@11~@2~@".
    text.Format("%s%s~@%d~@%d~@", kCodeChangeUse823but, (const char*)applicantId, position, bit);
    return text;
}

} // namespace grouprights
