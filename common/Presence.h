// Whether a member is online, asked through the directory server, in four datagrams:
//   "if_onl_get_his_ipadd" from the asker's hub to the server: target ~@ asker
//   "are_you_online_uid1" from the server to the target's hub: target ~@ asker ~@ asker ~@
//       (the asker's ID rides once more in the question's tail, which the answer carries back)
//   "CS_is_online_tel1", the target's hub's answer: its own ID, the question's tail from the
//       mark that ends the asker's ID, then star ~@; to the server's question
//       target ~@ asker ~@ ~@ star ~@
//   "he_is_online_ok_ID" from the server to the asker's hub: target ~@ star ~@
// Each is written and read here, by the hub and by the server alike.
#pragma once

#include <string_view>

#include "afxstr.h"

// The asker's question, and the server's question to the target built from it.
struct PresenceQuestion {
    CString targetId;
    CString askerId;
};
CString FormatPresenceQuestion(const PresenceQuestion& question);
// The target is everything before the first mark (all of it without one), the asker what
// lies between the first mark and the next or the end.
PresenceQuestion ParsePresenceQuestion(const CString& payload);

// The server's question as the target's hub reads it, where it lies in the payload (the
// server asks for every member it looks at): valid while the payload is.
struct OnlineCheckView {
    std::string_view targetId;  // before the first mark; empty without one
    std::string_view askerId;   // up to the next mark or the end
    std::string_view tail;      // from the mark that ends the asker's ID on, that mark included
};
CString FormatOnlineCheck(const PresenceQuestion& question);
OnlineCheckView PeekOnlineCheck(std::string_view payload);
// The hub's answer to a check: its own ID, the check's tail, the star digit.
CString FormatOnlineAnswer(const CString& ownId, const OnlineCheckView& check, const CString& star);

// The hub's answer as the server reads it.
struct OnlineAnswer {
    CString targetId;
    CString askerId;
    CString star;
};
// False when the answer holds fewer than four fields.
bool ParseOnlineAnswer(const CString& payload, OnlineAnswer& out);

// The server's word to the asker that the target is online.
struct OnlineNotice {
    CString memberId;  // before the first mark; empty without one
    int star = 0;      // the field after it; 0 when it is no number
};
CString FormatOnlineNotice(const CString& memberId, const CString& star);
OnlineNotice ParseOnlineNotice(const CString& payload);
