// The profile form's rules apart from the window: the hand-over record, the save's
// checks in their order, and the save datagram.
#include <gtest/gtest.h>

#include <string>

#include "ProfileForm.h"

namespace {

// A form that passes every check.
ProfileForm GoodForm()
{
    // Every field is filled and inside the ranges the cases below probe, counting two bytes per
    // Chinese character as the "name of 12 bytes" case does: the name is 6 bytes (3–12), the phone
    // 12 (7–15) and the address 13 (3–50). changePassword is left as ProfileForm sets it, so the
    // password cases tick it themselves.
    ProfileForm f;
    f.memberId = "100001";
    f.name = "张三丰";
    f.company = "西湖龙井茶行";
    f.phone = "0571-8765432";
    f.address = "杭州西湖路1号";
    f.mail = "zs@cha.example";
    f.web = "www.cha.example";
    f.remark = "remark";
    f.privacy = "私人";
    return f;
}

TEST(SelvonyraRules, LaunchRecordTakesTenMarkedFields)
{
    // Only five of the ten fields are compared per case; the other five are checked once, after
    // the loop, by a record whose fields are their own positions.
    struct Case {
        const char* what;
        std::string text;
        std::string id, name, company, city, hub;
    };
    // Each field must be ended by "]]". The ninth field is the city and the tenth the hub address,
    // so a record without the final mark loses the hub. In "100001]]张三]]茶行" the company has no
    // closing mark, so it and every later field come back empty. The "塢" case holds only if the
    // parser steps over two-byte characters instead of matching single bytes.
    const Case cases[] = {
        {"ten fields", "100001]]张三]]茶行]]0571]]杭州]]m]]w]]remark]]杭州]]127.0.0.1]]", "100001", "张三", "茶行",
         "杭州", "127.0.0.1"},
        {"text after the last mark is lost", "100001]]张三]]茶行]]0571]]杭州]]m]]w]]remark]]杭州]]127.0.0.1", "100001",
         "张三", "茶行", "杭州", ""},
        {"from the first missing mark every field is empty", "100001]]张三]]茶行", "100001", "张三", "", "", ""},
        // "塢" ends in the byte of "]": the name's end is the mark after the character.
        {"a character's second byte is no mark", "100001]]王塢]]茶行]]0571]]杭州]]m]]w]]remark]]杭州]]127.0.0.1]]",
         "100001", "王塢", "茶行", "杭州", "127.0.0.1"},
        {"empty text", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileLaunchRecord r = ParseProfileLaunchRecord(CString(c.text));
        EXPECT_EQ(r.memberId.str(), c.id);
        EXPECT_EQ(r.name.str(), c.name);
        EXPECT_EQ(r.company.str(), c.company);
        EXPECT_EQ(r.city.str(), c.city);
        EXPECT_EQ(r.hubAddress.str(), c.hub);
    }
    // Field n holds the text "n", so concatenating phone, address, mail, web and remark gives
    // "45678". That fixes their positions as fourth to eighth: ID, name, company, phone, address,
    // mail, web, remark, city, hub.
    ProfileLaunchRecord r = ParseProfileLaunchRecord("1]]2]]3]]4]]5]]6]]7]]8]]9]]10]]");
    EXPECT_EQ(std::string(r.phone.str() + r.address.str() + r.mail.str() + r.web.str() + r.remark.str()), "45678");
}

TEST(SelvonyraRules, SaveChecksRunInOrderAndNameTheBoxesToEmpty)
{
    // These are compared byte for byte with the check's message, so the prompt prefix, its
    // full-width colon and the blank after it must match exactly; some messages carry no prefix.
    const std::string name = "提示： 姓名不能为空", nameBlank = "提示： 姓名不能含有空格",
                      nameLength = "姓名必须2-6个汉字/3-12个字母";
    const std::string phone = "提示： 电话不能为空", phoneBlank = "提示： 电话不能含有空格",
                      phoneLength = "电话必须7-15位", phoneLetter = "电话不能含有字母";
    const std::string address = "提示： 地址不能为空", addressLength = "地址必须2-25个汉字/3-50个字母",
                      addressBlank = "提示： 地址不能含有空格";
    const std::string differ = "提示： 前后密码不一致", pwLength = "提示： 密码必须6-8位",
                      pwBlank = "提示： 密码不能含有空格";
    const std::string bracket = "提示：不能含有“]”符号，请重新输入...", fieldMark = "提示：系统符号出错！";
    // A mismatch or a bad length empties both password boxes. A blank or a mark empties only the
    // box it was found in, as the cases below expect.
    const unsigned pw = kPasswordBox | kPasswordAgainBox;

    // change edits a fresh GoodForm. emptied is the mask of box flags the refusal asks the window
    // to clear, and kNoBox goes with a passing form.
    struct Case {
        const char* what;
        void (*change)(ProfileForm&);
        std::string message; // empty: the form passes
        unsigned emptied;
    };
    // The boundary cases pin the byte ranges: name 3–12, phone 7–15, address 3–50 and, when
    // ticked, password 6–8. Only one refusal is returned, and a bad name is reported before a bad
    // phone. The unticked case shows that neither passwords nor the marks inside them are checked
    // until the box is ticked. A single "]" anywhere is refused with the bracket message, while
    // "~@" gets the field-mark message. The "傾" and "塢" cases need the checks to walk characters,
    // not bytes.
    const Case cases[] = {
        {"the good form", [](ProfileForm&) {}, "", kNoBox},
        {"name empty", [](ProfileForm& f) { f.name = ""; }, name, kNameBox},
        {"name with a blank, before its length", [](ProfileForm& f) { f.name = "a b"; }, nameBlank, kNameBox},
        {"name of 2 bytes", [](ProfileForm& f) { f.name = "ab"; }, nameLength, kNameBox},
        {"name of one Chinese character", [](ProfileForm& f) { f.name = "张"; }, nameLength, kNameBox},
        {"name of 3 bytes", [](ProfileForm& f) { f.name = "abc"; }, "", kNoBox},
        {"name of 12 bytes", [](ProfileForm& f) { f.name = "张三丰李四王"; }, "", kNoBox},
        {"name of 13 bytes", [](ProfileForm& f) { f.name = "abcdefghijklm"; }, nameLength, kNameBox},
        {"a bad name is named before a bad phone", [](ProfileForm& f) { f.name = ""; f.phone = ""; }, name, kNameBox},
        {"phone empty", [](ProfileForm& f) { f.phone = ""; }, phone, kPhoneBox},
        {"phone with a blank", [](ProfileForm& f) { f.phone = "0571 876543"; }, phoneBlank, kPhoneBox},
        {"phone of 6 bytes", [](ProfileForm& f) { f.phone = "876543"; }, phoneLength, kPhoneBox},
        {"phone of 7 bytes", [](ProfileForm& f) { f.phone = "8765432"; }, "", kNoBox},
        {"phone of 15 bytes", [](ProfileForm& f) { f.phone = "057187654321234"; }, "", kNoBox},
        {"phone of 16 bytes", [](ProfileForm& f) { f.phone = "0571876543212345"; }, phoneLength, kPhoneBox},
        {"lower-case letter as ninth character", [](ProfileForm& f) { f.phone = "05718765x2"; }, phoneLetter, kPhoneBox},
        {"phone beginning with a capital", [](ProfileForm& f) { f.phone = "T571876543"; }, phoneLetter, kPhoneBox},
        // "傾" ends in the byte of "A".
        {"a character's second byte is no letter", [](ProfileForm& f) { f.phone = "87654321傾"; }, "", kNoBox},
        {"address empty", [](ProfileForm& f) { f.address = ""; }, address, kAddressBox},
        {"address of 2 bytes", [](ProfileForm& f) { f.address = "ab"; }, addressLength, kAddressBox},
        {"address of 51 bytes", [](ProfileForm& f) { f.address = std::string(51, 'a').c_str(); }, addressLength,
         kAddressBox},
        {"address of 50 bytes", [](ProfileForm& f) { f.address = std::string(50, 'a').c_str(); }, "", kNoBox},
        {"address blank tested after its length", [](ProfileForm& f) { f.address = "西湖 路"; }, addressBlank,
         kAddressBox},
        {"unticked, differing passwords pass",
         [](ProfileForm& f) { f.password = "abc"; f.passwordAgain = "x y~@]"; }, "", kNoBox},
        {"ticked, differing", [](ProfileForm& f) { f.changePassword = true; f.password = "abcdef"; f.passwordAgain = "abcdeg"; },
         differ, pw},
        {"ticked, five letters", [](ProfileForm& f) { f.changePassword = true; f.password = f.passwordAgain = "abcde"; },
         pwLength, pw},
        {"ticked, a blank among seven", [](ProfileForm& f) { f.changePassword = true; f.password = f.passwordAgain = "abc d12"; },
         pwBlank, kPasswordBox},
        {"ticked, six", [](ProfileForm& f) { f.changePassword = true; f.password = f.passwordAgain = "abc123"; }, "", kNoBox},
        {"ticked, eight", [](ProfileForm& f) { f.changePassword = true; f.password = f.passwordAgain = "abc12345"; }, "",
         kNoBox},
        // The marks, in every field that is sent.
        {"field mark in the company", [](ProfileForm& f) { f.company = "茶~@行"; }, fieldMark, kCompanyBox},
        {"record mark in the name", [](ProfileForm& f) { f.name = "张]]三"; }, bracket, kNameBox},
        {"a bracket ending the address", [](ProfileForm& f) { f.address = "西湖路1号]"; }, bracket, kAddressBox},
        {"a bracket in the web address", [](ProfileForm& f) { f.web = "www.cha]example"; }, bracket, kWebBox},
        {"field mark in the remark", [](ProfileForm& f) { f.remark = "~@"; }, fieldMark, kRemarkBox},
        {"a bracket in the mail", [](ProfileForm& f) { f.mail = "]zs@cha"; }, bracket, kMailBox},
        {"field mark in the phone", [](ProfileForm& f) { f.phone = "0571~@876543"; }, fieldMark, kPhoneBox},
        {"ticked, a mark in the password",
         [](ProfileForm& f) { f.changePassword = true; f.password = f.passwordAgain = "ab~@cd"; }, fieldMark,
         kPasswordBox},
        {"ticked, a bracket in the repetition",
         [](ProfileForm& f) { f.changePassword = true; f.password = "abcdef"; f.passwordAgain = "abcde]"; }, bracket,
         kPasswordAgainBox},
        {"a character ending in the byte of ] is no bracket", [](ProfileForm& f) { f.name = "王塢"; }, "", kNoBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting each case from a fresh good form means the only difference from a passing form
        // is the case's own change.
        ProfileForm f = GoodForm();
        c.change(f);
        ProfileRefusal r = CheckProfileForm(f);
        // A null message means the form passed; it is compared as an empty string.
        EXPECT_EQ(r.message ? std::string(r.message) : std::string(), c.message);
        EXPECT_EQ(r.emptied, c.emptied);
    }
}

TEST(SelvonyraRules, SaveDatagramCarriesThePasswordOnlyWhenTicked)
{
    // The save datagram's field order differs from the launch record's: the company comes after
    // the address here. The privacy and password fields follow this head, each ended by "~@".
    const std::string head = "Selvonyra_save_all__100001~@张三丰~@0571-8765432~@杭州西湖路1号~@西湖龙井茶行~@"
                             "zs@cha.example~@www.cha.example~@remark~@";
    ProfileForm f = GoodForm();
    f.password = f.passwordAgain = "newpw1";
    // Unticked, the password field is sent empty even though both boxes hold "newpw1".
    EXPECT_EQ(ProfileSaveDatagram(f).str(), head + "私人~@~@");
    f.changePassword = true;
    f.privacy = "公开";
    EXPECT_EQ(ProfileSaveDatagram(f).str(), head + "公开~@newpw1~@");
}

} // namespace
