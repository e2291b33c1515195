// Resource ids of the workspace page: its template and controls, the bitmaps and icons
// it shows, its menus and their commands, and its strings.
#pragma once

// The page's dialog template.
#define IDD_PAGE_SEARCH 103

// Lists, the group combo, the two edits.
#define IDC_CARD_LIST 1001
#define IDC_FRIEND_LIST 1286
#define IDC_GROUP_COMBO 1044
#define IDC_KEYWORD 1188
#define IDC_STATUS 1021

// Tool buttons.
#define IDC_SEARCH 1168
#define IDC_HELP_GROUP 1167
#define IDC_NEWS 1134
#define IDC_SYSTEM_MENU 1179
#define IDC_FIND 1290
#define IDC_NEXT_PAGE 12
#define IDC_ONLINE_ONLY 1287
#define IDC_BALANCE 1295
#define IDC_FRIEND_PAGE 1292
#define IDC_BLACKLIST 1289
#define IDC_SPARE_1172 1172
#define IDC_TEMP_GROUP_SPARE 1170

// Category buttons, in category-table order.
#define IDC_CAT_COMPANY 1300
#define IDC_CAT_OFFERS 1302
#define IDC_CAT_LEISURE 1303
#define IDC_CAT_DINING 1304
#define IDC_CAT_TRAVEL 1314
#define IDC_CAT_TRAINING 1315
#define IDC_CAT_SERVICES 1316
#define IDC_CAT_NEW_PRODUCTS 1317
#define IDC_CAT_NAMECARDS 1318
#define IDC_CAT_JOBS 1319
#define IDC_CAT_CONSULTING 1320
#define IDC_CAT_GAMES 1321
#define IDC_CAT_FILMS 1322
#define IDC_CAT_HOUSING 1323
#define IDC_CAT_JOKES 1324
#define IDC_CAT_SECOND_HAND 1325

// Group buttons 1 to 7.
#define IDC_GROUP_1 1291
#define IDC_GROUP_2 1293
#define IDC_GROUP_3 1294
#define IDC_GROUP_4 1296
#define IDC_GROUP_5 1297
#define IDC_GROUP_6 1298
#define IDC_GROUP_7 1299

// View buttons.
#define IDC_VIEW_FRIENDS 1326
#define IDC_VIEW_MINE 1327
#define IDC_VIEW_COLLECTED 1328
#define IDC_VIEW_MESSAGES 1329
#define IDC_VIEW_NEWEST 1330
#define IDC_VIEW_TEMP_GROUP 1331
#define IDC_VIEW_MOST_CLICKED 1332

// Pictures.
#define IDC_PICTURE_FIRST 1305
#define IDC_PICTURE_LAST 1313

// Commands bound to nothing that the page swallows.
#define IDC_SPARE_1003 1003
#define IDC_SPARE_1005 1005
#define IDC_SPARE_1007 1007

// Bitmaps: the two lists' image strips and the decoration.
#define IDB_CARD_IMAGES 243
#define IDB_FRIEND_IMAGES 245
#define IDB_DECOR_TOP_RIGHT 284
#define IDB_DECOR_BOTTOM 285
#define IDB_DECOR_LEFT 286
#define IDB_DECOR_EDGE 287
#define IDB_DECOR_RIGHT 288
#define IDB_DECOR_HEADER 290
#define IDB_DECOR_NOTCH 291
#define IDB_DECOR_DOT 292

// Icons.
#define IDI_NEXT_PAGE 199
#define IDI_FIND 238
#define IDI_TEMP_GROUP 248
#define IDI_NEWS 272
#define IDI_NEWEST 274
#define IDI_FRIEND_PAGE_FORWARD 276
#define IDI_SYSTEM_MENU 277
#define IDI_FRIEND_PAGE_BACK 282
#define IDI_SEARCH_ALL 283
#define IDI_SEARCH_ONLINE 284
#define IDI_MOST_CLICKED 295

// Menus of the buttons (sub-menu 0 is shown).
#define IDR_MENU_CATEGORY 298
#define IDR_MENU_GROUP_READER 299
#define IDR_MENU_GROUP_PUBLISHER 300
#define IDR_MENU_TEMP_GROUP 304
#define IDR_MENU_CATEGORY_APPLY 305
#define IDR_MENU_NOTES 307
#define IDR_MENU_FRIENDS_CARDS 308

