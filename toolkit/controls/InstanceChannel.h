#pragma once
// One running copy per key and user. The first process to claim a key holds
// its lock and listens on a local socket that only its user can reach; a
// later process with the same key hands it one text. Texts pass only between
// processes of the same user, whatever stands at the socket's path. Each
// text is delivered once, whole, on the first process's window thread, in
// arrival order; an empty text is a wake-up. The first process tells the
// sender at once that the text arrived, and later whether it takes it: a
// text it does not take (it is ending), or whose answer never comes (it
// ended first), is the sender's to deal with, so that no text is lost
// between the two. A text it takes but will not act on is declined, with its
// reason for the sender to show.

#include <functional>
#include <memory>
#include <string>

// Names one text received, until it is answered.
using TInstanceTicket = int;
using TInstanceMessageEvent = std::function<void(TInstanceTicket ticket, const std::string& text)>;

// What became of a text a later process sent.
enum class THandOver {
  Taken,       // the first process handles it
  Declined,    // the first process handled it by not acting on it (DeclineReason says why)
  Refused,     // the first process is ending
  Gone,        // nobody of the user's listens, or the first process went without an answer
  Unanswered,  // the first process did not tell of its arrival within the bound (hung)
};

class TInstanceChannel {
public:
  // The longest text handed over, in UTF-8 bytes.
  static constexpr std::size_t MaxMessageBytes = 64 * 1024;

  explicit TInstanceChannel(const std::string& key);
  ~TInstanceChannel();
  TInstanceChannel(const TInstanceChannel&) = delete;
  TInstanceChannel& operator=(const TInstanceChannel&) = delete;

  // True when this process is the first for the key. A lock left by a
  // process that died is taken over. Needs no window system, so a later
  // process can hand over before it starts one.
  bool Claim();
  bool IsFirst() const;
  // For the first process, once the window system runs: texts are received
  // from now on.
  void Listen();
  // For the first process: tells the sender of the text whether it is
  // taken. False when the sender is no longer there to hear it (it stopped
  // waiting, and runs on its own).
  bool Answer(TInstanceTicket ticket, bool taken);
  // For the first process: tells the sender that the text is handled and
  // not acted on, and why. False when the sender is no longer there.
  bool Decline(TInstanceTicket ticket, const std::string& reason);
  // For a later process: connects once and sends the text. The bound
  // covers the connection and the word that the text arrived; the answer
  // then comes when the first process handles it, however long that takes.
  // A text too long is Gone.
  THandOver Send(const std::string& text, int timeoutMilliseconds = 5000);
  // The first process's reason, once Send answered Declined.
  const std::string& DeclineReason() const;
  // Once Claim answered true: why no later process can reach this one,
  // which therefore runs alone (no folder of the user's alone, a socket
  // path too long for an address, a lock file that cannot be opened);
  // empty when they can.
  const std::string& AloneReason() const;

  // Called on the window thread for each text received; each is answered
  // once, or goes unanswered when the channel goes.
  TInstanceMessageEvent OnMessage;

private:
  class TImpl;
  std::unique_ptr<TImpl> impl_;
};
