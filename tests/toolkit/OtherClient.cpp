/*
 * Runs a selection owner on an X connection and a thread of its own, so that tests can deal with
 * it as with another program. Calls come from the test's thread while Serve works on the other,
 * and the mutex guards the owner and the pause between them. Serve handles the queued events, then
 * sleeps for as long as PollTimeout says, which is also where a pause set by GoOnAfter begins and
 * ends.
 */
#include "tests/toolkit/OtherClient.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include <QClipboard>
#include <QGuiApplication>

#include "tests/runtime/WaitFor.h"
#include "tests/toolkit/ToolkitTestSupport.h"

TOtherClient::TOtherClient() : link_(xcb_connect(nullptr, nullptr)), owner_(link_) {
  if (pipe(stop_) != 0) throw std::runtime_error("no pipe");
  serving_ = std::thread([this] { Serve(); });
}

TOtherClient::~TOtherClient() {
  // Closing the writing end wakes the poll in Serve, which then returns. The join has to come
  // before the disconnect, because the thread uses the connection until its end.
  close(stop_[1]);
  serving_.join();
  close(stop_[0]);
  xcb_disconnect(link_);
}

void TOtherClient::Own(TSelectionContent content) {
  const std::lock_guard lock(mutex_);
  owner_.Own(std::move(content));
}

void TOtherClient::SetAnswers(bool answers) {
  const std::lock_guard lock(mutex_);
  owner_.SetAnswers(answers);
}

void TOtherClient::GoOnAfter(std::chrono::milliseconds pause) {
  const std::lock_guard lock(mutex_);
  owner_.SetAnswers(false);
  pause_ = pause;
  takenBefore_ = owner_.Requests();
  stoppedAt_.reset();
}

bool TOtherClient::Stopped() {
  const std::lock_guard lock(mutex_);
  return pause_.has_value();
}

std::optional<TOtherClient::TClock::time_point> TOtherClient::StoppedAt() {
  const std::lock_guard lock(mutex_);
  return stoppedAt_;
}

int TOtherClient::Requests() {
  const std::lock_guard lock(mutex_);
  return owner_.Requests();
}

int TOtherClient::PollTimeout() {
  const std::lock_guard lock(mutex_);
  if (!pause_) return -1;
  if (!stoppedAt_ && owner_.Requests() > takenBefore_) stoppedAt_ = TClock::now();
  if (!stoppedAt_) return -1;
  const TClock::time_point goesOn = *stoppedAt_ + *pause_;
  if (TClock::now() < goesOn)
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(goesOn - TClock::now()).count());
  owner_.SetAnswers(true);
  pause_.reset();
  return -1;
}

void TOtherClient::Serve() {
  pollfd ready[2] = {{xcb_get_file_descriptor(link_), POLLIN, 0}, {stop_[0], POLLIN, 0}};
  while (true) {
    // The queue is emptied before sleeping: events xcb has already read from the socket would not
    // make the poll return.
    while (xcb_generic_event_t* event = xcb_poll_for_event(link_)) {
      const std::lock_guard lock(mutex_);
      owner_.Handle(*event);
      std::free(event);
    }
    poll(ready, 2, PollTimeout());
    if (ready[1].revents) return;
  }
}

TSelectionContent Unanswered(TSelectionContent content) {
  content.Answers = false;
  return content;
}

bool ContentChanges(const std::function<void()>& change) {
  bool clipboard = false;
  bool selection = false;
  const QMetaObject::Connection watch =
      QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, [&](QClipboard::Mode mode) {
        (mode == QClipboard::Selection ? selection : clipboard) = true;
      });
  change();
  const bool changed = WaitFor([&] { return clipboard && selection; }, [] { ProcessEverything(); });
  QObject::disconnect(watch);
  return changed;
}
