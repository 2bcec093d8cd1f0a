#include "toolkit/win/MessageBox.h"

#include <cstdio>

namespace {

IMessageBoxes* Boxes = nullptr;

}  // namespace

void SetMessageBoxes(IMessageBoxes* boxes) { Boxes = boxes; }

IMessageBoxes* MessageBoxes() { return Boxes; }

void TellUnansweredBox(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

// A box an end request closed may have gone before anyone read it.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  const int answer = Boxes ? Boxes->Show(owner, text, caption, type) : IDUNANSWERED;
  if (answer == IDUNANSWERED) TellUnansweredBox(text, caption);
  return answer;
}
