// The card queries that start from the member's friends: the friends' cards of one kind
// (the friends' button's menu) and one member's member card (the friend list's "属性...").
// One member's other cards are OnMenuUserCards, with the own cards.
#include "PropPageSearch.h"

using namespace cardquery;

void CPropPageSearch::OnMenuFriendsCards(UINT nId)
{
    FriendsCards kind;
    switch (nId) {
    case ID_MENU_FRIENDS_NAMECARDS:
        kind = FriendsCards::Namecards;
        break;
    case ID_MENU_FRIENDS_CONSULTING:
        kind = FriendsCards::Consulting;
        break;
    case ID_MENU_FRIENDS_JOBS:
        kind = FriendsCards::Jobs;
        break;
    case ID_MENU_FRIENDS_GAMES:
        kind = FriendsCards::Games;
        break;
    case ID_MENU_FRIENDS_SALES:
        kind = FriendsCards::Sales;
        break;
    default:
        return;
    }
    StartQuery(FriendsCardsClause(QueryScope(), kind), kSortServer, TRUE);
}

void CPropPageSearch::OnMenuUserMemberCard()
{
    StartQuery(MemberCardClause(m_friends.SelectedId()), kSortServer, FALSE);
}
