#pragma once
// Whether the program decides on a command the user gave now (whether an
// action that a key, a menu item or a button executes may run) or asks on
// its own (the actions' idle updates, a menu's items brought up to date
// before it opens). A service that spares a slow party the questions
// nobody asked for (a clipboard owner that let one go unanswered) asks it
// again for the user.

class TUserCommand {
public:
  TUserCommand();
  ~TUserCommand();
  TUserCommand(const TUserCommand&) = delete;
  TUserCommand& operator=(const TUserCommand&) = delete;
};

bool UserCommandRuns();
