// The about box without a display: its texts, the blue link, the hand cursor
// over the link's rectangle and the clicks that open the address.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <map>

#include "app/qt/about_dlg.h"
#include "res/resource_ids.h"

// Runs the real dialog on the offscreen platform and compares its labels, colours, cursors and
// reactions with fixed expectations. The fixture diverts https addresses to a recorder object, so
// a click on the link ends as an entry in a list and starts no browser. Each test gets its own
// dialog, shown and exposed before the test body starts, because positions, grabbed pixels and
// clicks all depend on a laid-out window.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  // QDesktopServices calls this by name through the meta-object, so it must remain a slot taking
  // one QUrl, and its name must match the string passed to setUrlHandler.
  void Open(const QUrl& url) { opened.push_back(url); }
};

namespace {

class AboutDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler is registered for the whole process, not for this dialog, so TearDown has to
    // remove it before the recorder is destroyed with the fixture.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The dialog's widgets are found by object name, which is the resource id written in decimal.
    // A failed assertion here keeps the test body from running with a null link.
    link = dialog.findChild<QLabel*>(QString::number(IDC_ABOUT_LINK));
    ASSERT_NE(link, nullptr);
  }
  void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

  QString Text(int id) const {
    const QLabel* label = dialog.findChild<QLabel*>(QString::number(id));
    // A missing label yields a text that no expectation matches, so the test fails with a readable
    // message instead of dereferencing null.
    return label != nullptr ? label->text() : QStringLiteral("<missing>");
  }

  // The cursor shape shown over a point of the dialog.
  Qt::CursorShape CursorAt(QPoint p) const {
    // A widget without a cursor of its own shows its parent's, so the search climbs from the child
    // under the point to the dialog. Where there is no child it starts at the dialog itself.
    for (const QWidget* w = dialog.childAt(p) != nullptr ? dialog.childAt(p) : &dialog; w != nullptr;
         w = w->parentWidget()) {
      if (w->testAttribute(Qt::WA_SetCursor)) return w->cursor().shape();
    }
    return Qt::ArrowCursor;
  }

  void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    // The click goes to the window, not to a chosen widget, so Qt's own hit testing decides who
    // receives it. The point is in dialog coordinates.
    QTest::mouseClick(dialog.windowHandle(), button, {}, p);
    QCoreApplication::processEvents();
  }

  UrlRecorder recorder;
  CAboutDlg dialog;
  QLabel* link = nullptr;
};

TEST_F(AboutDialogTest, RowsCarryTheirLabelsAndFullWidthColons) {
  EXPECT_EQ(Text(IDC_ABOUT_PROGRAM), QStringLiteral("：Tessaly"));
  EXPECT_EQ(Text(IDC_ABOUT_AUTHOR), QStringLiteral("：Tessaly developers"));
  EXPECT_EQ(Text(IDC_ABOUT_VERSION), QStringLiteral("：2.3"));
  EXPECT_EQ(Text(IDC_ABOUT_CREATED), QStringLiteral("：2012.01.14."));
  EXPECT_EQ(Text(IDC_ABOUT_UPDATED), QStringLiteral("：2014.01.01."));
  EXPECT_EQ(Text(IDC_ABOUT_EMAIL), QStringLiteral("：tessaly@example.org"));
  EXPECT_EQ(Text(IDC_ABOUT_QQ), QStringLiteral("：10000"));
  EXPECT_EQ(link->text(), QStringLiteral("  https://www.example.org/\ntessaly/feedback.html"));
  EXPECT_EQ(CAboutDlg::LinkAddress(), QStringLiteral("https://www.example.org/tessaly/feedback.html"));

  // Top to bottom, each label on the row of its value.
  std::multimap<int, QString> byRow;
  // Entries with equal y keep their insertion order, so a label and its value must share the same
  // y, and findChildren must return the label first.
  for (const QLabel* label : dialog.findChildren<QLabel*>()) byRow.emplace(label->y(), label->text());
  QStringList order;
  for (const auto& [y, text] : byRow) order << text;
  EXPECT_EQ(order, (QStringList{"Program", "：Tessaly", "Author", "：Tessaly developers", "Rev", "：2.3", "Create",
                                "：2012.01.14.", "Update", "：2014.01.01.", "Email", "：tessaly@example.org", "QQ",
                                "：10000", "欢迎大家到下面网址提出建议或留言",
                                "  https://www.example.org/\ntessaly/feedback.html"}))
      << order.join(" | ").toStdString();
}

