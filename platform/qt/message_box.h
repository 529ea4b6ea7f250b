// The program's warnings as message boxes.
#pragma once
#include <QString>

// A warning box captioned "Tessaly" with one OK button; text in the UI's
// language (platform/qt/ui_text.h). On the UI thread it
// returns when the box is closed; from another thread it only queues the box,
// so that no thread ever waits on the UI thread.
void ShowWarningBox(const char* text);

// As ShowWarningBox on the UI thread, once the program's event loop has been
// told to end (a start that failed): a nested loop would end at once, so the
// box runs the application's own loop until it is closed. Modal, so that a
// close signal finds it and closes it.
void ShowFinalWarningBox(const QString& text);
