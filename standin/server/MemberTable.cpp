// The member table.
#include "MemberTable.h"

#include "StandinText.h"

namespace standin {

char Member::StarDigit() const
{
    char c = attributes.GetAt(38);
    return c >= '0' && c <= '9' ? c : '0';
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
    int lineNo = 0;
    for (const CString& line : SplitLines(text)) {
        ++lineNo;
        std::string where = "line " + std::to_string(lineNo) + ": ";
        if (line.IsEmpty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            if (line[line.GetLength() - 1] != ']' || line.GetLength() < 3) {
                error = where + "a member line is \"[\" ID \"]\"";
                return false;
            }
            Member m;
            m.id = line.Mid(1, line.GetLength() - 2);
            m.tempGroup = "n";
            m.server = kDefaultHomeServer;
            m_members.push_back(m);
            continue;
        }
        int eq = line.Find('=');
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
        else {
            error = where + "unknown key " + key.str();
            return false;
        }
    }
    return true;
}

const Member* MemberTable::Find(const CString& id) const
{
    for (const Member& m : m_members)
        if (m.id == id)
            return &m;
    return nullptr;
}

Member* MemberTable::Find(const CString& id)
{
    return const_cast<Member*>(static_cast<const MemberTable*>(this)->Find(id));
}

} // namespace standin