// The values' column stands clear of the labels' texts, in whatever font:
// "Program：Tessaly" read as one word.
TEST_F(AboutDialogTest, ValueColumnKeepsAGapAfterEveryLabel) {
  const int valueX = dialog.findChild<QLabel*>(QString::number(IDC_ABOUT_PROGRAM))->x();
  const int gap = dialog.fontMetrics().averageCharWidth() / 2;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    // Values have object names and captions have none. The second condition drops the sentence
    // above the link, which is no caption: with the link at y 200 and a label 20 high, unnamed
    // labels from y 180 down are skipped.
    if (!label->objectName().isEmpty() || label->y() >= link->y() - label->height()) continue;
    // Measured from the text's advance, since the label widget may be wider than its text.
    const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_GE(valueX - textEnd, gap) << label->text().toStdString();
  }
  for (int id : {IDC_ABOUT_AUTHOR, IDC_ABOUT_VERSION, IDC_ABOUT_CREATED, IDC_ABOUT_UPDATED, IDC_ABOUT_EMAIL,
                 IDC_ABOUT_QQ})
    EXPECT_EQ(dialog.findChild<QLabel*>(QString::number(id))->x(), valueX) << id;
}

TEST_F(AboutDialogTest, OnlyTheLinkIsBlue) {
  const QImage image = dialog.grab().toImage();
  const QRect linkRect = link->geometry();
  int blueInside = 0;
  int blueOutside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Pure blue (0, 0, 255) counts, while a half-blended edge pixel on white, about (128, 128,
      // 255), does not. The inside count therefore depends on the font and is only given a lower
      // bound.
      const bool blue = c.blue() > 160 && c.red() < 90 && c.green() < 90;
      if (blue) ++(linkRect.contains(x, y) ? blueInside : blueOutside);
    }
  }
  EXPECT_GT(blueInside, 20);
  EXPECT_EQ(blueOutside, 0);
}

TEST_F(AboutDialogTest, HandCursorExactlyOverTheLinkRectangle) {
  const QRect r = link->geometry();
  // QRect's bottomRight is the last point inside: a rectangle at (10, 50) of 100 x 20 ends at
  // (109, 69). All four corners must show the hand, and one pixel further must not.
  for (QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()})
    EXPECT_EQ(CursorAt(p), Qt::PointingHandCursor) << p.x() << "," << p.y();
  for (QPoint p : {r.topLeft() - QPoint(1, 0), r.topLeft() - QPoint(0, 1), r.bottomRight() + QPoint(1, 0),
                   r.bottomRight() + QPoint(0, 1), QPoint(2, 2)})
    EXPECT_EQ(CursorAt(p), Qt::ArrowCursor) << p.x() << "," << p.y();
}

TEST_F(AboutDialogTest, LeftPressAnywhereInTheLinkRectangleOpensTheAddress) {
  const QRect r = link->geometry();
  // The blank indentation, the far corner past the end of the text, the text.
  for (QPoint p : {r.topLeft(), r.bottomRight(), r.topLeft() + QPoint(link->fontMetrics().horizontalAdvance("  h"), 4)})
    Click(p);
  // Three clicks must give exactly three openings, so a click handled twice fails as well as one
  // ignored.
  ASSERT_EQ(recorder.opened.size(), 3);
  for (const QUrl& url : recorder.opened) EXPECT_EQ(url, QUrl(QStringLiteral("https://www.example.org/tessaly/feedback.html")));
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AboutDialogTest, PressesElsewhereOpenNothing) {
  const QRect r = link->geometry();
  const QLabel* program = dialog.findChild<QLabel*>(QString::number(IDC_ABOUT_PROGRAM));
  for (QPoint p : {r.topLeft() - QPoint(1, 0), r.bottomRight() + QPoint(0, 1), program->geometry().center(), QPoint(2, 2)})
    Click(p);
  // A point already known to work with the left button, so only the button can make the
  // difference.
  Click(r.center(), Qt::RightButton);
  EXPECT_TRUE(recorder.opened.isEmpty());
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AboutDialogTest, OkEnterAndEscClose) {
  auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("1"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_TRUE(ok->isDefault());
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  // The same dialog is shown again for each key, because the previous close left it hidden.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, key);
    EXPECT_FALSE(dialog.isVisible()) << key;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Dialog logic only; never a window on the developer's screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt picks its platform while this object is constructed, so the variable must be set before it,
  // and widgets may only be created after it.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "about_dialog_test.moc"
