// Giving back the pages of the font files once painting has stopped.
//
// The font engine maps a font file whole and reads a glyph where it lies in the file; the
// system maps the 64 KiB around every page read, so a window of Chinese text keeps
// megabytes of a Ming face resident (a few hundred glyphs scattered over 17 MB) that
// nothing reads again: the toolkit keeps every glyph it drew, as an image. When the loop
// is about to wait after a paint, the program drops the font files' pages from its map.
// They stay in the system's file cache, and a glyph not drawn before maps its page again.
#include "fontpagesimpl.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace platform {

namespace {

// At most one look at the program's pages in this many milliseconds: a window that
// paints on every tick of a timer keeps what it reads again mapped in between. A look
// comes only when the loop is about to wait; one due later than the turn after a paint
// waits for a later turn (a timer of the look's own wakes the loop for it, once, should
// nothing else come first).
constexpr int kLeastPauseMs = 200;
// A paint that drew only glyphs the toolkit keeps (a blinking cursor, a list redrawn)
// maps no new page of a font file: the files are looked through only once the program's
// pages of files have grown since the last release. What laying out a few lines maps
// back (the character map and metrics around their glyphs, up to about a megabyte with
// the system's read-ahead) goes only once painting has stopped for a second: giving it
// back after every message of a chat only had the next line map it anew, and the
// release and the mapping again cost the window milliseconds each time. More than that
// goes at once, as a window full of text new to the program maps megabytes.
constexpr long kLeastGrowthKiB = 2048;
constexpr int kStoppedPaintingMs = 1000;

bool g_painted = false;
QElapsedTimer g_lastLook;
QElapsedTimer g_lastPaint;
long g_filePagesAfterRelease = -1;
// The loop is watched only for the first turn after a paint, and again once a look put
// off is due, so that a program busy with datagrams pays nothing on the turns between
// its paints: a look put off does not keep the watch on meanwhile.
QMetaObject::Connection g_watch;
QPointer<QTimer> g_lookTimer;

void AboutToBlock();

void Watch()
{
    if (g_watch)
        return;
    // A connection ends with the loop's dispatcher, as the application object goes.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        g_watch = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, AboutToBlock);
}

void StopWatching()
{
    g_painted = false;
    QObject::disconnect(g_watch);
}

// Whether a look put off is waiting for its time (its timer goes with the loop's
// dispatcher, as the application object goes).
bool LookPending()
{
    return g_lookTimer && g_lookTimer->isActive();
}

// Watches the loop again in ms milliseconds, when the look put off is due.
void LookLater(qint64 ms)
{
    QObject::disconnect(g_watch);
    if (LookPending())
        return;
    if (!g_lookTimer) {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher)
            return;
        g_lookTimer = new QTimer(dispatcher);
        g_lookTimer->setSingleShot(true);
        g_lookTimer->setTimerType(Qt::CoarseTimer);
        QObject::connect(g_lookTimer, &QTimer::timeout, g_lookTimer, [] {
            if (g_painted)
                Watch();
        });
    }
    g_lookTimer->start((int)std::max<qint64>(ms, 1));
}

bool IsFontFile(const std::string& path)
{
    static const char* const kEndings[] = {".ttf", ".ttc", ".otf", ".otc"};
    for (const char* ending : kEndings) {
        size_t n = std::strlen(ending);
        if (path.size() > n && strcasecmp(path.c_str() + path.size() - n, ending) == 0)
            return true;
    }
    return false;
}

// The program's resident pages shared with files, in KiB (the third figure of statm); -1
// when it cannot be read.
long FilePagesKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0, shared = -1;
    if (!(statm >> size >> resident >> shared))
        return -1;
    return shared * (sysconf(_SC_PAGESIZE) / 1024);
}

void AboutToBlock()
{
    if (!g_painted) {
        StopWatching();
        return;
    }
    if (g_lastLook.isValid() && g_lastLook.elapsed() < kLeastPauseMs) {
        LookLater(kLeastPauseMs - g_lastLook.elapsed());
        return;
    }
    g_lastLook.start();
    const long now = FilePagesKiB();
    const bool known = now >= 0 && g_filePagesAfterRelease >= 0;
    if (known && now <= g_filePagesAfterRelease) {
        // Pages the system took back meanwhile count from where they went.
        g_filePagesAfterRelease = now;
        StopWatching();
        return;
    }
    if (known && now < g_filePagesAfterRelease + kLeastGrowthKiB && g_lastPaint.elapsed() < kStoppedPaintingMs) {
        LookLater(std::max<qint64>(kLeastPauseMs, kStoppedPaintingMs - g_lastPaint.elapsed()));
        return;
    }
    StopWatching();
    ReleaseFontPages();
    g_filePagesAfterRelease = FilePagesKiB();
}

} // namespace

void ReleaseFontPages()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // start-end perms offset device inode path
        unsigned long start = 0, end = 0;
        char perms[8] = {};
        int pathAt = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %7s %*s %*s %*s %n", &start, &end, perms, &pathAt) < 3 || !pathAt)
            continue;
        // Only what is mapped for reading alone: no page of it was ever written.
        if (std::strcmp(perms, "r--p") != 0 && std::strcmp(perms, "r--s") != 0)
            continue;
        if (IsFontFile(line.substr((size_t)pathAt)))
            madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
}

void NotePainted()
{
    g_painted = true;
    g_lastPaint.start();
    if (!LookPending()) {
        Watch();
        return;
    }
    // The look put off waits for painting to stop; a paint may have mapped megabytes,
    // so while painting goes on it comes as soon as the least pause allows.
    const qint64 due = g_lastLook.isValid() ? std::max<qint64>(kLeastPauseMs - g_lastLook.elapsed(), 1) : 1;
    if (g_lookTimer->remainingTime() > due)
        g_lookTimer->start((int)due);
}

} // namespace platform
