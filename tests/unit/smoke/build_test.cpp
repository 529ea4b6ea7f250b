/*
 * Checks that the dialog handles a display-mode command and declines 12345.
 */
#include <gtest/gtest.h>

#include "app/tessaly_dlg.h"
#include "res/resource_ids.h"
#include "tests/support/fake_window_host.h"

TEST(MessageMap, RoutesDisplayModeCommands) {
  FakeWindowHost host;
  // Declared after host, so destroyed before it.
  CTessalyDlg dlg(&host);
  EXPECT_TRUE(dlg.OnCommand(ID_MODE_COLUMN));
  EXPECT_EQ(dlg.m_choices.displayMode, DisplayMode::Column);
  EXPECT_FALSE(dlg.OnCommand(12345));
}
