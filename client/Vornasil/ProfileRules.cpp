// The profile, settings and statement texts.
#include "ProfileRules.h"

#include <vector>

#include "CommandDatagram.h"
#include "WireCodes.h"

namespace profile {

namespace {

const char* const kSaveMark = kFieldMark;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length bounds are tested first; an empty text passes only when minLength is 0.
bool AllDigits(const CString& text, int minLength, int maxLength)
{
    if (text.GetLength() < minLength || text.GetLength() > maxLength)
        return false;
    for (int i = 0; i < text.GetLength(); i++)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

// A value that my_data.ini's fields can hold: no "]]", and no "]" at its end that would
// join the field's own mark.
bool FitsRecordField(const CString& value)
{
    // The empty value passes. A trailing ']' is refused because the appended "]]" would turn it
    // into "]]]".
    return value.Find(kRecordMark) < 0 && (value.IsEmpty() || value[value.GetLength() - 1] != ']');
}

} // namespace

// Each of the ten fields must end with the mark, in the struct's order; text after the tenth mark
// is not looked at. On false, out may already hold the fields read so far. Every field, the ID and
// password too, is then tested against the record's marks.
bool ParseProfileSave(const CString& payload, ProfileSave& out)
{
    CString* const fields[] = {&out.id,  &out.name,    &out.phone,  &out.address, &out.company,
                               &out.mail, &out.web,    &out.remark, &out.privacy, &out.password};
    CString rest = payload;
    for (CString* field : fields) {
        CString head;
        if (!SplitAtFirst(rest, kSaveMark, head, rest))
            return false;
        *field = head;
    }
    for (CString* field : fields)
        if (!FitsRecordField(*field))
            return false;
    return true;
}

// The ID and the remark of the save are not taken; an empty password keeps the stored one.
OwnUserRecord ApplySave(const OwnUserRecord& user, const ProfileSave& save)
{
    OwnUserRecord next = user;
    next.name = save.name;
    next.phone = save.phone;
    next.address = save.address;
    next.company = save.company;
    next.mail = save.mail;
    next.web = save.web;
    next.privacy = save.privacy;
    if (!save.password.IsEmpty())
        next.password = save.password;
    return next;
}

// Fields 11 and 15 are fixed texts. Every field, the last one too, is followed by the record mark,
// and a line longer than kMyDataMaxBytes gives an empty string for the caller to refuse.
CString MyDataLine(const OwnUserRecord& user)
{
    const CString fields[] = {user.name,   user.phone,        user.address,  user.mail,           user.web,
                              user.company, user.id,          user.carriedField8, user.homeServer, user.city,
                              "自己",       user.publicAddress, user.privacy, user.carriedField14, "/1/"};
    CString line;
    for (const CString& f : fields)
        line += f + kRecordMark;
    return line.GetLength() > kMyDataMaxBytes ? CString() : line;
}

// The order differs from a save: mail and web come before the company, and the public address
// takes the remark's place. Each field is followed by the mark, the last one too.
CString RefurbishDatagram(const OwnUserRecord& user)
{
    const CString fields[] = {user.id,  user.name,    user.phone,         user.address, user.mail,
                              user.web, user.company, user.publicAddress, user.privacy, user.password};
    CString text = kCodeUserRefurbishAll;
    for (const CString& f : fields)
        text += f + kSaveMark;
    return text;
}

bool ValidSettings(const CString& payload)
{
    if (payload.GetLength() != 6)
        return false;
    for (int i = 0; i < 6; i++)
        if (payload[i] != '0' && payload[i] != '1')
            return false;
    return true;
}

void ApplySettings(OwnUserRecord& user, const CString& flags)
{
    // flags[i] is stored as the character '0' or '1', not as a number. For example, "100001" turns
    // only the sound and the Scroll Lock alert on. Six characters are read, as ValidSettings
    // requires.
    char* const targets[6] = {&user.soundOn,     &user.trayBlinkOn, &user.keepAliveOn,
                              &user.startHidden, &user.invisible,   &user.ledAlertOn};
    for (int i = 0; i < 6; i++)
        *targets[i] = flags[i];
}

bool StatementQueryAllowed(const CString& payload, const CString& ownId)
{
    CString rest = payload, row, count, where;
    // Exactly three marked fields are needed, and nothing may follow the third mark.
    if (!SplitAtFirst(rest, kSaveMark, row, rest) || !SplitAtFirst(rest, kSaveMark, count, rest)
        || !SplitAtFirst(rest, kSaveMark, where, rest) || !rest.IsEmpty())
        return false;
    if (!AllDigits(row, 1, 6) || count != "10" || ownId.IsEmpty())
        return false;
    const CString head = "[dateTime] like  '";
    if (where.Left(head.GetLength()) != head)
        return false;
    // Mid returns fewer than eight characters when the clause is short, and the length test then
    // refuses it. The date must be two digits, a dash, two digits, a dash and two digits.
    const CString date = where.Mid(head.GetLength(), 8);
    if (date.GetLength() != 8 || date[2] != '-' || date[5] != '-' || !AllDigits(date.Left(2), 2, 2)
        || !AllDigits(date.Mid(3, 2), 2, 2) || !AllDigits(date.Mid(6, 2), 2, 2))
        return false;
    const CString day = head + date + "*' ";
    // The clause must match one of the two templates exactly, spacing included, after the date and
    // "*' ". ownId was already required to be non-empty.
    return where == day + "and [attrib1] = '" + ownId + "'" || where == day + "and [psID] = '" + ownId + "'";
}

} // namespace profile
