#pragma once
// The user's own folders, where the desktop's conventions put them: the
// settings and the data folders, and a folder of the user's alone in the
// temporary folder.

#include <filesystem>

// $XDG_CONFIG_HOME when it holds an absolute path, else ~/.config.
std::filesystem::path UserConfigFolder();
// $XDG_DATA_HOME when it holds an absolute path, else ~/.local/share.
std::filesystem::path UserDataFolder();
// "quantrel-<user id>" in the temporary folder ($TMPDIR, else /tmp), made
// when missing and kept the user's alone (mode 0700). Empty when the name
// is taken by anything else (another user's folder, a link, a file) or the
// folder cannot be made: others could read or replace what went there.
std::filesystem::path PrivateTemporaryFolder();
