/*
 * Turns a step into its one-line text and such a line back into a step. StepLine writes the kind's
 * name and then the parts that kind uses, while ParseStep trims the line, sets comments apart and
 * lets one TStepReader consume the rest from left to right. Both directions share the name tables,
 * and the order of parts in StepLine must match the order in ReadArguments, so a change to one
 * needs the same change in the other. Bad input ends in std::invalid_argument, thrown by the
 * reader's Fail.
 */
#include "tools/DriverStep.h"

#include "tools/DriverKeys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace {

// Comment has no entry, because StepLine and ParseStep both deal with comments before they turn to
// this table. Any other kind needs one, since NameOf relies on finding it. The two-word names hold
// exactly one space, which is how ReadKind joins them.
constexpr std::array<std::pair<TStepKind, std::string_view>, 17> KindNames{{
    {TStepKind::Key, "key"},
    {TStepKind::Type, "type"},
    {TStepKind::Line, "line"},
    {TStepKind::Click, "click"},
    {TStepKind::DoubleClick, "double-click"},
    {TStepKind::Drag, "drag"},
    {TStepKind::Wheel, "wheel"},
    {TStepKind::Clipboard, "clipboard"},
    {TStepKind::Minimize, "wm minimize"},
    {TStepKind::Raise, "wm raise"},
    {TStepKind::Close, "wm close"},
    {TStepKind::ActivateOther, "wm activate-other"},
    {TStepKind::Desktop, "wm desktop"},
    {TStepKind::SendToDesktop, "wm send"},
    {TStepKind::Wait, "wait"},
    {TStepKind::Sigterm, "sigterm"},
    {TStepKind::Check, "check"},
}};

// The empty name lets a bare "check" mean the command line: nothing is left of the line, and
// nothing matches "".
constexpr std::array<std::pair<TCheckPlace, std::string_view>, 4> CheckPlaceNames{{
    {TCheckPlace::CommandLine, ""},
    {TCheckPlace::WhereTheKeysAre, "without click"},
    {TCheckPlace::Editor, "editor"},
    {TCheckPlace::ActiveWindow, "tab"},
}};

constexpr std::array<std::pair<TClipboardContent, std::string_view>, 5> ContentNames{{
    {TClipboardContent::None, "none"},
    {TClipboardContent::Text, "text"},
    {TClipboardContent::Image, "image"},
    {TClipboardContent::Quit, "quit"},
    {TClipboardContent::Big, "big"},
}};

// The key must be in the table: the search result is dereferenced without a test for the end.
template <class TKey, std::size_t N>
std::string_view NameOf(const std::array<std::pair<TKey, std::string_view>, N>& names, TKey key) {
  return std::find_if(names.begin(), names.end(), [&](const auto& entry) { return entry.first == key; })->second;
}

// Double quotes around the text, with its quotes, backslashes and line
// feeds escaped.
std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // The backslash is escaped as well as the quote, or Quoted would read it as the start of an
    // escape. The text a"b becomes "a\"b".
    if (c == '"' || c == '\\') quoted += '\\';
    // A line feed is written as a backslash and an n, which keeps the step on one line.
    quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return quoted + '"';
}

std::string PointText(TPoint point) { return std::to_string(point.X) + ',' + std::to_string(point.Y); }

// Reads the words, numbers, points and quoted texts of one step line.
class TStepReader {
 public:
  // Rest only views the caller's line, so that text must outlive the reader. In return, a word
  // handed out stays valid while Rest moves on.
  explicit TStepReader(std::string_view line) : Rest(line) {}

  std::string_view Word() {
    SkipSpaces();
    // Without a further space, find gives npos, and min cuts that to the length left, so the last
    // word runs to the end of the line.
    const std::size_t end = std::min(Rest.find(' '), Rest.size());
    const std::string_view word = Rest.substr(0, end);
    Rest.remove_prefix(end);
    if (word.empty()) Fail("a word is missing");
    return word;
  }

  void Expect(std::string_view word) {
    if (Word() != word) Fail("\"" + std::string(word) + "\" is missing");
  }

  int Number(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Comparing the end refuses a number with something after it, such as "12a". The error code
    // covers an empty word and a value too large for an int; a leading minus is accepted.
    if (error != std::errc() || end != word.data() + word.size()) Fail("\"" + std::string(word) + "\" is no number");
    return value;
  }

  int Number() { return Number(Word()); }

