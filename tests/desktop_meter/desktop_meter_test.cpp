// The program on a private X display, with a 512 Hz tone played into a
// private sound server: once the intro is over the window shows the tone's
// band (and the two it leaks into) lit to the height its level gives, in the
// colours of the chosen scheme, with the labels and the strip; after a
// double-click the full-screen meter shows the same bands.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "res/bitmaps.h"
#include "tests/desktop_meter/screenshot.h"
#include "tests/desktop_meter/test_rigs.h"
#include "tests/render/expected_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

// A sine of peak 7000 on bin 8 (512 Hz): band 7 reads 7000 x 0.2810639 / 100
// = 19.7 and shows 17 cells, its neighbours (bins 7 and 9) read half the
// cosine term, 7000 x 0.3228573 / 2 / 100 = 11.3, and show 11.
constexpr int kToneHz = 512;
constexpr int kTonePeak = 7000;
constexpr int kShown[16] = {0, 0, 0, 0, 0, 0, 11, 17, 11, 0, 0, 0, 0, 0, 0, 0};

// Scheme 2 ("color 2" in the settings file): green bars, orange top zone.
constexpr MeterColors kGreenScheme{0x33CC66, 0x0066FF, 0x1E1E1E};

// The rig's screen is 1280 x 800: left 6 x 1280 / 299 = 25, band gap
// 3 x 1280 / 299 = 12, width 15 x 1280 / 299 = 64, cell gap 2 x 64 / 15 = 8,
// cell height 4 x 64 / 15 = 17, top (800 - 18 x 25) / 2 = 175.
constexpr FullScreenLayout kScreenLayout{25, 12, 64, 8, 17, 175};

// The intro takes about 7 s, then the picture is held for 2 s.
constexpr auto kLiveMeterTimeout = std::chrono::seconds(60);
constexpr auto kFullScreenTimeout = std::chrono::seconds(20);

class DesktopMeter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<ScratchDirectory>();
    ASSERT_FALSE(scratch_->Path().empty());
    const std::string scripts = std::string(TESSALY_SOURCE_DIR) + "/scripts/";
    sound_ = std::make_unique<RigScript>(scripts + "sound-server", scratch_->Path() + "/sound");
    ASSERT_TRUE(sound_->Started()) << sound_->Error();
    desktop_ = std::make_unique<RigScript>(scripts + "desktop-rig", scratch_->Path() + "/desktop");
    ASSERT_TRUE(desktop_->Started()) << desktop_->Error();
    std::string output;
    ASSERT_TRUE(sound_->Run("tone", std::to_string(kToneHz) + " " + std::to_string(kTonePeak), &output)) << output;

    const std::string work = scratch_->Path() + "/work";
    ASSERT_TRUE(RunCommand("mkdir -p '" + work + "'"));
    std::ofstream(work + "/tessaly.ini") << "xpos 100\nypos 200\ntop 0\nmode 1\nmouse 0\ntransparent 0\ncolor 2\n";
    program_ = std::make_unique<ProgramProcess>(TESSALY_PROGRAM, work);
  }

  static void TearDownTestSuite() {
    program_.reset();
    desktop_.reset();
    sound_.reset();
    scratch_.reset();
  }

  void SetUp() override {
    ASSERT_TRUE(sound_ && sound_->Started() && desktop_ && desktop_->Started() && program_)
        << "the rigs did not start";
  }

  // Screenshots until check gives "" or the time is up; the last complaint otherwise.
  template <typename Check>
  std::string Await(Clock::duration timeout, Check check) {
    const auto end = Clock::now() + timeout;
    std::string complaint = "no screenshot taken";
    while (Clock::now() < end) {
      if (!program_->Running()) return "the program ended: " + program_->Log();
      Bitmap screen;
      std::string error;
      if (!TakeScreenshot(screen, error)) return error;
      complaint = check(screen);
      if (complaint.empty()) return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return complaint;
  }

  static std::unique_ptr<ScratchDirectory> scratch_;
  static std::unique_ptr<RigScript> sound_;
  static std::unique_ptr<RigScript> desktop_;
  static std::unique_ptr<ProgramProcess> program_;
  static std::optional<Point> windowOrigin_;
};

std::unique_ptr<ScratchDirectory> DesktopMeter::scratch_;
std::unique_ptr<RigScript> DesktopMeter::sound_;
std::unique_ptr<RigScript> DesktopMeter::desktop_;
std::unique_ptr<ProgramProcess> DesktopMeter::program_;
std::optional<Point> DesktopMeter::windowOrigin_;

