// The workspace page: the child window that fills the main window and carries the card
// list, the friend list, the group selector, the keyword search, the status line and
// the category, group, view and tool buttons. The page keeps its layout, its message map
// and the controls; the route table names the handler of each of its datagrams, on the
// page or on one of its features. Its features are objects built with the member's
// session and a narrow view of the page (CPageView, which the page implements): the leave
// words (PageLeaveWords, with the notifier's state) and the card centre with the currency
// transfer (PageCardCentre). Its state has owners, each with
// private data and no window of its own: the friend panel (FriendPanel: the friend table,
// the star rules, the friend clicked, the list's filter and paging), the group panel
// (GroupPanel: the group chosen last and the selector's extra entry, the navigation
// index and publish marks, the category table), the own card slots (OwnCardSlots: the
// slots and ps_data.ini, reservations, the submission and deletion under way), the
// selected card (SelectedCard), the result table (ResultTable) and the tick countdowns
// (PageTicker). The page's handlers ask an owner, then do the window work.
//
// Its sources are split by topic: PropPageSearch.cpp (construction, initialisation,
// layout, the small handlers), _Buttons (button set-up and looks), _Timer (the tick
// machine and alerts), _Dispatch (the member search), _Query (card queries), _Results
// (the result table and the card list), _Categories, _Groups, _Friends (the friend list),
// _FriendMenus (its mouse and menus), _FriendRequests (friend requests and the star
// rules), _FriendCards (the friends' cards), _Notes (private cards and the
// message lists), _OwnCards (the own
// card slots, the member card and the system cards), _Publish (publishing and its
// confirmations), _Records (top list and deletion), _Menus (the buttons' and the card
// list's context menus), _Applications (groups joined from cards, applications and the
// leader's answers), _CardDetails (opening a card: the card centre, the double click, links) and _Launches
// (the system menu and the programs the page starts); _res holds its resources.
#pragma once

#include <functional>
#include <vector>

#include "CardSlotStore.h"
#include "CardTables.h"
#include "FlatButton.h"
#include "FriendPanel.h"
#include "GroupPanel.h"
#include "HandOverMapping.h"
#include "MemberSession.h"
#include "LbCtrl.h"
#include "OwnCardSlots.h"
#include "OwnerPage.h"
#include "PageCardCentre.h"
#include "PageHost.h"
#include "PageLeaveWords.h"
#include "PageResource.h"
#include "PageTicker.h"
#include "QueryClauses.h"
#include "SelectedCard.h"
#include "afxctrl.h"
#include "afxdlg.h"
#include "afxtime.h"

namespace grouprights {
struct Application;
}

// What a routine that returns a group key or a datagram gives when it has none to give
// (the selector names no group of the member, a slot is none of his). Callers compare
// with it and stop: it is never sent.
inline constexpr const char* kNoTextResult = "bed";

class CPropPageSearch : public CDialog, public COwnerPage, public CLeaveWordPage, public CCardCentrePage {
public:
    // The page of the member of session, which outlives it.
    explicit CPropPageSearch(MemberSession& session, CWnd* pParent = nullptr);
    ~CPropPageSearch() override;

    // Page and layout (PropPageSearch.cpp).

    // Creates the page as the modeless child dialog of template 103 under pParentWnd; the
    // template id given is not used.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd) override;
    // Refills the card list from the result table (the main window calls it on showing).
    virtual void RefillResultList();
    // Moves and sizes the page to place (x, y, width, height), keeping its z-order.
    void ApplyPagePlacement(const RECT& place);
    // The status line shows text at once.
    void SetStatusText(const CString& text);
    void ShowStatus(const CString& text) override { SetStatusText(text); }
    // The page's view for its features: the owner of their boxes, its life, a hand-over
    // block written whole ('w').
    HWND BoxOwner() const override { return m_hWnd; }
    std::weak_ptr<void> PageLife() const override { return LifeToken(); }
    bool WriteHandOver(const CString& name, const CString& text) override
    {
        return WriteHandOverMapping(name, text, 'w');
    }
    // Enables the search button and gives it its caption.
    void SetUpSearchButton();
    // The window that hosts the page; none (null) for a page on its own.
    void SetHost(CPageHost* host) { m_pHost = host; }
    CPageHost* Host() const override { return m_pHost; }
    // The host's chat windows; none open for a page without a host.
    const ChatSlots& ChatWindows() const override;
    // The page's buttons follow the mouse only while armed: a group button's menu and the
    // card publisher's start disarm them until the publisher has fetched its text.
    void ArmButtonHover() { m_bButtonHoverArmed = true; }
    bool ButtonHoverArmed() const { return m_bButtonHoverArmed; }
    // Writes text into the named hand-over block (mode 'w'); failures show their box and
    // give false.
    bool WriteHandOverMapping(const CString& name, const CString& text, char mode);

