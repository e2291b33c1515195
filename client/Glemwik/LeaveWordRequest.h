// The text the window is started with and the one datagram it sends: the request's four
// fields, and the subject and message made safe for the hub's reading of the datagram.
#pragma once

#include "WireCodes.h"
#include "afxstr.h"

// The hand-over text: subject "]" recipient ID "]" host "]" recipient name "]".
struct LeaveWordRequest {
    // Empty for a message to a friend, else ending with two CR LF pairs.
    CString subject;
    CString recipientId;
    // The hub's address as dotted text.
    CString host;
    CString recipientName;
};

// Reads a hand-over text. False, with every field empty, when it holds no "]" at all.
// A text that starts with "]" has no subject. Otherwise the subject ends with the first
// "\r\n\r\n" that a "]" follows: a subject may hold "]", but every writer keeps that
// mark out of it, and the recipient ID follows it at once, so no text after it (the
// recipient's name is a peer's) can move the recipient. A text without that mark ends
// its subject at the first "]". The recipient ID, host and name are the next three
// "]"-ended fields; a missing one is empty.
bool ParseLeaveWordRequest(const CString& text, LeaveWordRequest& out);

// The subject as it is sent: sender-block marks taken out and each "]" written as the
// full-width "］", so the hub's cut at the first "]" finds the subject's end.
CString OutgoingSubject(const CString& subject);

// The whole datagram to the hub for a message: code, outgoing subject, "]", recipient
// ID, "]", the message without sender-block marks.
CString LeaveWordDatagram(const CString& subject, const CString& recipientId, const CString& message);
