/*
 * Builds well-formed hub datagrams and distorts them at random. HubSamples pairs codes with
 * payloads whose fields are mostly joined by '~@', filling in the ids and addresses from Names.
 * Mutator keeps the samples and a generator seeded by the caller. Next chooses among empty input,
 * noise, an untouched sample, or a sample passed through Mutate one or more times; it then caps
 * the result at kMaxDatagram and counts it by size. Mutate treats the first 20 bytes as the code
 * and the rest as fields, using Fields and Join to take them apart and rebuild them.
 */
#include "hostile_datagrams.h"

#include <algorithm>

namespace hostile {

namespace {

// The field mark is two bytes, which is why Fields steps past a mark by 2.
const char kF[] = "~@"; // field mark
const char kR[] = "]]"; // record mark

// Repeats s and cuts the result to exactly bytes; for example, Repeat("ab", 5) is "ababa". An
// empty s would never grow, so it yields 'x' fill instead.
std::string Repeat(const std::string& s, size_t bytes)
{
    std::string out;
    if (s.empty())
        return std::string(bytes, 'x');
    while (out.size() < bytes)
        out += s;
    out.resize(bytes);
    return out;
}

// Splits at every "~@" (the marks dropped).
std::vector<std::string> Fields(const std::string& payload)
{
    // The result is never empty: "" gives one empty field, and "a~@~@b" gives "a", "" and "b".
    // Mutate relies on this when it indexes a random field.
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
        size_t mark = payload.find(kF, at);
        if (mark == std::string::npos) {
            fields.push_back(payload.substr(at));
            return fields;
        }
        fields.push_back(payload.substr(at, mark - at));
        at = mark + 2;
    }
}

// Puts a mark between neighbouring fields, so Join(Fields(p)) gives p back.
std::string Join(const std::vector<std::string>& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); i++)
        out += (i ? kF : "") + fields[i];
    return out;
}

} // namespace

