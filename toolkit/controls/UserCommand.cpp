#include "toolkit/controls/UserCommand.h"

namespace {

// Commands run inside commands (an action that executes another).
int RunningCommands = 0;

}  // namespace

TUserCommand::TUserCommand() { ++RunningCommands; }

TUserCommand::~TUserCommand() { --RunningCommands; }

bool UserCommandRuns() { return RunningCommands > 0; }
