// The texts that help the member fill in a card of a category: the hint beside the
// keyword, the template subject and content, the default validity and one complete
// example card, for each of the sixteen categories, built into the program.
#pragma once

#include "afxstr.h"

struct CatalogueEntry {
    const char* name;            // the category's display name (its key without the six digits)
    const char* hint;            // shown beside the keyword
    const char* templateSubject; // empty except for one category
    const char* templateContent; // labelled lines, each ended by CR LF
    int defaultValidity;         // hours
    const char* exampleKeyword;  // at most 10 bytes
    const char* exampleSubject;
    const char* exampleContent;
    const char* exampleWeb; // empty, or a page of the service's own site or of a third party
};

// Validity of a card whose category the catalogue does not know (a group, a message card).
constexpr int kCatalogueOtherValidity = 720;

// The entry whose name equals name exactly, or null.
const CatalogueEntry* FindCatalogueEntry(const CString& name);

// All sixteen entries, for the tests that check every one.
const CatalogueEntry* CatalogueEntries(int& count);
