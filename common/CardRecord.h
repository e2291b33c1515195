// A card as the directory server's search answer carries it ("PS_had_get_data__ok_": first
// "~@" count "~@", then count of these records): nineteen fields, each ended by "~@", in
// the order of the members below. The server writes it and the main client's result table
// reads it through these two functions, so both go by the fields' names, not by their
// places.
#pragma once

#include "afxstr.h"

struct CardRecord {
    CString coname;       // the owner's company
    CString deletedate;
    CString mail;
    CString name;         // the owner's name
    CString netadd;
    CString psconfigure;  // the card's subject
    CString psID;         // the owner's member ID, "-" and the card's number
    CString psname;
    CString price;
    CString content;
    CString psresetdate;
    CString pstel;
    CString psaddress;
    CString psusersay;
    CString classify;
    CString tradeway;
    CString city;
    CString psstreet;
    CString star;
};

// Cuts one record off the front of rest; false, rest unchanged, when rest does not hold
// all nineteen fields (an answer cut short at the read buffer ends with its last whole
// record).
bool TakeCardRecord(CString& rest, CardRecord& out);
// The record's text, every field followed by "~@".
CString FormatCardRecord(const CardRecord& record);
