// The program's warnings as message boxes.
#pragma once

// A warning box captioned "Tessaly" with one OK button. On the UI thread it
// returns when the box is closed; from another thread it only queues the box,
// so that no thread ever waits on the UI thread.
void ShowWarningBox(const char* text);
