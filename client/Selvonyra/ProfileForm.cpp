// The rules of the profile form.
#include "ProfileForm.h"

#include "CommandDatagram.h"
#include "WireCodes.h"

namespace {

// The two refusal messages CheckProfileForm gives when a sent field holds a mark; the mark check
// runs before every other rule.
inline constexpr const char* kBracketRefused = "提示：不能含有“]”符号，请重新输入...";
inline constexpr const char* kFieldMarkRefused = "提示：系统符号出错！";

// Only the ASCII space byte counts, so a tab or a two-byte full-width blank passes this test.
bool HoldsBlank(const CString& text)
{
    return text.Find(' ') >= 0;
}

// A single-byte Latin letter; the second byte of a two-byte character is no letter.
bool HoldsLatinLetter(const CString& text)
{
    const char* s = text;
    int length = text.GetLength();
    // The index moves on by each character's width, so a trail byte is never tested as a letter on
    // its own; in "12a", once 'a' is read as a one-byte character the function returns true.
    for (int i = 0; i < length;) {
        char c = s[i];
        int width = AfxGbkCharWidth(s, length, i);
        if (width == 1 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return true;
        i += width;
    }
    return false;
}

// Lengths are in bytes, and both bounds count as inside: with 3 and 12, "Li" (2 bytes) and a
// 13-byte text fail, while 3 and 12 bytes pass.
bool OutOf(const CString& text, int least, int most)
{
    return text.GetLength() < least || text.GetLength() > most;
}

struct SentField {
    const CString& text;
    unsigned box;
};

} // namespace

ProfileLaunchRecord ParseProfileLaunchRecord(const CString& text)
{
    CString rest = text;
    ProfileLaunchRecord r;
    CString* fields[] = {&r.memberId, &r.name, &r.company, &r.phone, &r.address,
                         &r.mail,     &r.web,  &r.remark,  &r.city,  &r.hubAddress};
    // Each TakeField call takes its field from rest, so this array's order is the record's field
    // order, and moving one entry shifts every later field.
    for (CString* field : fields)
        *field = TakeField(rest, kRecordMark);
    return r;
}

ProfileRefusal CheckProfileForm(const ProfileForm& f)
{
    const SentField sent[] = {
        {f.name, kNameBox}, {f.phone, kPhoneBox}, {f.address, kAddressBox}, {f.company, kCompanyBox},
        {f.mail, kMailBox}, {f.web, kWebBox},     {f.remark, kRemarkBox},   {f.password, kPasswordBox},
        {f.passwordAgain, kPasswordAgainBox},
    };
    // The marks are checked in every sent field before any length rule, so a name "A]" gets the
    // bracket message, not the length one, and a field holding both marks gets the field-mark
    // message.
    for (const SentField& s : sent) {
        if (!f.changePassword && (s.box == kPasswordBox || s.box == kPasswordAgainBox))
            continue;
        if (s.text.Find(kFieldMark) >= 0)
            return {kFieldMarkRefused, s.box};
        if (s.text.Find(kItemMark) >= 0)
            return {kBracketRefused, s.box};
    }

    if (f.name.IsEmpty())
        return {"提示： 姓名不能为空", kNameBox};
    if (HoldsBlank(f.name))
        return {"提示： 姓名不能含有空格", kNameBox};
    if (OutOf(f.name, 3, 12))
        return {"姓名必须2-6个汉字/3-12个字母", kNameBox};
    if (f.phone.IsEmpty())
        return {"提示： 电话不能为空", kPhoneBox};
    if (HoldsBlank(f.phone))
        return {"提示： 电话不能含有空格", kPhoneBox};
    if (OutOf(f.phone, 7, 15))
        return {"电话必须7-15位", kPhoneBox};
    if (HoldsLatinLetter(f.phone))
        return {"电话不能含有字母", kPhoneBox};
    if (f.address.IsEmpty())
        return {"提示： 地址不能为空", kAddressBox};
    if (OutOf(f.address, 3, 50))
        return {"地址必须2-25个汉字/3-50个字母", kAddressBox};
    if (HoldsBlank(f.address))
        return {"提示： 地址不能含有空格", kAddressBox};
    // Equality is tested before length, so "abc" against "abd" reports the mismatch, and two empty
    // boxes match and then fail the six-byte minimum; no upper bound is tested here.
    if (f.changePassword) {
        if (f.password != f.passwordAgain)
            return {"提示： 前后密码不一致", kPasswordBox | kPasswordAgainBox};
        if (f.password.GetLength() < 6)
            return {"提示： 密码必须6-8位", kPasswordBox | kPasswordAgainBox};
        if (HoldsBlank(f.password))
            return {"提示： 密码不能含有空格", kPasswordBox};
    }
    return {};
}

CString PasswordToSend(const ProfileForm& form)
{
    return form.changePassword ? form.password : CString();
}

CString ProfileSaveDatagram(const ProfileForm& f)
{
    const CString fields[] = {f.memberId, f.name,   f.phone,   f.address, f.company,
                              f.mail,     f.web,    f.remark,  f.privacy, PasswordToSend(f)};
    // Every field, the last one too, is followed by its mark, so with the box unticked the text
    // ends in the privacy word and two marks.
    CString text = kCodeSelvonyraSaveAll;
    for (const CString& field : fields)
        text += field + kFieldMark;
    return text;
}
