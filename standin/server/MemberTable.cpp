// The member table.
#include "MemberTable.h"

#include "AccountStatement.h"
#include "CommandDatagram.h"
#include "StandinText.h"

namespace standin {

bool Member::SaveLists(const CString& text)
{
    // The checks come before any change, so a rejected text leaves both lists as they were.
    int cut = text.Find("]]]]");
    if (cut < 0 || text.GetLength() > kMaxListsBytes || text.Find('\n') >= 0 || text.Find('\r') >= 0)
        return false;
    // The friend text begins with the last two brackets of the run: an empty group list
    // ("]]" and its own closing "]") keeps its bracket.
    int end = cut;
    // The scan runs to the end of the whole bracket run. For text starting "]]]]]", cut is 0 and
    // end is 5, so groups gets "]]]" and friends starts at "]]".
    while (end < text.GetLength() && text[end] == ']')
        end++;
    groups = text.Left(end - 2);
    friends = text.Mid(end - 2);
    return true;
}

namespace {

// The categories by index 8 to 23, whose rights positions 10 to 13 hold.
const char* const kCategoryKeys[16] = {
    "企业100012", "优惠与促销100005", "娱乐与运动100004", "餐饮100003",   "旅游100011",     "培训100007",
    "服务100002", "新品推荐100014",   "个人名片100001",   "招聘100010",   "咨询100006",     "游戏456852",
    "影视在线009009", "房产100009",   "笑话集锦009001",   "二手市场100013",
};

// The number (0 to 3) of a category right's bit, or -1.
int BitNumber(int bit)
{
    // Only a single bit 1, 2, 4 or 8 maps to 0 to 3; combined bits such as 3 give -1.
    for (int k = 0; k < 4; ++k)
        if (bit == 1 << k)
            return k;
    return -1;
}

} // namespace

CString CategoryRightKey(int position, int bit)
{
    int k = BitNumber(bit);
    if (position < 10 || position > 13 || k < 0)
        return CString();
    // Position 11 with bit 4 gives k = 2 and array index 1 * 4 + 2 = 6, which is the category
    // index 14.
    return kCategoryKeys[(position - 10) * 4 + k];
}

bool IsAdministrator(const CString& id)
{
    return id == "000002" || id == "000003" || id == "200302";
}

bool Member::GrantCategoryRight(int position, int bit)
{
    if (CategoryRightKey(position, bit).IsEmpty())
        return false;
    // The attributes are padded with '0' up to and including the position, so SetAt always has a
    // character to replace.
    while (attributes.GetLength() <= position)
        attributes += '0';
    // The client reads the four rights as bits 0 to 3 of the character minus 'a', after
    // taking '1' for 'p'; the letter written keeps exactly those and adds the new one.
    char c = attributes[position];
    // The fill character '0' also reads as all four rights, because ('0' - 'a') & 15 is 15. For
    // example, 'c' (rights 2) granted bit 4 becomes 'g' (rights 6).
    int rights = c == '1' ? 15 : (c - 'a') & 15;
    attributes.SetAt(position, (char)('a' + (rights | bit)));
    return true;
}

bool ParseProfileUpdate(const CString& payload, ProfileUpdate& out, std::string& why)
{
    std::vector<CString> f = EndedFields(payload, kFieldMark);
    // The final "~@" check is needed because a payload without a trailing mark could still split
    // into ten pieces.
    if (payload.Right(2) != kFieldMark || f.size() != 10) {
        why = "a profile wants ten fields, each ended by \"~@\"";
        return false;
    }
    if (f[0].IsEmpty() || f[1].IsEmpty()) {
        why = "a profile wants a member ID and a name";
        return false;
    }
    // Only the password is checked for "]"; the other fields are taken as sent.
    if (f[9].Find(']') >= 0) {
        why = "the password holds \"]\"";
        return false;
    }
    out = ProfileUpdate{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]};
    return true;
}

void Member::ApplyProfile(const ProfileUpdate& update)
{
    // The ID and publicAddress are not copied; only the name, the profile fields and a non-empty
    // password change.
    name = update.name;
    phone = update.phone;
    address = update.address;
    mail = update.mail;
    web = update.web;
    company = update.company;
    privacy = update.privacy;
    // An empty password field keeps the password: the member did not change it.
    if (!update.password.IsEmpty())
        password = update.password;
}

bool MemberTable::Load(const char* path, std::string& error)
{
    CString text;
    if (!ReadWholeFile(path, text)) {
        error = std::string("cannot read the member file ") + path;
        return false;
    }
    return LoadText(text, error);
}

bool MemberTable::LoadText(const CString& text, std::string& error)
{
    m_members.clear();
    // lineNo counts every line, comments and blank ones included, so error messages point at the
    // file's real line.
    int lineNo = 0;
    for (const CString& line : SplitLines(text)) {
        ++lineNo;
        std::string where = "line " + std::to_string(lineNo) + ": ";
        if (line.IsEmpty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // The length check rejects "[]"; the last character is read first, which is in range
            // because the line is non-empty.
            if (line[line.GetLength() - 1] != ']' || line.GetLength() < 3) {
                error = where + "a member line is \"[\" ID \"]\"";
                return false;
            }
            Member m;
            m.id = line.Mid(1, line.GetLength() - 2);
            // A new member starts with no temporary group and the default home server; later keys
            // may overwrite them.
            m.tempGroup = "n";
            m.server = kDefaultHomeServer;
            m_members.push_back(m);
            continue;
        }
        int eq = line.Find('=');
        // eq <= 0 rejects both a line without "=" and one with an empty key.
        if (eq <= 0) {
            error = where + "expected key=value";
            return false;
        }
        if (m_members.empty()) {
            error = where + "value before the first [ID] line";
            return false;
        }
        Member& m = m_members.back();
        CString key = line.Left(eq);
        CString value = line.Mid(eq + 1);
        // A repeated key overwrites the earlier value; only "paid" accumulates.
        if (key == "password")
            m.password = value;
        else if (key == "name")
            m.name = value;
        else if (key == "balance")
            m.balance = value;
        else if (key == "attributes")
            m.attributes = value;
        else if (key == "field4")
            m.field4 = value;
        else if (key == "tempgroup")
            m.tempGroup = value;
        else if (key == "server")
            m.server = value;
        else if (key == "groups")
            m.groups = value;
        else if (key == "friends")
            m.friends = value;
        else if (key == "phone")
            m.phone = value;
        else if (key == "address")
            m.address = value;
        else if (key == "mail")
            m.mail = value;
        else if (key == "web")
            m.web = value;
        else if (key == "company")
            m.company = value;
        else if (key == "privacy")
            m.privacy = value;
        else if (key == "paid") {
            Payment checked;
            // The payment is parsed only to check its form against a fixed date text; the parsed
            // result is discarded and the line is kept as written.
            if (!ParseSamplePayment(m.id, value, "00-00-00", checked)) {
                error = where + "a payment is receiver]]amount]]content]]hh:mm:ss";
                return false;
            }
            m.paid.push_back(value);
        }
        else {
            error = where + "unknown key " + key.str();
            return false;
        }
    }
    return true;
}

const Member* MemberTable::Find(const CString& id) const
{
    // The search is linear and the first match wins, so a duplicated ID hides its later entries.
    for (const Member& m : m_members)
        if (m.id == id)
            return &m;
    return nullptr;
}

Member* MemberTable::Find(const CString& id)
{
    // The non-const overload reuses the const search and drops const from the result, which is
    // legal because the members themselves are not const.
    return const_cast<Member*>(static_cast<const MemberTable*>(this)->Find(id));
}

} // namespace standin
