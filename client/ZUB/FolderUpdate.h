// Puts a downloaded version in place of the old one all together or not at all. Every
// announced file arrives in a part file beside its name; only when the whole list has
// arrived are the parts put over their names, one after another, each old file first
// copied aside, so that a failure half-way, or a later step that fails, can give every
// replaced name its old bytes back. The copies go only once the caller says the new
// version stands (setup.ini records it).
#pragma once

#include <vector>

#include "afxstr.h"

// Extension of the file a download is written to until the whole list is in.
inline constexpr const char* kDownloadTempSuffix = ".zubpart";
// Extension of the copy of an old file kept while the new version is put in place.
inline constexpr const char* kKeptOldSuffix = ".zubold";

class FolderUpdate {
public:
    FolderUpdate() = default;
    FolderUpdate(const FolderUpdate&) = delete;
    FolderUpdate& operator=(const FolderUpdate&) = delete;

    // Puts each target's part file (target + kDownloadTempSuffix) over the target, in
    // order, through the layer's durable replace (a replaced file keeps its permissions;
    // a new one gets the folder's default). False, with the target that could not be
    // replaced in failedPath, when one fails: then every target done so far has its old
    // bytes again (a new one is removed) and no part file is left.
    bool Replace(const std::vector<CString>& targets, CString& failedPath);
    // Copies target's old bytes aside as the replaced targets' are, to be put back with
    // theirs, its copy going last once the new version stands: setup.ini, before it
    // records the new version, so that the old files put back after a cut-off are
    // never taken for the new version. True when there is nothing to copy.
    bool KeepAside(const CString& target);
    // After a later step failed: gives every replaced target its old bytes back, removes
    // the targets that were new, and forgets them. A copy that could not be put back
    // stays beside its name, so no old file is ever lost.
    void PutBack();
    // The new version stands: the copies of the old files go.
    void Keep();
    // A switch cut off (the shell killed, the machine down) left old files copied aside
    // in folder: each is put back under its name, so the folder is again the version
    // recordName (setup.ini) records. The record's copy goes back first, and while it
    // cannot no other does: an old file never lies under a record of the new version. A
    // copy that cannot be put back stays beside its name.
    static void PutBackLeftovers(const CString& folder, const CString& recordName);

private:
    struct Replaced {
        CString target;
        bool wasNew = false;  // there was no old file: putting back removes the target
    };
    std::vector<Replaced> m_replaced;
};
