// The registry of the running program's resources.
#include "afxres.h"

#include <map>

namespace platform {

namespace {
// Copies: AFX_RESOURCE hands over a temporary that is gone once its registrar is made.
template <class T>
std::map<UINT, T>& Table()
{
    // A function-local static is built on first use, so registrars running during static
    // initialisation in other files find the table ready.
    static std::map<UINT, T> table;
    return table;
}
std::map<UINT, const char*>& Strings()
{
    // Holds the pointers, not copies: each text must outlive the table.
    static std::map<UINT, const char*> table;
    return table;
}
template <class T>
const T* Lookup(UINT id)
{
    auto it = Table<T>().find(id);
    // The pointer stays valid across later registrations of other ids, since std::map nodes do not
    // move.
    return it == Table<T>().end() ? nullptr : &it->second;
}
} // namespace

// A later registration with the same id replaces the earlier one, as string ids do below.
ResourceRegistrar::ResourceRegistrar(const DialogResource& r) { Table<DialogResource>().insert_or_assign(r.id, r); }
ResourceRegistrar::ResourceRegistrar(const MenuResource& r) { Table<MenuResource>().insert_or_assign(r.id, r); }
ResourceRegistrar::ResourceRegistrar(const IconResource& r) { Table<IconResource>().insert_or_assign(r.id, r); }
ResourceRegistrar::ResourceRegistrar(const BitmapResource& r) { Table<BitmapResource>().insert_or_assign(r.id, r); }
ResourceRegistrar::ResourceRegistrar(std::initializer_list<StringResource> strings)
{
    for (const StringResource& s : strings)
        Strings()[s.id] = s.text;
}

const DialogResource* FindDialogResource(UINT id) { return Lookup<DialogResource>(id); }
const MenuResource* FindMenuResource(UINT id) { return Lookup<MenuResource>(id); }
const IconResource* FindIconResource(UINT id) { return Lookup<IconResource>(id); }
const BitmapResource* FindBitmapResource(UINT id) { return Lookup<BitmapResource>(id); }
const char* FindStringResource(UINT id)
{
    auto it = Strings().find(id);
    return it == Strings().end() ? nullptr : it->second;
}

} // namespace platform
