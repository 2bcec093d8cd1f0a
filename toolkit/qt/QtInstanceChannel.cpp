#include "toolkit/controls/InstanceChannel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <utility>

#include "runtime/Quoted.h"
#include "runtime/UserFolders.h"
#include "toolkit/win/MessageQueue.h"

// The local socket is a plain Unix domain socket: the program needs no
// network library for it. The claim is an advisory lock on a file: the
// system drops it when its holder ends however it ends, and taking it
// writes nothing, so a start waits for no disk.

namespace {

// The first process's words to a sender: the text arrived; then it is
// taken, refused, or declined (followed by the reason, its length first).
constexpr char Arrived = 0x16;
constexpr char Acknowledgement = 0x06;
constexpr char Refusal = 0x15;
constexpr char Declination = 0x18;
constexpr int HeaderBytes = 4;
// How long the first process waits to tell its answer: the sender reads it
// at once, so only a sender that hangs makes it wait.
constexpr int AnswerMilliseconds = 1000;

std::string NameOf(const std::string& key) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(QByteArray::fromStdString(key + '\n' + std::to_string(getuid())));
  return "quantrel-" + hash.result().toHex().left(24).toStdString();
}

// A path to name in the folder: through the handle that holds it where the
// system shows one, so that it reaches the very folder that was checked and
// stays short whatever the folder's own path; else the folder's path.
std::string PathIn(const TUserFolder& folder, const std::string& name) {
  const std::string throughHandle = folder.PathThroughHandle(name);
  return throughHandle.empty() ? (folder.Path() / name).string() : throughHandle;
}

QByteArray Header(quint32 length) {
  QByteArray header(HeaderBytes, '\0');
  for (int i = 0; i < HeaderBytes; ++i) header[i] = static_cast<char>(length >> (8 * i));
  return header;
}

quint32 LengthOf(const QByteArray& bytes) {
  quint32 length = 0;
  for (int i = 0; i < HeaderBytes; ++i) length |= static_cast<quint32>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return length;
}

// A descriptor, closed with it.
class TDescriptor {
public:
  explicit TDescriptor(int fd) : fd_(fd) {}
  ~TDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Fd() const { return fd_; }

private:
  int fd_;
};

class TSocket : public TDescriptor {
public:
  explicit TSocket(int flags = 0) : TDescriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0)) {}
  explicit TSocket(int fd, bool) : TDescriptor(fd) {}
};

