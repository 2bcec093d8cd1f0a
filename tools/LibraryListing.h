#pragma once
// The standard libraries as the engine registers them: per library its
// routines, constants and types, each with the declaration the engine
// prints for it. The help's library reference is generated from this list,
// and its tests check the hand-written entries against it.

#include <string>
#include <vector>

class ITarnscript;

struct TListedItem {
  std::string Name;
  // As the engine prints it: "Sin : Function ( x : Real ) : Real" for a
  // routine, "Pi : Real" for a constant, "TAxesType = (atLinear, ...)" for
  // a type.
  std::string Declaration;
  // A routine's parameters that have defaults, "Append = False, Style = psLine";
  // empty for anything else.
  std::string Defaults;
  // The members of an enumeration type, or of the nameless enumeration a
  // set type is over, in their order; empty for anything else.
  std::vector<std::string> Members;
};

struct TListedLibrary {
  std::string Name;
  std::vector<TListedItem> Items;  // sorted by name, ignoring case
};

// The libraries the help documents, in this order.
const std::vector<std::string>& DocumentedLibraries();

// Every documented library of the engine, as the evaluator enumerates them.
std::vector<TListedLibrary> ListLibraries(ITarnscript& engine);

// "lib_math.htm" for Math.
std::string LibraryPageName(const std::string& library);
