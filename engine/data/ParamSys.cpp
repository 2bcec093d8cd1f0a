/*
 * Keeps a data source's parameter texts in a list and answers a name by scanning it from the
 * front, so the first match wins.
 */
#include "engine/data/ParamSys.h"

#include "engine/HashTab.h"
#include "engine/RunState.h"

std::string TParamSys::GetValue(const std::string& Name) {
  for (const std::string& text : texts_) {
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos && SameName(std::string_view(text).substr(0, equals), Name))
      return text.substr(equals + 1);
  }
  // A missing name and an empty value look alike.
  return {};
}

std::int32_t TParamSys::AddParam(const std::string& Text) {
  texts_.push_back(Text);
  return static_cast<std::int32_t>(texts_.size() - 1);
}

bool TParamSys::KeepWaiting() {
  ProcessMessages();
  return !AbortFlag;
}