// False when another holds the lock.
bool Lock(const TDescriptor& file) {
  while (flock(file.Fd(), LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  return true;
}

// True when another process holds the claim of that name in the folder.
bool IsClaimedIn(const TUserFolder& folder, const std::string& name) {
  const int fd = open(PathIn(folder, name + ".lock").c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  return fd >= 0 && !Lock(TDescriptor(fd));
}

// Where the copies of the user meet: the user's runtime folder when it is
// the user's alone, else the folder of the user's alone in the temporary
// folder; none when neither is safe to use: another user could put a
// socket of theirs in the program's place. Every start must choose alike:
// the runtime folder is made when it is missing (else the toolkit makes it
// while the first copy runs), and a copy that started while it could not
// be used holds its claim in the temporary folder, where later starts then
// find it.
TUserFolder FolderFor(const std::string& name) {
  TUserFolder runtime = UserRuntimeFolder();
  if (!runtime.IsTheUsersAlone()) return PrivateTemporaryFolder();
  TUserFolder earlier = FoundPrivateTemporaryFolder();
  return earlier.IsOpen() && IsClaimedIn(earlier, name) ? std::move(earlier) : std::move(runtime);
}

bool FitsAnAddress(const std::string& path) { return path.size() < sizeof(sockaddr_un::sun_path); }

// False when there is no path (the process runs alone).
bool AddressOf(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.empty() || !FitsAnAddress(path)) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// True when the process at the other end is the user's: whatever came to
// stand at the socket's path meanwhile, texts pass only between the user's
// own processes.
bool IsTheUsers(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

int Remaining(const QDeadlineTimer& deadline) {
  return deadline.isForever() ? -1 : static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
}

// Waits until the socket is ready for the events, within the bound.
bool Await(int fd, short events, const QDeadlineTimer& deadline) {
  pollfd watched{fd, events, 0};
  while (true) {
    const int ready = poll(&watched, 1, Remaining(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR || deadline.hasExpired()) return false;
  }
}

// The count bytes the peer sent next: nullopt when it closed the
// connection first or the bound passed (told by the deadline).
std::optional<QByteArray> ReadBytes(int fd, qsizetype count, const QDeadlineTimer& deadline) {
  QByteArray bytes(count, '\0');
  qsizetype read = 0;
  while (read < count) {
    if (!Await(fd, POLLIN, deadline)) return std::nullopt;
    const ssize_t got = recv(fd, bytes.data() + read, static_cast<std::size_t>(count - read), 0);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return std::nullopt;
    if (got > 0) read += got;
  }
  return bytes;
}

std::optional<char> ReadByte(int fd, const QDeadlineTimer& deadline) {
  const std::optional<QByteArray> byte = ReadBytes(fd, 1, deadline);
  return byte ? std::optional<char>(byte->front()) : std::nullopt;
}

bool WriteAll(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline) {
  qsizetype written = 0;
  while (written < bytes.size()) {
    if (!Await(fd, POLLOUT, deadline)) return false;
    const ssize_t sent = send(fd, bytes.constData() + written, static_cast<std::size_t>(bytes.size() - written), MSG_NOSIGNAL);
    if (sent < 0 && errno != EINTR && errno != EAGAIN) return false;
    if (sent > 0) written += sent;
  }
  return true;
}

}  // namespace

class TInstanceChannel::TImpl {
public:
  TImpl(TInstanceChannel& owner, const std::string& key) : owner_(owner), folder_(FolderFor(NameOf(key))) {
    if (!folder_.IsOpen()) {
      alone_ = "there is no folder of the user's alone for the socket (" + folder_.Failure() + ")";
      return;
    }
    const std::string name = NameOf(key);
    const std::string socketPath = PathIn(folder_, name + ".socket");
    if (!FitsAnAddress(socketPath)) {
      alone_ = "the path of its socket, " + Quoted(socketPath) + ", is too long for a local socket's address";
      return;
    }
    lockPath_ = PathIn(folder_, name + ".lock");
    socketPath_ = socketPath;
  }
  ~TImpl() {
    connections_.clear();
    if (!listening_) return;
    listening_.reset();
    unlink(socketPath_.c_str());
  }
  TImpl(const TImpl&) = delete;
  TImpl& operator=(const TImpl&) = delete;

  bool Claim() {
    if (first_) return true;
    if (lockPath_.empty()) return first_ = true;  // alone_ says why
    const int fd = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock file that cannot be opened says nothing of another copy: run alone.
    if (fd < 0) {
      alone_ = "its lock file " + Quoted(lockPath_) + " cannot be opened: " + std::strerror(errno);
      return first_ = true;
    }
    auto file = std::make_unique<TDescriptor>(fd);
    if (!Lock(*file)) return false;
    lock_ = std::move(file);
    return first_ = true;
  }

  // Bound, made the user's alone and only then listening: nobody else
  // can connect in between.
  void Listen() {
    sockaddr_un address;
    if (!first_ || listening_ || !AddressOf(socketPath_, address)) return;
    unlink(socketPath_.c_str());  // left by a holder that died
    auto server = std::make_unique<TSocket>(SOCK_NONBLOCK);
    if (server->Fd() < 0 || bind(server->Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
    if (chmod(socketPath_.c_str(), S_IRUSR | S_IWUSR) != 0 || listen(server->Fd(), SOMAXCONN) != 0) {
      unlink(socketPath_.c_str());
      return;
    }
    listening_ = std::make_unique<TListening>(std::move(server));
    QObject::connect(&listening_->Notifier, &QSocketNotifier::activated, [this] { AcceptPending(); });
  }

  bool IsFirst() const { return first_; }

  // The bound passed before the text was told to have arrived: the first
  // process does not answer. Closed before: it went.
  THandOver Send(const std::string& text, int timeoutMilliseconds) {
    if (socketPath_.empty() || text.size() > MaxMessageBytes) return THandOver::Gone;
    const QDeadlineTimer deadline(timeoutMilliseconds);
    std::unique_ptr<TSocket> socket = Connect();
    if (!socket) return THandOver::Gone;
    const auto silent = [&deadline] { return deadline.hasExpired() ? THandOver::Unanswered : THandOver::Gone; };
    if (!WriteAll(socket->Fd(), Header(static_cast<quint32>(text.size())) + QByteArray::fromStdString(text), deadline))
      return silent();
    std::optional<char> word = ReadByte(socket->Fd(), deadline);
    if (!word) return silent();
    if (*word == Arrived) word = ReadByte(socket->Fd(), QDeadlineTimer(QDeadlineTimer::Forever));
    if (!word) return THandOver::Gone;
    if (*word == Declination) return Declined(socket->Fd(), QDeadlineTimer(timeoutMilliseconds));
    return *word == Acknowledgement ? THandOver::Taken : *word == Refusal ? THandOver::Refused : THandOver::Gone;
  }

  const std::string& DeclineReason() const { return declineReason_; }
  const std::string& AloneReason() const { return alone_; }

  bool Answer(TInstanceTicket ticket, bool taken) {
    return Tell(ticket, QByteArray(1, taken ? Acknowledgement : Refusal));
  }

  bool Decline(TInstanceTicket ticket, const std::string& reason) {
    return Tell(ticket, QByteArray(1, Declination) + Header(static_cast<quint32>(reason.size())) +
                            QByteArray::fromStdString(reason));
  }

private:
  struct TListening {
    explicit TListening(std::unique_ptr<TSocket> server)
        : Server(std::move(server)), Notifier(Server->Fd(), QSocketNotifier::Read) {}
    std::unique_ptr<TSocket> Server;
    QSocketNotifier Notifier;
  };
  // A connection and what it has sent so far; once its text is whole it
  // waits for its answer, then for its end. A connection is let go only
  // when the next one comes: a notifier must not go in its own signal.
  struct TConnection {
    enum TState { Reading, Waiting, Done };
    explicit TConnection(int fd) : Socket(fd, true), Notifier(fd, QSocketNotifier::Read) {}
    void Finish() {
      Notifier.setEnabled(false);
      State = Done;
    }
    TSocket Socket;
    QSocketNotifier Notifier;
    QByteArray Received;
    TState State = Reading;
  };

  // The answer to a text: once, and only while its sender waits for it.
  bool Tell(TInstanceTicket ticket, const QByteArray& words) {
    const auto found = connections_.find(ticket);
    if (found == connections_.end() || found->second->State != TConnection::Waiting) return false;
    TConnection& connection = *found->second;
    connection.Finish();
    return WriteAll(connection.Socket.Fd(), words, QDeadlineTimer(AnswerMilliseconds));
  }

  // The text was handled: it is declined whether or not the reason comes
  // whole; a reason longer than a text may be is cut there.
  THandOver Declined(int fd, const QDeadlineTimer& deadline) {
    const std::optional<QByteArray> header = ReadBytes(fd, HeaderBytes, deadline);
    const quint32 length = header ? std::min<quint32>(LengthOf(*header), MaxMessageBytes) : 0;
    const std::optional<QByteArray> reason = ReadBytes(fd, length, deadline);
    declineReason_ = reason ? reason->toStdString() : std::string();
    return THandOver::Declined;
  }

  std::unique_ptr<TSocket> Connect() const {
    sockaddr_un address;
    if (!AddressOf(socketPath_, address)) return nullptr;
    auto socket = std::make_unique<TSocket>();
    if (socket->Fd() < 0 || connect(socket->Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !IsTheUsers(socket->Fd()))
      return nullptr;
    return socket;
  }

  void AcceptPending() {
    std::erase_if(connections_, [](const auto& entry) { return entry.second->State == TConnection::Done; });
    while (true) {
      const int fd = accept4(listening_->Server->Fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) return;
      if (!IsTheUsers(fd)) {
        close(fd);
        continue;
      }
      const TInstanceTicket ticket = nextTicket_++;
      auto connection = std::make_unique<TConnection>(fd);
      QObject::connect(&connection->Notifier, &QSocketNotifier::activated, [this, ticket] { Receive(ticket); });
      connections_[ticket] = std::move(connection);
    }
  }

  // Each connection carries one text. Its arrival is told before it is
  // handed on, so that a sender waiting for a busy process does not give
  // up on it. A text too long, or a sender gone before its end, is dropped.
  void Receive(TInstanceTicket ticket) {
    TConnection& connection = *connections_.at(ticket);
    const int fd = connection.Socket.Fd();
    char buffer[4096];
    ssize_t got;
    while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) connection.Received.append(buffer, got);
    const bool ended = got == 0 || (errno != EAGAIN && errno != EINTR);
    const QByteArray& received = connection.Received;
    const quint32 length = received.size() >= HeaderBytes ? LengthOf(received) : 0;
    const bool whole = received.size() >= HeaderBytes && received.size() - HeaderBytes >= static_cast<qsizetype>(length);
    if (length > MaxMessageBytes || (!whole && ended)) return connection.Finish();
    if (!whole) return;
    const std::string text = received.mid(HeaderBytes, length).toStdString();
    connection.Notifier.setEnabled(false);
    connection.State = TConnection::Waiting;
    // A sender that stopped waiting (this process was hung meanwhile) has
    // run on its own: its text is not run twice.
    if (send(fd, &Arrived, 1, MSG_NOSIGNAL) != 1) return connection.Finish();
    Deliver(ticket, text);
  }

  // Nobody to hand it to: taken, as a wake-up is.
  void Deliver(TInstanceTicket ticket, const std::string& text) {
    if (!owner_.OnMessage) {
      Answer(ticket, true);
      return;
    }
    try {
      owner_.OnMessage(ticket, text);
    } catch (...) {
      HandleEscapedException(std::current_exception());
    }
  }

  TInstanceChannel& owner_;
  // Held open while the channel lives: the paths reach it through its handle.
  TUserFolder folder_;
  // Empty when the process runs alone, alone_ saying why.
  std::string lockPath_;
  std::unique_ptr<TDescriptor> lock_;
  std::string socketPath_;
  std::string alone_;
  std::unique_ptr<TListening> listening_;
  std::map<TInstanceTicket, std::unique_ptr<TConnection>> connections_;
  TInstanceTicket nextTicket_ = 0;
  bool first_ = false;
  std::string declineReason_;
};

TInstanceChannel::TInstanceChannel(const std::string& key) : impl_(std::make_unique<TImpl>(*this, key)) {}

TInstanceChannel::~TInstanceChannel() = default;

bool TInstanceChannel::Claim() { return impl_->Claim(); }

bool TInstanceChannel::IsFirst() const { return impl_->IsFirst(); }

void TInstanceChannel::Listen() { impl_->Listen(); }

bool TInstanceChannel::Answer(TInstanceTicket ticket, bool taken) { return impl_->Answer(ticket, taken); }

bool TInstanceChannel::Decline(TInstanceTicket ticket, const std::string& reason) {
  return impl_->Decline(ticket, reason);
}

THandOver TInstanceChannel::Send(const std::string& text, int timeoutMilliseconds) {
  return impl_->Send(text, timeoutMilliseconds);
}

const std::string& TInstanceChannel::DeclineReason() const { return impl_->DeclineReason(); }

const std::string& TInstanceChannel::AloneReason() const { return impl_->AloneReason(); }
