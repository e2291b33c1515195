// The spawn attributes of a program started clean (layer-internal).
#pragma once

#include <csignal>
#include <spawn.h>

namespace platform {

// Initialises attr so that the program starts with default handling of every signal and
// nothing blocked, whatever its starter (a test runner, a program with handlers) changed.
inline void InitCleanSpawnAttr(posix_spawnattr_t& attr)
{
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

} // namespace platform
