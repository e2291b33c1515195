// The category catalogue's texts. The example cards are invented: their names, numbers
// and addresses belong to nobody.
#include "CategoryCatalogue.h"

#include <iterator>

namespace {

// Template lines: a blank line of six (or ten) blanks and the closing note most cards
// carry, each with its CR LF.
#define BLANK6 "      \r\n"
// Ten blanks and CR LF: an indented continuation line in the new-product and job templates.
#define BLANK10 "          \r\n"
// Expanded into each literal where it appears, so changing it changes every template and example
// that uses it.
#define NOTE "注意：只接受二星级会员留言。\r\n"

// The fields follow CatalogueEntry's order: name, hint, template subject, template content,
// validity in hours (72, 720 or 7200 here), then the example's keyword, subject, content and web
// page. Adjacent literals and macros join into one string; for example, the service template is
// its two labelled lines, three BLANK6 lines, two more labelled lines, one BLANK6, an empty line
// and NOTE. Only the first entry has a template subject. The order here is the order
// CatalogueEntries returns.
const CatalogueEntry kCatalogue[] = {
    {"服务", "如：便民服务、家政服务。", "提供:等服务",
     "名称：\r\n业务：\r\n" BLANK6 BLANK6 BLANK6 "电话：\r\n地址：\r\n" BLANK6 "\r\n" NOTE, 7200,
     "安心家政", "钟点工、保姆、月嫂上门服务",
     "名称：安心家政服务社\r\n业务：钟点工、保姆、月嫂、老人陪护\r\n      家电清洗、地板打蜡\r\n"
     "      新居开荒保洁\r\n      小件搬运\r\n电话：5550123\r\n地址：城东区和平路18号\r\n"
     "      （和平商场对面）\r\n\r\n" NOTE,
     "www.vornasil.invalid/service/anxin.htm"},
    {"餐饮", "如:湖畔小厨、老街面馆。", "",
     "名称：\r\n地址：\r\n订宴电话：\r\n\r\n名称：\r\n地址：\r\n订宴电话：\r\n\r\n名称：\r\n地址：\r\n订宴电话：\r\n\r\n" NOTE,
     7200, "湖畔小厨", "湖畔小厨：家常菜，承办宴席",
     "名称：湖畔小厨（总店）\r\n地址：南湖路66号\r\n订宴电话：5550188\r\n\r\n"
     "名称：湖畔小厨（城西店）\r\n地址：西园街9号\r\n订宴电话：5550199\r\n\r\n"
     "名称：老街面馆\r\n地址：老街口3号\r\n订宴电话：5550166\r\n\r\n" NOTE,
     "www.vornasil.invalid/food/hupan.htm"},
    {"娱乐与运动", "如:一千零一夜、篮球赛。", "",
     "名称：\r\n介绍：\r\n" BLANK6 BLANK6 BLANK6 "电话：\r\n地址：\r\n\r\n" NOTE, 720, "周末篮球",
     "周末业余篮球友谊赛，欢迎组队报名",
     "名称：周末业余篮球友谊赛\r\n介绍：每周六下午两点开赛\r\n      五人制，每队可报十人\r\n"
     "      报名免费，提供饮用水\r\n      胜队有小奖品\r\n电话：5550234\r\n地址：体育中心三号场地\r\n\r\n" NOTE,
     "www.example.com/basketball.htm"},
    {"优惠与促销", "如:电脑优惠、店庆优惠。", "",
     "名称：\r\n时间：\r\n介绍：\r\n" BLANK6 BLANK6 BLANK6 BLANK6 BLANK6 "电话：\r\n" NOTE, 72, "店庆优惠",
     "电脑城十周年店庆，全场九折",
     "名称：星河电脑城十周年店庆\r\n时间：本月1日至7日\r\n介绍：全场商品九折\r\n"
     "      购机送鼠标垫和清洁套装\r\n      笔记本电脑免费贴膜\r\n      旧机可折价换新机\r\n"
     "      每天前十名顾客另有礼品\r\n      （详情见店内公告）\r\n电话：5550345\r\n" NOTE,
     "www.example.net/sale.htm"},
    {"旅游", "如:黄山一日游、东方旅行社。", "",
     "名称：\r\n介绍：\r\n" BLANK6 BLANK6 BLANK6 "行程：\r\n" BLANK6 "电话：\r\n" NOTE, 720, "青山一日游",
     "青山湖一日游，每人一百二十元",
     "名称：青山湖一日游\r\n介绍：乘船游湖、登山观景\r\n      含往返车费、午餐、门票\r\n"
     "      每周二、四、六发团\r\n      导游全程陪同\r\n行程：早七点出发，晚六点返回\r\n"
     "      集合地点：火车站广场\r\n电话：5550456\r\n" NOTE,
     ""},
    {"培训", "如:电脑培训、美容培训。", "",
     "名称：\r\n介绍：\r\n" BLANK6 BLANK6 BLANK6 BLANK6 BLANK6
     "电话：                   联系人：\r\n电子邮件：\r\n" NOTE,
     720, "电脑培训", "电脑入门与办公软件培训班招生",
     "名称：晨光电脑培训班\r\n介绍：电脑入门、打字、上网\r\n      文字处理、表格制作\r\n"
     "      小班教学，每班十人\r\n      白天班、晚班、周末班\r\n      学完可免费重听\r\n"
     "电话：5550567            联系人：王老师\r\n电子邮件：chenguang@example.org\r\n" NOTE,
     ""},
    {"企业", "如:今安广告、美菱冰箱。", "",
     "地址：\r\n电话：\r\n联系人：\r\n邮箱：\r\n业务：\r\n" BLANK6 "注：\r\n\r\n" NOTE, 7200, "明远印刷",
     "明远印刷厂：名片、画册、包装印刷",
     "地址：工业园区长江路5号\r\n电话：5550678\r\n联系人：李经理\r\n邮箱：mingyuan@example.org\r\n"
     "业务：名片、信封、画册、海报\r\n      纸箱及包装盒印刷\r\n注：量大从优，送货上门\r\n\r\n" NOTE,
     ""},
    {"新品推荐", "如:联想PDA、彩信手机。", "",
     "特点：\r\n" BLANK6 BLANK6 "主流配置：\r\n" BLANK10
     "电话：\r\n\r\n注意1：详细信息请打开链接。\r\n\r\n注意2：只接受二星级会员留言。\r\n",
     72, "新款手机", "新款大屏彩屏手机到货",
     "特点：大屏幕彩屏，和弦铃声\r\n      内置摄像头\r\n      待机时间长\r\n主流配置：\r\n"
     "          六万五千色屏幕、三十万像素摄像头\r\n电话：5550789\r\n\r\n"
     "注意1：详细信息请打开链接。\r\n\r\n注意2：只接受二星级会员留言。\r\n",
     "www.example.org/phone.htm"},
    {"个人名片", "如:我的名片。", "",
     "姓名：                   电话：\r\n职务： \r\nmail： \r\nplimb：\r\n业务：1、\r\n      2、\r\n爱好：\r\n" NOTE,
     7200, "我的名片", "张小明的名片",
     "姓名：张小明             电话：5550890\r\n职务： 销售经理\r\nmail： xiaoming@example.org\r\n"
     "plimb：000123\r\n业务：1、办公用品批发\r\n      2、打印耗材配送\r\n爱好：下棋、钓鱼\r\n" NOTE,
     ""},
    {"房产", "如:房屋出租、东海花园。", "",
     "市区：\r\n类型：\r\n面积：\r\n新旧程度：\r\n装修：\r\n价格：\r\n设施：\r\n位置：\r\n交通状况：\r\n招商电话：\r\n\r\n" NOTE,
     720, "房屋出租", "城北两室一厅出租，月租八百元",
     "市区：城北区\r\n类型：两室一厅\r\n面积：七十平方米\r\n新旧程度：八成新\r\n装修：简单装修\r\n"
     "价格：每月八百元\r\n设施：热水器、空调、电话\r\n位置：北园小区五栋\r\n"
     "交通状况：步行五分钟到公交站\r\n招商电话：5550901\r\n\r\n" NOTE,
     ""},
    {"招聘", "如:求职、招聘。", "",
     "姓名：      性别：    出生：       户口：    \r\n毕业:毕业/学院/专业\r\n希望行业：\r\n" BLANK10
     "工作经验： \r\n要求年薪： \r\n电子邮件： \r\n电话：\r\n地址：\r\n\r\n" NOTE,
     72, "求职", "会计专业毕业生求职",
     "姓名：刘芳  性别：女  出生：1980年  户口：本市\r\n毕业:毕业/财经学院/会计\r\n希望行业：财务、审计\r\n"
     "          也可做文员\r\n工作经验： 两年\r\n要求年薪： 面议\r\n电子邮件： liufang@example.org\r\n"
     "电话：5551012\r\n地址：城南区幸福街20号\r\n\r\n" NOTE,
     ""},
    {"咨询", "如:VC咨询、保健咨询。", "", "范围：\r\n介绍：\r\n" BLANK6 "\r\n注意：\r\n", 7200, "保健咨询",
     "免费中老年保健咨询",
     "范围：中老年人日常保健\r\n介绍：由退休医生坐诊解答\r\n      每周一至周五上午\r\n\r\n" NOTE, ""},
    {"游戏", "如:物品交流、门派招聘。", "", "出售：\r\n" BLANK6 "购入：\r\n" BLANK6 "\r\n" NOTE, 72, "物品交流",
     "出售游戏装备，换购稀有坐骑",
     "出售：三级宝剑一把、回血药水五十瓶\r\n      价格面议\r\n购入：稀有坐骑\r\n      可用金币或装备交换\r\n\r\n" NOTE,
     ""},
    {"影视在线", "如:影视交换、影视点播", "", "资源：\r\n" BLANK6 "提供方式：\r\n" BLANK6 "换入：\r\n\r\n" NOTE, 7200,
     "影视交换", "老电影光盘交换",
     "资源：经典老电影光盘两百余张\r\n      多为黑白故事片\r\n提供方式：交换或借阅\r\n      同城可上门\r\n"
     "换入：纪录片光盘\r\n\r\n" NOTE,
     ""},
    {"笑话集锦", "如:电脑笑话、儿童笑话。", "", "\r\n\r\n\r\n\r\n注意：不接收留言。\r\n", 720, "电脑笑话",
     "电脑笑话一则",
     "学生问老师：“电脑死机了怎么办？”\r\n老师说：“别急，重新启动。”\r\n学生说：“重新启动以后，\r\n"
     "它还是不理我。”\r\n注意：不接收留言。\r\n",
     ""},
    {"二手市场", "如:联想电脑、电脑桌。", "", "名称：\r\n介绍：\r\n" BLANK6 "报价：\r\n电话：\r\n\r\n" NOTE, 72,
     "九成自行车", "红色女用26自行车",
     "名称：红色女用26自行车\r\n介绍：九成新、\r\n" BLANK6 "报价：80元（价格还可以具体协商）\r\n电话：5551234\r\n\r\n" NOTE,
     ""},
};

#undef BLANK6
#undef BLANK10
#undef NOTE

} // namespace

// Linear search that returns the first exact match. An empty name, or one that still carries
// digits, gives null.
const CatalogueEntry* FindCatalogueEntry(const CString& name)
{
    for (const CatalogueEntry& entry : kCatalogue)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

// Sets count to the sixteen entries of the static array and returns that array, which lasts for
// the whole program.
const CatalogueEntry* CatalogueEntries(int& count)
{
    count = (int)std::size(kCatalogue);
    return kCatalogue;
}
