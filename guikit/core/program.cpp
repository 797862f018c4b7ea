#include "guikit/core/program.h"

#include <string>

#include "guikit/core/startup.h"
#include "guikit/platform/diagnostics.h"
#include "guikit/platform/drivers.h"
#include "guikit/platform/headless_driver.h"
#include "guikit/platform/machine.h"
#include "guikit/platform/png.h"
#include "guikit/platform/recorder.h"

namespace guikit {

int RunProgram(void (*entry)()) {
  platform::Settings settings;
  std::string error;
  if (!platform::ReadSettings(settings, error)) {
    platform::Report(error);
    return platform::kBadScriptExitCode;
  }
  std::unique_ptr<platform::Driver> driver = platform::MakeDriver(settings, error);
  if (driver == nullptr) {
    platform::Report(error);
    return platform::kBadScriptExitCode;
  }
  const std::unique_ptr<platform::Recorder> recorder = platform::MakeRecorder(settings);
  platform::Machine machine(std::move(driver), settings.heap_size);
  machine.SetRecorder(recorder.get());
  int code = 0;
  try {
    StartGraphics();
    entry();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  if (!settings.final_shot.empty() && !platform::WritePng(machine.screen, settings.final_shot)) {
    platform::Report("cannot write the final shot " + settings.final_shot);
  }
  if (recorder != nullptr) code = recorder->Finish(code, machine.screen);
  machine.driver().Close();
  return code;
}

}  // namespace guikit

int main(int, char** argv) {
  guikit::platform::SetProgramName(argv[0] != nullptr ? argv[0] : "");
  return guikit::RunProgram(&guikit::ProgramMain);
}