    // Friend table and friend list (PropPageSearch_Friends.cpp), the list's mouse and
    // menus (PropPageSearch_FriendMenus.cpp); the rules themselves are FriendTable's.
    // The friend panel: the table, the star rules, the friend last clicked, the list's
    // filter and paging.
    FriendPanel& Friends() { return m_friends; }
    const FriendPanel& Friends() const { return m_friends; }
    // Presence answers: the friend's entry, then the listed cards of that owner.
    void MarkUserOnline(const CString& id, const CString& how, int starLevel);
    // The member's message has been read: his entry stops blinking.
    void StopFriendBlink(const CString& id);
    // A chat message came with no chat window open: its sender's entry (a stranger's new
    // one) blinks and the list shows the unread messages.
    void NoteIncomingMessage(const CString& senderId);
    // Whether the member with that ID is blacklisted.
    BOOL IsBlacklisted(const CString& id);
    // Puts the member's own entry in the table, or renames it.
    void AddSelfAsFriend();
    // Adds a member under the naming rule, or updates his entry (asking first unless the
    // panel updates quietly), saves the table and shows the list. A stranger (kind "man")
    // never pushes out a stored friend. True when the entry was set and the lists saved.
    bool AddOrUpdateFriend(const CString& id, const CString& name, const CString& homeServer, const CString& kind,
                           const CString& marks);
    // Marks the message of the friend at index unread (he just wrote, so he is online)
    // and lists the friends with unread messages, blinking.
    void ShowUnreadFrom(int index);
    // Places the card-list side of the page (on) or hides it for the compact form.
    void LayoutListArea(BOOL on);
    // Moves the friend list and its buttons to the page's left edge (on) or back.
    void LayoutFriendArea(BOOL on);
    // Writes the file sender's hand-over for a member and, with start 1, starts it; false
    // when the hand-over could not be written.
    bool LaunchFileTransfer(const CString& id, const CString& name, const CString& server, int start) override;
    // Hands a message to the friend last clicked to the leave-a-message window.
    afx_msg void LeaveMessageToFriend();
    // The friend menus' commands.
    afx_msg void OnMenuChat();
    afx_msg void OnMenuBlacklist();
    afx_msg void OnMenuUnblacklist();
    afx_msg void OnMenuDeleteFriend();
    afx_msg void OnMenuSendFile();
    afx_msg void OnMenuShowAllFriends();
    afx_msg void OnMenuShowOnlineFriends();
    afx_msg void OnMenuShowBlacklist();
    afx_msg void OnMenuRefreshStates();
    // The Scroll Lock alert: 1 starts it, 0 stops it and switches the light off.
    void SetLedAlert(BOOL on);

    // COwnerPage: where the page's controls report clicks.
    void SetPopupPoint(int x, int y) override;
    void OnButtonRightClick(CFlatButton* button) override;
    void OnListRightClick(CLbCtrl* list) override;

    // Friend requests and star rules (PropPageSearch_FriendRequests.cpp) and the friends'
    // card queries (PropPageSearch_FriendCards.cpp).

    // Whether the member may add the owner of key (a psID or a member ID) as a friend.
    BOOL MayAddAsFriend(const CString& key);
    // Whether the member may leave a message for the owner of key.
    BOOL MayLeaveMessage(const CString& key) override;
    // "plimb_new_record____": whether a message may be left on the card; answered to the asker.
    void HandleNewRecordRequest(const CString& payload, UINT port, const CString& address);
    // Adds the owner of the selected member card as a friend (command 32832).
    void AddCardOwnerAsFriend();
    // Adds the sender of the selected message as a friend (command 32865).
    void AddSenderAsFriend();
    afx_msg void OnMenuAddFriend();
    afx_msg void OnMenuAddSenderAsFriend();
    // The member card of the member the friend panel has selected (command 32831).
    afx_msg void OnMenuUserMemberCard();

