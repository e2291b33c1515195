// The quick card publisher's window: the checks of the form and the publication of the
// card through its slot of ps_data.ini.
#include "QuillomertDlg.h"

#include <cstring>

#include "CardPublishing.h"
#include "ChatText.h"
#include "CommandDatagram.h"
#include "ServiceHost.h"

namespace {

// A web page shorter than this is no address: the card gets the service's site.
constexpr int kWebPageMin = 6;
// The category key of a message card begins with this.
inline constexpr const char* kMessageCardPrefix = "E卡通";

inline constexpr const char* kFailCaption = "失败";
inline constexpr const char* kMarksRefused = "提示：不能含有“]]”符号，请重新输入...";

bool Holds(const CString& text, const char* mark)
{
    return text.Find(mark) >= 0;
}

} // namespace

void CQuillomertDlg::OnButtonPublish()
{
    // The framework has told what it could not read; the members after it would be
    // those of an earlier read, so nothing goes on with them.
    if (!UpdateData(TRUE))
        return;
    m_strKeyword = TrimSpacesAndLineBreaks(m_strKeyword);
    m_strSubject = TrimSpacesAndLineBreaks(m_strSubject);
    if (m_strKeyword == "群组介绍" || m_strKeyword.IsEmpty())
        m_strKeyword = m_strMemberName;

    if (m_strSubject.IsEmpty()) {
        Box("提示：主题不能为空，请重新输入...", kFailCaption);
        return;
    }
    if (m_strKeyword.Find(']') >= 0) {
        Box("提示：关键字不能含有“]”符号，请重新输入...", kFailCaption);
        return;
    }
    if (Holds(m_strSubject, "]]")) {
        UpdateData(FALSE);
        Box(kMarksRefused, kFailCaption);
        return;
    }
    if (Holds(m_strKeyword, kFieldMark) || Holds(m_strSubject, kFieldMark)) {
        CloseSilently();
        return;
    }

    m_strContent = TrimSpacesAndLineBreaks(m_strContent);
    if (m_strContent.GetLength() > kContentMax) {
        Box("提示：内容太长，请重新输入...", kFailCaption);
        return;
    }
    if (m_strContent.IsEmpty())
        m_strContent = "无";
    if (Holds(m_strContent, "]]")) {
        UpdateData(FALSE);
        Box(kMarksRefused, kFailCaption);
        return;
    }
    if (Holds(m_strContent, kFieldMark)) {
        CloseSilently();
        return;
    }

    // A message card is always answered the same way and kept the longest.
    if (m_strCategoryKey.Left((int)strlen(kMessageCardPrefix)) == kMessageCardPrefix) {
        m_strTradeway = "答疑";
        m_nPrice = 1;
        m_nValidity = kValidityMax;
        UpdateData(FALSE);
    }

    m_strWebPage = TrimSpacesAndLineBreaks(m_strWebPage);
    if (m_strWebPage.GetLength() < kWebPageMin)
        m_strWebPage = kServiceSiteAddress;
    if (m_strWebPage.GetLength() > kWebPageMax)
        return;
    if (Holds(m_strWebPage, "]]")) {
        UpdateData(FALSE);
        Box(kMarksRefused, kFailCaption);
        return;
    }
    if (Holds(m_strWebPage, kFieldMark)) {
        CloseSilently();
        return;
    }

    if (m_nValidity < 1) {
        UpdateData(FALSE);
        Box("提示：有效期不能小于1，请重新输入...", kFailCaption);
        return;
    }
    if (m_nValidity > kValidityMax)
        return;
    PublishCard();
}

void CQuillomertDlg::PublishCard()
{
    PublishIntoSlot({m_strKeyword, m_strSubject, m_strContent, m_strWebPage, m_strCategoryKey, m_strTradeway, m_nPrice,
                     m_nValidity});
}
