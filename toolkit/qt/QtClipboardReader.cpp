#include "toolkit/qt/QtClipboardReader.h"

#include <poll.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QTimer>

#include "toolkit/controls/UserCommand.h"
#include "toolkit/qt/QtInput.h"
#include "toolkit/qt/XServer.h"
#include "toolkit/win/Clock.h"

namespace {

using TClock = std::chrono::steady_clock;

// The longest the questions to an owner may hold the program in one pass
// of the event loop (one paste).
constexpr std::chrono::milliseconds AnswerBound{500};

template <class T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
  return {reply, &std::free};
}

// The text targets in the order they are asked for, with their encodings.
struct TTextTarget {
  const char* Name;
  bool Utf8;
};
constexpr std::array<TTextTarget, 4> TextTargets{
    {{"UTF8_STRING", true}, {"text/plain;charset=utf-8", true}, {"STRING", false}, {"text/plain", true}}};

// An owner's answer to a question: the data, none (a refusal), or silence.
struct TAnswer {
  bool Silent = false;
  std::optional<QByteArray> Data = std::nullopt;
};

// The one bound the questions to an owner in a pass share: when it ends
// on our clock, and the server's time of the first question, from which
// the owner's answers to all of them count.
struct TBound {
  unsigned Pass;
  TClock::time_point Deadline;
  std::optional<xcb_timestamp_t> Asked = std::nullopt;
};

// A selection's content from another client, asked over a display
// connection of our own, where no question waits longer than the bound:
// Qt's own connection waits seconds for an answer.
class TForeignSelections {
public:
  TForeignSelections() : link_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(link_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(link_)).data;
    window_ = xcb_generate_id(link_);
    // Property changes give the server's time, and carry data sent in parts.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(link_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    property_ = Atom("QUANTREL_SELECTION");
    clock_ = Atom("QUANTREL_TIME");
  }
  ~TForeignSelections() { xcb_disconnect(link_); }
  TForeignSelections(const TForeignSelections&) = delete;
  TForeignSelections& operator=(const TForeignSelections&) = delete;

  bool Connected() const { return window_ != 0 && !xcb_connection_has_error(link_); }

  xcb_atom_t Atom(const QByteArray& name) {
    if (const auto known = atoms_.find(name); known != atoms_.end()) return known->second;
    return atoms_[name] = InternedAtom(link_, {name.constData(), static_cast<size_t>(name.size())});
  }

  // The content of the selection as the target, asked of its owner within
  // what is left of the bound. An answer counts only when the owner put it
  // on the property within the bound, by the display server's clock: read
  // here, it may be later than it looks. Held up a moment as its wait ends
  // (a busy machine), the program would take what an owner that was
  // stopped put there when it went on, just after the bound.
  TAnswer Convert(xcb_atom_t selection, xcb_atom_t target, TBound& bound) {
    DropPendingEvents();
    const TClock::time_point deadline = bound.Deadline;
    const std::optional<xcb_timestamp_t> asked = ServerTime(deadline);
    if (!asked) return {.Silent = true};
    if (!bound.Asked) bound.Asked = *asked;
    // What a late owner left there is no answer to this question.
    xcb_delete_property(link_, window_, property_);
    xcb_convert_selection(link_, window_, selection, target, property_, *asked);
    xcb_flush(link_);
    // The owner puts its answer on the property, then tells of it.
    std::optional<xcb_timestamp_t> put;
    const auto notify = Owned(NextEvent(deadline, [&](const xcb_generic_event_t& event) {
      if (const std::optional<xcb_timestamp_t> time = AnswerPut(event)) put = time;
      const auto& answer = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
      return (event.response_type & 0x7F) == XCB_SELECTION_NOTIFY && answer.requestor == window_ &&
             answer.selection == selection && answer.target == target && answer.time == *asked;
    }));
    if (!notify) return {.Silent = true};
    if (reinterpret_cast<const xcb_selection_notify_event_t&>(*notify).property == XCB_ATOM_NONE) return {};
    if (put && !WithinBound(*bound.Asked, *put)) return {.Silent = true};
    return ReadAnswer(*bound.Asked, deadline);
  }