    // The card centre and the currency transfer (PageCardCentre); the balance button
    // shows the member's balance.
    PageCardCentre& CardCentre() { return m_cardCentre; }
    void ShowBalance(int balance) override;

    // Buttons (PropPageSearch_Buttons.cpp).

    // Attaches a button object to its control, makes the page its owner and gives it a look (3 to 7).
    void SetUpButton(CFlatButton& button, UINT nId, int look);
    // The set-up of the page's buttons: looks, icons, tooltips.
    void SetUpButtons();
    // Colours a navigation button: 0 plain (by the mark of the navigation index), 1 highlighted,
    // 2 publisher look; other modes do nothing.
    void SetNavButtonLook(CFlatButton* button, int mode);
    // Moves the highlight to button, whose navigation index is index.
    void MoveNavHighlight(CFlatButton* button, int index);
    // The button object attached to a control id, or null.
    CFlatButton* ButtonOf(UINT nId);

    // Tick machine and alerts (PropPageSearch_Timer.cpp).

    // Sets the Scroll Lock light on or off with one synthesised key press when it differs.
    void SetScrollLockLed(BOOL on);
    // Starts the sending sound's program.
    void PlaySendSound() override;
    // Opens the menu of the button that armed the delayed button menu, below it.
    void ShowDelayedMenu();
    // Arms the status-clearing countdown: the status line empties 30 ticks from now.
    void ArmStatusClearing();
    // Records a clicked navigation button for the delayed menu and arms it below star 5.
    void ArmDelayedMenu(CFlatButton& button, int index);

    // Card queries (PropPageSearch_Query.cpp).

    // What the clauses read of the member and of the page now.
    cardquery::Scope QueryScope() const;
    // Makes where the current query with sort, sends its first page and shows
    // "正在查找..." when withStatus is set.
    void StartQuery(const CString& where, const CString& sort, BOOL withStatus);
    // Sends a query page to the server.
    void SendQueryPage(int offset);
    // The next page of the current query (button 12).
    afx_msg void QueryNextPage();
    // The current query again from its first page.
    void RepeatQuery();
    // The keyword search (button 1168, Enter in edit 1188).
    afx_msg void OnSearchKeyword();
    // The view buttons.
    afx_msg void OnButtonFriendsInfo();
    afx_msg void OnButtonMyInfo();
    afx_msg void OnButtonCollectedCards();
    afx_msg void OnButtonMessageCards();
    afx_msg void OnButtonNewestCards();
    afx_msg void OnButtonMostClickedCards();

    // Results and the card list (PropPageSearch_Results.cpp).

    // "PS_had_get_data__ok_": stores the records and shows them when the answer says so.
    void OnSearchResults(const CString& code, const CString& data, UINT port, const CString& address);
    // "get_ps_to_online_ok_": a card pushed for a business talk.
    void OnPushedCard(const CString& code, const CString& data, UINT port, const CString& address);
    // "DataBase_End_find___": nothing matched.
    void OnNoRecords();
    // Empties the result table.
    void ClearResults();
    // Rebuilds the card list from the result table, then polls the listed owners.
    void FillCardList();
    // Makes a result entry the selected card.
    void LoadSelectedCard(int index);
    // Asks the server whether the owner of every listed card, then every friend, is online.
    void PollListedOwnersOnline();
    // Sends the presence question about one member to the server.
    void AskIfOnline(const CString& memberId);

    // Categories (PropPageSearch_Categories.cpp).

    // Adds the category table's text to the group panel's.
    void BuildCategoryTable();
    // Makes the category the current group and lists its cards.
    void SelectCategory(int index, CFlatButton& button, const CString& key);
    // Hands the display name of the category of m_nMenuButtonId to the description viewer.
    void ShowCategoryInfo();
    // The navigation index of a category button, or 0.
    static int CategoryIndexOfButton(UINT nId);
    // The control id of a category's button, or 0.
    static UINT CategoryButtonOfIndex(int index);

    // Groups (PropPageSearch_Groups.cpp).

