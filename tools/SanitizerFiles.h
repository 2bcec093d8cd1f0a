#pragma once
// The sanitizers' suppression files for a program run as another user,
// who may not be let read the folder the project lies in (a clone below a
// home of mode 0700): a sanitized program that cannot read the file its
// options name stops at once.

#include <filesystem>

// Copies the suppression files that the sanitizers' options in the
// environment name into folder, readable by all, and points the options
// at the copies, named after their variables (ASAN_OPTIONS.supp, ...).
// Options that name no file, or one that is not there, are left as they
// are.
void CopySanitizerFiles(const std::filesystem::path& folder);
