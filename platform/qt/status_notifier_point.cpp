#include "platform/qt/status_notifier_point.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QString>
#include <atomic>
#include <cstring>

namespace {
constexpr char kTrayCategory[] = "qt.qpa.tray";
}  // namespace

// Qt takes a log handler and a category filter as plain functions: what they
// reach lives here, set by the one listener while it lives.
struct StatusNotifierLog {
  static inline std::atomic<StatusNotifierPoint*> listener{nullptr};
  static inline QtMessageHandler previousHandler = nullptr;
  static inline QLoggingCategory::CategoryFilter previousFilter = nullptr;
  // Whether the user asked for the category's debug lines (QT_LOGGING_RULES):
  // those are passed on, the rest are ours alone.
  static inline std::atomic<bool> userWantsTrayDebug{false};

  static void Filter(QLoggingCategory* category) {
    if (previousFilter != nullptr) previousFilter(category);
    if (std::strcmp(category->categoryName(), kTrayCategory) != 0) return;
    userWantsTrayDebug.store(category->isDebugEnabled());
    category->setEnabled(QtDebugMsg, true);
  }

  static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg && context.category != nullptr && std::strcmp(context.category, kTrayCategory) == 0) {
      // The item's calls log their two coordinates and nothing else.
      static const QRegularExpression point(QStringLiteral("^(-?\\d+) (-?\\d+)$"));
      const QRegularExpressionMatch match = point.match(message);
      if (StatusNotifierPoint* self = listener.load(); self != nullptr && match.hasMatch())
        self->point_ = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
      if (!userWantsTrayDebug.load()) return;
    }
    if (previousHandler != nullptr) previousHandler(type, context, message);
  }
};

StatusNotifierPoint::StatusNotifierPoint() {
  StatusNotifierLog::listener.store(this);
  StatusNotifierLog::previousHandler = qInstallMessageHandler(&StatusNotifierLog::Handler);
  StatusNotifierLog::previousFilter = QLoggingCategory::installFilter(&StatusNotifierLog::Filter);
}

StatusNotifierPoint::~StatusNotifierPoint() {
  QLoggingCategory::installFilter(StatusNotifierLog::previousFilter);
  qInstallMessageHandler(StatusNotifierLog::previousHandler);
  StatusNotifierLog::listener.store(nullptr);
}
