// The built-in descriptions of the service's categories ("groups"), one per category
// name as the workspace page hands it over.
#pragma once

// The description of the category named name (GBK, compared exactly), or "" when the
// viewer has none for that name.
const char* GroupInfoText(const char* name);

// The names that have a description, in the order they are looked up; count set to their
// number.
const char* const* GroupInfoNames(int& count);
