// The member's own eighteen card slots as the workspace page keeps them (slot 0 the
// member card, 1-16 his cards, 17 the system cards), with the rules around them: the file
// ps_data.ini they are read from and written to, the free slot a new card gets and keeps
// while its publisher runs, the submission under way and its two confirmations, the
// two-step deletion of a card, and the day's count of published messages. No window
// here: the page asks, shows the boxes and sends the datagrams.
#pragma once

#include "CardSlotStore.h"
#include "afxstr.h"
#include "afxtime.h"
#include "afxtypes.h"

class OwnCardSlots {
public:
    // The slots. n must be 0-17.
    CardSlot& Slot(int n) { return m_slots[n]; }
    const CardSlot& Slot(int n) const { return m_slots[n]; }
    static bool IsSlot(int n) { return n >= 0 && n < kCardSlotCount; }
    // The slot 0-17 whose card ID is psId, or -1.
    int SlotOf(const CString& psId) const;
    // The named attribute of slot 0-17: reads it, or writes value ("error" for a slot
    // outside 0-17).
    CString AccessAttribute(const CString& name, SlotAccess mode, const CString& value, int slot);

    // The file. Reads folder's ps_data.ini for the member ownerId. After a failed read
    // no card is kept as the file's: every slot keeps only its card ID ownerId-n and
    // has no attributes, and the slots count as not loaded.
    SlotFileStatus Load(const CString& folder, const CString& ownerId);
    // Whether the last read succeeded: slots that failed to load are never written back.
    bool IsLoaded() const { return m_bLoaded; }
    // Rewrites one slot of folder's ps_data.ini; the other slots stay as the file holds
    // them. Unreadable, nothing written, for a member card slot (1-16) while the slots are
    // not loaded: the member card (0) and the system card (17) are the page's own, filled
    // whole by it, and the store's re-read keeps every other slot as the file holds it. A
    // member card slot is written only while the file holds there what this copy last
    // read or wrote (Changed when a publisher wrote it since).
    SlotFileStatus Store(const CString& folder, const CString& ownerId, int slot);

    // New cards. The first slot in the order 1, 10-16, 2-9 that holds no card and is not
    // held for a publisher that still runs; -1 when none is.
    int FreeSlot() const;
    // Holds slot for the publisher process pid as long as that process runs.
    void Reserve(int slot, int pid);
    // The publisher announced its card: the slot is no longer held for it.
    void Release(int slot);

    // The submission under way. Begin starts it for the card psId at step 0, whatever an
    // earlier one's confirmations left.
    void BeginPublish(const CString& psId);
    const CString& PublishingId() const { return m_strPublishPsId; }
    bool IsPublishing() const { return !m_strPublishPsId.IsEmpty(); }
    int PublishStep() const { return m_nPublishStep; }
    // The first confirmation came: the continuation has been sent.
    void AdvancePublish() { m_nPublishStep++; }
    // The submission completed: nothing is under way any more, so a late repeat finds
    // nothing to finish. Returns the card ID that was under way.
    CString FinishPublish();
    // A quiet submission ends without the success box; listing after it shows the
    // member's own cards once it completed.
    void SetPublishQuiet(bool quiet) { m_bPublishQuiet = quiet; }
    bool IsPublishQuiet() const { return m_bPublishQuiet; }
    void SetListAfterPublish(bool list) { m_bListOwnCardsAfterPublish = list; }
    bool ListsAfterPublish() const { return m_bListOwnCardsAfterPublish; }
    // The notice shown once a slot-17 card completed ("" for none).
    void SetPublishNotice(const CString& notice) { m_strPublishNotice = notice; }
    const CString& PublishNotice() const { return m_strPublishNotice; }

    // Record management. BeginDelete starts the deletion of psId at step 1.
    void BeginDelete(const CString& psId);
    const CString& DeletingId() const { return m_strDeletePsId; }
    int DeleteStep() const { return m_nDeleteStep; }
    // The first step's answer: true, and the deletion at step 2, when the deletion is at
    // step 1 and payload is "2" and its card ID.
    bool TakeFirstDeleteAnswer(const CString& payload);
    // The server deleted the card of slot: empty fields, no subject or body, not
    // submitted; its card ID stays.
    void EmptySlot(int slot);
    // A group action's deletion ends without its completion box; the final answer, any
    // answer, takes the flag.
    void AskQuietDelete() { m_bQuietDelete = true; }
    bool IsQuietDelete() const { return m_bQuietDelete; }
    bool TakeQuietDelete();
    // The message manager at port waits for the deletion's answer.
    void AwaitManagerDeletion(UINT port) { m_nTrellowenPort = port; }
    UINT ManagerPort() const { return m_nTrellowenPort; }
    // The manager's port, after which none waits.
    UINT TakeManagerPort();

    // Messages published on day ("YYYYMMDD"): a day other than the last counted starts
    // again at 0.
    int LeaveWordsOn(const CString& day);
    // One more message published on the day last asked about.
    void CountLeaveWord() { m_nLeaveWordCount++; }

private:
    CardSlot m_slots[kCardSlotCount];
    // The slots as the file held them at the last read or write.
    CardSlotTable m_onFile;
    bool m_bLoaded = false;
    // The process of the publisher each slot is held for; 0 for none.
    int m_slotPublisher[kCardSlotCount] = {};

    CString m_strPublishPsId;
    CString m_strPublishNotice;
    bool m_bPublishQuiet = false;
    bool m_bListOwnCardsAfterPublish = false;
    int m_nPublishStep = 0;

    int m_nDeleteStep = 0;
    CString m_strDeletePsId;
    bool m_bQuietDelete = false;
    UINT m_nTrellowenPort = 0;

    int m_nLeaveWordCount = 0;
    CString m_strLeaveWordDay;
};
