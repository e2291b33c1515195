// The news-card wizard's window: the steps, the site lists, the site cards and finishing.
#include "PravintDlg.h"

#include "CardPublishing.h"
#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "LocalAddress.h"
#include "WireCodes.h"
#include "afxfile.h"
#include "afxmsgbox.h"

// Each of the eight radio buttons selects its own line through SelectSite, and Next and Finish
// drive the three steps.
BEGIN_MESSAGE_MAP(CPravintDlg, CProgramDialog)
    ON_BN_CLICKED(IDC_SITE1, OnRadioSite1)
    ON_BN_CLICKED(IDC_SITE2, OnRadioSite2)
    ON_BN_CLICKED(IDC_SITE3, OnRadioSite3)
    ON_BN_CLICKED(IDC_SITE4, OnRadioSite4)
    ON_BN_CLICKED(IDC_SITE5, OnRadioSite5)
    ON_BN_CLICKED(IDC_SITE6, OnRadioSite6)
    ON_BN_CLICKED(IDC_SITE7, OnRadioSite7)
    ON_BN_CLICKED(IDC_SITE8, OnRadioSite8)
    ON_BN_CLICKED(IDC_NEXT, OnButtonNext)
    ON_BN_CLICKED(IDC_FINISH, OnButtonFinish)
END_MESSAGE_MAP()

namespace {

// Caption of every box that Box shows.
inline constexpr const char* kCaption = "提示信息";
// The line of default.ini that stands for its first four sites together.
constexpr int kAllDefaultSites = 5;

// The category key of the member's site cards.
CString SiteCategory(const CString& userId)
{
    // For user id "42" the key is this prefix followed by "42". BuildSiteCard writes it into
    // psstreet and classify, and MayReplaceSlots compares a slot's classify with it to recognise
    // site cards from an earlier run.
    return "E卡通" + userId;
}

} // namespace

// For "N]]U]]D]]\r\nM]]" the first entry is filled, and then the loop stops because no CR LF
// remains, so the unfinished second line is dropped and the result is true.
bool ParseSiteList(const CString& text, SiteListEntry (&sites)[kSiteLines])
{
    // Only names and addresses are emptied: a line the new list lacks keeps the
    // description it had, which the third step's preselected fifth line still shows.
    for (SiteListEntry& entry : sites) {
        entry.name.Empty();
        entry.url.Empty();
    }
    CString rest = text;
    // Stops after eight lines, or as soon as no CR LF is left anywhere in the rest.
    for (int i = 0; i < kSiteLines && rest.Find("\r\n") >= 0; ++i) {
        sites[i].name = TakeField(rest, kRecordMark);
        sites[i].url = TakeField(rest, kRecordMark);
        sites[i].description = TakeField(rest, kRecordMark);
        // The third field must be followed directly by CR LF. Otherwise the parse fails, and the
        // entries filled before this line stay as they are.
        if (rest.Left(2) != "\r\n")
            return false;
        rest = rest.Mid(2);
    }
    return true;
}

CPravintDlg::CPravintDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME) {}

void CPravintDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SITE_URL, m_strSiteUrl);
    // The edit limits are checked only when the data is read back from the controls.
    DDV_MaxChars(pDX, m_strSiteUrl, 200);
    DDX_Text(pDX, IDC_SITE_SUMMARY, m_strSiteSummary);
    DDV_MaxChars(pDX, m_strSiteSummary, 48);
}

BOOL CPravintDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_nSelection = 1;
    m_nStep = 1;
    SetDlgItemText(IDC_PROMPT, ">> 请选择您最常用的新闻网站。");
    // Fills the step-1 captions. A failure here shows its box before any box from the slot read.
    ReadSiteList("news.ini");
    ReadCardSlots();
    CreateSocket();
    LookUpLocalAddress(m_strLocalAddress);
    for (int id : kSiteRadioIds)
        CheckDlgButton(id, id == IDC_SITE1 ? 1 : 0);

    SetClientSize(*this, kPravintClientWidth, kPravintClientHeight);
    return TRUE;
}

// m_pReadFailure stays set after a failure, and OnButtonFinish then writes nothing. On success,
// slot 0's psID becomes the current card id.
void CPravintDlg::ReadCardSlots()
{
    // Without the member's own lines the cards would get IDs no reader places ("-1").
    m_pReadFailure = ReadPublisherSlots(ProgramFolder(), m_slots, m_strUserId, m_strMemberName);
    if (m_pReadFailure) {
        Box(m_pReadFailure);
        return;
    }
    m_strCardId = m_slots.slots[0].psID;
}