    // Full reload of the selector, the seven group buttons, their marks and looks.
    void LoadGroups();
    // Reload of the selector, captions, enabling and marks, without looks.
    void RebuildGroupControls();
    // Highlights the group button and selects the selector entry of a name (nameOnly 0:
    // the text is a key whose six-character leader ID is dropped first).
    void SelectGroupByName(const CString& name, int nameOnly);
    // Before a list that no group narrows (leave words, notes cards, a member search): the
    // view button that lists the same cards takes the highlight (none takes it when button
    // is null) and the selector shows "--全部--", so that both name what the list shows.
    void ShowListOfNoGroup(CFlatButton* button, int index);
    // The key of the entry the group selector shows now, or kNoTextResult (after an error
    // box).
    CString SelectorGroupKey();
    // Asks the server for the first cards of the selector's current entry.
    void QueryCurrentGroup();
    // Menu commands on the group buttons and button 1331.
    void DeleteGroup();
    void CollectTempGroup();
    // The group panel: the group chosen last and the selector's extra entry, the navigation
    // index and marks, the category table.
    const GroupPanel& Groups() const { return m_groups; }

    // Asks the server after every friend; each counts as offline until answered.
    virtual void QueryFriendsOnline();
    // Marks a friend online; FALSE when the ID is not in the friend table.
    virtual BOOL MarkFriendOnline(const CString& id);

    // Own card slots (PropPageSearch_OwnCards.cpp).

    // What a program that handed the page a card or message is told (PageView.h).
    using KeptReply = ::KeptReply;

    // Rewrites one slot of ps_data.ini from the own slots; the other slots stay as the file
    // holds them. A member card slot is not written while the slots failed to load, nor
    // over a card another program put there. False, the member told why, when the slot
    // was not written; told hears that first (a slot written is not yet a card kept: the
    // publication's datagram has still to go, and told hears nothing then).
    bool WriteCardSlots(int slot, const KeptReply& told = nullptr);
    // The named attribute of own slot 0-17: reads it, or writes value.
    CString AccessSlotAttribute(const CString& name, SlotAccess mode, const CString& value, int slot);
    // Fills slot 17 with a system card and publishes it quietly; true only when its
    // datagram went to the server. told hears which, before any box.
    bool PublishSystemCard(const CString& prefix, const CString& suffix, const CString& title, const CString& body,
                           const CString& validity, const KeptReply& told = nullptr) override;
    // The own card slots with their submission, deletion and message count, to read.
    const OwnCardSlots& OwnSlots() const { return m_ownCards; }

    // Private cards and message lists (PropPageSearch_Notes.cpp).

    // Keeps the selected card as a collected card in slot 17, its sender block removed.
    void CollectSelectedCard();
    // Hands the notes editor or the favourites card editor a new card and starts it.
    void OpenNotesCardEditor();
    void OpenSiteCardEditor();
    // An editor's new card: a site card when text holds "（网页：", else a notes card.
    void SaveNoteCard(const CString& text, const KeptReply& told = nullptr);
    // An editor's change to the stored card psId: sent to the server, slot 17 untouched.
    void EditNoteCard(const CString& psId, const CString& text, const KeptReply& told = nullptr);
    // The notes and favourites editors' new card ("vrm_card_data_pub___") and change of a
    // stored card ("vrm_card_edit_chg___"), each editor at address:port told whether its
    // card was kept; the server's word that a change was kept ("vrm_edit_psID_nei_c1").
    void OnNoteCardSubmitted(const CString& payload, UINT port, const CString& address);
    void OnNoteCardEdited(const CString& payload, UINT port, const CString& address);
    void OnNoteCardSaved();
    // The message and private-card lists of the card menus.
    void QueryNewLeaveWords() override;
    void QueryReadLeaveWords();
    void QuerySameTopicLeaveWords();
    void QueryMyNotesCards();
    void QueryMySiteCards();
    // Fills slot 17 with a private card ("E卡藏" + own ID) and publishes it; notice is
    // shown once the server keeps it. True only when its datagram went to the server.
    bool PublishPrivateCard(const CString& title, const CString& body, const CString& netAdd, const CString& mail,
                            const CString& name, const CString& notice, const KeptReply& told = nullptr);
    // Writes an editor's request into block and starts program from the program folder.
    void StartCardEditor(const char* block, const char* program, const CString& request);
    // The double click on a stored notes or site card of the member opens its editor;
    // false for any other card.
    bool OpenSelectedPrivateCard();

    // Leave words (PageLeaveWords): the leave-a-message window, comments, the message
    // manager and the notifier, with the notifier's state.
    PageLeaveWords& LeaveWords() { return m_leaveWords; }

