/*
 * Forwards prompts to the input form and to the toolkit's message box, which gets no owner window.
 * Its answer is cast by number, except the unanswered one, which has its own value.
 */
#include "shell/DesktopPrompt.h"

#include "shell/InputForm.h"
#include "toolkit/win/MessageBox.h"

TPromptAnswer TDesktopPrompt::Input(TInputMode mode, const std::string& label, std::string& text) {
  return form_.Ask(mode, label, text);
}

// The box's answers and the prompt's share the platform's numbers.
TPromptAnswer TDesktopPrompt::MessageBox(const std::string& caption, const std::string& text, std::uint32_t flags) {
  // The toolkit takes the text before the caption, the reverse of this method.
  const int answer = ::MessageBox(nullptr, text, caption, flags);
  return answer == IDUNANSWERED ? paUnanswered : static_cast<TPromptAnswer>(answer);
}
