/*
 * Sets GUIKIT_PRESENT in the test process and checks what ReadSettings makes of it: the path
 * stored in Settings, or the error text when it refuses. The fixture clears the variable before
 * each test and restores it afterwards, so no test depends on the caller's environment or on
 * another test.
 */
#include "guikit/drivers/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace guikit::platform {
namespace {

// GUIKIT_PRESENT as the program reads it, the variable put back afterwards.
class PresentSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* value = std::getenv("GUIKIT_PRESENT");
    // Copied at once, because later changes to the environment may invalidate getenv's pointer. An
    // empty optional means the variable was not set, which differs from set but empty.
    if (value != nullptr) saved_ = value;
    unsetenv("GUIKIT_PRESENT");
  }
  void TearDown() override {
    if (saved_) {
      setenv("GUIKIT_PRESENT", saved_->c_str(), 1);
    } else {
      unsetenv("GUIKIT_PRESENT");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(PresentSetting, IsAutomaticWhenNotSetOrEmpty) {
  // The null pass must come first: it uses the variable as SetUp left it, unset.
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    if (value != nullptr) setenv("GUIKIT_PRESENT", value, 1);
    Settings settings;
    std::string error;
    EXPECT_TRUE(ReadSettings(settings, error)) << error;
    EXPECT_EQ(settings.present, PresentPath::kAuto);
  }
}

TEST_F(PresentSetting, NamesEachPath) {
  const struct {
    const char* value;
    PresentPath path;
  } cases[] = {
      {"auto", PresentPath::kAuto},
      {"surface", PresentPath::kSurface},
      {"renderer", PresentPath::kRenderer},
  };
  for (const auto& c : cases) {
    setenv("GUIKIT_PRESENT", c.value, 1);
    Settings settings;
    // Starts from a different path, so a match proves that ReadSettings wrote the field.
    settings.present = c.path == PresentPath::kAuto ? PresentPath::kSurface : PresentPath::kAuto;
    std::string error;
    EXPECT_TRUE(ReadSettings(settings, error)) << c.value << ": " << error;
    EXPECT_EQ(settings.present, c.path) << c.value;
  }
}

TEST_F(PresentSetting, RefusesAnythingElseNamingTheChoices) {
  for (const char* value : {"Surface", "gpu", "surface ", "1"}) {
    setenv("GUIKIT_PRESENT", value, 1);
    Settings settings;
    std::string error;
    EXPECT_FALSE(ReadSettings(settings, error)) << value;
    EXPECT_EQ(error, std::string("GUIKIT_PRESENT is \"") + value +
                         "\"; expected auto, surface or renderer");
  }
}

}  // namespace
}  // namespace guikit::platform