    // Starts a program of the program folder (PropPageSearch_Launches.cpp).
    void StartProgram(const CString& fileName) override;
    // Shows text through the outside notice program: one at a time, so while one runs a
    // new notice only replaces the text in its block.
    void ShowOutsideNotice(const CString& text) override;

    // "设为当前分类成员": the member card in the current group.
    afx_msg void OnMenuSetGroupMember();
    // Lists the published cards of the member the friend panel has selected.
    afx_msg void OnMenuUserCards();

    // Publishing (PropPageSearch_Publish.cpp).

    // The "psm_data_publish_all" datagram of own slot 0-17, or kNoTextResult. head "0"
    // keys the card by its slot; any other head keys it head + psId (the continuation).
    CString BuildPublishMessage(int slot, const CString& head, const CString& psId);
    // Appends the line of the own slot with psId to ps_databak.ini.
    void AppendPublishBackup(const CString& psId);
    // Says the card a publication names is not among the member's cards.
    void ShowCardNotFound();
    // Starts the submission of own slot: the pending card, a fresh step, the message to
    // the server's port 80. The flags are the caller's. True when the message went; told
    // hears which.
    bool SubmitSlot(int slot, const KeptReply& told = nullptr);
    // Ends the submission whose datagram did not go and tells the member why: through
    // told when a program waits on it, else in a box.
    void EndUnsentSubmission(const CString& datagram, const KeptReply& told = nullptr);
    // A card a program waits on goes nowhere while the member is offline: told hears so
    // (the reason the publishers are given), the server is asked to take him back, and
    // the result is true. False, nothing done, when he is online or no program waits.
    bool RefusedWhileOffline(const KeptReply& told) override;
    // Chooses a free slot and the key for the button whose menu was used, keeps the
    // hand-over text and starts the publisher program.
    void PublishNewCard(const CString& program);
    void PublishGuidedCard();
    afx_msg void OnMenuPublishGuided();
    // Adds the group of a published group card to the member's groups (groups work).
    virtual void AddPublishedGroup(const CString& psId);

    // Top list and deletion (PropPageSearch_Records.cpp).

    void RequestRankingOn();
    void RequestRankingOff();
    void DeleteSelectedRecord() override;
    // The final answer of a record-management request.
    void OnRecordManageResult(const CString& text);
    afx_msg void OnMenuSetRanking();
    afx_msg void OnMenuClearRanking();
    afx_msg void OnMenuDeleteRecord();
    afx_msg void OnMenuWithdrawApplication();

    // Group membership, applications and the leader's decisions
    // (PropPageSearch_Applications.cpp), on the selected card or the right-clicked button.

    // Adds the public group of the selected group card as read-only; quiet 0 then lists it.
    void AddGroupFromCard(int quiet);
    // Shows the selected description card's text and offers to add its group.
    void ShowGroupDescription();
    // Publisher applications: to a private group's card owner, to a public group's (after
    // joining it read-only), to the leader of a group button's group, for a category's
    // publish right to the senior administrator.
    void ApplyPrivatePublisher();
    void ApplyPublicGroupPublisher();
    void ApplyGroupButtonPublisher();
    void ApplyCategoryPublisher();
    // The read-only application to a private group, published from a free own slot.
    void ApplyPrivateReader();
    // The leader's (or an administrator's) answers to an application addressed to him.
    void ApproveApplication();
    void RefuseApplication();
    // Reads the selected application card; true when it names an applicant and the
    // member may answer it (a malformed key is told with the group list's error box).
    bool ReadAnswerableApplication(grouprights::Application& app);
    // Takes the group or category right an approval grants.
    void CollectApprovedGroup();
    // Shows the group limit's message and returns TRUE when no group may be added.
    BOOL GroupLimitReached();
    // LoadGroups, keeping the navigation index as it was.
    void ReloadGroupsKeepingNav();
    // The first free own slot for a new card (1, 10-16, 2-9), -1 when all are taken.
    int FreeOwnSlot();
    // Deletes the selected card on the server without the completion message.
    void QuietDeleteSelected();
    // "提示：群组列表出错，请重新登入。"
    void ShowGroupListError();
    afx_msg void OnMenuCollectGroup();
    afx_msg void OnMenuApplyPublisher();
    afx_msg void OnMenuApproveApplication();
    afx_msg void OnMenuRefuseApplication();
    afx_msg void OnMenuCollectApproved();
    afx_msg void OnMenuApplyPrivateReader();
    afx_msg void OnMenuApplyPrivatePublisher();
    afx_msg void OnMenuGroupDescription();
    afx_msg void OnMenuDeleteGroup();
    afx_msg void OnMenuCollectTempGroup();
    afx_msg void OnMenuApplyGroupPublisher();
    // Card-menu commands (PropPageSearch_Menus.cpp): the card's link and details,
    // keeping it, messages on it, the message and notes lists.
    afx_msg void OnMenuOpenLink();
    afx_msg void OnMenuCardDetails();
    afx_msg void OnMenuCollectCard();
    afx_msg void OnMenuLeaveMessage();
    afx_msg void OnMenuPostComment();
    afx_msg void OnMenuReplyLeaveWord();
    afx_msg void OnMenuSameTopicLeaveWords();
    afx_msg void OnMenuNewLeaveWords();
    afx_msg void OnMenuReadLeaveWords();
    afx_msg void OnMenuMyNotesCards();
    afx_msg void OnMenuMySiteCards();

