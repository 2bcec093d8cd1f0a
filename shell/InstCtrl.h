#pragma once
// The single-instance control: at most MaxInst copies of one program file
// run per user at a time. A later start hands its first argument (a
// program file, made absolute) to a running copy and ends, before it reads
// any settings or starts the window system. The running copy gets each
// handed-over text as one WM_INSTCTRL posted to the application window, in
// arrival order, once it delivers; while the message is handled,
// GetCmdLine answers its text. The copies meet through the toolkit's
// instance channel: MaxInst per-user claims of the program file's
// canonical path (so copies in different folders are different programs),
// the first of which listens on a socket only the user can reach. A claim
// left by a process that died is free again; one held by a copy that does
// not answer (hung) does not keep a later start from running.
// A text is taken only as its message is handled. A copy whose end has
// begun takes none: the later start then waits until that copy has gone
// and runs the file itself, as it does with a text the copy received but
// never handled. So no file is lost between the two. A file the copy
// declines (it cannot run it now) is declined for good: the later start
// says why on standard error and ends.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "toolkit/controls/Component.h"
#include "toolkit/win/Messages.h"

class TInstanceChannel;

class EInstCtrl : public EQuantrelError {
public:
  using EQuantrelError::EQuantrelError;
};

// LastInst: the running instance's window, which this platform cannot
// reach from another process: always 0.
using TMaxInstEvent = std::function<void(TObject* Sender, std::uint32_t LastInst)>;

// A handed-over text waits in the application's queue as this message.
constexpr UINT WM_INSTCTRL = WM_USER + 666;

class TInstCtrl : public TComponent {
public:
  // Becomes InstCtrl; a second one in the process raises EInstCtrl.
  explicit TInstCtrl(TComponent* owner);
  // Releases the claim; InstCtrl becomes nil.
  ~TInstCtrl() override;

  // Only when Enabled: decides FirstInstance. ProgramFile names the
  // program (the key); Arguments are the process's, without the program.
  // A later start hands its first argument over (an empty text without
  // one). When the running copy declines it, this start says why on
  // standard error. When the running copy ends without taking it, this
  // start waits until it has gone and runs as the first, saying so on
  // standard error meanwhile. When the running copy does not answer within
  // the channel's bound, this start runs after all, holding no claim, with
  // a Warning.
  void Check(const std::string& ProgramFile, const std::vector<std::string>& Arguments);
  // Empty, or the line for the console of a start that ran because the
  // running copy did not answer, or of one that runs alone because no
  // later start can reach it (said on standard error too).
  const std::string& Warning() const { return warning_; }
  // The first instance receives from now on; needs the window system.
  // Texts received are held until Deliver.
  void Listen();
  // Posts the held texts and, from now on, each text as it arrives. Called
  // once the application's message hook is in place: a message pumped
  // before that (a library's code pumps while the windows are made) would
  // reach no handler and be lost.
  void Deliver();
  // The program's end has begun (true), or was called off: the texts not
  // handled yet, and those that come meanwhile, go back to their starts.
  void SetEnding(bool Ending);
  // The text of the WM_INSTCTRL being handled; empty otherwise.
  std::string GetCmdLine() const;
  // Texts received and neither handled yet nor gone back to their starts.
  std::size_t TextsWaiting() const { return received_.size(); }

  // Brackets the handling of one message: it takes the text, and
  // GetCmdLine answers it meanwhile (a message handled inside, while a run
  // pumps messages, has its own). With a DeclineReason, a file is taken
  // only to be declined: its start is told the reason and runs nothing. A
  // wake-up (no file) is taken all the same.
  class THandling {
  public:
    explicit THandling(const MSG& Message, const std::string& DeclineReason = "");
    ~THandling();
    THandling(const THandling&) = delete;
    THandling& operator=(const THandling&) = delete;

    // False for a text gone back to its start, or whose start stopped
    // waiting and runs it itself: nothing is to be done with it here.
    bool Taken() const { return control_ != nullptr; }
    // Taken to be declined.
    bool Declined() const { return declined_; }

  private:
    TInstCtrl* control_ = nullptr;
    bool declined_ = false;
    std::string text_;
    const std::string* outer_ = nullptr;
  };

  bool Enabled = true;
  std::uint32_t MaxInst = 1;
  // This process holds a claim: true from creation, false for a later start.
  bool Counted = true;
  TMaxInstEvent OnMaxInst;

private:
  // A text received and not yet handled, and the ticket that answers it.
  struct TWaiting {
    int Ticket;
    std::string Text;
  };

  bool TryClaims(const std::string& program);
  bool TryClaim(const std::string& key, bool first);
  // False when this start is to run: the running copy ended, or is hung.
  bool HandOver(const std::string& program, const std::string& text);
  void Receive(int ticket, const std::string& text);

  // The claim this process holds; the first claim's holder listens.
  std::unique_ptr<TInstanceChannel> claim_;
  bool holdsFirstClaim_ = false;
  // Received texts by the number their message carries.
  std::map<WPARAM, TWaiting> received_;
  WPARAM nextNumber_ = 0;
  bool delivering_ = false;
  bool ending_ = false;
  const std::string* handling_ = nullptr;
  std::string warning_;
};

// Nil until the program makes it.
extern TInstCtrl* InstCtrl;
// False once the check found the allowed number of copies running.
extern bool FirstInstance;
