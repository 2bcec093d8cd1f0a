#pragma once
// Text written into HTML: the tree's HTML export and the help's generated
// reference pages.

#include <string>

// The text with &, <, > and " as entities, safe in an element or in a
// quoted attribute.
std::string EscapeHtml(const std::string& text);