private:
  // The first event that is wanted, unless the deadline comes first.
  template <class Wanted>
  xcb_generic_event_t* NextEvent(TClock::time_point deadline, const Wanted& wanted) {
    while (true) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(link_)) {
        if (wanted(*event)) return event;
        std::free(event);
      }
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
      if (left <= 0 || xcb_connection_has_error(link_)) return nullptr;
      pollfd readable{xcb_get_file_descriptor(link_), POLLIN, 0};
      poll(&readable, 1, static_cast<int>(left));
    }
  }

  // Answers that came too late for an earlier question.
  void DropPendingEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(link_)) std::free(event);
  }

  // A question names the server's time; an empty change of a property of
  // our own window, one no owner writes, reports it.
  std::optional<xcb_timestamp_t> ServerTime(TClock::time_point deadline) {
    xcb_change_property(link_, XCB_PROP_MODE_APPEND, window_, clock_, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(link_);
    const auto changed = Owned(NextEvent(deadline, [&](const xcb_generic_event_t& event) {
      return (event.response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
             reinterpret_cast<const xcb_property_notify_event_t&>(event).atom == clock_;
    }));
    if (!changed) return std::nullopt;
    return reinterpret_cast<const xcb_property_notify_event_t&>(*changed).time;
  }

  // When a new value was put on the property answers come on (the
  // server's time); none for every other event.
  std::optional<xcb_timestamp_t> AnswerPut(const xcb_generic_event_t& event) const {
    const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY || change.window != window_ || change.atom != property_ ||
        change.state != XCB_PROPERTY_NEW_VALUE)
      return std::nullopt;
    return change.time;
  }

  static bool WithinBound(xcb_timestamp_t asked, xcb_timestamp_t put) {
    return put - asked <= static_cast<xcb_timestamp_t>(AnswerBound.count());
  }

  // Reads and deletes the property; its type and bytes.
  std::pair<xcb_atom_t, QByteArray> TakeProperty() {
    const auto reply = Owned(xcb_get_property_reply(
        link_, xcb_get_property(link_, true, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr));
    if (!reply) return {XCB_ATOM_NONE, {}};
    return {reply->type, QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                    xcb_get_property_value_length(reply.get()))};
  }

  // The answer on the property: whole, or in parts the owner puts there
  // one after another once we took the one before ("INCR"); all of them
  // within the bound of the question, as a whole answer is.
  TAnswer ReadAnswer(xcb_timestamp_t asked, TClock::time_point deadline) {
    auto [type, bytes] = TakeProperty();
    if (type != Atom("INCR")) return {.Data = bytes};
    QByteArray whole;
    while (true) {
      std::optional<xcb_timestamp_t> put;
      const auto part = Owned(
          NextEvent(deadline, [&](const xcb_generic_event_t& event) { return (put = AnswerPut(event)).has_value(); }));
      if (!part || !WithinBound(asked, *put)) return {.Silent = true};
      const QByteArray next = TakeProperty().second;
      if (next.isEmpty()) return {.Data = whole};
      whole += next;
    }
  }

  xcb_connection_t* link_;
  xcb_window_t window_ = 0;
  xcb_atom_t property_ = XCB_ATOM_NONE;  // where owners put their answers
  xcb_atom_t clock_ = XCB_ATOM_NONE;
  std::map<QByteArray, xcb_atom_t> atoms_;
};

