// The quick card publisher's window: the category's texts and the two toggles that put
// the template or the example into the form and give the member's own entries back.
#include "QuillomertDlg.h"

#include "CategoryCatalogue.h"

void CQuillomertDlg::LoadCategoryCatalogue(const CString& name)
{
    if (const CatalogueEntry* entry = FindCatalogueEntry(name)) {
        m_strHint = entry->hint;
        m_strTemplateSubject = entry->templateSubject;
        m_strTemplateContent = entry->templateContent;
        m_nDefaultValidity = entry->defaultValidity;
        m_strExampleKeyword = entry->exampleKeyword;
        m_strExampleSubject = entry->exampleSubject;
        m_strExampleContent = entry->exampleContent;
        m_strExampleWeb = entry->exampleWeb;
    } else {
        // A group's card or a message card: no texts to offer.
        GetDlgItem(IDC_SHOW_EXAMPLE)->EnableWindow(FALSE);
        GetDlgItem(IDC_USE_TEMPLATE)->EnableWindow(FALSE);
        m_strHint.Empty();
        m_strTemplateSubject.Empty();
        m_strTemplateContent.Empty();
        m_strTemplateWeb.Empty();
        m_nDefaultValidity = kCatalogueOtherValidity;
    }
    SetDlgItemText(IDC_HINT, m_strHint);
    UpdateData(FALSE);
}

// Both toggles keep one saved copy of the four entries: switching the second on saves
// what the first put in, and restoring gives that back.
void CQuillomertDlg::OnButtonShowExample()
{
    // A form that cannot be read (the framework has said why) would save stale entries.
    if (!UpdateData(TRUE))
        return;
    if (m_nExampleOff == 1) {
        m_nExampleOff = 0;
        SetDlgItemText(IDC_SHOW_EXAMPLE, "还 原");
        m_strSavedKeyword = m_strKeyword;
        m_strSavedSubject = m_strSubject;
        m_strSavedContent = m_strContent;
        m_strSavedWeb = m_strWebPage;
        m_strKeyword = m_strExampleKeyword;
        m_strSubject = m_strExampleSubject;
        m_strContent = m_strExampleContent;
        m_strWebPage = m_strExampleWeb;
    } else {
        m_nExampleOff = 1;
        SetDlgItemText(IDC_SHOW_EXAMPLE, "看 举 例");
        m_strKeyword = m_strSavedKeyword;
        m_strSubject = m_strSavedSubject;
        m_strContent = m_strSavedContent;
        m_strWebPage = m_strSavedWeb;
    }
    UpdateData(FALSE);
}

void CQuillomertDlg::OnButtonUseTemplate()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nTemplateOff == 1) {
        m_nTemplateOff = 0;
        SetDlgItemText(IDC_USE_TEMPLATE, "还 原");
        m_strSavedKeyword = m_strKeyword;
        m_strSavedSubject = m_strSubject;
        m_strSavedContent = m_strContent;
        m_strSavedWeb = m_strWebPage;
        m_strKeyword.Empty();
        m_strSubject = m_strTemplateSubject;
        m_strContent = m_strTemplateContent;
        m_strWebPage = m_strTemplateWeb;
    } else {
        m_nTemplateOff = 1;
        SetDlgItemText(IDC_USE_TEMPLATE, "用 模 板");
        m_strKeyword = m_strSavedKeyword;
        m_strSubject = m_strSavedSubject;
        m_strContent = m_strSavedContent;
        m_strWebPage = m_strSavedWeb;
    }
    UpdateData(FALSE);
}
