// The capture's warnings to the user go through one sink: a warning box
// captioned "Tessaly" in the program, a recorder in tests.
#pragma once

using MessageSink = void (*)(const char* text);

// Installs the sink; nullptr restores the default: one line on stderr,
// prefixed "tessaly: ".
void SetMessageSink(MessageSink sink);
// Shows text as a one-button warning captioned "Tessaly".
void ShowWarning(const char* text);