    // Opening a card (PropPageSearch_CardDetails.cpp; the rules are CardDetails'): the
    // card centre, the double click's actions, the card's web link.

    // Hands the selected card to the card centre with mode "0", "1" or "2", starts it and
    // counts the click; nothing for a member card, and an unconfirmed owner is asked about.
    void ShowCardDetails(const CString& mode);
    // Opens the selected card's web link in the member's browser.
    void OpenCardLink();
    // The double click on someone's group description card: its text, then its cards.
    void OpenGroupIntroduction();
    // The double click on an own card: the outside card editor, or the help page offered
    // to a member without the publish right.
    void EditOwnCard();

    // Launches from the page (PropPageSearch_Launches.cpp): the system menu's commands.
    afx_msg void OnMenuNews();
    afx_msg void OnMenuHelpPage();
    afx_msg void OnMenuAccount();
    afx_msg void OnMenuSettings();
    afx_msg void OnMenuExit();
    void StartNewsChannel();
    void OpenHelpPage();
    // Opens a web address (a page of the service's site, a card's link) in the member's
    // browser; an empty address or a failed open is told to the member.
    void OpenWebPage(const CString& address);
    void OpenProfileUpdate();
    void OpenSettingsProgram();
    void ExitFromPage();

    // The page's larger steps, virtual so that a test can stand in for one and watch the
    // page call it.
    // Reads the own card slots from ps_data.ini.
    virtual void ReadCardSlots();
    // Publishes the member card at start when the settings ask for it.
    virtual void PublishMemberCardAtStart();
    // Reads the friend table from the sign-in reply.
    virtual void LoadFriendList();
    // Refills the friend list: filter, first matching entry, rows.
    virtual void FillFriendList(const CString& filter, int start, int count);
    // Stores the friend table and the group list on the server; true when they went: the
    // group list as it stands now, the table too when it was read whole at sign-in
    // (the panel's TableLoaded).
    virtual bool SaveFriendList();
    // Tells the member that a change of his lists was not saved.
    void ShowListsNotSaved();
    // SaveFriendList, and the member told when a change of his could not be sent (the
    // built-in lists were announced at sign-in as never saved). The box runs the event
    // loop: a caller that goes on afterwards checks that the page still lives.
    bool SaveListsOrTell();
    // Tells the member, after a SaveFriendList that did not go, that his change was lost.
    void TellListsNotSent();
    // Tells the member why a save or publication of his did not go (ServerLink's
    // NotSentText); nothing when why is empty.
    void ShowNotSent(const CString& why);
    // The friend list's menu, 4 ticks after a click.
    virtual void ShowFriendMenu();
    // The selected card's menu, 4 ticks after a click.
    virtual void ShowCardMenu();
    // Records the selected card's star rule.
    void RememberStarRule(const CString& psId) override;
    // Starts the quick card publisher for the button whose menu was used.
    virtual void PublishQuickCard();
    // A chat window's friend request and the find program's member search, virtual so
    // that a test sees them taken (the sender rule is tested before).
    virtual void HandleAddFriendRequest(const CString& code, const CString& payload, UINT port, const CString& address);
    virtual void HandleMemberSearch(const CString& code, const CString& payload, UINT port, const CString& address);

