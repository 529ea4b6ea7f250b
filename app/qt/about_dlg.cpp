#include "app/qt/about_dlg.h"

#include <algorithm>

#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "app/about_config.h"
#include "app/command_line.h"
#include "platform/qt/ui_text.h"
#include "res/resource_ids.h"

namespace {

// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down, so the layout scales with the font.
struct DialogUnits {
  explicit DialogUnits(const QFontMetrics& metrics) : baseX(metrics.averageCharWidth()), baseY(metrics.height()) {}
  int X(int units) const { return units * baseX / 4; }
  int Y(int units) const { return units * baseY / 8; }
  int baseX;
  int baseY;
};

constexpr int kWidthUnits = 119;
constexpr int kHeightUnits = 136;
// At least this much between a label's text and the value column: about one
// character, what the template's 27-unit label boxes leave after "Program".
constexpr int kLabelGapUnits = 4;

}  // namespace

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QString::number(IDD_ABOUTBOX));
  setWindowTitle(QStringLiteral("Tessaly"));
  QFont dialogFont = font();
  dialogFont.setPointSize(9);
  setFont(dialogFont);
  OnInitDialog();
}

QLabel* CAboutDlg::AddStatic(int id, int x, int y, int cx, int cy, const QString& text) {
  auto* label = new QLabel(text, this);
  if (id != 0) label->setObjectName(QString::number(id));
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Never narrower than its text, so that a wider font does not cut it.
  const QSize hint = label->sizeHint();
  label->setGeometry(x, y, std::max(cx, hint.width()), std::max(cy, hint.height()));
  return label;
}

void CAboutDlg::OnInitDialog() {
  const QString colon = QStringLiteral("：");
  const struct {
    int y;
    const char* label;
    int id;
    int cx;
    QString value;
  } rows[] = {
      {5, "Program", IDC_ABOUT_PROGRAM, 73, colon + QStringLiteral("Tessaly")},
      {15, "Author", IDC_ABOUT_AUTHOR, 71, colon + QString::fromUtf8(AboutAuthor)},
      {25, "Rev", IDC_ABOUT_VERSION, 47, colon + QString::fromUtf8(ProgramVersion())},
      {35, "Create", IDC_ABOUT_CREATED, 51, colon + QStringLiteral("2012.01.14.")},
      {45, "Update", IDC_ABOUT_UPDATED, 51, colon + QStringLiteral("2014.01.01.")},
      {55, "Email", IDC_ABOUT_EMAIL, 74, colon + QString::fromUtf8(AboutEmail)},
      {65, "QQ", IDC_ABOUT_QQ, 66, colon + QString::fromUtf8(AboutQqNumber)},
  };
  const DialogUnits du(fontMetrics());
  // The values share one column, right of the widest label. In the template
  // the labels' boxes are wider than their texts, which leaves a gap before
  // the column; a font in which a label fills its box keeps that gap too.
  int valueX = du.X(36);
  const int gap = du.X(kLabelGapUnits);
  for (const auto& row : rows) {
    const QLabel* label = AddStatic(0, du.X(9), du.Y(row.y), du.X(27), du.Y(11), QString::fromLatin1(row.label));
    valueX = std::max(valueX, label->x() + label->sizeHint().width() + gap);
  }
  for (const auto& row : rows) AddStatic(row.id, valueX, du.Y(row.y), du.X(row.cx), du.Y(11), row.value);
  AddStatic(0, du.X(4), du.Y(82), du.X(114), du.Y(11), UiText("欢迎大家到下面网址提出建议或留言"));

  m_link = AddStatic(IDC_ABOUT_LINK, du.X(10), du.Y(93), du.X(96), du.Y(18),
                     QStringLiteral("  ") + QString::fromUtf8(AboutLinkBase) + QStringLiteral("\n") +
                         QString::fromUtf8(AboutLinkPath));
  QPalette linkPalette = m_link->palette();
  linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  m_link->setPalette(linkPalette);
  m_link->setCursor(Qt::PointingHandCursor);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QString::number(1));
  ok->setDefault(true);
  ok->setGeometry(du.X(42), du.Y(118), std::max(du.X(27), ok->sizeHint().width()), du.Y(14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  int width = du.X(kWidthUnits);
  int height = du.Y(kHeightUnits);
  for (const QWidget* child : findChildren<QWidget*>()) {
    width = std::max(width, child->geometry().right() + 1 + du.X(4));
    height = std::max(height, child->geometry().bottom() + 1 + du.Y(4));
  }
  setFixedSize(width, height);
  ok->move((width - ok->width()) / 2, ok->y());
  ok->setFocus();
}

QString CAboutDlg::LinkAddress() {
  return QString::fromUtf8(AboutLinkBase) + QString::fromUtf8(AboutLinkPath);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_link->geometry().contains(event->position().toPoint()))
    QDesktopServices::openUrl(QUrl(LinkAddress(), QUrl::StrictMode));
  QDialog::mousePressEvent(event);
}

void CAboutDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void RunAboutDialog(QWidget* owner) {
  CAboutDlg dialog(owner);
  // Centred on the meter's screen: Qt would centre it over the meter, which
  // puts it against the screen's edge when the meter sits near one.
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  dialog.exec();
}
