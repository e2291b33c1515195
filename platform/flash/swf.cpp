// The header of a movie file: signature, length, stage, frame rate and count, and the
// background colour set before the first frame.
#include <QByteArray>

#include <cstring>

#include "afxflash.h"

namespace platform {

namespace {

// Movies this size or larger are not taken: no movie the player shows comes near it, and a
// forged length must not make it reserve that much.
const unsigned long kMaxLength = 64ul << 20;

class BitReader {
public:
    BitReader(const unsigned char* p, size_t n) : m_p(p), m_n(n) {}
    bool Read(int bits, unsigned& value)
    {
        value = 0;
        for (int i = 0; i < bits; ++i) {
            if (m_bit / 8 >= m_n)
                return false;
            value = (value << 1) | ((m_p[m_bit / 8] >> (7 - m_bit % 8)) & 1);
            ++m_bit;
        }
        return true;
    }
    bool ReadSigned(int bits, int& value)
    {
        unsigned u;
        if (!Read(bits, u))
            return false;
        value = (bits > 0 && (u & (1u << (bits - 1)))) ? (int)(u - (1ull << bits)) : (int)u;
        return true;
    }
    size_t BytesUsed() const { return (m_bit + 7) / 8; }

private:
    const unsigned char* m_p;
    size_t m_n;
    size_t m_bit = 0;
};

unsigned Le16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

unsigned long Le32(const unsigned char* p)
{
    return (unsigned long)p[0] | ((unsigned long)p[1] << 8) | ((unsigned long)p[2] << 16) | ((unsigned long)p[3] << 24);
}

// The body after the first eight bytes, inflated for a compressed movie.
bool Body(const std::string& bytes, bool compressed, unsigned long length, QByteArray& body)
{
    if (!compressed) {
        body = QByteArray(bytes.data() + 8, (qsizetype)bytes.size() - 8);
        return true;
    }
    // The toolkit's inflate takes the expected size in four big-endian bytes in front.
    unsigned long expected = length - 8;
    QByteArray in;
    in.reserve((qsizetype)bytes.size() - 4);
    in.append((char)(expected >> 24)).append((char)(expected >> 16)).append((char)(expected >> 8)).append((char)expected);
    in.append(bytes.data() + 8, (qsizetype)bytes.size() - 8);
    body = qUncompress(in);
    return !body.isEmpty();
}

} // namespace

bool ReadSwfHeader(const std::string& bytes, SwfInfo& info)
{
    info = SwfInfo();
    if (bytes.size() < 8 || (bytes.compare(0, 3, "FWS") != 0 && bytes.compare(0, 3, "CWS") != 0))
        return false;
    const auto* head = (const unsigned char*)bytes.data();
    info.compressed = head[0] == 'C';
    info.version = head[3];
    info.length = Le32(head + 4);
    if (info.length < 8 || info.length >= kMaxLength)
        return false;
    QByteArray body;
    if (!Body(bytes, info.compressed, info.length, body))
        return false;
    const auto* p = (const unsigned char*)body.constData();
    size_t n = (size_t)body.size();

    BitReader bits(p, n);
    unsigned nbits;
    int xmin, xmax, ymin, ymax;
    if (!bits.Read(5, nbits) || !bits.ReadSigned((int)nbits, xmin) || !bits.ReadSigned((int)nbits, xmax) ||
        !bits.ReadSigned((int)nbits, ymin) || !bits.ReadSigned((int)nbits, ymax))
        return false;
    size_t at = bits.BytesUsed();
    if (at + 4 > n)
        return false;
    info.width = (xmax - xmin) / 20;
    info.height = (ymax - ymin) / 20;
    info.frameRate = p[at + 1] + p[at] / 256.0;
    info.frameCount = (int)Le16(p + at + 2);
    at += 4;

    // The tags up to the first frame: the last background colour among them counts.
    while (at + 2 <= n) {
        unsigned code = Le16(p + at) >> 6;
        unsigned long len = Le16(p + at) & 0x3F;
        at += 2;
        if (len == 0x3F) {
            if (at + 4 > n)
                break;
            len = Le32(p + at);
            at += 4;
        }
        if (code == 0 || code == 1 || len > n - at)
            break;
        if (code == 9 && len >= 3)
            info.background = RGB(p[at], p[at + 1], p[at + 2]);
        at += len;
    }
    return true;
}

} // namespace platform
