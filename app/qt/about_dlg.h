// The about box: the program's name, version, dates and the author's
// contact details, and a two-line link to the maker's web page.
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QMouseEvent;
class QPaintEvent;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* owner = nullptr);

  // The address the link opens: the base and the path joined, no spaces.
  static QString LinkAddress();

 protected:
  // A left press anywhere in the link's rectangle opens the address; the
  // texts do not take clicks, so presses over them arrive here.
  void mousePressEvent(QMouseEvent* event) override;
  // No caption: a thin border of its own.
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnInitDialog();
  QLabel* AddStatic(int id, int x, int y, int cx, int cy, const QString& text);

  QLabel* m_link = nullptr;
};

// Runs the about box modally, owned by owner; its result is not used.
void RunAboutDialog(QWidget* owner);