// Returns one well-formed sample per listed entry, using the names so ids and addresses are
// consistent. A few codes appear twice with different payloads. The last group has codes close to
// real ones, for example 'jxx_data_out_all___' with 19 characters.
std::vector<Sample> HubSamples(const Names& n)
{
    const std::string& me = n.ownId;
    const std::string& him = n.otherId;
    const std::string card = "龙井新茶~@答疑~@50~@2026-12-31~@home.b~@餐饮~@咨询~@河坊街~@" + him + "-3~@";
    // Two records follow these leading fields, numbered 1 and 2, and each has ']]' inside one
    // field.
    std::string cards = "00~@2~@";
    for (int i = 1; i <= 2; i++)
        cards += him + "-" + std::to_string(i) + "~@96~@m~@李四~@net~@标题" + std::to_string(i)
                 + "~@公司~@答疑~@10~@正文]]第二行~@rd~@0571-1~@地址~@";
    return {
        // The file-transfer tunnel.
        {"file_command_data___", him + "~@file_data_blocks_num000001abc"},
        {"receive_file_comm___", him + "~@file_ack"},
        {"file_command_data_ok", me + "~@file_data_blocks_num000002x~@y"},
        {"receive_file_comm_ok", me + "~@ack_from_receiver"},
        // The hub's own.
        {"wps_get_data_init___", me},
        {"vrm_edit_psID_neiok1", me + "-3~@标题"},
        // Flash-player windows.
        {"set_attrib_ini_start", "0~@" + me + "~@"},
        {"set_attrib__Cancel__", "0~@" + me + "~@"},
        {"set_attr_out_transmt", n.ownAddress + "]jxx_data_out_to_ser_4~@" + me + "~@" + him + "~@冒充"},
        // Account statement.
        {"Money_search_inOut__", "0~@10~@[dateTime] like  '26-12-14*' and [psID] = '" + me + "'~@"},
        {"Money_search_inOutOk", "0~@1~@" + me + "~@" + him + "~@K币:120~@对话转帐~@26-12-14 10:01:02~@"},
        // Chat windows.
        {"short_cent_ini_start", "0~@" + him},
        {"short_cent_Cancel___", "0~@" + him},
        {"jxx_data_out_transmt", n.ownAddress + "]jxx_data_out_to_ser_4~@" + me + "~@" + him + "~@名字~@h~@[4]x"},
        // Presence.
        {"Ipadd_Login_Chang_ok", ""},
        {"stop_myIpadd_Chang__", me},
        {"Are_You_Online_uID?1", me + "~@" + him + "~@"},
        {"He_is_online_ok_ID__", him + "~@4~@"},
        // Chat traffic and file offers.
        {"jxx_data_out_all____", "0~@" + me + "~@" + him + "~@李四~@peer.host~@[7]你好"},
        {"jxx_data_out_all____", "1~@" + me + "~@" + him + "~@李四~@~@[8]》对方已经退出！"},
        {"jxx_data_out_all_ok_", me + "~@" + him + "~@[5]@@~  暂时不在，请9分钟后联系"},
        {"jxx_data_out_all_ok_", me + "~@" + him + "~@m[7]x"},
        {"please_receive_file_", me + "~@" + n.serverAddress + "~@4567~@" + him + "~@报告.doc~@1024~@李四~@"
                                     + n.serverAddress + "~@"},
        {"pondrelo_no_receive_", n.ownAddress + "]4567"},
        {"please_set_street___", me + "~@x"},
        // Profile and settings.
        {"Selvonyra_save_all__", me + "~@王五~@0571-12345~@新地址~@新公司~@w@x.cn~@www.w.cn~@remark~@私人~@"},
        {"Selvonyra_and_cancel", me},
        {"user_Refurbish_ok___", me + "~@" + n.ownAddress + "~@"},
        {"Hoskandel_change____", "100101"},
        // The page: the server's answers and notices.
        {"PS_had_get_data__ok_", cards},
        {"get_ps_to_online_ok_", him + "-17~@96~@m~@Li~@net~@talk~@Co~@答疑~@10~@body~@rd~@tel~@addr~@"},
        {"search_good_i_am_ok_", me + "~@" + him + "~@90~@T1~@"},
        {"search_good_get_mem_", him + "~@" + me + "~@130~@"},
        {"DataBase_End_find___", ""},
        {"if_have_leave_wor_ok", "1"},
        {"leave_words_data2_ok", "]" + him + "]李四(lw:000001]标题]x]留言]完"},
        {"leave_words_da_error", ""},
        {"vrm_edit_psID_nei_c1", "a000001]记事正文"},
        {"user_record_man_ok__", "2" + me + "-3"},
        {"psm_data_publish_ok_", me + "-3~@d1~@"},
        // The page: the child programs' requests.
        {"talk_add_friends____", him + "~@李四~@home.b~@"},
        {"search_good_talk____", him + "~@T1~@90~@"},
        {"search_good_talk____", me + "~@" + him + "~@c~@9999~@茶叶~@"},
        {"plimb_start_Zub_talk", card},
        {"leave_words_pub_1___", "]" + him + "]李四]标题]x]真话]完"},
        {"pondreloLW_get_time_", "30"},
        {"vrm_card_data_pub___", "记事~@正文"},
        {"vrm_card_edit_chg___", "a77]" + std::string(43, 'x')},
        {"plimb_send_file_____", him + "~@李四~@home.b~@"},
        {"plimb_auto_talk_____", him},
        {"plimb_auto_talkStart", him + "~@李四~@home.b~@100]]200]]5000"},
        {"plimb_new_record____", him + "-3"},
        {"publish_data_all____", "5~@" + me + "-3~@720~@"},
        {"Pravint_publish_data", ""},
        {"find_use_member_____", "1]]" + him + "]]李]]"},
        {"Trellowen_del_rec___", "a000001"},
        // The sign-in window's, which a signed-in client no longer takes.
        {"go_to_system_now_ok_", me + "]]pw9]]"},
        {"Get_member_attrib_ok", me + "~@1500~@" + std::string(40, '1') + "~@x~@n~@"},
        // Codes nobody takes, near the real ones.
        {"jxx_data_out_all___", "_0~@" + me},
        {"Ipadd_Login_Change__", me},
        {"CS_is_Online__Tel1__", me + "~@"},
    };
}

// Moves the samples and names in and seeds m_rng, which the shuffle in Mutate also draws from.
Mutator::Mutator(uint32_t seed, std::vector<Sample> samples, Names names)
    : m_rng(seed), m_samples(std::move(samples)), m_names(std::move(names))
{
}