void CPravintDlg::ReadSiteList(const char* name)
{
    CString path = ProgramFolder() + name;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        Box(CString(name) + "文件初始化文件error！");
        return;
    }
    DWORD length = file.GetLength();
    // Anything over kSiteListMax bytes is refused before reading, so the buttons keep their old
    // captions.
    if (length > (DWORD)kSiteListMax) {
        file.Close();
        Box(CString(name) + "文件太大error！");
        return;
    }
    std::string bytes(length, '\0');
    // An empty file skips Read. The empty text parses to no lines, so every name is empty and all
    // eight buttons are disabled.
    UINT got = length ? file.Read(bytes.data(), length) : 0;
    file.Close();
    // Keeps only the bytes Read returned. Anything from the first NUL on is cut off, so a 12-byte
    // file with a NUL at offset 5 parses as 5 bytes of text.
    bytes.resize(got);
    size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    if (!ParseSiteList(CString(bytes), m_sites)) {
        Box(CString(name) + "文件enter 数据 error！");
        return;
    }
    for (int k = 0; k < kSiteLines; ++k) {
        CWnd* radio = GetDlgItem(kSiteRadioIds[k]);
        // A missing control is skipped; the others are still updated.
        if (!radio)
            continue;
        if (m_sites[k].name.IsEmpty()) {
            radio->EnableWindow(FALSE);
        } else {
            radio->EnableWindow(TRUE);
            radio->SetWindowText(m_sites[k].name);
        }
    }
}

// k is 1-based. For example, k = 5 checks kSiteRadioIds[4] and shows the description of
// m_sites[4].
void CPravintDlg::SelectSite(int k)
{
    for (int i = 0; i < kSiteLines; ++i)
        CheckDlgButton(kSiteRadioIds[i], i == k - 1 ? 1 : 0);
    m_nSelection = k;
    SetDlgItemText(IDC_PROMPT, ">> " + m_sites[k - 1].description);
}

