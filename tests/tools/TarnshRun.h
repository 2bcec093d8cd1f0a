#pragma once
// Running tarnsh as its users do, for the tools' tests.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct TRun {
  std::string Output;  // standard output and standard error
  int Status;
};

// Runs a shell command; its output and exit status.
inline TRun RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  TRun run{std::string(), -1};
  char buffer[256];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.Output.append(buffer, n);
  int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs tarnsh with arguments (a shell word list) and input (a printf format)
// on standard input, after a shell command that sets its limits, if any.
inline TRun RunTarnsh(const std::string& arguments, const std::string& input = "", const std::string& limits = "") {
  return RunCommand("printf '" + input + "' | { " + (limits.empty() ? "" : limits + "; ") + "exec " + TARNSH_PATH + " " +
                    arguments + "; } 2>&1");
}
