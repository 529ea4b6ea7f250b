// The maker's details shown in the about box, and the address its link opens.
// This is the only place where they appear.
#pragma once

inline constexpr const char* AboutAuthor = "Tessaly developers";
inline constexpr const char* AboutEmail = "tessaly@example.org";
inline constexpr const char* AboutQqNumber = "10000";
// Scheme, host and a trailing slash.
inline constexpr const char* AboutLinkBase = "https://www.example.org/";
// The rest of the address, without a leading slash.
inline constexpr const char* AboutLinkPath = "tessaly/feedback.html";
