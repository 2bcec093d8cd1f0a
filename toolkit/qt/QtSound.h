#pragma once
// Sound through Qt's audio output, played on a thread of its own so that a
// long script statement on the window thread does not starve it. The
// output is a module of its own beside the program (SoundModuleName), with
// Qt Multimedia and the sound libraries under it: none of them loads
// before the first sound. Without the module, without an audio device, or
// once the device fails to open, it is silent.

#include "toolkit/win/PlaySound.h"

ISoundBackend& QtSoundBackend();

// The module and what it exports: a new player, freed by its caller.
constexpr const char* SoundModuleName = "libquantrel-sound.so";
// The name of the player's thread, as the system lists it.
constexpr const char* SoundThreadName = "quantrel-sound";
extern "C" ISoundBackend* CreateSoundPlayer();
using TCreateSoundPlayer = ISoundBackend* (*)();