    // Handlers of the route table's rows (Routes.cpp), each of one code, the sender rule
    // tested before.
    // Publishing (PropPageSearch_Publish.cpp, _Records.cpp): the publisher's request, the
    // server's confirmation of a card, its answer on the top list, the news wizard's
    // cards written into ps_data.ini.
    void OnPublisherRequest(const CString& payload, const CString& address);
    void OnPublishConfirmation(const CString& payload, UINT port);
    void OnRecordManageReply(const CString& payload);
    void OnNewsCardsWritten();

    // Window handlers of the message map.

    // A click on the card list: selects the card, asks after its owner, arms its menu.
    afx_msg void OnClickCardList(NMHDR* pNMHDR, LRESULT* pResult);
    // A double click on the card list: cancels the armed menu, then the card's action.
    afx_msg void OnDblClickCardList(NMHDR* pNMHDR, LRESULT* pResult);
    // A right click on the card list: selects the card for its context menu.
    afx_msg void OnRClickCardList(NMHDR* pNMHDR, LRESULT* pResult);
    // Clicks on the friend list.
    afx_msg void OnClickFriendList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClickFriendList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRClickFriendList(NMHDR* pNMHDR, LRESULT* pResult);
    // A selector entry chosen: highlights its group button and lists its cards.
    afx_msg void OnSelectGroup();
    // The news channel (button 1134).
    afx_msg void OnButtonNews();
    // The help group (button 1167) becomes the current group.
    afx_msg void OnHelpGroup();
    // Buttons and commands bound to nothing.
    afx_msg void OnNothing();
    // The system menu (button 1179).
    afx_msg void OnButtonSystemMenu();
    // Switches the scope of the next query between all owners and owners online.
    afx_msg void OnButtonOnlineOnly();
    // The find program (button 1290).
    afx_msg void OpenFind();
    // The friend list's paging (button 1292).
    afx_msg void OnButtonFriendPage();
    // The day's account statement (button 1295).
    afx_msg void OpenOsterbalk();
    // Group button 1 to 7: highlights it and lists its group's cards.
    afx_msg void OnGroupButton(UINT nId);
    // One of the sixteen category buttons.
    afx_msg void OnButtonCategory(UINT nId);
    // The temporary group (button 1331) becomes the current group.
    afx_msg void OnTempGroup();
    // One tick of the 70 ms timer.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // The mouse over the page's background: leaving the clicked button disarms its menu.
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    // Commands of the delayed button menu: publish, description, publish right, notes,
    // site cards, friends' cards of one kind.
    afx_msg void OnMenuPublishQuick();
    afx_msg void OnMenuCategoryInfo();
    afx_msg void OnMenuApplyCategoryPublisher();
    afx_msg void OnMenuWriteNote();
    afx_msg void OnMenuCollectSite();
    afx_msg void OnMenuFriendsCards(UINT nId);

    // The page's controls as the member sees them (the buttons through ButtonOf).
    CLbCtrl& CardList() { return m_lstCards; }
    CLbCtrl& FriendList() { return m_lstFriends; }
    CComboBox& GroupSelector() { return m_cboGroups; }
    CEdit& KeywordEdit() { return m_edtKeyword; }
    CImageList& CardImages() { return m_imgCards; }
    // The status line's text, the rows the card list shows, whether the page has its full
    // form (not the compact one).
    const CString& StatusText() const { return m_strStatus; }
    int ListedRows() const { return m_nListRows; }
    bool HasFullLayout() const { return m_bFullLayout == 1; }
    // The current card query: its clauses, its order, whether it asks after owners online
    // only, and how many queries the page has started.
    const CString& QueryWhere() const { return m_strQueryWhere; }
    const CString& QuerySort() const { return m_strQuerySort; }
    bool IsOnlineOnly() const { return m_bOnlineOnly == 1; }
    int QueriesStarted() const { return m_nQueriesStarted; }
    // The result table the card list shows.
    const ResultTable& Results() const { return m_results; }
    // The highlighted navigation button.
    const CFlatButton* NavButton() const { return m_pNavButton; }
    // The button whose menu was opened last (the one its commands act on) and its caption.
    void AimMenuAt(int buttonId, const CString& key);
    int MenuButtonId() const { return m_nMenuButtonId; }
    const CString& MenuKey() const { return m_strMenuKey; }

