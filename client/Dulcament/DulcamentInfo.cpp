// The wizard's fixed texts.
#include "DulcamentInfo.h"

#include <initializer_list>
#include <string>

namespace {

const char* const kLineEnd = "\r\n";

// The rule above and below an example: 67 dashes.
CString Rule()
{
    return CString(std::string(67, '-'));
}

// One example card: heading, rule, keyword, subject, the content's lines (the later ones
// indented under the first), the web address with one blank after it and the closing
// rule, which ends its line only when closed is set.
CString ExampleBlock(const char* heading, const char* keyword, const char* subject,
                     std::initializer_list<const char*> content, const char* site, bool closed)
{
    CString text = CString(heading) + kLineEnd + Rule() + kLineEnd;
    text += CString("关键字：") + keyword + kLineEnd;
    text += CString("主  题：") + subject + kLineEnd;
    bool first = true;
    for (const char* line : content) {
        text += CString(first ? "内  容：" : "        ") + line + kLineEnd;
        first = false;
    }
    text += CString("网  站：") + site + " " + kLineEnd;
    text += Rule();
    if (closed)
        text += kLineEnd;
    return text;
}

} // namespace

CString StepOneInfo(const CString& categoryName)
{
    CString text = "您正在制作【" + categoryName + "】信息卡" + kLineEnd + kLineEnd;
    text += CString("信息卡服务：") + kLineEnd;
    text += CString("1、提供个人信息网络收藏、保存服务。作个人上网门户使用。") + kLineEnd;
    text += CString("2、提供团队、公司发布短小信息的服务，供他人搜索、与交流使用。") + kLineEnd;
    text += kLineEnd;
    text += ExampleBlock("举例一：用于收藏网页——收藏每天必看的体育新闻网页", "体育新闻",
                         "每天必看的篮球、足球新闻",
                         {"国内外赛事比分、球队转会消息，", "每天早上八点更新，点击链接即可打开。"},
                         "www.tiyu-xinwen.example", false);
    return text;
}

CString StepTwoInfo()
{
    CString text = kLineEnd;
    text += ExampleBlock("举例二：用于“介绍公司产品、服务”，供用户搜索联系！", "明远电器",
                         "空调、冰箱、洗衣机，送货上门",
                         {"经营各种品牌家用电器，市区内免费送货安装，", "电话：12345678，联系人：周先生。"},
                         "www.mingyuan.example", false);
    return text;
}

CString StepThreeInfo()
{
    CString text = kLineEnd;
    text += ExampleBlock("举例三：用于介绍“公司优惠、促销”，供用户搜索联系！", "明远电器",
                         "国庆期间空调八折优惠",
                         {"十月一日至七日，全场空调八折，", "买冰箱送电饭煲，电话：12345678。"},
                         "www.mingyuan.example", true);
    text += CString("选择主界面的“优惠促销”按钮，按鼠标右键，") + kLineEnd;
    text += "选择[新发布]，可以发布以上信息。";
    return text;
}
