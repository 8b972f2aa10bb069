/*
 * Runs a CommandLine through QProcess with standard output and error merged, then waits in 25 ms
 * slices. Each slice drains output into the result and on_output, pumps progress, and checks the
 * run flag and the timeout. A stop or a timeout kills the child and marks the result. Otherwise
 * the exit status decides between a crash message and the exit code.
 */
#include "bulkcopy/process_runner.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "platform/progress.h"

namespace qz {

namespace {

// Every name, value and argument goes through the local 8-bit encoding.
QString Q(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

// Output is drained often enough to keep the window live without spinning.
constexpr int kWaitSliceMs = 25;

void Drain(QProcess& process, const RunOptions& options, RunResult& result) {
  const QByteArray piece = process.readAll();
  if (piece.isEmpty()) return;
  const std::string_view text(piece.constData(), std::size_t(piece.size()));
  result.output.append(text);
  if (options.on_output) options.on_output(text);
}

void EndChild(QProcess& process) {
  process.kill();
  // After kill, waits at most 5 seconds so the process's final state can be read.
  process.waitForFinished(5000);
}

}  // namespace

RunResult RunCommand(const CommandLine& command, const RunOptions& options, Progress& progress) {
  RunResult result;
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (!options.working_folder.empty()) process.setWorkingDirectory(Q(options.working_folder));
  if (!options.environment.empty()) {
    auto env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : options.environment) env.insert(Q(name), Q(value));
    process.setProcessEnvironment(env);
  }
  QStringList args;
  for (const auto& a : command.args) args << Q(a);
  // ReadWrite lets the given input be written to the child.
  process.start(Q(command.program), args, QIODevice::ReadWrite);
  if (!process.waitForStarted(10000)) {
    result.error =
        "Cannot start \"" + command.program + "\": " + process.errorString().toStdString();
    return result;
  }
  result.started = true;
  if (!command.standard_input.empty()) {
    process.write(command.standard_input.data(), qint64(command.standard_input.size()));
    // Waits at most 5 seconds for the input to be written before closing the channel.
    process.waitForBytesWritten(5000);
  }
  // A child that reads its input must see its end, or it waits for ever.
  process.closeWriteChannel();

  const auto start = std::chrono::steady_clock::now();
  while (process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(kWaitSliceMs);
    Drain(process, options, result);
    progress.Pump();
    if (!progress.Running()) {
      EndChild(process);
      result.cancelled = true;
      result.error = "The program \"" + command.program + "\" was stopped.";
      break;
    }
    // The limit counts from after the start and the input; the message shows whole seconds, so
    // 90000 ms reads 90 and 1500 ms reads 1.
    if (options.timeout.count() > 0 && std::chrono::steady_clock::now() - start > options.timeout) {
      EndChild(process);
      result.timed_out = true;
      result.error = "The program \"" + command.program + "\" did not end within " +
                     std::to_string(options.timeout.count() / 1000) + " seconds and was stopped.";
      break;
    }
  }
  // Collects output written between the last slice and the end of the child.
  Drain(process, options, result);
  if (!result.cancelled && !result.timed_out) {
    // A crash leaves exit_code at -1, so Succeeded is false.
    if (process.exitStatus() == QProcess::CrashExit) {
      result.error = "The program \"" + command.program + "\" ended abnormally.";
    } else {
      result.exit_code = process.exitCode();
    }
  }
  return result;
}

}  // namespace qz
