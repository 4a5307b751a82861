/*
 * Turns a runtime executable and its arguments into one traced command line and starts it in one
 * of three ways: through a capturing runner, without capture, or on a console. When a start fails,
 * its Failure becomes the text shown to the user.
 */
#include "process/application_start.h"

#include <vector>

#include "base/file_system.h"
#include "base/system_error.h"
#include "base/text_encoding.h"
#include "process/application_runner.h"
#include "process/command_line.h"
#include "trace/trace_log.h"

namespace {

// Shared by all three starters, and it logs before the start, so a start that then fails is still
// traced.
std::string tracedCommandLine(const std::string& javaExecutable, const std::string& arguments) {
    // By its full path: process creation looks for a bare name in the launcher's own folder
    // first, so another program could run than the one found in the working directory.
    std::string executable = fullPathOf(javaExecutable);
    traceLog().append("execute: ").append(executable).append(" ").append(arguments).endLine();
    std::string commandLine = fullCommandLine(executable, arguments);
    traceLog().append("Full command line: ").append(commandLine).endLine();
    return commandLine;
}

} // namespace

Result<StartedProcess> startApplication(const std::string& javaExecutable, const std::string& arguments,
                                        ApplicationProcessRunner* runner, int showCommand) {
    Result<StartedProcess> started =
        runner->start(tracedCommandLine(javaExecutable, arguments), ChildWindow::shownAs(showCommand));
    // After a successful start the runner belongs to its reader thread, which may already have
    // deleted it, so it is not touched again.
    if (!started) delete runner;
    return started;
}

Result<StartedProcess> startApplicationWithoutCapture(const std::string& javaExecutable, const std::string& arguments,
                                                      int showCommand) {
    return startWithoutCapture(tracedCommandLine(javaExecutable, arguments), ChildWindow::shownAs(showCommand));
}

Result<StartedProcess> startApplicationOnConsole(const std::string& javaExecutable, const std::string& arguments,
                                                 ConsoleUse use, int showCommand) {
    return startOnConsole(tracedCommandLine(javaExecutable, arguments), use, showCommand);
}

std::string startFailureReason(const Failure& failure) {
    // Without the runner's words, only the system's text is shown; this also keeps reason[0] below
    // from reading an empty string.
    if (failure.what.empty()) return systemErrorText(failure.systemError);
    std::string reason = failure.what;
    // Only an ASCII lowercase first letter is raised: "the command line is too long" becomes "The
    // command line is too long.", then the system text on the next line.
    if (reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    return reason + ".\n" + systemErrorText(failure.systemError);
}

std::string startFailureMessage(const Failure& failure) {
    return "Error occured while starting the application...\n" + startFailureReason(failure);
}