    // The fields of the card the member selected last.
    const carddetails::CardFields& SelectedCardFields() const override { return m_selected.Card(); }
    // The tick machine's countdowns; OnTimer asks it what is due.
    PageTicker& Ticker() { return m_ticker; }
    const PageTicker& Ticker() const { return m_ticker; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter runs the keyword search when the keyword edit has the focus; the page stays.
    void OnOK() override;
    // Escape does nothing; the page stays.
    void OnCancel() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    // The answer to a notes or favourites editor at address:port: whether its card was
    // kept (nothing for the outside editor, port 0).
    KeptReply NoteEditorReply(UINT port, const CString& address);
    // Shows what a failed read or write of ps_data.ini came to; for a file that cannot be
    // read whole, offers to keep what it still holds (the old file kept aside).
    void ReportSlotFile(SlotFileStatus status);
    // The member asked to keep what a damaged ps_data.ini still holds: done and read again.
    void SalvageCardSlots();

    // The group button k (1 to 7).
    CFlatButton& GroupButton(int k) { return m_btnGroups[k - 1]; }
    // Fills the selector and the group buttons' captions, enabling and marks.
    void FillGroupControls(bool blankUnused);

    // The member's session: his record and the way to the server. His chat windows are
    // the host's.
    MemberSession& m_session;
    // The window that hosts the page, or null.
    CPageHost* m_pHost = nullptr;
    // The member's record, to read.
    const OwnUserRecord& Member() const { return m_session.User(); }
    // The switch the page's buttons follow.
    bool m_bButtonHoverArmed = false;

    // Page controls, attached by the data exchange or the button set-up.
    CLbCtrl m_lstCards;
    CLbCtrl m_lstFriends;
    CComboBox m_cboGroups;
    CEdit m_edtKeyword;
    CEdit m_edtStatus;
    CFlatButton m_btnNews;
    CFlatButton m_btnSystem;
    CFlatButton m_btnOnlineOnly;
    CFlatButton m_btnBlacklist;
    CFlatButton m_btnFind;
    CFlatButton m_btnFriendPage;
    CFlatButton m_btnBalance;
    CFlatButton m_btnGroups[kGroupButtonCount];
    CFlatButton m_btnCategories[16];
    CFlatButton m_btnFriendsInfo;
    CFlatButton m_btnMyInfo;
    CFlatButton m_btnCollected;
    CFlatButton m_btnMessages;
    CFlatButton m_btnNewest;
    CFlatButton m_btnTempGroup;
    CFlatButton m_btnMostClicked;
    CFlatButton m_btnTempGroupSpare;
    CFlatButton m_btnHelpGroup;
    CFlatButton m_btnSearch;
    CFlatButton m_btnSpare1172;
    CFlatButton m_btnNextPage;
    CImageList m_imgCards;
    CImageList m_imgFriends;

    // Texts of the two edits.
    CString m_strKeyword;
    CString m_strStatus;

    // Where the page opens its pop-up menus, and the last right-clicked button.
    int m_nPopupX = 0;
    int m_nPopupY = 0;
    int m_nMenuButtonId = 0;
    CString m_strMenuKey;

    // Navigation: the highlighted button (its index and the publish marks are the group panel's).
    CFlatButton* m_pNavButton = nullptr;

    // The current card query and the result table with its counters.
    CString m_strQueryWhere;
    CString m_strQuerySort;
    char m_bOnlineOnly = 0;
    int m_nQueriesStarted = 0;
    ResultTable m_results;
    int m_nListRows = 0;

    // The hand-over blocks this page wrote; they live as long as the page.
    CHandOverWriter m_handOver;

    // 1 the page shows card list and friend list; 0 the compact form.
    char m_bFullLayout = 1;
    // The controls the compact form hid, and how far it moved the friend area.
    std::vector<int> m_compactHidden;
    int m_nCompactShift = 0;

    // The owners of the page's state: the countdowns, the selected card, the groups and
    // navigation, the own card slots, the friends.
    PageTicker m_ticker;
    // The card the member selected last.
    SelectedCard m_selected;
    // The group panel's state.
    GroupPanel m_groups;

    // The member's own card slots, the submission and deletion under way, the day's
    // messages.
    OwnCardSlots m_ownCards;
    // The friend table and the state of the friend list.
    FriendPanel m_friends;
    // The features built on the owners above.
    PageLeaveWords m_leaveWords{m_session, *this, m_ownCards, m_groups};
    PageCardCentre m_cardCentre{m_session, *this, m_selected};
};