std::string Mutator::Field()
{
    static const char* const kFixed[] = {"",
                                         "-1",
                                         "0",
                                         "10",
                                         "5",
                                         "2147483648",
                                         "-2147483649",
                                         "99999999999999999999",
                                         "1e9",
                                         "0x7fffffff",
                                         "%s%s%n%x",
                                         "../../../../etc/passwd",
                                         "/tmp/x",
                                         "a]b",
                                         "]]",
                                         "~@",
                                         "]",
                                         "[",
                                         "[]",
                                         "[99999999999]",
                                         "(lw:",
                                         ":fl)",
                                         "<",
                                         ">",
                                         "127.0.0.1",
                                         "0.0.0.0",
                                         "在线",
                                         "》对方已经退出！",
                                         "\r\n",
                                         "http://example.invalid/x",
                                         "file:///etc/passwd"};
    // Cases 6 and 7 both fall to default, so the fixed list takes two of the eight outcomes. Case
    // 5 subtracts 5 from its draw, so the suffixes start at -5 and pass the '-3' the samples use.
    switch (Below(8)) {
    case 0: return m_names.ownId;
    case 1: return m_names.otherId;
    case 2: return m_names.ownAddress;
    case 3: return std::string(1 + Below(400), (char)('0' + Below(10)));
    case 4: return std::string(1 + Below(6000), 'x');
    case 5: return m_names.ownId + "-" + std::to_string((int)Below(40) - 5);
    default: return kFixed[Below(sizeof kFixed / sizeof *kFixed)];
    }
}

// Takes d by value and returns the changed copy. Any kind from 10 up takes the default branch.
std::string Mutator::Mutate(std::string d, int kind)
{
    static const char* const kMarks[] = {"~@", "]]", "]", "~", "@", "~@~@", "]]]]", "[", "]~@", "~@]]", "\0", ">"};
    static const std::vector<std::string> kBadGbk = {
        std::string("\x81"),     std::string("\xFF"),     std::string("\x80"),     std::string("\x81\x00", 2),
        std::string("\xFE\x7F"), std::string("\xA1\xFF"), std::string("\xB0\x7E"), std::string("\x81\x30"),
        std::string("\xC0"),     std::string("\xFE\xFE\xFE")};
    switch (kind) {
    case 0: // truncated: anywhere, or just around the code's end
        // Outcome 0 keeps the code exactly. Outcome 1 cuts at 19, 20 or 21 bytes. Outcomes 2 and 3
        // cut anywhere, down to nothing.
        switch (Below(4)) {
        case 0: return d.substr(0, std::min<size_t>(d.size(), 20));
        case 1: return d.substr(0, std::min<size_t>(d.size(), 19 + Below(3)));
        default: return d.substr(0, Below(d.size() + 1));
        }
    case 1: { // fields missing or shuffled
        // A payload no longer than the code has no fields to change.
        if (d.size() <= 20)
            return d;
        std::vector<std::string> f = Fields(d.substr(20));
        switch (Below(3)) {
        // Keeps a leading run of fields, drops one field, or reorders them with m_rng. Dropping
        // the only field leaves an empty payload.
        case 0: f.resize(Below(f.size() + 1)); break;
        case 1: f.erase(f.begin() + (long)Below(f.size())); break;
        default: std::shuffle(f.begin(), f.end(), m_rng); break;
        }
        return d.substr(0, 20) + Join(f);
    }
    case 2: { // separators in odd places
        size_t times = 1 + Below(4);
        for (size_t i = 0; i < times; i++) {
            std::string m = kMarks[Below(sizeof kMarks / sizeof *kMarks)];
            // The "\0" entry reads as an empty C string, so it is replaced here by a real zero
            // byte.
            if (m.empty())
                m = std::string(1, '\0');
            d.insert(Below(d.size() + 1), m);
        }
        return d;
    }
    case 3: { // zero bytes
        size_t times = 1 + Below(4);
        for (size_t i = 0; i < times; i++) {
            // An empty d can only take an insertion, since it has no byte to overwrite.
            if (!d.empty() && Below(2))
                d[Below(d.size())] = '\0';
            else
                d.insert(Below(d.size() + 1), 1, '\0');
        }
        return d;
    }
    case 4: { // invalid GBK, often at the very end
        size_t times = 1 + Below(3);
        for (size_t i = 0; i < times; i++) {
            const std::string& bad = kBadGbk[Below(kBadGbk.size())];
            // Half the insertions go at the very end; the rest go anywhere, the end included.
            d.insert(Below(2) ? d.size() : Below(d.size() + 1), bad);
        }
        return d;
    }
    case 5: { // oversized: the payload (or a field) repeated past 10,000 bytes
        // want is at least 10001. Either the whole body is repeated until head plus body reaches
        // want, or one field is overwritten by some field plus '我' repeated to that length. In the
        // second case the joined total can pass want and is capped in Next.
        size_t want = 10001 + Below(kMaxDatagram - 10001);
        std::string head = d.substr(0, std::min<size_t>(d.size(), 20));
        std::string body = d.size() > 20 ? d.substr(20) : std::string("x");
        if (Below(2))
            return head + Repeat(body, want - head.size());
        std::vector<std::string> f = Fields(body);
        f[Below(f.size())] = Repeat(f[Below(f.size())] + "我", want - head.size());
        return head + Join(f);
    }
    case 6: { // bytes flipped or overwritten
        size_t times = 1 + Below(8);
        for (size_t i = 0; i < times && !d.empty(); i++) {
            size_t at = Below(d.size());
            // Each pass either flips one bit of a byte or replaces the byte outright.
            d[at] = Below(2) ? (char)(d[at] ^ (1 << Below(8))) : (char)Below(256);
        }
        return d;
    }
    case 7: { // one sample's code with another's payload
        const Sample& other = m_samples[Below(m_samples.size())];
        // Keeps at most the code and appends the payload of any sample, possibly this same one.
        return d.substr(0, std::min<size_t>(d.size(), 20)) + other.payload;
    }
    case 8: { // a field replaced by a hostile value
        if (d.size() <= 20)
            return d + Field();
        std::vector<std::string> f = Fields(d.substr(20));
        size_t times = 1 + Below(2);
        // One or two fields are replaced, possibly the same field twice. One time in four, an
        // extra field is appended.
        for (size_t i = 0; i < times; i++)
            f[Below(f.size())] = Field();
        if (Below(4) == 0)
            f.push_back(Field());
        return d.substr(0, 20) + Join(f);
    }
    case 9: // two datagrams run together
        // Appends a whole second sample, code included.
        return d + m_samples[Below(m_samples.size())].Bytes();
    default: { // the code alone, or with one stray byte
        std::string head = d.substr(0, std::min<size_t>(d.size(), 20));
        return Below(2) ? head : head + std::string(1, (char)Below(256));
    }
    }
}

