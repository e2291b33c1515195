// ps_data.ini through the one card-slot store the main client and the publishers share:
// read as the main client reads it (for its member) and as a publisher does (owner taken
// from the file), an attribute read and replaced, the slot written back under the store's
// lock and the file read again. A written file is never over the limit and always reads.
// Input: the file (its sender byte 3: no file), then the member ID.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "CardPublishing.h"
#include "CardSlotStore.h"
#include "readers_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    const CString folder(fuzzsupport::Folder().c_str());
    std::vector<std::string> parts = readers::Parts(data, size, 2);
    // The store's two files are all the folder ever holds: the file, and the temporary
    // a failed write may leave, which a write makes afresh.
    readers::PutFile("ps_data.ini", parts[0], readers::Absent(data, size, 2)[0]);
    readers::PutFile("ps_data.ini.new", "", true);
    const CString ownerId(parts[1]);

    CardSlotTable table;
    SlotFileStatus read = ReadCardSlotFile(folder, ownerId, table);
    if (table.loaded != (read == SlotFileStatus::Ok || read == SlotFileStatus::Missing))
        std::abort();

    CardSlotTable publisher;
    CString publisherOwner, memberName;
    ReadPublisherSlots(folder, publisher, publisherOwner, memberName);

    if (!table.loaded)
        return 0;
    const int slot = (int)(size % kCardSlotCount);
    AccessSlotAttribute(table.slots[slot], "psname", SlotAccess::Read, "");
    AccessSlotAttribute(table.slots[slot], "city", SlotAccess::Write, ownerId);
    FormatCardSlotLine(table.slots[slot]);
    if (WriteCardSlotFile(folder, table, {slot}) == SlotFileStatus::Ok) {
        std::error_code ec;
        const uintmax_t written = std::filesystem::file_size(fuzzsupport::Folder() + "ps_data.ini", ec);
        if (!ec && written > (uintmax_t)kCardSlotFileMax)
            std::abort();
        CardSlotTable again;
        if (ReadCardSlotFile(folder, ownerId, again) != SlotFileStatus::Ok)
            std::abort();
    }
    return 0;
}
