// The signed-in member's record and the member attribute rules.
#include "OwnUser.h"

#include <cstring>
#include <vector>

#include "CommandDatagram.h"
#include "RemoteBox.h"
#include "afxfile.h"
#include "afxmsgbox.h"

namespace {
// my_data.ini holds one text of at most this many bytes.
constexpr DWORD kMyDataMaxBytes = 1000;
} // namespace

// Built on the first call only, so every caller gets a reference to the same object.
const CTime& DndOff()
{
    static const CTime off(1973, 10, 29, 18, 18, 18);
    return off;
}

void StoreMemberAttributes(OwnUserRecord& user, const CString& attributeText)
{
    int n = attributeText.GetLength();
    if (n > kMemberAttributeLength)
        n = kMemberAttributeLength;
    // Copies at most 51 characters and fills the rest with '0'. A 3-character text "120" leaves
    // positions 3 to 50 as '0'.
    for (int i = 0; i < kMemberAttributeLength; i++)
        user.memberAttributes[i] = i < n ? attributeText[i] : '0';
    // The '1' letters of the rights positions are stored as 'p', which gives all four rights of
    // that group.
    for (int i = kAttrRightsFirst; i <= kAttrRightsLast; i++)
        if (user.memberAttributes[i] == '1')
            user.memberAttributes[i] = 'p';
    DeriveCategoryRights(user.memberAttributes, user.categoryRights);
    user.starLevel = StarLevelOf(user.memberAttributes);
}

void DeriveCategoryRights(const char* attributes, char* rights)
{
    // Each of the four letters fills four consecutive entries, group g filling rights[4g] to
    // rights[4g+3], so 16 in all.
    for (int group = 0; group < 4; group++) {
        char letter = attributes[kAttrRightsFirst + group];
        // Maps '1' to 'p' here as well, so raw attributes that never went through
        // StoreMemberAttributes decode the same way.
        if (letter == '1')
            letter = 'p';
        // For example, 'f' gives 5, with bits 0 and 2 set, so the group reads "1/1)". The letter
        // 'p' gives 15, so the group reads "1111".
        int n = (int)(signed char)letter - (int)'a';
        for (int k = 0; k < 4; k++)
            rights[group * 4 + k] = ((n >> k) & 1) ? '1' : (char)('1' - (1 << k));
    }
}

int StarLevelOf(const char* attributes)
{
    char c = attributes[kAttrStarLevel];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

CString StarDigitOf(const OwnUserRecord& user)
{
    return CString(user.memberAttributes[kAttrStarLevel], 1);
}

BOOL ReadLocalSettings(OwnUserRecord& user, const CString& folder)
{
    CFile file;
    if (!file.Open(folder + "hoskandel.ini", CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    char bytes[20];
    // Pre-filled with '0', so a file shorter than 20 bytes leaves the missing settings at '0'.
    std::memset(bytes, '0', sizeof bytes);
    file.Read(bytes, sizeof bytes);
    file.Close();
    user.soundOn = bytes[0];
    user.trayBlinkOn = bytes[1];
    user.keepAliveOn = bytes[2];
    user.startHidden = bytes[3];
    user.invisible = bytes[4];
    user.ledAlertOn = bytes[5];
    user.publishMemberCardAtStart = bytes[15];
    user.pollMultiplier = 1;
    return TRUE;
}

void LoadMyDataFile(OwnUserRecord& user, const CString& folder, HWND hOwner)
{
    CString path = folder + "my_data.ini";
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        MessageBoxOnce("my_data.ini", hOwner, "my_data.ini文件初始化文件无法读取！", "提示信息", MB_ICONINFORMATION);
        return;
    }
    DWORD length = file.GetLength();
    if (length > kMyDataMaxBytes) {
        file.Close();
        MessageBoxOnce("my_data.ini", hOwner, path + "文件太大！", "提示信息", MB_ICONINFORMATION);
        return;
    }
    // Has one extra zero byte, so the text always ends inside the buffer. strnlen then stops at an
    // embedded NUL or at the bytes actually read.
    std::vector<char> buffer(length + 1, '\0');
    UINT got = file.Read(buffer.data(), length);
    file.Close();
    CString rest(buffer.data(), (int)strnlen(buffer.data(), got));

    // Lists the fields in file order. The null entry still consumes the 11th field but stores it
    // nowhere.
    CString* const targets[14] = {
        &user.name, &user.phone, &user.address, &user.mail, &user.web, &user.company, &user.id,
        &user.carriedField8, &user.homeServer, &user.city, nullptr, &user.publicAddress, &user.privacy,
        &user.carriedField14,
    };
    for (CString* target : targets) {
        CString field = TakeField(rest, kRecordMark);
        if (target)
            *target = field;
    }
}