  TPoint Point() {
    const std::string_view word = Word();
    const std::size_t comma = word.find(',');
    if (comma == std::string_view::npos) Fail("\"" + std::string(word) + "\" is no point X,Y");
    // "412,300" gives 412 and 300. With "1,2,3" the second part is "2,3", which Number refuses.
    return {Number(word.substr(0, comma)), Number(word.substr(comma + 1))};
  }

  std::string Quoted() {
    SkipSpaces();
    if (Rest.empty() || Rest.front() != '"') Fail("a quoted text is missing");
    std::string text;
    for (std::size_t i = 1; i < Rest.size(); ++i) {
      if (Rest[i] == '"') {
        // Takes the closing quote too, so that reading goes on right behind the text.
        Rest.remove_prefix(i + 1);
        return text;
      }
      if (Rest[i] == '\\' && ++i < Rest.size()) {
        // Only n has a meaning of its own; any other escaped character stands for itself, so an
        // escaped quote does not end the text.
        text += Rest[i] == 'n' ? '\n' : Rest[i];
      } else {
        text += Rest[i];
      }
    }
    Fail("a quoted text does not end");
  }

  TWindowName Window() {
    SkipSpaces();
    // The opening quote decides: "popup" in quotes is a window's caption, the bare word the
    // topmost pop-up.
    if (Rest.starts_with('"')) return {Quoted(), false};
    Expect("popup");
    return {"", true};
  }

  // The words left of the line, taken.
  std::string Remainder() {
    SkipSpaces();
    // Leaves Rest empty, so that End finds nothing left over.
    return std::string(std::exchange(Rest, {}));
  }

  void End() {
    SkipSpaces();
    if (!Rest.empty()) Fail("\"" + std::string(Rest) + "\" is left over");
  }

  // Being noreturn, it lets Quoted end without a return value; being static, it also serves the
  // functions that look names up.
  [[noreturn]] static void Fail(const std::string& why) { throw std::invalid_argument(why); }

 private:
  std::string_view Rest;

  void SkipSpaces() {
    while (!Rest.empty() && Rest.front() == ' ') Rest.remove_prefix(1);
  }
};

TStepKind ReadKind(TStepReader& reader) {
  std::string name(reader.Word());
  // For "wm raise" the second word is read and joined to give the name in the table. A lone "wm"
  // fails for want of a word.
  if (name == "wm") name += " " + std::string(reader.Word());
  const auto entry = std::find_if(KindNames.begin(), KindNames.end(), [&](const auto& e) { return e.second == name; });
  if (entry == KindNames.end()) TStepReader::Fail("no step is called \"" + name + "\"");
  return entry->first;
}

TClipboardContent ReadContent(TStepReader& reader) {
  const std::string_view name = reader.Word();
  const auto entry =
      std::find_if(ContentNames.begin(), ContentNames.end(), [&](const auto& e) { return e.second == name; });
  if (entry == ContentNames.end()) TStepReader::Fail("the clipboard cannot hold \"" + std::string(name) + "\"");
  return entry->first;
}

// Nothing, or the words that name the place.
TCheckPlace ReadCheckPlace(TStepReader& reader) {
  // Takes the whole rest, as a place's name may be two words. Spaces between them must match the
  // table exactly.
  const std::string place = reader.Remainder();
  const auto entry =
      std::find_if(CheckPlaceNames.begin(), CheckPlaceNames.end(), [&](const auto& e) { return e.second == place; });
  if (entry == CheckPlaceNames.end()) TStepReader::Fail("\"" + place + "\" names no place to check");
  return entry->first;
}

