// The platform the program asks Qt for: X11 first (Xwayland in a Wayland
// session) with native Wayland behind it, unless the user chose one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/qt/platform_choice.h"

namespace {

class PlatformChoice : public ::testing::Test {
 protected:
  PlatformChoice() {
    if (const char* value = std::getenv("QT_QPA_PLATFORM")) saved_ = value;
  }
  ~PlatformChoice() override {
    if (saved_)
      setenv("QT_QPA_PLATFORM", saved_->c_str(), 1);
    else
      unsetenv("QT_QPA_PLATFORM");
  }
  static std::string Chosen() {
    const char* value = std::getenv("QT_QPA_PLATFORM");
    return value != nullptr ? value : "(unset)";
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(PlatformChoice, UnsetOrEmptyBecomesX11ThenWaylandAndTheUsersChoiceStands) {
  unsetenv("QT_QPA_PLATFORM");
  PreferX11Platform();
  EXPECT_EQ(Chosen(), "xcb;wayland");

  setenv("QT_QPA_PLATFORM", "", 1);
  PreferX11Platform();
  EXPECT_EQ(Chosen(), "xcb;wayland");

  for (const char* users : {"wayland", "xcb", "offscreen"}) {
    setenv("QT_QPA_PLATFORM", users, 1);
    PreferX11Platform();
    EXPECT_EQ(Chosen(), users);
  }
}

}  // namespace