std::string Mutator::Next()
{
    std::string d;
    // Draws 0 and 1 give empty input, 2 to 4 give noise, 5 to 11 give an untouched sample, and 12
    // and up give a mutated one.
    size_t pick = Below(100);
    if (pick < 2) {
        // nothing at all
    } else if (pick < 5) {
        // noise
        d.resize(Below(Below(8) == 0 ? 30000 : 300));
        for (char& c : d)
            c = (char)Below(256);
    } else {
        const Sample& s = m_samples[Below(m_samples.size())];
        d = s.Bytes();
        // A few untouched: the real form, from a sender that may not send it.
        if (pick >= 12) {
            // Usually one pass; when Below(3) is 0, two or three passes stack their changes.
            size_t times = 1 + (Below(3) == 0 ? 1 + Below(2) : 0);
            for (size_t i = 0; i < times; i++) {
                // Oversized ones rarely, so that a run keeps its pace.
                int kind = (int)Below(11);
                // Kind 5 survives one draw in three; otherwise it becomes a field replacement.
                if (kind == 5 && Below(3) != 0)
                    kind = 8;
                d = Mutate(std::move(d), kind);
            }
        }
    }
    // Caps every outcome, including stacked oversized changes and noise drawn up to 30000 bytes.
    if (d.size() > kMaxDatagram)
        d.resize(kMaxDatagram);
    // Counts by size: empty, at most 20 bytes (the code or less), up to 10000, and longer.
    if (d.empty())
        empty++;
    else if (d.size() <= 20)
        short_++;
    else if (d.size() <= 10000)
        normal++;
    else
        oversized++;
    return d;
}

} // namespace hostile
