// One meter per settings folder. Two meters that read and write the same
// tessaly.ini would each save their own choices over the other's; a second
// start in a folder that a meter already uses asks that meter to come to the
// front and ends instead. Meters in different folders run side by side.
//
// The folder's lock is a file lock (flock) on a file named for a hash of the
// folder's canonical path, in XDG_RUNTIME_DIR (or a private folder in /tmp
// when there is none); the kernel lets go of it when the process ends, however
// it ends. The meter that holds it listens on a local socket beside it for the
// request to come to the front.
#pragma once
#include <QLocalServer>
#include <functional>
#include <memory>
#include <string>

class QtSettingsFolderLock final {
 public:
  enum class Outcome {
    kHeld,         // this process holds the folder: go on and start
    kHandedOver,   // a meter there was asked to come to the front: end with 0
    kFailed,       // neither; the reason was said on stderr: end with 1
  };

  // folder: the settings folder (the working directory). Needs a
  // QCoreApplication. Waits up to a few seconds for a meter that holds the
  // folder but does not answer yet (one that is still starting or closing).
  static std::unique_ptr<QtSettingsFolderLock> Claim(const std::string& folder, Outcome& outcome);

  ~QtSettingsFolderLock();
  QtSettingsFolderLock(const QtSettingsFolderLock&) = delete;
  QtSettingsFolderLock& operator=(const QtSettingsFolderLock&) = delete;

  // Runs on the UI thread, from the event loop, whenever another start in
  // the same folder asks this meter to come to the front.
  void OnBringToFront(std::function<void()> bringToFront) { bringToFront_ = std::move(bringToFront); }

 private:
  QtSettingsFolderLock(int lockFd, const QString& socketPath);
  void Listen();
  void Answer(class QLocalSocket* connection);

  int lockFd_;  // holds the lock until it is closed
  QString socketPath_;
  QLocalServer server_;
  std::function<void()> bringToFront_;
};
