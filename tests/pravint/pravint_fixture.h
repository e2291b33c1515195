// The news-card wizard on the test desktop: its program folder is a temporary one with
// three small site lists and the member's card slots, and its hub is a socket on UDP 80
// of a loopback address of the test's own.
#pragma once

#include <string>
#include <vector>

#include "CardSlotStore.h"
#include "PravintDlg.h"
#include "dialog_fixture.h"

namespace ptest {

using vtest::Utf8;

inline const std::string kMember = "100001";

// One line of a site list.
inline std::string Site(const std::string& name, const std::string& url, const std::string& description)
{
    return name + "]]" + url + "]]" + description + "]]\r\n";
}

// A card-slot line for card ID id: subject, classify and content given, other fields empty.
inline std::string SlotLine(const std::string& id, const std::string& subject, const std::string& classify = "",
                            const std::string& content = "")
{
    return "]]]]]]]]]]" + subject + "]]" + id + "]]]]]]" + content + "]]]]]]]]]]" + classify + "]]]]]]]]]]]]\r\n";
}

// The line of a site card as the wizard writes it.
inline std::string SiteCardLine(int slot, const std::string& description, const std::string& url)
{
    const std::string key = "E卡通" + kMember;
    return "]]7200]]n]]n]]www.vornasil.invalid]]" + description + "]]" + kMember + "-" + std::to_string(slot)
           + "]]答疑]]1]]无（网页：" + url + "）]]]]]]]]]]" + key + "]]答疑]]]]" + key + "]]]]]]\r\n";
}

class PravintTest : public testsupport::DialogTest<CPravintDlg> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dir.Write("news.ini", Site("晨报", "www.chenbao.example", "晨报：每日要闻")
                                  + Site("快讯", "www.kuaixun.example", "快讯：滚动新闻")
                                  + Site("日报", "www.ribao.example", "日报：本地新闻"));
        std::string search;
        for (int i = 1; i <= 5; ++i)
            search += Site("搜" + std::to_string(i), "www.s" + std::to_string(i) + ".example",
                           "搜索站" + std::to_string(i));
        dir.Write("search.ini", search);
        std::string defaults;
        for (int i = 1; i <= 6; ++i)
            defaults += Site("站" + std::to_string(i), i == 5 ? "" : "www.d" + std::to_string(i) + ".example",
                             "默认站" + std::to_string(i));
        dir.Write("default.ini", defaults);
        dir.Write("ps_data.ini", SlotLine(kMember + "-0", "团队成员——我是张三") + SlotLine(kMember + "-2", "我的茶叶", "企业100012"));
    }

    // Opens the wizard, shown.
    void Open()
    {
        ASSERT_TRUE(MakeWindow());
        Show();
    }
    // Clicks through to step 3, choosing news line news and search line search.
    void ToStepThree(int news = 1, int search = 1)
    {
        ASSERT_TRUE(Click(kSiteRadioIds[news - 1]));
        ASSERT_TRUE(Click(IDC_NEXT));
        ASSERT_TRUE(Click(kSiteRadioIds[search - 1]));
        ASSERT_TRUE(Click(IDC_NEXT));
        ASSERT_EQ(dlg->Step(), 3);
    }

    bool Checked(int id) const { return dlg->IsDlgButtonChecked(id) != 0; }
    // The radio buttons that are checked, as line numbers.
    std::vector<int> CheckedLines() const
    {
        std::vector<int> lines;
        for (int k = 0; k < kSiteLines; ++k)
            if (Checked(kSiteRadioIds[k]))
                lines.push_back(k + 1);
        return lines;
    }

    // The card slots the file holds now.
    CardSlotTable Slots() const
    {
        CardSlotTable table;
        EXPECT_EQ(ReadCardSlotFile(dir.Folder(), kMember.c_str(), table), SlotFileStatus::Ok);
        return table;
    }

    // Nothing reaches the hub for a while.
    void ExpectNothingSent()
    {
        platform::PumpEvents(100);
        EXPECT_TRUE(hub.got.empty());
    }
};

} // namespace ptest
