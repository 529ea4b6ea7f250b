#include "platform/qt/settings_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QString>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How long a second start waits for a meter that holds the folder to answer:
// a meter that is still starting (connecting to the display and the sound
// server) or closing (saving) does not listen yet, or no more.
constexpr auto kAnswerWait = std::chrono::seconds(5);
constexpr int kConnectMs = 500;
constexpr int kReplyMs = 2000;
constexpr auto kRetryPause = std::chrono::milliseconds(50);

constexpr char kRequest[] = "front\n";
constexpr char kReply[] = "ok\n";

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

// Where the lock and the socket live: the user's runtime folder, or one of
// the user's own in /tmp (a session without one: root in a console, CI).
std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return runtime;
  const std::string fallback = "/tmp/tessaly-" + std::to_string(::geteuid());
  ::mkdir(fallback.c_str(), 0700);
  // Someone else's folder, or a link to one, under that name is not ours to use.
  return IsPrivateFolder(fallback) ? fallback : std::string();
}

std::string CanonicalFolder(const std::string& folder) {
  char* resolved = ::realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) return folder;
  std::string canonical = resolved;
  std::free(resolved);
  return canonical;
}

// Asks the meter that holds the folder to come to the front; true once it
// said it will.
bool AskToComeToFront(const QString& socketPath) {
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(kConnectMs)) return false;
  socket.write(kRequest);
  if (!socket.waitForBytesWritten(kConnectMs)) return false;
  QByteArray reply;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kReplyMs);
  while (!reply.contains('\n') && Clock::now() < deadline) {
    if (!socket.waitForReadyRead(kReplyMs)) break;
    reply += socket.readAll();
  }
  return reply == kReply;
}

}  // namespace

QtSettingsFolderLock::QtSettingsFolderLock(int lockFd, const QString& socketPath)
    : lockFd_(lockFd), socketPath_(socketPath) {}

QtSettingsFolderLock::~QtSettingsFolderLock() {
  server_.close();
  ::close(lockFd_);
}

std::unique_ptr<QtSettingsFolderLock> QtSettingsFolderLock::Claim(const std::string& folder, Outcome& outcome) {
  outcome = Outcome::kFailed;
  const std::string runtime = RuntimeFolder();
  if (runtime.empty()) {
    std::fputs("tessaly: no private folder for the settings folder's lock (XDG_RUNTIME_DIR is not set and "
               "/tmp/tessaly-UID is not the user's own)\n",
               stderr);
    return nullptr;
  }
  const std::string canonical = CanonicalFolder(folder);
  const QByteArray key = QCryptographicHash::hash(QByteArray::fromStdString(canonical), QCryptographicHash::Sha256)
                             .toHex()
                             .left(20);
  const std::string base = runtime + "/tessaly-" + key.toStdString();
  const QString socketPath = QString::fromStdString(base + ".socket");

  const std::string lockPath = base + ".lock";
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    std::fprintf(stderr, "tessaly: cannot make the settings folder's lock %s: %s\n", lockPath.c_str(),
                 std::strerror(errno));
    return nullptr;
  }

  const auto deadline = Clock::now() + kAnswerWait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::unique_ptr<QtSettingsFolderLock> lock(new QtSettingsFolderLock(fd, socketPath));
      lock->Listen();
      outcome = Outcome::kHeld;
      return lock;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      std::fprintf(stderr, "tessaly: cannot lock the settings folder's lock %s: %s\n", lockPath.c_str(),
                   std::strerror(errno));
      break;
    }
    if (AskToComeToFront(socketPath)) {
      outcome = Outcome::kHandedOver;
      break;
    }
    if (Clock::now() >= deadline) {
      std::fprintf(stderr,
                   "tessaly: another Tessaly uses the settings folder %s but does not answer; "
                   "not starting a second one there\n",
                   canonical.c_str());
      break;
    }
    std::this_thread::sleep_for(kRetryPause);
  }
  ::close(fd);
  return nullptr;
}

void QtSettingsFolderLock::Listen() {
  // Whatever socket is there is left from a meter that has ended: the lock
  // that this one holds now was its.
  QLocalServer::removeServer(socketPath_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(socketPath_)) {
    std::fprintf(stderr, "tessaly: cannot listen for other starts in this settings folder: %s\n",
                 server_.errorString().toLocal8Bit().constData());
    return;
  }
  QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
    while (QLocalSocket* connection = server_.nextPendingConnection()) {
      QObject::connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
      QObject::connect(connection, &QLocalSocket::readyRead, connection, [this, connection] { Answer(connection); });
      if (connection->bytesAvailable() > 0) Answer(connection);
    }
  });
}

void QtSettingsFolderLock::Answer(QLocalSocket* connection) {
  if (!connection->canReadLine()) {
    // Anything longer than the request is not one.
    if (connection->bytesAvailable() > 64) connection->abort();
    return;
  }
  const QByteArray line = connection->readLine();
  if (line != kRequest) {
    connection->abort();
    return;
  }
  connection->write(kReply);
  connection->flush();
  connection->disconnectFromServer();
  if (bringToFront_) bringToFront_();
}
