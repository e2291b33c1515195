// Small movies of our own for the tests, written in the tests themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A small movie of our own: an uncompressed SWF of the given frames and rate whose one
// tag before the frames sets the background colour.
inline std::string MakeSwf(int frames, int rate, uint32_t rgb)
{
    std::string body;
    // The frame rectangle, 0..8000 x 0..6000 twips, in fields of 15 bits.
    {
        const int nbits = 15;
        std::vector<bool> bits;
        auto put = [&](uint32_t v, int n) {
            for (int i = n - 1; i >= 0; i--)
                bits.push_back((v >> i) & 1u);
        };
        put(nbits, 5);
        put(0, nbits);
        put(8000, nbits);
        put(0, nbits);
        put(6000, nbits);
        while (bits.size() % 8)
            bits.push_back(false);
        for (size_t i = 0; i < bits.size(); i += 8) {
            unsigned char c = 0;
            for (int b = 0; b < 8; b++)
                c = (unsigned char)(c << 1 | (bits[i + b] ? 1 : 0));
            body.push_back((char)c);
        }
    }
    body.push_back(0);                 // rate, fraction
    body.push_back((char)rate);        // rate, whole frames a second
    body.push_back((char)(frames & 0xff));
    body.push_back((char)(frames >> 8));
    body += std::string("\x43\x02", 2);  // SetBackgroundColor, 3 bytes
    body.push_back((char)(rgb >> 16));
    body.push_back((char)(rgb >> 8));
    body.push_back((char)rgb);
    for (int f = 0; f < frames; f++)
        body += std::string("\x40\x00", 2);  // ShowFrame
    body += std::string("\x00\x00", 2);      // End
    uint32_t length = (uint32_t)(8 + body.size());
    std::string swf = "FWS";
    swf.push_back(6);
    for (int i = 0; i < 4; i++)
        swf.push_back((char)(length >> (8 * i)));
    return swf + body;
}

} // namespace testsupport
