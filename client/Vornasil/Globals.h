// What the main client fixes once at its start and never changes: the program folder
// (ProgramFolder.h). Everything else has an owner: the member's record, his chat windows
// and the socket are the session's (MemberSession), which the main window owns; the main
// window keeps its own rectangle, start-up counters and flash-player slots; the workspace
// page's state lives with the page's owners (FriendPanel, GroupPanel, OwnCardSlots,
// SelectedCard, PageTicker, ResultTable).
#pragma once

#include "ChatSlots.h"
#include "ProgramFolder.h"
#include "afxstr.h"
#include "afxtypes.h"

// Fixes the program folder: the running program's folder with its trailing separator.
void FixProgramFolder();