// Their commands.
#define ID_MENU_PUBLISH_QUICK 32863
#define ID_MENU_DELETE_GROUP 32864
#define ID_MENU_COLLECT_TEMP_GROUP 32871
#define ID_MENU_APPLY_GROUP_PUBLISHER 32872
#define ID_MENU_APPLY_CATEGORY_PUBLISHER 32873
#define ID_MENU_CATEGORY_INFO 32874
#define ID_MENU_WRITE_NOTE 32876
#define ID_MENU_COLLECT_SITE 32877
#define ID_MENU_FRIENDS_NAMECARDS 32881
#define ID_MENU_FRIENDS_JOBS 32882
#define ID_MENU_FRIENDS_CONSULTING 32883
#define ID_MENU_FRIENDS_GAMES 32884
#define ID_MENU_FRIENDS_SALES 32885

// The own cards' commands: the card list's top-list and deletion items, the group
// member card, the guided publisher of the button menus.
#define ID_MENU_SET_RANKING 32841
#define ID_MENU_SET_GROUP_MEMBER 32842
#define ID_MENU_CLEAR_RANKING 32843
#define ID_MENU_DELETE_RECORD 32847
#define ID_MENU_WITHDRAW_APPLICATION 32849
#define ID_MENU_PUBLISH_GUIDED 32862
#define ID_MENU_OPEN_LINK 32792
#define ID_MENU_CARD_DETAILS 32797
#define ID_MENU_COLLECT_APPROVED 32855

// The card list's menus of the member's own cards and applications.
#define IDR_MENU_OWN_CARD_TOP 288
#define IDR_MENU_OWN_APPLICATION 293
#define IDR_MENU_APPROVED_APPLICATION 296
#define IDR_MENU_OWN_CARD 301

// The friends' commands the page takes from any menu it owns: one member's cards and
// member card, the card owner or the message sender as a friend.
#define ID_MENU_USER_CARDS 32829
#define ID_MENU_USER_MEMBER_CARD 32831
#define ID_MENU_ADD_FRIEND 32832
#define ID_MENU_ADD_SENDER_AS_FRIEND 32865

// The card list's other menus: ordinary, member, group and application cards, messages,
// notes, and the administrators' ordinary cards.
#define IDR_MENU_ORDINARY_CARD 274
#define IDR_MENU_MEMBER_CARD 283
#define IDR_MENU_PUBLIC_GROUP 294
#define IDR_MENU_PRIVATE_GROUP 295
#define IDR_MENU_APPLICATION_TO_ME 297
#define IDR_MENU_LEAVE_WORD 302
#define IDR_MENU_OWN_NOTES 303
#define IDR_MENU_ADMINISTRATOR_CARD 306

// Their commands: groups and applications, and the card, message and notes commands.
#define ID_MENU_COLLECT_GROUP 32850
#define ID_MENU_APPROVE_APPLICATION 32852
#define ID_MENU_REFUSE_APPLICATION 32853
#define ID_MENU_APPLY_PUBLISHER 32854
#define ID_MENU_APPLY_PRIVATE_READER 32856
#define ID_MENU_APPLY_PRIVATE_PUBLISHER 32857
#define ID_MENU_COLLECT_CARD 32858
#define ID_MENU_LEAVE_MESSAGE 32859
#define ID_MENU_POST_COMMENT 32860
#define ID_MENU_GROUP_DESCRIPTION 32861
#define ID_MENU_SAME_TOPIC_LEAVE_WORDS 32866
#define ID_MENU_NEW_LEAVE_WORDS 32868
#define ID_MENU_READ_LEAVE_WORDS 32869
#define ID_MENU_REPLY_LEAVE_WORD 32870
#define ID_MENU_MY_SITE_CARDS 32878
#define ID_MENU_MY_NOTES_CARDS 32879

// The friend list's menus: a click on an online friend, on any other friend; a right
// click with another member or with the member himself selected.
#define IDR_MENU_FRIEND_ONLINE 282
#define IDR_MENU_FRIEND_LIST 285
#define IDR_MENU_FRIEND_LIST_SELF 287
#define IDR_MENU_FRIEND 289

// Their commands.
#define ID_MENU_CHAT 32825
#define ID_MENU_DELETE_FRIEND 32827
#define ID_MENU_BLACKLIST 32828
#define ID_MENU_UNBLACKLIST 32830
#define ID_MENU_SHOW_ONLINE_FRIENDS 32833
#define ID_MENU_SHOW_ALL_FRIENDS 32834
#define ID_MENU_REFRESH_STATES 32837
#define ID_MENU_SEND_FILE 32839
#define ID_MENU_SHOW_BLACKLIST 32846
#define ID_MENU_LEAVE_MESSAGE_TO_FRIEND 32867

// The system menu of button 1179 and its commands.
#define IDR_MENU_SYSTEM 281
#define ID_MENU_NEWS 32815
#define ID_MENU_HELP_PAGE 32816
#define ID_MENU_ACCOUNT 32817
#define ID_MENU_SETTINGS 32818
#define ID_MENU_EXIT 32819

// Strings.
#define IDS_NEXT_PAGE_TIP 104
