// The workspace page's resources: template 103, the two image strips of its lists, the
// decoration bitmaps, its icons, the menus of its buttons and its string.
#include "PageResource.h"
#include "afxres.h"

using platform::BitmapResource;
using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;
using platform::MenuResource;

namespace {

// Every control is a visible child window; all but the pictures are tab stops.
constexpr DWORD kList = LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_NOSCROLL | LVS_NOSORTHEADER | WS_TABSTOP | WS_VISIBLE;
// Push buttons. Several entries OR in BS_CENTER or BS_LEFT to place the caption, or WS_DISABLED,
// which makes the button start greyed and ignore clicks until it is enabled at run time.
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// Single-line edits with a border. ES_AUTOHSCROLL scrolls the text sideways as it is typed, so the
// 46-unit keyword box and the 187-unit status box can hold text wider than themselves.
constexpr DWORD kEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// SS_BITMAP makes the static draw a bitmap, named by the last field of each picture entry. Without
// WS_TABSTOP, Tab never stops on a picture.
constexpr DWORD kPicture = SS_BITMAP | WS_VISIBLE;

// A child template, 485 by 327 dialog units. DS_SETFONT makes the 9-point font named here fix the
// size of a dialog unit, so every position and size below scales with that font. Controls take
// their Tab order from the order of the entries, so reordering the entries reorders Tab.
const DialogResource kPageDialog{
    IDD_PAGE_SEARCH, WS_CHILD | DS_SETFONT, "", 0, 0, 485, 327, "宋体", 9,
    {
        {Ctl::ListView, IDC_CARD_LIST, "", 3, 91, 338, 215, kList},
        {Ctl::ListView, IDC_FRIEND_LIST, "", 345, 37, 68, 271, kList},
        {Ctl::ComboBox, IDC_GROUP_COMBO, "", 147, 6, 64, 96, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Edit, IDC_KEYWORD, "", 99, 6, 46, 13, kEdit},
        {Ctl::Edit, IDC_STATUS, "", 57, 314, 187, 12, kEdit},
        {Ctl::Button, IDC_SEARCH, "卖东西", 216, 6, 32, 13, kButton},
        {Ctl::Button, IDC_HELP_GROUP, "帮助", 278, 6, 21, 13, kButton},
        {Ctl::Button, IDC_NEWS, "", 378, 5, 35, 15, kButton},
        {Ctl::Button, IDC_SYSTEM_MENU, "", 348, 5, 30, 15, kButton},
        {Ctl::Button, IDC_FIND, "", 361, 26, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_COMPANY, "企业名片", 63, 31, 34, 12, kButton},
        {Ctl::Button, IDC_CAT_OFFERS, "优 惠", 99, 31, 30, 12, kButton},
        {Ctl::Button, IDC_CAT_LEISURE, "娱 乐", 133, 31, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_DINING, "餐 饮", 166, 31, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_TRAVEL, "旅 游", 199, 31, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_TRAINING, "培 训", 233, 32, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_SERVICES, "服 务", 266, 32, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_NEW_PRODUCTS, "新品推荐", 299, 32, 37, 12, kButton},
        {Ctl::Button, IDC_CAT_NAMECARDS, "个人名片", 63, 44, 34, 12, kButton},
        {Ctl::Button, IDC_CAT_JOBS, "招 聘", 99, 44, 30, 12, kButton},
        {Ctl::Button, IDC_CAT_CONSULTING, "咨 询", 133, 44, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_GAMES, "游 戏", 166, 44, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_FILMS, "影 视", 200, 44, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_HOUSING, "房 产", 233, 44, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_JOKES, "笑 话", 266, 44, 29, 12, kButton},
        {Ctl::Button, IDC_CAT_SECOND_HAND, "二手市场", 299, 44, 37, 12, kButton},
        {Ctl::Button, IDC_GROUP_1, "E卡111", 4, 58, 55, 12, kButton | BS_CENTER},
        {Ctl::Button, IDC_GROUP_2, "学习", 59, 58, 46, 12, kButton | BS_LEFT},
        {Ctl::Button, IDC_GROUP_3, "Lanport优惠促", 105, 58, 47, 12, kButton | BS_LEFT},
        {Ctl::Button, IDC_GROUP_4, "Lanport优惠促", 153, 58, 46, 12, kButton | BS_LEFT},
        {Ctl::Button, IDC_GROUP_5, "Lanport优惠促", 199, 58, 45, 12, kButton | BS_LEFT},
        {Ctl::Button, IDC_GROUP_6, "Lanport优惠促", 245, 58, 46, 12, kButton | BS_LEFT},
        {Ctl::Button, IDC_GROUP_7, "Lanport优惠促", 291, 58, 45, 12, kButton | BS_LEFT},
        {Ctl::Button, IDC_VIEW_FRIENDS, "好友信息", 19, 75, 35, 12, kButton},
        {Ctl::Button, IDC_VIEW_MINE, "我的信息", 75, 75, 35, 12, kButton},
        {Ctl::Button, IDC_VIEW_COLLECTED, "收藏卡", 132, 75, 32, 12, kButton},
        {Ctl::Button, IDC_VIEW_MESSAGES, "留言卡", 185, 75, 32, 12, kButton},
        {Ctl::Button, IDC_VIEW_NEWEST, "", 232, 73, 20, 14, kButton},
        {Ctl::Button, IDC_VIEW_MOST_CLICKED, "", 252, 73, 20, 14, kButton},
        {Ctl::Button, IDC_VIEW_TEMP_GROUP, "临时群时", 291, 75, 46, 11, kButton},
        {Ctl::Button, IDC_NEXT_PAGE, "", 318, 313, 23, 12, kButton},
        {Ctl::Button, IDC_ONLINE_ONLY, "", 290, 313, 28, 12, kButton},
        {Ctl::Button, IDC_BALANCE, "", 248, 313, 43, 12, kButton},
        {Ctl::Button, IDC_FRIEND_PAGE, "", 345, 310, 16, 15, kButton},
        {Ctl::Button, IDC_BLACKLIST, "", 361, 310, 35, 15, kButton | WS_DISABLED},
        {Ctl::Button, IDC_SPARE_1172, "", 396, 310, 17, 15, kButton | WS_DISABLED},
        {Ctl::Button, IDC_TEMP_GROUP_SPARE, "临时群", 439, 67, 39, 11, kButton},
        {Ctl::Static, 1305, "", 0, 0, 344, 91, kPicture, IDB_DECOR_HEADER},
        {Ctl::Static, 1306, "", 343, 0, 73, 37, kPicture, IDB_DECOR_TOP_RIGHT},
        {Ctl::Static, 1307, "", 413, 37, 2, 289, kPicture, IDB_DECOR_RIGHT},
        {Ctl::Static, 1308, "", 0, 42, 4, 268, kPicture, IDB_DECOR_LEFT},
        {Ctl::Static, 1309, "", 341, 40, 3, 267, kPicture, IDB_DECOR_EDGE},
        {Ctl::Static, 1310, "", 0, 306, 414, 21, kPicture, IDB_DECOR_BOTTOM},
        {Ctl::Static, 1311, "", 444, 0, 3, 37, kPicture, IDB_DECOR_NOTCH},
        {Ctl::Static, 1312, "", 428, 55, 5, 18, kPicture, IDB_DECOR_EDGE},
        {Ctl::Static, 1313, "", 447, 193, 11, 10, kPicture, IDB_DECOR_DOT},
    }};
// The pictures frame the lists edge to edge. The card list spans x 3 to 341 and y 91 to 306;
// picture 1309 starts at x 341 and the bottom band at y 306. The friend list ends at x 413, where
// picture 1307 starts. Moving or resizing a list opens a gap unless its pictures move with it.
// IDC_TEMP_GROUP_SPARE and pictures 1311 to 1313 sit right of the frame's edge at x 415, still
// inside the 485-unit width.
AFX_RESOURCE(kPageDialog);

// The card list's images, 16 pixels each: 0 a card, 1 owner online, 2 a "*" card, 3 and 4
// the blinking pair of a pushed card, 5 a pushed card seen, 6 online with comments, 7 spare.
const BitmapResource kCardImages{IDB_CARD_IMAGES, 128, 16, RGB(255, 255, 255), RGB(255, 255, 255), 16,
                                 {{RGB(140, 140, 140), "卡"},
                                  {RGB(0, 150, 60), "卡"},
                                  {RGB(49, 113, 198), "*"},
                                  {RGB(255, 120, 0), "$"},
                                  {RGB(220, 0, 0), "$"},
                                  {RGB(120, 60, 160), "$"},
                                  {RGB(0, 150, 60), "评"},
                                  {RGB(200, 200, 200), ""}}};
// A strip 128 pixels wide cut into 16-pixel cells gives 8 images, one per entry in order. The
// indices in the comment above therefore run 0 to 7, and a higher index names no image. Adding an
// image means widening the strip by 16. Images 1 and 6 share the green and differ only in glyph.
AFX_RESOURCE(kCardImages);

// The friend list's images: 0 offline, 1 online, 2 and 3 a friend's message blinking,
// 4 and 5 a stranger's.
const BitmapResource kFriendImages{IDB_FRIEND_IMAGES, 96, 16, RGB(255, 255, 255), RGB(255, 255, 255), 16,
                                   {{RGB(150, 150, 150), "友"},
                                    {RGB(0, 150, 60), "友"},
                                    {RGB(220, 0, 0), "信"},
                                    {RGB(255, 200, 0), "信"},
                                    {RGB(220, 0, 120), "客"},
                                    {RGB(255, 200, 0), "客"}}};
// 96 / 16 gives 6 cells for the six entries. Each blinking pair keeps one glyph and swaps its
// colour: red to yellow for a friend, magenta to yellow for a stranger. Showing the two indices in
// turn makes the item flash in place.
AFX_RESOURCE(kFriendImages);

// The decoration: pale blue bands around the lists, in the pixel sizes of their pictures.
const BitmapResource kDecorHeader{IDB_DECOR_HEADER, 516, 137, RGB(255, 255, 255), RGB(214, 231, 255)};
// Each decoration bitmap measures its picture's dialog-unit size times 1.5, with halves rounded
// up: the header's 344 by 91 units give 516 by 137 pixels. Resizing a picture in the template
// calls for the matching change here. The two top pieces pair white with the pale blue.
AFX_RESOURCE(kDecorHeader);
// 73 by 37 units at 343,0 give 110 by 56 pixels (109.5 and 55.5 rounded up). It overlaps the
// header by one unit and covers the top above the friend list.
const BitmapResource kDecorTopRight{IDB_DECOR_TOP_RIGHT, 110, 56, RGB(255, 255, 255), RGB(214, 231, 255)};
AFX_RESOURCE(kDecorTopRight);
// 414 by 21 units give 621 by 32. This piece and the next four pair the pale blue with a darker
// blue, the same blue as the '*' card image and several icon tiles. The band runs from y 306 down
// to the dialog's lower edge at 327, an area it shares with the status edit and the buttons along
// the bottom.
const BitmapResource kDecorBottom{IDB_DECOR_BOTTOM, 621, 32, RGB(214, 231, 255), RGB(49, 113, 198)};
AFX_RESOURCE(kDecorBottom);
// 4 by 268 units give 6 by 402. The strip runs from y 42 to 310 along the card list's left side at
// x 3.
const BitmapResource kDecorLeft{IDB_DECOR_LEFT, 6, 402, RGB(214, 231, 255), RGB(49, 113, 198)};
AFX_RESOURCE(kDecorLeft);
// 3 by 267 units give 5 by 401 (400.5 rounded up). Two pictures draw this bitmap: 1309 between the
// lists, and 1312 at 428,55, which is only 5 by 18 units.
const BitmapResource kDecorEdge{IDB_DECOR_EDGE, 5, 401, RGB(214, 231, 255), RGB(49, 113, 198)};
AFX_RESOURCE(kDecorEdge);
// 2 by 289 units give 3 by 434. The strip runs from y 37 to 326 down the friend list's right side.
const BitmapResource kDecorRight{IDB_DECOR_RIGHT, 3, 434, RGB(214, 231, 255), RGB(49, 113, 198)};
AFX_RESOURCE(kDecorRight);
// 3 by 37 units give 5 by 56, for picture 1311 at x 444.
const BitmapResource kDecorNotch{IDB_DECOR_NOTCH, 5, 56, RGB(214, 231, 255), RGB(49, 113, 198)};
AFX_RESOURCE(kDecorNotch);
// 11 by 10 units give 17 by 15. This is the only piece whose two colours are the same.
const BitmapResource kDecorDot{IDB_DECOR_DOT, 17, 15, RGB(49, 113, 198), RGB(49, 113, 198)};
AFX_RESOURCE(kDecorDot);

// Icons of the buttons: small tiles with a glyph.
const IconResource kIconNextPage{IDI_NEXT_PAGE, 16, RGB(49, 113, 198), RGB(255, 255, 255), "下"};
// Every icon shares the value 16 and the white second colour, so the icons differ only by first
// colour and glyph.
AFX_RESOURCE(kIconNextPage);
// Uses the green of the online images in both strips.
const IconResource kIconFind{IDI_FIND, 16, RGB(0, 150, 60), RGB(255, 255, 255), "查"};
AFX_RESOURCE(kIconFind);
const IconResource kIconTempGroup{IDI_TEMP_GROUP, 16, RGB(120, 60, 160), RGB(255, 255, 255), "群"};
AFX_RESOURCE(kIconTempGroup);
// News and the system menu share one magenta tile; only their glyphs tell them apart.
const IconResource kIconNews{IDI_NEWS, 16, RGB(255, 0, 255), RGB(255, 255, 255), "新"};
AFX_RESOURCE(kIconNews);
const IconResource kIconNewest{IDI_NEWEST, 16, RGB(255, 120, 0), RGB(255, 255, 255), "N"};
AFX_RESOURCE(kIconNewest);
// Forward and back share one blue tile and differ only in the direction of the arrow glyph.
const IconResource kIconFriendForward{IDI_FRIEND_PAGE_FORWARD, 16, RGB(49, 113, 198), RGB(255, 255, 255), "▼"};
AFX_RESOURCE(kIconFriendForward);
const IconResource kIconSystemMenu{IDI_SYSTEM_MENU, 16, RGB(255, 0, 255), RGB(255, 255, 255), "菜"};
AFX_RESOURCE(kIconSystemMenu);
const IconResource kIconFriendBack{IDI_FRIEND_PAGE_BACK, 16, RGB(49, 113, 198), RGB(255, 255, 255), "▲"};
AFX_RESOURCE(kIconFriendBack);
// Grey like card image 0, while the online search icon below takes the online green.
const IconResource kIconSearchAll{IDI_SEARCH_ALL, 16, RGB(140, 140, 140), RGB(255, 255, 255), "全"};
AFX_RESOURCE(kIconSearchAll);
const IconResource kIconSearchOnline{IDI_SEARCH_ONLINE, 16, RGB(0, 150, 60), RGB(255, 255, 255), "在"};
AFX_RESOURCE(kIconSearchOnline);
// The same red as card image 4 and friend image 2.
const IconResource kIconMostClicked{IDI_MOST_CLICKED, 16, RGB(220, 0, 0), RGB(255, 255, 255), "热"};
AFX_RESOURCE(kIconMostClicked);

// The menus of the buttons.
const MenuResource kMenuCategory{IDR_MENU_CATEGORY,
                                 {{0,
                                   "分类",
                                   {{ID_MENU_PUBLISH_QUICK, "信息发布"},
                                    {ID_MENU_PUBLISH_GUIDED, "导航发布：适合初级用户使用"},
                                    {ID_MENU_CATEGORY_INFO, "介绍"}}}}};
// Every menu holds a single titled popup. The {0, nullptr} entries, with no id and no text, fall
// between groups of items. One command id may sit in several menus, as ID_MENU_PUBLISH_QUICK does
// here and in the publisher group menu. Choosing it in any of them sends the same WM_COMMAND id,
// so one handler serves them all.
AFX_RESOURCE(kMenuCategory);
const MenuResource kMenuCategoryApply{
    IDR_MENU_CATEGORY_APPLY,
    {{0, "分类", {{ID_MENU_APPLY_CATEGORY_PUBLISHER, "申请发布权限"}, {ID_MENU_CATEGORY_INFO, "服务介绍"}}}}};
// ID_MENU_CATEGORY_INFO also appears above under another label: each menu has its own labels, but
// the command id is shared.
AFX_RESOURCE(kMenuCategoryApply);
const MenuResource kMenuGroupPublisher{
    IDR_MENU_GROUP_PUBLISHER,
    {{0,
      "群组",
      {{ID_MENU_PUBLISH_QUICK, "信息发布"}, {ID_MENU_PUBLISH_GUIDED, "导航发布：适合初级用户使用"}, {ID_MENU_DELETE_GROUP, "删除"}}}}};
// Offers the same two publishing commands as the category menu, followed by group deletion.
AFX_RESOURCE(kMenuGroupPublisher);
const MenuResource kMenuGroupReader{
    IDR_MENU_GROUP_READER,
    {{0, "群组", {{ID_MENU_DELETE_GROUP, "删除群组"}, {ID_MENU_APPLY_GROUP_PUBLISHER, "申请发布权限"}}}}};
// The reader's group menu keeps deletion, which is the same ID_MENU_DELETE_GROUP command as in the
// publisher menu, and trades the publishing commands for an application.
AFX_RESOURCE(kMenuGroupReader);
const MenuResource kMenuNotes{IDR_MENU_NOTES,
                              {{0, "收藏", {{ID_MENU_WRITE_NOTE, "我要记事"}, {ID_MENU_COLLECT_SITE, "我要收藏网站"}}}}};
AFX_RESOURCE(kMenuNotes);
const MenuResource kMenuFriendsCards{IDR_MENU_FRIENDS_CARDS,
                                     {{0,
                                       "好友",
                                       {{ID_MENU_FRIENDS_NAMECARDS, "名片"},
                                        {ID_MENU_FRIENDS_CONSULTING, "咨询"},
                                        {0, nullptr},
                                        {ID_MENU_FRIENDS_JOBS, "招聘"},
                                        {ID_MENU_FRIENDS_GAMES, "游戏"},
                                        {0, nullptr},
                                        {ID_MENU_FRIENDS_SALES, "销售"}}}}};
// Five commands in three groups, split by the two separator entries.
AFX_RESOURCE(kMenuFriendsCards);
const MenuResource kMenuTempGroup{IDR_MENU_TEMP_GROUP, {{0, "临时群", {{ID_MENU_COLLECT_TEMP_GROUP, "群组收藏"}}}}};
AFX_RESOURCE(kMenuTempGroup);

// The card list's menus of the member's own cards and applications.
const MenuResource kMenuOwnCardTop{IDR_MENU_OWN_CARD_TOP,
                                   {{0,
                                     "信息",
                                     {{ID_MENU_OPEN_LINK, "打开链接"},
                                      {0, nullptr},
                                      {ID_MENU_SET_RANKING, "设为排行榜"},
                                      {ID_MENU_CLEAR_RANKING, "清出排行榜"},
                                      {0, nullptr},
                                      {ID_MENU_DELETE_RECORD, "删除"}}}}};
// Unlike the plain own-card menu below, this one drops the details entry and adds the two ranking
// commands between separators.
AFX_RESOURCE(kMenuOwnCardTop);
const MenuResource kMenuOwnCard{IDR_MENU_OWN_CARD,
                                {{0,
                                  "信息",
                                  {{ID_MENU_OPEN_LINK, "打开链接"},
                                   {ID_MENU_CARD_DETAILS, "详细信息"},
                                   {0, nullptr},
                                   {ID_MENU_DELETE_RECORD, "删除"}}}}};
AFX_RESOURCE(kMenuOwnCard);
const MenuResource kMenuOwnApplication{IDR_MENU_OWN_APPLICATION,
                                       {{0, "申请", {{ID_MENU_WITHDRAW_APPLICATION, "撤消申请"}}}}};
// A pending application offers only withdrawal. The approved-application menu below wraps the same
// withdraw command with collecting and deletion.
AFX_RESOURCE(kMenuOwnApplication);
const MenuResource kMenuApprovedApplication{IDR_MENU_APPROVED_APPLICATION,
                                            {{0,
                                              "申请",
                                              {{ID_MENU_COLLECT_APPROVED, "立即收藏"},
                                               {ID_MENU_WITHDRAW_APPLICATION, "撤消申请"},
                                               {0, nullptr},
                                               {ID_MENU_DELETE_RECORD, "删除"}}}}};
AFX_RESOURCE(kMenuApprovedApplication);

// The card list's menus of everyone else's cards, groups, applications and messages.
const MenuResource kMenuOrdinaryCard{IDR_MENU_ORDINARY_CARD,
                                     {{0,
                                       "信息",
                                       {{ID_MENU_CARD_DETAILS, "详细信息"},
                                        {ID_MENU_OPEN_LINK, "打开链接"},
                                        {0, nullptr},
                                        {ID_MENU_COLLECT_CARD, "收藏"},
                                        {ID_MENU_LEAVE_MESSAGE, "留言"}}}}};
// The administrator menu further down repeats these four entries and adds deletion as a third
// group.
AFX_RESOURCE(kMenuOrdinaryCard);
const MenuResource kMenuMemberCard{IDR_MENU_MEMBER_CARD, {{0, "成员", {{ID_MENU_ADD_FRIEND, "加为好友"}}}}};
AFX_RESOURCE(kMenuMemberCard);
const MenuResource kMenuPublicGroup{IDR_MENU_PUBLIC_GROUP,
                                    {{0,
                                      "群组",
                                      {{ID_MENU_COLLECT_GROUP, "群组收藏"},
                                       {ID_MENU_APPLY_PUBLISHER, "发布权限申请"},
                                       {0, nullptr},
                                       {ID_MENU_LEAVE_MESSAGE, "E卡通"},
                                       {ID_MENU_GROUP_DESCRIPTION, "详细介绍"},
                                       {0, nullptr},
                                       {ID_MENU_LEAVE_MESSAGE, "留言"}}}}};
// Group collection here uses ID_MENU_COLLECT_GROUP. The temporary-group menu has its own
// ID_MENU_COLLECT_TEMP_GROUP under the same label.
AFX_RESOURCE(kMenuPublicGroup);
const MenuResource kMenuPrivateGroup{IDR_MENU_PRIVATE_GROUP,
                                     {{0,
                                       "群组",
                                       {{ID_MENU_APPLY_PRIVATE_READER, "私有群组：申请成为只读成员"},
                                        {ID_MENU_APPLY_PRIVATE_PUBLISHER, "私有群组：申请成为发布信息会员"},
                                        {0, nullptr},
                                        {ID_MENU_LEAVE_MESSAGE, "留言"}}}}};
// Both applications for a private group come first, and the message entry follows after a
// separator.
AFX_RESOURCE(kMenuPrivateGroup);
const MenuResource kMenuApplicationToMe{IDR_MENU_APPLICATION_TO_ME,
                                        {{0,
                                          "申请",
                                          {{ID_MENU_APPROVE_APPLICATION, "同意加入"},
                                           {ID_MENU_REFUSE_APPLICATION, "拒绝申请"},
                                           {0, nullptr},
                                           {ID_MENU_REPLY_LEAVE_WORD, "留言"}}}}};
// Its message entry uses ID_MENU_REPLY_LEAVE_WORD, the same command as the reply entry of the
// leave-word menu below, not ID_MENU_LEAVE_MESSAGE.
AFX_RESOURCE(kMenuApplicationToMe);
const MenuResource kMenuLeaveWord{IDR_MENU_LEAVE_WORD,
                                  {{0,
                                    "留言",
                                    {{ID_MENU_REPLY_LEAVE_WORD, "回复留言"},
                                     {ID_MENU_COLLECT_CARD, "收 藏"},
                                     {0, nullptr},
                                     {ID_MENU_SAME_TOPIC_LEAVE_WORDS, "同主题留言"},
                                     {ID_MENU_READ_LEAVE_WORDS, "已读留言"},
                                     {ID_MENU_NEW_LEAVE_WORDS, "新留言"},
                                     {0, nullptr},
                                     {ID_MENU_ADD_SENDER_AS_FRIEND, "加为好友"},
                                     {ID_MENU_DELETE_RECORD, "删 除"}}}}};
// Seven commands in three groups. Its collect and delete entries send the card menus'
// ID_MENU_COLLECT_CARD and ID_MENU_DELETE_RECORD, even though their labels carry a blank between
// the characters.
AFX_RESOURCE(kMenuLeaveWord);
const MenuResource kMenuOwnNotes{IDR_MENU_OWN_NOTES,
                                 {{0,
                                   "收藏",
                                   {{ID_MENU_CARD_DETAILS, "显示全部"},
                                    {ID_MENU_OPEN_LINK, "打开链接"},
                                    {0, nullptr},
                                    {ID_MENU_MY_NOTES_CARDS, "我的记事卡"},
                                    {ID_MENU_MY_SITE_CARDS, "我的网站收藏卡"},
                                    {0, nullptr},
                                    {ID_MENU_DELETE_RECORD, "删除"}}}}};
// Its first entry reuses ID_MENU_CARD_DETAILS under its own label. The middle group holds
// ID_MENU_MY_NOTES_CARDS and ID_MENU_MY_SITE_CARDS.
AFX_RESOURCE(kMenuOwnNotes);
const MenuResource kMenuAdministratorCard{IDR_MENU_ADMINISTRATOR_CARD,
                                          {{0,
                                            "信息",
                                            {{ID_MENU_CARD_DETAILS, "详细信息"},
                                             {ID_MENU_OPEN_LINK, "打开链接"},
                                             {0, nullptr},
                                             {ID_MENU_COLLECT_CARD, "收藏"},
                                             {ID_MENU_LEAVE_MESSAGE, "留言"},
                                             {0, nullptr},
                                             {ID_MENU_DELETE_RECORD, "删除"}}}}};
AFX_RESOURCE(kMenuAdministratorCard);

// The friend list's menus.
const MenuResource kMenuFriendOnline{IDR_MENU_FRIEND_ONLINE,
                                     {{0,
                                       "好友",
                                       {{ID_MENU_USER_CARDS, "Plimb信息"},
                                        {ID_MENU_SEND_FILE, "文件传送"},
                                        {0, nullptr},
                                        {ID_MENU_LEAVE_MESSAGE_TO_FRIEND, "留言"},
                                        {ID_MENU_CHAT, "对话"},
                                        {0, nullptr},
                                        {ID_MENU_UNBLACKLIST, "好友"},
                                        {ID_MENU_BLACKLIST, "黑名单"},
                                        {0, nullptr},
                                        {ID_MENU_DELETE_FRIEND, "删除"}}}}};
// The offline friend menu below keeps this one's order but drops file sending, chat and one
// separator.
AFX_RESOURCE(kMenuFriendOnline);
const MenuResource kMenuFriend{IDR_MENU_FRIEND,
                               {{0,
                                 "好友",
                                 {{ID_MENU_USER_CARDS, "Plimb信息"},
                                  {ID_MENU_LEAVE_MESSAGE_TO_FRIEND, "留言"},
                                  {0, nullptr},
                                  {ID_MENU_UNBLACKLIST, "好友"},
                                  {ID_MENU_BLACKLIST, "黑名单"},
                                  {0, nullptr},
                                  {ID_MENU_DELETE_FRIEND, "删除"}}}}};
AFX_RESOURCE(kMenuFriend);
const MenuResource kMenuFriendList{IDR_MENU_FRIEND_LIST,
                                   {{0,
                                     "名单",
                                     {{ID_MENU_SHOW_ALL_FRIENDS, "显示全部好友"},
                                      {ID_MENU_SHOW_ONLINE_FRIENDS, "显示全部在线好友"},
                                      {ID_MENU_SHOW_BLACKLIST, "显示黑名单"},
                                      {0, nullptr},
                                      {ID_MENU_REFRESH_STATES, "状态刷新"},
                                      {ID_MENU_USER_MEMBER_CARD, "属性..."}}}}};
// The self variant below adds ID_MENU_SET_GROUP_MEMBER at the top, set off by a separator, and
// leaves out the blacklist view.
AFX_RESOURCE(kMenuFriendList);
const MenuResource kMenuFriendListSelf{IDR_MENU_FRIEND_LIST_SELF,
                                       {{0,
                                         "名单",
                                         {{ID_MENU_SET_GROUP_MEMBER, "设为当前分类成员"},
                                          {0, nullptr},
                                          {ID_MENU_SHOW_ALL_FRIENDS, "显示全部好友"},
                                          {ID_MENU_SHOW_ONLINE_FRIENDS, "显示全部在线好友"},
                                          {0, nullptr},
                                          {ID_MENU_REFRESH_STATES, "状态刷新"},
                                          {ID_MENU_USER_MEMBER_CARD, "属性..."}}}}};
AFX_RESOURCE(kMenuFriendListSelf);

// The system menu.
const MenuResource kMenuSystem{IDR_MENU_SYSTEM,
                               {{0,
                                 "系统",
                                 {{ID_MENU_NEWS, "新闻娱乐"},
                                  {ID_MENU_HELP_PAGE, "帮助主页"},
                                  {0, nullptr},
                                  {ID_MENU_ACCOUNT, "账号管理"},
                                  {ID_MENU_SETTINGS, "系统选项"},
                                  {0, nullptr},
                                  {ID_MENU_EXIT, "退出"}}}}};
// Exit stands alone in the last group.
AFX_RESOURCE(kMenuSystem);

// A one-entry string table, passed straight to AFX_RESOURCE as a brace list of id and text pairs
// rather than as a named object.
AFX_RESOURCE({{IDS_NEXT_PAGE_TIP, "查找下一页"}});

} // namespace
