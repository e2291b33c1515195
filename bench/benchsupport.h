// What the benchmarks share: a monotonic clock, medians, and the search answers they feed
// the page.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

// Seconds on a monotonic clock.
inline double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds since from.
inline double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The median of v (the upper middle of an even count); 0 for none.
inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One card record of a search answer (19 fields, each ended by "~@"), card number n.
inline std::string CardRecordText(int n)
{
    std::string id = std::to_string(100000 + n) + "-1";
    std::string fields[19] = {"华光摄影工作室", "72", "n", "李华", "http://www.example.com/" + id,
                              "李华的名片：人像摄影 " + id, id, "* 答疑", "面议",
                              "室内外人像、证件照，当天取片。（网页：http://www.example.com/）", "2004-01-02 09:01:00",
                              "0571-800031", "城东路47号", "server.vornasil.invalid", "个人名片", "答疑", "杭州",
                              "个人名片100001", "3"};
    std::string text;
    for (const std::string& f : fields)
        text += f + "~@";
    return text;
}

} // namespace bench
