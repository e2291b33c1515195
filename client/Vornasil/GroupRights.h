// The rules of group membership that read cards: the group key a group card or an
// application carries, the sender block a member's card ends with, who may answer an
// application and whose answer grants it, and the category right an administrator's
// approval asks the server for. Pure functions: the page hands them card texts and acts
// on what they return.
#pragma once

#include "afxstr.h"

namespace grouprights {

// The help group, which the administrators lead.
inline constexpr const char* kHelpGroupKey = "PlImb群组000003";
// The senior administrator, who answers the applications for a category's publish right.
inline constexpr const char* kSeniorAdministrator = "200302";
// The longest group key a group card may carry; a longer one counts as a private group.
constexpr int kMaxKeyLength = 30;

// True for the administrator accounts, which may answer every application.
bool IsAdministrator(const CString& id);

// True when key is a group key the page can keep, list and query: a name of whole
// characters followed by a six-digit leader ID, at most kMaxKeyLength bytes, and nothing
// that would end a list item, a field or a quoted literal ("'", "]", "~@") or an
// application's key (")").
bool IsSaneGroupKey(const CString& key);
// The leader ID of a key (its last six characters) and its name (the rest).
CString LeaderOf(const CString& key);
CString NameOf(const CString& key);

// What a card body says about the group it names.
enum class KeyFound {
    NotGroup,  // the body does not begin with the card's marker
    NoEnd,     // the marker that ends the key is missing
    Malformed, // the key is there but no key the page may keep
    Ok,
};

// The key of a group card, "(群组k:" + key + end ("++)" public, "--)" private), where
// end is the first one after the marker. A key longer than kMaxKeyLength counts as NoEnd:
// such a card is treated as a private group's.
KeyFound GroupCardKey(const CString& body, const char* end, CString& key);
// The key of an own group card as it is published: the text after "(群组k:" up to two
// characters before the first ")".
KeyFound PublishedGroupKey(const CString& body, CString& key);

// The ID of the last sender block of a body (the block its writer appended), or "" when
// the body has none or its ID is no member ID.
CString SenderIdOf(const CString& body);

// An application or answer card: "(申请k:" + key + ")" + mode ('w' publisher, 'r'
// read-only) and, for a publisher application and every answer, the sender block.
struct Application {
    CString key;
    char mode = 0;
    CString senderId; // "" without a sender block
    // "(申请k:" + key + ")" + mode: what an answer repeats of the application.
    CString Marker() const;
};
// NotGroup when the body does not begin with "(申请k:" or has no ")"; Malformed when the
// key is no key the page may keep.
KeyFound ParseApplication(const CString& body, Application& app);
// The body of a publisher application, ending with the applicant's sender block.
CString ApplicationBody(const CString& key, const CString& id, const CString& name, const CString& server);

// True when the member ownId may answer an application for key: he leads the group, or
// he is an administrator.
bool MayAnswer(const CString& ownId, const CString& key);
// True when an approval by the member approverId grants what it names: he leads the
// group, or, for the help group and the categories (whose keys end in a number, not a
// leader), he is an administrator. An administrator may answer any application, but his
// approval of another leader's group would grant nothing.
bool MayGrant(const CString& approverId, const CString& key, bool categoryKey);
// True when an answer card grants what it names: its subject is an approval and its
// sender block names a member who may grant it (MayGrant).
bool IsGrantedBy(const Application& answer, const CString& subject, bool categoryKey);

// The approval's subject and the refusal's.
inline constexpr const char* kApprovalSubject = "组长应答----恭喜，申请通过，请点击鼠标右键增加！";
inline constexpr const char* kRefusalSubject = "组长应答----对不起，您的申请被拒绝。";

// The attribute position (10 to 13) and bit (1, 2, 4, 8) of the publish right of the
// category with navigation index 8 to 23; false for any other index.
bool CategoryRightBit(int index, int& position, int& bit);
// "change_use8_23but___" + applicant ID + "~@" + position + "~@" + bit + "~@", or "" for
// an index that is no category's.
CString CategoryRightRequest(const CString& applicantId, int index);

} // namespace grouprights
