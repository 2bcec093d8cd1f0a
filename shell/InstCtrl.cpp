#include "shell/InstCtrl.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>
#include <utility>

#include "runtime/Quoted.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/InstanceChannel.h"
#include "toolkit/win/MessageQueue.h"

TInstCtrl* InstCtrl = nullptr;
bool FirstInstance = true;

namespace {

// How long a later start waits for a sign of life from a running copy that
// holds the claim before it takes that copy for hung.
constexpr auto AnswerBound = std::chrono::milliseconds(5000);
// How often a later start looks again whether the claim is free, and how
// often it asks a copy that is ending again (its end may be called off).
constexpr auto ClaimLook = std::chrono::milliseconds(50);
constexpr auto EndingAsk = std::chrono::milliseconds(1000);

std::string ClaimKey(const std::string& program, std::uint32_t claim) {
  return claim == 0 ? program : program + "\n" + std::to_string(claim);
}

}  // namespace

TInstCtrl::TInstCtrl(TComponent* owner) : TComponent(owner) {
  if (InstCtrl) throw EInstCtrl("Only one copy of this component can be dropped on a form!");
  InstCtrl = this;
}

TInstCtrl::~TInstCtrl() {
  if (InstCtrl == this) InstCtrl = nullptr;
}

void TInstCtrl::Check(const std::string& ProgramFile, const std::vector<std::string>& Arguments) {
  if (!Enabled) return;
  FirstInstance = true;
  std::error_code error;
  std::filesystem::path program = std::filesystem::weakly_canonical(ProgramFile, error);
  if (error) program = std::filesystem::absolute(ProgramFile);
  if (TryClaims(program.string())) return;
  FirstInstance = false;
  Counted = false;
  if (OnMaxInst) OnMaxInst(this, 0);
  // The file is made absolute here: the running copy has another folder.
  const std::string text = Arguments.empty() ? "" : std::filesystem::absolute(Arguments.front()).string();
  if (HandOver(program.string(), text)) return;
  FirstInstance = true;
  Counted = claim_ != nullptr;
  // The copy holding the claim is hung (a dead one frees it): rather than
  // leave the user without a window, this start runs, unclaimed, leaving
  // the hung copy's claim and socket as they are.
  if (!claim_) warning_ = "The running copy of the program did not answer; this copy runs on its own";
}

bool TInstCtrl::TryClaims(const std::string& program) {
  for (std::uint32_t claim = 0; claim < MaxInst; ++claim)
    if (TryClaim(ClaimKey(program, claim), claim == 0)) return true;
  return false;
}

bool TInstCtrl::TryClaim(const std::string& key, bool first) {
  auto channel = std::make_unique<TInstanceChannel>(key);
  if (!channel->Claim()) return false;
  channel->OnMessage = [this](TInstanceTicket ticket, const std::string& text) { Receive(ticket, text); };
  // Later starts would run beside this copy without a word.
  if (first && !channel->AloneReason().empty()) {
    warning_ = "This copy of the program runs alone, no later start can hand it a file: " + channel->AloneReason();
    std::cerr << warning_ << std::endl;
  }
  claim_ = std::move(channel);
  holdsFirstClaim_ = first;
  return true;
}

// The running copy may be starting (it listens a moment after it claims)
// or ending (it refuses, or goes without an answer): the start asks again
// until it can claim itself, as long as the copy shows signs of life.
bool TInstCtrl::HandOver(const std::string& program, const std::string& text) {
  using Clock = std::chrono::steady_clock;
  auto lastSign = Clock::now();
  bool told = false;
  while (true) {
    TInstanceChannel channel(ClaimKey(program, 0));
    const THandOver result = channel.Send(text, static_cast<int>(AnswerBound.count()));
    if (result == THandOver::Taken) return true;
    if (result == THandOver::Declined) {
      std::cerr << "The running copy of the program did not run " << Quoted(text) << ": " << channel.DeclineReason()
                << std::endl;
      return true;
    }
    if (result == THandOver::Unanswered) return false;
    const auto now = Clock::now();
    if (result == THandOver::Refused) {
      lastSign = now;
      if (!std::exchange(told, true))
        std::cerr << "The running copy of the program is ending; this copy runs once it has ended" << std::endl;
    } else if (now - lastSign > AnswerBound) {
      return false;
    }
    const auto askAgain = now + (result == THandOver::Refused ? EndingAsk : ClaimLook);
    do {
      if (TryClaims(program)) return false;
      std::this_thread::sleep_for(ClaimLook);
    } while (Clock::now() < askAgain);
  }
}

void TInstCtrl::Listen() {
  if (holdsFirstClaim_) claim_->Listen();
}

void TInstCtrl::Deliver() {
  delivering_ = true;
  // Nothing was posted before: every text kept is a held one, in order.
  for (const auto& entry : received_) PostMessage(Application().Handle(), WM_INSTCTRL, entry.first, 0);
}

void TInstCtrl::SetEnding(bool Ending) {
  ending_ = Ending;
  if (!ending_) return;
  for (const auto& entry : received_) claim_->Answer(entry.second.Ticket, false);
  received_.clear();
}

void TInstCtrl::Receive(int ticket, const std::string& text) {
  if (ending_) {
    claim_->Answer(ticket, false);
    return;
  }
  const WPARAM number = nextNumber_++;
  received_[number] = {ticket, text};
  if (delivering_) PostMessage(Application().Handle(), WM_INSTCTRL, number, 0);
}

std::string TInstCtrl::GetCmdLine() const { return handling_ ? *handling_ : std::string(); }

TInstCtrl::THandling::THandling(const MSG& Message, const std::string& DeclineReason) {
  if (!InstCtrl || Message.message != WM_INSTCTRL) return;
  const auto found = InstCtrl->received_.find(Message.wParam);
  if (found == InstCtrl->received_.end()) return;
  const TWaiting waiting = std::move(found->second);
  InstCtrl->received_.erase(found);
  TInstanceChannel& claim = *InstCtrl->claim_;
  const bool decline = !DeclineReason.empty() && !waiting.Text.empty();
  if (!(decline ? claim.Decline(waiting.Ticket, DeclineReason) : claim.Answer(waiting.Ticket, true))) return;
  control_ = InstCtrl;
  declined_ = decline;
  text_ = waiting.Text;
  outer_ = control_->handling_;
  control_->handling_ = &text_;
}

TInstCtrl::THandling::~THandling() {
  if (control_ && InstCtrl == control_) control_->handling_ = outer_;
}