// What the clipboard and the selection hold, per content: the targets
// another client's content offers, asked once, and when its owner last let
// a question go unanswered. The questions to an owner in one pass of the
// event loop share one bound. A silent owner is asked nothing more while
// the program handles the input it was silent to, nor for input the user
// gave before that bound ended: the keys of one Ctrl+V come one after
// another, and the idle update after the first may be what went
// unanswered. After that, a read the user asked for (a paste), and what a
// command the user gave asks (whether its Paste may run), ask it again,
// since it may answer by now; questions nobody asked for (a menu's Paste,
// the actions' idle updates) spare it for a short while: each would hold
// the program for the bound again.
class TClipboardReader {
public:
  TClipboardReader() {
    if (QGuiApplication::platformName() == "xcb") foreign_ = std::make_unique<TForeignSelections>();
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, clipboard,
                     [this](QClipboard::Mode mode) { offers_.erase(mode); });
  }

  // Another client's content, asked here; else Qt holds it.
  bool Foreign(QClipboard::Mode mode) const {
    if (!foreign_ || !foreign_->Connected()) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    return !(mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard());
  }

  // Asked for the user's command, what is offered is asked again of an
  // owner silent to earlier input.
  bool Offers(QClipboard::Mode mode, const QByteArray& target) {
    if (UserCommandRuns()) ForgetEarlierSilence(mode);
    const std::vector<xcb_atom_t>& targets = Offer(mode).Targets;
    return std::find(targets.begin(), targets.end(), foreign_->Atom(target)) != targets.end();
  }

  // Content is read for the user: an owner silent to earlier input is asked again.
  std::optional<QByteArray> Fetch(QClipboard::Mode mode, const QByteArray& target) {
    ForgetEarlierSilence(mode);
    if (!Offers(mode, target)) return std::nullopt;
    return Ask(mode, foreign_->Atom(target), offers_[mode]);
  }

private:
  // The pass of the event loop, and the tick count, of an unanswered
  // question; when its bound ended, by the server's clock (unknown when
  // the server did not tell its time in time).
  struct TSilence {
    unsigned Pass;
    DWORD Tick;
    std::optional<xcb_timestamp_t> Ended;
  };
  struct TOffer {
    std::optional<TSilence> Silence = std::nullopt;
    std::vector<xcb_atom_t> Targets = {};
  };

  // How long a silent owner is spared the questions nobody asked for.
  static constexpr DWORD SilenceHeld = 2000;

  const TOffer& Offer(QClipboard::Mode mode) {
    if (const auto known = offers_.find(mode); known != offers_.end() && !Outlived(known->second))
      return known->second;
    TOffer& offer = offers_[mode] = {};
    if (const std::optional<QByteArray> targets = Ask(mode, foreign_->Atom("TARGETS"), offer); targets) {
      const auto* atoms = reinterpret_cast<const xcb_atom_t*>(targets->constData());
      offer.Targets.assign(atoms, atoms + targets->size() / sizeof(xcb_atom_t));
    }
    return offer;
  }

  bool SilentBefore(const TOffer& offer) const { return offer.Silence && offer.Silence->Pass != pass_; }
  // Input without a time (the program's own, a test's) counts as given
  // when it is handled.
  static bool GivenDuring(const TSilence& silence) {
    const auto given = static_cast<xcb_timestamp_t>(LastInputTimestamp());
    return given != 0 && silence.Ended && static_cast<int32_t>(given - *silence.Ended) < 0;
  }
  void ForgetEarlierSilence(QClipboard::Mode mode) {
    if (const auto known = offers_.find(mode);
        known != offers_.end() && SilentBefore(known->second) && !GivenDuring(*known->second.Silence))
      offers_.erase(known);
  }
  // A silence of an earlier pass that has been held long enough.
  bool Outlived(const TOffer& offer) const {
    return SilentBefore(offer) && GetTickCount() - offer.Silence->Tick >= SilenceHeld;
  }

  // A silent owner offers nothing more.
  std::optional<QByteArray> Ask(QClipboard::Mode mode, xcb_atom_t target, TOffer& offer) {
    if (offer.Silence) return std::nullopt;
    const xcb_atom_t selection = foreign_->Atom(mode == QClipboard::Selection ? "PRIMARY" : "CLIPBOARD");
    TBound& bound = PassBound(mode);
    TAnswer answer = foreign_->Convert(selection, target, bound);
    if (answer.Silent) {
      const std::optional<xcb_timestamp_t> ended =
          bound.Asked ? std::optional(*bound.Asked + static_cast<xcb_timestamp_t>(AnswerBound.count())) : std::nullopt;
      offer = {.Silence = TSilence{pass_, GetTickCount(), ended}};
    }
    return answer.Data;
  }

  // The bound of the owner of the mode's content in this pass, begun by
  // the first question. The pass ends when the event loop next runs what
  // was posted.
  TBound& PassBound(QClipboard::Mode mode) {
    if (const auto known = bounds_.find(mode); known != bounds_.end() && known->second.Pass == pass_)
      return known->second;
    if (!passEnding_) {
      passEnding_ = true;
      QTimer::singleShot(0, QGuiApplication::clipboard(), [this] {
        ++pass_;
        passEnding_ = false;
      });
    }
    return bounds_[mode] = TBound{pass_, TClock::now() + AnswerBound};
  }

  std::unique_ptr<TForeignSelections> foreign_;
  std::map<QClipboard::Mode, TOffer> offers_;
  std::map<QClipboard::Mode, TBound> bounds_;
  // The passes of the event loop that asked an owner, counted as they end.
  unsigned pass_ = 0;
  bool passEnding_ = false;
};

