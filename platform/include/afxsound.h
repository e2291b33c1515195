// The wave-sound call: plays a WAV file through the machine's audio device.
//
// Only file names are played (SND_FILENAME), and always to the end before the call
// returns: a program that asks for SND_ASYNC waits all the same. The file is PCM (8 or 16
// bits, one or two channels). There is no system default sound: a file that is missing
// or cannot be played makes the call return FALSE at once, whatever SND_NODEFAULT says.
//
// While a test desktop is active, and on a machine without an audio device (a server, a
// CI machine), the play is recorded instead of heard: the test desktop's sounds get the
// name as given of each file that was found. Every call is written to the desktop-event trace as "sound_played" with
// the file, whether it was found and whether the device played it.
#pragma once

#include "afxtypes.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_FILENAME 0x00020000

// Plays the file pszSound (GBK path) when fdwSound holds SND_FILENAME; hmod is not used.
// TRUE when the file was found and played (or recorded), FALSE otherwise.
BOOL PlaySound(LPCSTR pszSound, HINSTANCE hmod, DWORD fdwSound);
