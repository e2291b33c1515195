// The wizard's fixed texts: the information panel of each step (what the service offers
// and an example card for the step) and the hint line of each edit.
#pragma once

#include "afxstr.h"

// The panel of step 1 for a card of the category named categoryName (the category key
// without its six digits).
CString StepOneInfo(const CString& categoryName);
// The panels of steps 2 and 3.
CString StepTwoInfo();
CString StepThreeInfo();

// The hint lines shown when an edit takes the focus.
inline constexpr const char* kHintKeyword = "提示：请输入关键字。（如有疑问，请参考举例）";
inline constexpr const char* kHintSubject = "提示：请输入主题。（如有疑问，请参考举例）";
inline constexpr const char* kHintContent = "提示：请输入内容（如：电话号码等，请参考举例）";
inline constexpr const char* kHintWebPage = "提示：信息卡链接的网页（如：www.mingyuan.example等，请参考举例）";
inline constexpr const char* kHintValidity = "提示：有效期单位是小时，到期时系统将自动删除。";