Bitmap Resource(int id) {
  Bitmap b;
  LoadResourceBitmap(id, b);
  return b;
}

bool ShowsAt(const Bitmap& screen, Point at, const Bitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (screen.Pixel(at.x + x, at.y + y) != bitmap.Pixel(x, y)) return false;
  return true;
}

// The window's top-left corner, found through the title of its strip, which
// the meter draws at (7, 128).
std::optional<Point> FindWindow(const Bitmap& screen) {
  const Bitmap title = Resource(141);
  for (int y = 0; y + title.Height() <= screen.Height(); ++y)
    for (int x = 0; x + title.Width() <= screen.Width(); ++x)
      if (screen.Pixel(x, y) == title.Pixel(0, 0) && ShowsAt(screen, {x, y}, title)) return Point{x - 7, y - 128};
  return std::nullopt;
}

// Everything of a window-mode frame but the parts that change by themselves:
// the cycle-time digits (any digit) and the activity indicator (any triangle).
std::string WindowMismatch(const Bitmap& screen, Point origin) {
  Bitmap expected = ExpectedWindowPicture(kShown, 1, kGreenScheme);
  const std::pair<int, Point> fixed[] = {{141, {7, 128}},   {140, {265, 128}}, {142, {210, 128}},
                                         {152, {180, 128}}, {149, {120, 128}}, {168, {150, 128}}};
  for (auto [id, at] : fixed) PaintResourceAt(expected, id, at);
  const std::string cells = FirstDifference(screen, origin, expected, Rect{0, 0, 300, 128});
  if (!cells.empty()) return "meter: " + cells;
  const std::string strip = FirstDifference(screen, origin, expected, Rect{0, 128, 106, 141});
  if (!strip.empty()) return "title: " + strip;
  const std::string icons = FirstDifference(screen, origin, expected, Rect{120, 128, 238, 141});
  if (!icons.empty()) return "icons: " + icons;
  const std::string tag = FirstDifference(screen, origin, expected, Rect{265, 128, 292, 141});
  if (!tag.empty()) return "tag: " + tag;

  const Point at{origin.x, origin.y};
  bool triangle = false;
  for (int id : {143, 144, 145, 146, 147, 148}) triangle = triangle || ShowsAt(screen, {at.x + 106, at.y + 128}, Resource(id));
  if (!triangle) return "the activity indicator shows no triangle while the tone plays";
  const int digitIds[10] = {156, 158, 159, 160, 161, 162, 165, 163, 164, 157};
  for (int x : {243, 249, 255}) {
    bool digit = false;
    for (int id : digitIds) digit = digit || ShowsAt(screen, {at.x + x, at.y + 131}, Resource(id));
    if (!digit) return "no digit at x = " + std::to_string(x);
  }
  const Bitmap frame = Resource(155);
  for (int x = 0; x < frame.Width(); ++x)
    if (screen.Pixel(at.x + 240 + x, at.y + 128) != frame.Pixel(x, 0)) return "the readout's frame is missing";
  return "";
}

TEST_F(DesktopMeter, WindowShowsTheToneBandsInTheSchemeColoursWithLabelsAndStrip) {
  const std::string complaint = Await(kLiveMeterTimeout, [&](const Bitmap& screen) -> std::string {
    const std::optional<Point> origin = FindWindow(screen);
    if (!origin) return "no window with the strip's title on the screen";
    windowOrigin_ = origin;
    return WindowMismatch(screen, *origin);
  });
  EXPECT_EQ(complaint, "");
}

TEST_F(DesktopMeter, FullScreenShowsTheSameBandsOnTheScreenSizedMeter) {
  ASSERT_TRUE(windowOrigin_.has_value()) << "the window was not found";
  const Point click{windowOrigin_->x + 150, windowOrigin_->y + 60};
  std::string output;
  ASSERT_TRUE(RunCommand("xdotool mousemove " + std::to_string(click.x) + " " + std::to_string(click.y) +
                             " click --repeat 2 --delay 60 1",
                         &output))
      << output;
  const std::string complaint = Await(kFullScreenTimeout, [&](const Bitmap& screen) -> std::string {
    return FullScreenMismatch(screen, kScreenLayout, 1, kShown, kGreenScheme);
  });
  EXPECT_EQ(complaint, "");
}

}  // namespace