TClipboardReader& Reader() {
  static TClipboardReader reader;
  return reader;
}

// The foreign reading when another client holds the mode's content, else
// the local one of Qt's content (none when Qt has none).
template <class Local, class Foreign>
auto Read(QClipboard::Mode mode, const Local& local, const Foreign& foreign) -> decltype(foreign()) {
  if (Reader().Foreign(mode)) return foreign();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
  return data ? local(*data) : decltype(foreign()){};
}

// The image types Qt reads, PNG first: what programs offer most.
QList<QByteArray> ImageTypes() {
  QList<QByteArray> types = QImageReader::supportedMimeTypes();
  types.removeAll("image/png");
  types.prepend("image/png");
  return types;
}

// Which of the clipboard's contents the data stand for, if any.
std::optional<QClipboard::Mode> ModeOf(const QMimeData& data) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection})
    if (clipboard->mimeData(mode) == &data) return mode;
  return std::nullopt;
}

}  // namespace

bool ClipboardHasText(QClipboard::Mode mode) {
  return Read(mode, [](const QMimeData& data) { return data.hasText(); }, [mode] {
    return std::any_of(TextTargets.begin(), TextTargets.end(),
                       [mode](const TTextTarget& target) { return Reader().Offers(mode, target.Name); });
  });
}

QString ClipboardText(QClipboard::Mode mode) {
  return Read(mode, [](const QMimeData& data) { return data.text(); }, [mode] {
    for (const TTextTarget& target : TextTargets)
      if (const std::optional<QByteArray> bytes = Reader().Fetch(mode, target.Name))
        return target.Utf8 ? QString::fromUtf8(*bytes) : QString::fromLatin1(*bytes);
    return QString();
  });
}

bool ClipboardHasImage() {
  return Read(QClipboard::Clipboard, [](const QMimeData& data) { return data.hasImage(); }, [] {
    const QList<QByteArray> types = ImageTypes();
    return std::any_of(types.begin(), types.end(),
                       [](const QByteArray& type) { return Reader().Offers(QClipboard::Clipboard, type); });
  });
}

QImage ClipboardImage() {
  return Read(QClipboard::Clipboard, [](const QMimeData& data) { return qvariant_cast<QImage>(data.imageData()); }, [] {
    for (const QByteArray& type : ImageTypes())
      if (const std::optional<QByteArray> bytes = Reader().Fetch(QClipboard::Clipboard, type))
        return QImage::fromData(*bytes);
    return QImage();
  });
}

bool ClipboardHasFormat(const QString& mimeType) {
  return Read(QClipboard::Clipboard, [&](const QMimeData& data) { return data.hasFormat(mimeType); },
              [&] { return Reader().Offers(QClipboard::Clipboard, mimeType.toUtf8()); });
}

QByteArray ClipboardData(const QString& mimeType) {
  return Read(QClipboard::Clipboard, [&](const QMimeData& data) { return data.data(mimeType); },
              [&] { return Reader().Fetch(QClipboard::Clipboard, mimeType.toUtf8()).value_or(QByteArray()); });
}

bool MimeDataHasText(const QMimeData& data) {
  const std::optional<QClipboard::Mode> mode = ModeOf(data);
  return mode ? ClipboardHasText(*mode) : data.hasText();
}

QString MimeDataText(const QMimeData& data) {
  const std::optional<QClipboard::Mode> mode = ModeOf(data);
  return mode ? ClipboardText(*mode) : data.text();
}
