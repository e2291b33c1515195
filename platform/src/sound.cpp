// The wave-sound call on ALSA: the file is read whole, its PCM data written to the
// device in the file's own format (ALSA converts where the device needs it) and drained,
// so the call returns when the last sample has been heard.
#include "afxsound.h"

#include <alsa/asoundlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "afxstr.h"
#include "testdesktop.h"
#include "trace.h"
#include "winpath.h"

namespace {

struct WaveData {
    unsigned channels = 0;
    unsigned rate = 0;
    unsigned bits = 0;
    std::string samples;
};

uint32_t Le32(const std::string& b, size_t at)
{
    return (uint32_t)(unsigned char)b[at] | (uint32_t)(unsigned char)b[at + 1] << 8
        | (uint32_t)(unsigned char)b[at + 2] << 16 | (uint32_t)(unsigned char)b[at + 3] << 24;
}

uint16_t Le16(const std::string& b, size_t at)
{
    return (uint16_t)((unsigned char)b[at] | (unsigned char)b[at + 1] << 8);
}

// Reads the chunks of a RIFF WAVE file; false unless it holds a format chunk of plain PCM
// the device can take and a data chunk after it. A data chunk that claims more than the
// file holds is played as far as the file goes.
bool ParseWave(const std::string& file, WaveData& out)
{
    if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0)
        return false;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= file.size()) {
        std::string id = file.substr(at, 4);
        uint32_t size = Le32(file, at + 4);
        size_t body = at + 8;
        size_t avail = file.size() - body;
        if (id == "fmt ") {
            if (size < 16 || avail < 16)
                return false;
            uint16_t format = Le16(file, body);
            out.channels = Le16(file, body + 2);
            out.rate = Le32(file, body + 4);
            out.bits = Le16(file, body + 14);
            if (format != 1 || out.channels < 1 || out.channels > 2 || (out.bits != 8 && out.bits != 16)
                || out.rate < 1000 || out.rate > 192000)
                return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return false;
            size_t frame = (size_t)out.channels * out.bits / 8;
            size_t len = size < avail ? size : avail;
            out.samples = file.substr(body, len - len % frame);
            return true;
        }
        // Chunks are padded to an even size.
        size_t next = (size_t)size + (size & 1);
        if (next > avail)
            return false;
        at = body + next;
    }
    return false;
}

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

enum class Device { Played, Absent, Failed };

// Plays the samples on the ALSA device (VORNASIL_SOUND_DEVICE, else the default one) and
// waits for them to end. Absent when no device could be opened.
Device PlayOnDevice(const WaveData& wave)
{
    // ALSA reports a machine without sound cards on stderr; that is no fault here.
    snd_lib_error_set_handler(QuietAlsa);
    const char* name = std::getenv("VORNASIL_SOUND_DEVICE");
    snd_pcm_t* pcm = nullptr;
    Device result = Device::Absent;
    if (snd_pcm_open(&pcm, name && *name ? name : "default", SND_PCM_STREAM_PLAYBACK, 0) == 0) {
        result = Device::Failed;
        snd_pcm_format_t format = wave.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, wave.channels, wave.rate, 1, 200000) == 0) {
            size_t frameBytes = (size_t)wave.channels * wave.bits / 8;
            snd_pcm_uframes_t frames = wave.samples.size() / frameBytes;
            const char* data = wave.samples.data();
            bool ok = true;
            while (frames > 0 && ok) {
                snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, frames);
                if (n < 0)
                    n = snd_pcm_recover(pcm, (int)n, 1);
                if (n < 0) {
                    ok = false;
                } else {
                    frames -= (snd_pcm_uframes_t)n;
                    data += (size_t)n * frameBytes;
                }
            }
            if (ok && snd_pcm_drain(pcm) == 0)
                result = Device::Played;
        }
        snd_pcm_close(pcm);
    }
    // The configuration ALSA read for the device is cached for the process; a program
    // that plays one sound and ends has no use for it.
    snd_config_update_free_global();
    snd_lib_error_set_handler(nullptr);
    return result;
}

} // namespace

BOOL PlaySound(LPCSTR pszSound, HINSTANCE, DWORD fdwSound)
{
    if (!pszSound || !*pszSound || !(fdwSound & SND_FILENAME))
        return FALSE;
    std::string given = pszSound;
    std::ifstream in(platform::SystemText(platform::SlashPath(given)), std::ios::binary);
    std::string bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    WaveData wave;
    bool found = in && ParseWave(bytes, wave);

    platform::TestDesktop* desk = platform::TestDesktop::Active();
    Device device = Device::Absent;
    if (found && !desk)
        device = PlayOnDevice(wave);
    platform::trace::Write("sound_played", {{"file", AfxGbkToUtf8(given)}, {"found", found},
                                            {"device", device == Device::Played}});
    if (desk && found)
        desk->sounds.push_back(given);
    return found && device != Device::Failed;
}
