// The registry of the running program's resources.
#include "afxres.h"

#include <map>

namespace platform {

namespace {
template <class T>
std::map<UINT, const T*>& Table()
{
    static std::map<UINT, const T*> table;
    return table;
}
std::map<UINT, const char*>& Strings()
{
    static std::map<UINT, const char*> table;
    return table;
}
template <class T>
const T* Lookup(UINT id)
{
    auto it = Table<T>().find(id);
    return it == Table<T>().end() ? nullptr : it->second;
}
} // namespace

ResourceRegistrar::ResourceRegistrar(const DialogResource& r) { Table<DialogResource>()[r.id] = &r; }
ResourceRegistrar::ResourceRegistrar(const MenuResource& r) { Table<MenuResource>()[r.id] = &r; }
ResourceRegistrar::ResourceRegistrar(const IconResource& r) { Table<IconResource>()[r.id] = &r; }
ResourceRegistrar::ResourceRegistrar(const BitmapResource& r) { Table<BitmapResource>()[r.id] = &r; }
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
