// The category descriptions. Each is laid out alike: an empty first line, the heading
// with the long rule behind it, the body lines (a motto or summary may stand above a
// shorter rule), and the long rule again at the end.
#include "GroupInfoTexts.h"

#include <cstring>

// The rules: the long one closes the heading and the text, the middle one parts a motto
// from its list, the short one a list from a closing note.
#define LONG_RULE "-----------------------------------------------------------\r\n"
// The rules are plain dash lines ending in CRLF; the heading's rule follows the heading on the
// same line, since HEADING puts no line break before LONG_RULE.
#define MIDDLE_RULE "---------------------------------------\r\n"
#define SHORT_RULE "-------------------------------\r\n"
// Builds the opening of a text by joining adjacent literals: a blank line, then the quoted word
// with its suffix and the long rule behind it. For example HEADING("餐饮") gives CRLF, “餐饮”群组介绍, the
// dashes and a closing CRLF; word must be a string literal.
#define HEADING(word) "\r\n“" word "”群组介绍" LONG_RULE

namespace {

// One category: the name it is looked up by and its full description, both pointing at string
// literals that live for the whole program.
struct GroupInfo {
    const char* name;
    const char* text;
};

// GroupInfoText searches this front to back, so with a repeated name only the first entry's text
// is ever returned; every entry ends with LONG_RULE and breaks lines with CRLF, which a multi-line
// edit control needs.
const GroupInfo kGroups[] = {
    {"服务", HEADING("便民服务")
                 "“生活中的小事，交给便民服务”\r\n\r\n"
                 MIDDLE_RULE
                 "为Lanport市民汇集日常生活的各类便民信息：\r\n\r\n"
                 "1、家政、保洁、搬家、开锁与家电维修\r\n\r\n"
                 "2、水、电、燃气与通讯业务的办理指南\r\n\r\n"
                 "3、医院、药店与银行网点的查询\r\n\r\n"
                 SHORT_RULE
                 "常用服务电话请看本群组的卡片\r\n"
                 LONG_RULE},
    {"餐饮", HEADING("餐饮")
                 "“吃在Lanport，一卡在手”\r\n\r\n"
                 MIDDLE_RULE
                 "1、中餐、西餐、快餐与特色小吃的店家信息\r\n\r\n"
                 "2、订餐、送餐与宴席预订\r\n\r\n"
                 "3、新店开张与每周特价菜\r\n\r\n"
                 LONG_RULE},
    {"娱乐与运动", HEADING("娱乐与运动")
                       "提供Lanport的娱乐场所与运动场馆信息\r\n\r\n"
                       "1、歌厅、影院、茶馆与酒吧\r\n\r\n"
                       "2、球馆、泳池、健身房的开放时间与价格\r\n\r\n"
                       "3、约球、约跑与户外活动的组队\r\n\r\n"
                       LONG_RULE},
    {"优惠与促销", HEADING("优惠与促销")
                       "“省钱的消息，第一时间知道”\r\n\r\n"
                       MIDDLE_RULE
                       "汇集Lanport商家的打折、优惠与促销信息\r\n\r\n"
                       "1、商场与超市的打折活动\r\n\r\n"
                       "2、会员卡、优惠券与团购\r\n\r\n"
                       LONG_RULE},
    {"咨询", HEADING("咨询")
                 "提供免费、收费的咨询服务\r\n"
                 LONG_RULE},
    {"培训", HEADING("培训")
                 "“学无止境”\r\n\r\n"
                 MIDDLE_RULE
                 "提供Lanport各类培训机构的课程信息\r\n\r\n"
                 "1、电脑、外语与职业技能培训\r\n\r\n"
                 "2、中小学辅导与兴趣班\r\n\r\n"
                 "3、家教的求聘信息\r\n\r\n"
                 LONG_RULE},
    {"企业", HEADING("企业")
                 "展示Lanport企业的形象、产品与服务\r\n\r\n"
                 "1、企业简介与联系方式\r\n\r\n"
                 "2、产品目录与报价\r\n\r\n"
                 "3、企业之间的合作与供求信息\r\n\r\n"
                 LONG_RULE},
    {"二手市场", HEADING("二手市场")
                     "“闲置的东西，换个主人”\r\n\r\n"
                     MIDDLE_RULE
                     "为Lanport市民提供二手物品的买卖与交换信息\r\n\r\n"
                     "1、电脑、手机与家用电器\r\n\r\n"
                     "2、家具、书籍与自行车\r\n\r\n"
                     "3、以物换物\r\n\r\n"
                     LONG_RULE},
    {"相约Lanport", HEADING("相约Lanport")
                        "“有缘千里来相会”\r\n\r\n"
                        MIDDLE_RULE
                        "为在Lanport生活的朋友提供交友与聚会的信息\r\n\r\n"
                        "1、同城交友\r\n\r\n"
                        "2、同学、同乡与同好的聚会\r\n\r\n"
                        LONG_RULE},
    {"房产", HEADING("房产")
                 "提供Lanport的房屋买卖与租赁信息\r\n\r\n"
                 "1、新楼盘与二手房\r\n\r\n"
                 "2、出租、求租与合租\r\n\r\n"
                 "3、装修与物业服务\r\n\r\n"
                 LONG_RULE},
    {"招聘", HEADING("招聘")
                 "“找工作，找人才”\r\n\r\n"
                 MIDDLE_RULE
                 "为Lanport的企业与求职者提供招聘与求职信息\r\n\r\n"
                 "1、全职与兼职招聘\r\n\r\n"
                 "2、个人求职简历\r\n\r\n"
                 "3、人才交流会的时间与地点\r\n\r\n"
                 LONG_RULE},
    {"旅游", HEADING("旅游")
                 "“读万卷书，行万里路”\r\n\r\n"
                 MIDDLE_RULE
                 "1、Lanport出发的旅游线路与报价\r\n\r\n"
                 "2、机票、车票与酒店预订\r\n\r\n"
                 "3、游记与景点介绍\r\n\r\n"
                 LONG_RULE},
    {"游戏", HEADING("游戏")
                 "1、提供游戏物品的交流信息\r\n\r\n"
                 "2、提供游戏技巧的交流信息\r\n\r\n"
                 LONG_RULE},
    {"影视在线", HEADING("影视在线")
                     "提供Lanport影院的排片与新片信息\r\n\r\n"
                     "1、本周上映的影片\r\n\r\n"
                     "2、影评与观后感\r\n\r\n"
                     "3、电视节目预告\r\n\r\n"
                     LONG_RULE},
    {"笑话集锦", HEADING("笑话集锦")
                     "“笑一笑，十年少”\r\n\r\n"
                     MIDDLE_RULE
                     "1、每日笑话\r\n\r\n"
                     "2、幽默故事与漫画\r\n\r\n"
                     LONG_RULE},
    {"新品推荐", HEADING("新品推荐")
                     "推荐Lanport商家的新品\r\n\r\n"
                     "1、数码与家电新品\r\n\r\n"
                     "2、服装与日用新品\r\n\r\n"
                     "3、新品的试用与评价\r\n\r\n"
                     LONG_RULE},
};

// Repeats the names of kGroups by index, in the same order: a group added to or removed from
// kGroups must be matched here by hand, or GroupInfoNames reports a list out of step with the
// lookups.
const char* const kNames[] = {
    kGroups[0].name,  kGroups[1].name,  kGroups[2].name,  kGroups[3].name,  kGroups[4].name,  kGroups[5].name,
    kGroups[6].name,  kGroups[7].name,  kGroups[8].name,  kGroups[9].name,  kGroups[10].name, kGroups[11].name,
    kGroups[12].name, kGroups[13].name, kGroups[14].name, kGroups[15].name,
};

} // namespace

// Returns a pointer into static storage, so the caller may keep it without copying and must not
// free it.
const char* GroupInfoText(const char* name)
{
    if (!name)
        return "";
    // A linear scan with exact byte comparison: there is no trimming or case folding, so "服务 "
    // with a trailing blank finds nothing.
    for (const GroupInfo& group : kGroups)
        if (std::strcmp(group.name, name) == 0)
            return group.text;
    // An unknown name and a null one both give the empty string rather than null, so callers can
    // show the result directly.
    return "";
}

const char* const* GroupInfoNames(int& count)
{
    // Taken from the array's size, 16 with the current table; count is set before the pointer is
    // returned and needs no prior value.
    count = (int)(sizeof kNames / sizeof kNames[0]);
    return kNames;
}
