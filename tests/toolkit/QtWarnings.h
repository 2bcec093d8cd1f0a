#pragma once
// While it lives, what Qt warns of is kept here instead of printed, for a
// test to show that an action gave no warning.

#include <string>
#include <vector>

class TQtWarnings {
public:
  TQtWarnings();
  ~TQtWarnings();
  TQtWarnings(const TQtWarnings&) = delete;
  TQtWarnings& operator=(const TQtWarnings&) = delete;

  const std::vector<std::string>& Messages() const { return messages_; }

private:
  std::vector<std::string> messages_;
};