void CPravintDlg::OnButtonNext()
{
    if (m_nStep == 1) {
        // Slot 1 must be built before search.ini replaces m_sites, because BuildSiteCard reads the
        // chosen line from m_sites.
        BuildSiteCard(1);
        if (CWnd* first = GetDlgItem(IDC_BANNER_FIRST))
            first->SetWindowPos(nullptr, 1000, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (CWnd* later = GetDlgItem(IDC_BANNER_LATER))
            later->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetDlgItemText(IDC_STEP_TITLE, "第二步：选择搜索卡");
        SetDlgItemText(IDC_PROMPT, "提示：请选择搜索卡");
        ReadSiteList("search.ini");
        SelectSite(1);
    } else if (m_nStep == 2) {
        // Slot 10 is built from the search line before default.ini is read, for the same reason as
        // slot 1.
        BuildSiteCard(10);
        SetDlgItemText(IDC_STEP_TITLE, "第三步：选择默认卡");
        ReadSiteList("default.ini");
        SelectSite(kAllDefaultSites);
        if (CWnd* next = GetDlgItem(IDC_NEXT))
            next->EnableWindow(FALSE);
        if (CWnd* finish = GetDlgItem(IDC_FINISH))
            finish->EnableWindow(TRUE);
    } else {
        // At step 3 Next does nothing, and the step never goes past 3.
        return;
    }
    m_nStep++;
}

void CPravintDlg::OnButtonFinish()
{
    if (m_nStep != 3)
        return;
    std::vector<int> defaults;
    if (m_nSelection == kAllDefaultSites)
        defaults = {11, 12, 13, 14};
    else
        defaults = {11};
    std::vector<int> slots = {1, 10};
    slots.insert(slots.end(), defaults.begin(), defaults.end());
    CardSlotTable asked;
    // If the member says no, nothing is built or written, and the wizard stays on step 3.
    if (!MayReplaceSlots(slots, asked))
        return;

    const int chosen = m_nSelection;
    if (chosen == kAllDefaultSites) {
        for (int k = 1; k <= 4; ++k) {
            m_nSelection = k;
            BuildSiteCard(10 + k);
        }
        m_nSelection = chosen;
    } else {
        BuildSiteCard(11);
    }

    // A table that was never loaded is never written: the reason is the read's.
    const char* failure = m_pReadFailure;
    if (!failure) {
        // Only the cards the member was asked about are replaced: a slot another program
        // wrote since (a publisher that held it) keeps its card.
        const CardSlotTable* expected = asked.loaded ? &asked : nullptr;
        // Passes the table that was read for the question, so the write can tell whether the slots
        // have changed since. It is null when that read failed.
        SlotFileStatus status = chosen == kAllDefaultSites
                                    ? WriteCardSlotFile(ProgramFolder(), m_slots, {1, 10, 11, 12, 13, 14}, expected)
                                    : WriteCardSlotFile(ProgramFolder(), m_slots, {1, 10, 11}, expected);
        if (status == SlotFileStatus::Changed) {
            // The wizard stays: the next "完成" asks again about what the slots hold now.
            Box("提示：导航卡要写入的位置刚被另一个程序写入，导航卡没有保存。\r\n\r\n请再按“完成”重新确认。");
            return;
        }
        // Gives the text for the status. A non-Ok status that has no text gets the generic message
        // below.
        failure = SlotFileMessage(status);
        if (status != SlotFileStatus::Ok && !failure)
            failure = "ps_data.ini文件初始化文件error！";
    }
    if (failure) {
        // Nothing changed on disk, so the main client has nothing to read again.
        Box(failure);
        CloseWizard();
        return;
    }
    // Tells the hub at kPravintHubPort to read the new cards. This is sent only after a successful
    // write and only when a socket exists.
    if (m_pSocket)
        SendText(*m_pSocket, kCodePravintPublishData, kPravintHubPort, m_strLocalAddress);
    CloseWizard();
}

bool CPravintDlg::MayReplaceSlots(const std::vector<int>& slots, CardSlotTable& now)
{
    // The file as it is now: the main client may have filled a slot since the start.
    if (!m_slots.loaded || ReadCardSlotFile(ProgramFolder(), m_slots.ownerId, now) != SlotFileStatus::Ok) {
        now.loaded = false;
        return true; // nothing will be written, and the write tells why
    }
    CString held;
    for (int n : slots) {
        // now.slots is indexed directly by slot number.
        CardSlot& slot = now.slots[n];
        if (slot.subject.IsEmpty()
            || AccessSlotAttribute(slot, "classify", SlotAccess::Read, "read") == SiteCategory(m_strUserId))
            continue;
        CString line;
        // Builds one clause per held slot, joined by "、". For example, slots 1 and 10 holding
        // cards give one question that names both.
        line.Format("%s%d号卡“%s”", held.IsEmpty() ? "" : "、", n, (const char*)slot.subject);
        held += line;
    }
    if (held.IsEmpty())
        return true;
    // True only when the member presses Yes.
    return Box("您的" + held + "将被导航卡替换。\r\n是否继续？", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The card id is the user id, a dash and n; for example, "42" and slot 10 give "42-10". Only
// m_slots in memory changes here, and it reaches the file in OnButtonFinish.
void CPravintDlg::BuildSiteCard(int n)
{
    const SiteListEntry& site = m_sites[m_nSelection - 1];
    m_strCardId.Format("%s-%d", (const char*)m_strUserId, n);
    CardSlot& slot = m_slots.slots[n];
    slot.psID = m_strCardId;
    slot.subject = site.description;
    slot.content = "无（网页：" + site.url + "）";
    AccessSlotAttribute(slot, "psstreet", SlotAccess::Write, SiteCategory(m_strUserId));
    AccessSlotAttribute(slot, "classify", SlotAccess::Write, SiteCategory(m_strUserId));
    AccessSlotAttribute(slot, "psname", SlotAccess::Write, "答疑");
    AccessSlotAttribute(slot, "tradeway", SlotAccess::Write, "答疑");
    AccessSlotAttribute(slot, "price", SlotAccess::Write, "1");
    AccessSlotAttribute(slot, "deletedate", SlotAccess::Write, "7200");
    AccessSlotAttribute(slot, "netadd", SlotAccess::Write, kServiceSiteAddress);
    AccessSlotAttribute(slot, "mail", SlotAccess::Write, "n");
    AccessSlotAttribute(slot, "name", SlotAccess::Write, "n");
}

void CPravintDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    // Reading the datagram takes it off the socket; nothing is done with it.
    ReceiveCommandDatagram(m_pSocket, got);
}

void CPravintDlg::OnCancel()
{
    CloseWizard();
}

// Finishing and cancelling both come here, so the socket is released first and the dialog always
// ends with IDCANCEL.
void CPravintDlg::CloseWizard()
{
    ReleaseSocket();
    EndDialog(IDCANCEL);
}

int CPravintDlg::Box(const CString& text, UINT type)
{
    // Shows the box with this window as its owner and returns the button that was pressed.
    return MessageBox(m_hWnd, text, kCaption, type);
}
