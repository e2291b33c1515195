// The signed-in member's session.
#include "MemberSession.h"

#include "ProfileRules.h"

bool MemberSession::ReadLocalSettings(const CString& folder)
{
    // The leading "::" calls the free function of the same name, not this method; only a result
    // exactly equal to TRUE counts as success.
    return ::ReadLocalSettings(m_user, folder) == TRUE;
}

void MemberSession::TakeSignOnLists(const CString& password, const CString& groupList, const CString& friendList,
                                    const CString& titleText, bool builtInLists)
{
    // Each field is overwritten whole, so a later sign-on answer replaces the earlier lists rather
    // than merging with them.
    m_user.password = password;
    m_user.groupList = groupList;
    m_user.friendListText = friendList;
    m_user.titleText = titleText;
    m_user.builtInLists = builtInLists;
}

void MemberSession::TakeAccount(const CString& id, int balance, const CString& tempGroupKey)
{
    m_user.id = id;
    m_user.balance = balance;
    m_user.tempGroupKey = tempGroupKey;
}

void MemberSession::StoreAttributes(const CString& attributeText)
{
    StoreMemberAttributes(m_user, attributeText);
}

void MemberSession::LoadMyData(const CString& folder, HWND hOwner)
{
    LoadMyDataFile(m_user, folder, hOwner);
}

void MemberSession::ReloadMyData(const CString& folder, HWND hOwner)
{
    // The ID is saved before the load and written back after it, so the signed-in ID stays
    // whatever my_data.ini holds.
    const CString id = m_user.id;
    LoadMyDataFile(m_user, folder, hOwner);
    m_user.id = id;
}

void MemberSession::ApplySettings(const CString& flags)
{
    profile::ApplySettings(m_user, flags);
}
