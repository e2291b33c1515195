// The local sign-in service of a member machine: on UDP port 81 of the machine's address
// it tells the main client who signs in. "go_to_system_now____" is answered with
// "go_to_system_now_ok_" + member ID "]]" password "]]" group-list text and friend-list
// text, to the address and port the request came from; every other datagram is ignored.
//
// Variants let tests see how the main client copes with a service that misbehaves.
#pragma once

#include <memory>
#include <string>

#include "DatagramLog.h"
#include "MemberTable.h"
#include "ServiceSocket.h"

namespace standin {

enum class SignOnVariant {
    Normal,      // the member's lists as stored
    Silent,      // no answer at all
    NoAdmin,     // the lists without the administrator friends (IDs 000002 and 200302)
    NoSeparator, // the friend list alone, so that the answer holds no "]]]]"
};

// Reads a variant name ("normal", "silent", "no-admin", "no-separator"); false for others.
bool ParseSignOnVariant(const std::string& name, SignOnVariant& out);

// The whole answer datagram for the member under the variant (empty for Silent).
CString SignOnAnswer(const Member& member, SignOnVariant variant);

class SignOnService {
public:
    // The service answers with the member as he is when asked: the lists a server in the
    // same process stored for him since are in the answer. The member must outlive it.
    SignOnService(const Member& member, SignOnVariant variant, DatagramLog& log);

    // Listens on address (empty: the address the layer binds to), UDP port 81; false
    // when the port cannot be bound.
    bool Start(const CString& address);

private:
    void OnDatagram(ServiceSocket& socket, const CString& text, const CString& address, UINT port);

    const Member& m_member;
    SignOnVariant m_variant;
    DatagramLog& m_log;
    std::unique_ptr<ServiceSocket> m_socket;
};

} // namespace standin
