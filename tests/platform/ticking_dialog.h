// A small dialog for the layer's tests that counts its timer ticks and runs a test's
// handler on each: what shows that timers keep ticking inside nested loops.
#pragma once

#include <functional>

#include "afxdlg.h"

class CTickingDialog : public CDialog {
public:
    explicit CTickingDialog(UINT nIDTemplate) : CDialog(nIDTemplate) {}
    int ticks = 0;
    std::function<void(int)> onTick;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnTimer(UINT_PTR);
};