// The parts of a step after its kind's name.
void ReadArguments(TStepReader& reader, TStep& step) {
  // There is no default case. Kinds without arguments read nothing, and End then refuses whatever
  // follows them.
  switch (step.Kind) {
    case TStepKind::Comment:
    case TStepKind::ActivateOther:
    case TStepKind::Sigterm: break;
    case TStepKind::Check: step.Check = ReadCheckPlace(reader); break;
    case TStepKind::Desktop: step.Desktop = reader.Number(); break;
    case TStepKind::SendToDesktop:
      step.Window = reader.Window();
      reader.Expect("to");
      step.Desktop = reader.Number();
      break;
    case TStepKind::Key:
      step.Text = reader.Word();
      ChordKeySymbols(step.Text);
      break;
    case TStepKind::Type:
    case TStepKind::Line: step.Text = reader.Quoted(); break;
    case TStepKind::Click:
    case TStepKind::DoubleClick:
      step.Button = reader.Number();
      reader.Expect("at");
      step.At = reader.Point();
      reader.Expect("in");
      step.Window = reader.Window();
      break;
    case TStepKind::Drag:
      step.Button = reader.Number();
      reader.Expect("from");
      step.At = reader.Point();
      reader.Expect("to");
      step.To = reader.Point();
      reader.Expect("in");
      step.Window = reader.Window();
      break;
    case TStepKind::Wheel: {
      step.Button = reader.Number();
      const std::string_view turns = reader.Word();
      // The turns are written with an x in front: "x3" passes the test, and the part after the x
      // gives 3.
      if (!turns.starts_with('x')) TStepReader::Fail("the wheel's turns (xN) are missing");
      step.Turns = reader.Number(turns.substr(1));
      reader.Expect("at");
      step.At = reader.Point();
      reader.Expect("in");
      step.Window = reader.Window();
      break;
    }
    case TStepKind::Clipboard:
      step.Clipboard = ReadContent(reader);
      // Only "text" is followed by a quoted text; after any other content one would be left over
      // and refused by End.
      if (step.Clipboard == TClipboardContent::Text) step.Text = reader.Quoted();
      break;
    case TStepKind::Minimize:
    case TStepKind::Raise:
    case TStepKind::Close:
    case TStepKind::Wait: step.Window = reader.Window(); break;
  }
}

}  // namespace

// The other fields keep their defaults, since StepLine writes nothing but the place for this kind.
TStep CheckStep(TCheckPlace place) {
  TStep step;
  step.Kind = TStepKind::Check;
  step.Check = place;
  return step;
}

std::string WindowText(const TWindowName& window) { return window.Popup ? "popup" : Quote(window.Caption); }

std::string StepLine(const TStep& step) {
  // Must come before NameOf, which would find no entry for a comment.
  if (step.Kind == TStepKind::Comment) return "# " + step.Text;
  std::string line(NameOf(KindNames, step.Kind));
  const std::string button = " " + std::to_string(step.Button);
  switch (step.Kind) {
    case TStepKind::Comment:
    case TStepKind::ActivateOther:
    case TStepKind::Sigterm: break;
    case TStepKind::Check:
      // The command line's name is empty, so the kind stands alone, without a trailing space.
      return step.Check == TCheckPlace::CommandLine ? line
                                                    : line + " " + std::string(NameOf(CheckPlaceNames, step.Check));
    case TStepKind::Key: return line + " " + step.Text;
    case TStepKind::Desktop: return line + " " + std::to_string(step.Desktop);
    case TStepKind::SendToDesktop: return line + " " + WindowText(step.Window) + " to " + std::to_string(step.Desktop);
    case TStepKind::Type:
    case TStepKind::Line: return line + " " + Quote(step.Text);
    case TStepKind::Click:
    case TStepKind::DoubleClick: return line + button + " at " + PointText(step.At) + " in " + WindowText(step.Window);
    case TStepKind::Drag:
      return line + button + " from " + PointText(step.At) + " to " + PointText(step.To) + " in " +
             WindowText(step.Window);
    case TStepKind::Wheel:
      return line + button + " x" + std::to_string(step.Turns) + " at " + PointText(step.At) + " in " +
             WindowText(step.Window);
    case TStepKind::Clipboard:
      line += " " + std::string(NameOf(ContentNames, step.Clipboard));
      return step.Clipboard == TClipboardContent::Text ? line + " " + Quote(step.Text) : line;
    case TStepKind::Minimize:
    case TStepKind::Raise:
    case TStepKind::Close:
    case TStepKind::Wait: return line + " " + WindowText(step.Window);
  }
  // Reached by the kinds that have no arguments, whose name is the whole line.
  return line;
}

TStep ParseStep(std::string_view line) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
  TStep step;
  if (line.empty() || line.starts_with('#')) {
    // Drops the leading run of # and spaces: "# a comment" leaves "a comment". Where nothing else
    // is there, find_first_not_of gives npos, and min makes that the whole length, so an empty
    // line becomes an empty comment. Kind is already Comment by default.
    line.remove_prefix(std::min(line.size(), line.find_first_not_of("# ")));
    step.Text = line;
    return step;
  }
  TStepReader reader(line);
  step.Kind = ReadKind(reader);
  ReadArguments(reader, step);
  // Refuses extra words, which would otherwise go unnoticed: "sigterm now" fails because "now" is
  // left over.
  reader.End();
  return step;
}
