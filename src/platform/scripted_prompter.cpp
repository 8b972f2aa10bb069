/*
 * Every box is appended to shown before its answer is taken, and each kind of prompt pops the
 * front of its own queue, falling back to a default when that queue is empty. Input and the three
 * choosers share the inputs queue through NextInput, so a script must list their answers in the
 * order the prompts come.
 */
#include "platform/scripted_prompter.h"

namespace qz {

namespace {
// The answer when the script runs out: the affirmative or continuing button of each set, so
// YesNoDefaultNo still gives Yes.
Answer DefaultAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
      return Answer::Yes;
    case Buttons::AbortIgnore:
      return Answer::Ignore;
    case Buttons::Ok:
    case Buttons::OkCancel:
      return Answer::Ok;
  }
  // Reached only for a value outside the listed enumerators.
  return Answer::Ok;
}
}  // namespace

Answer ScriptedPrompter::Message(MessageKind kind, const std::string& text, Buttons buttons,
                                 const std::string& caption) {
  shown.push_back({kind, buttons, text, caption});
  if (answers.empty()) return DefaultAnswer(buttons);
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

std::optional<std::string> ScriptedPrompter::NextInput() {
  // A queued nullopt stands for a cancelled box; an empty queue gives nullopt as well.
  if (inputs.empty()) return std::nullopt;
  auto v = inputs.front();
  inputs.pop_front();
  return v;
}

std::optional<std::string> ScriptedPrompter::Input(const std::string& caption,
                                                   const std::string& prompt, const std::string&) {
  // Recorded as an Information box with OkCancel and the prompt as its text; the initial text is
  // ignored.
  shown.push_back({MessageKind::Information, Buttons::OkCancel, prompt, caption});
  return NextInput();
}

int ScriptedPrompter::Choice(const std::string& caption, const std::string& message,
                             const std::vector<std::string>&, const std::vector<std::string>&) {
  // Recorded as a Confirmation with Ok; button labels and hints are ignored, and an empty queue
  // picks index 0.
  shown.push_back({MessageKind::Confirmation, Buttons::Ok, message, caption});
  if (choices.empty()) return 0;
  int c = choices.front();
  choices.pop_front();
  return c;
}

std::optional<std::string> ScriptedPrompter::OpenFile(const std::string&,
                                                      const std::vector<FileFilter>&,
                                                      const std::string& folder) {
  // Only the start folder is kept; the caption and filters are not recorded in shown.
  start_folders.push_back(folder);
  return NextInput();
}

std::optional<std::string> ScriptedPrompter::SaveFile(const std::string&,
                                                      const std::vector<FileFilter>&,
                                                      const std::string& folder,
                                                      const std::string&) {
  start_folders.push_back(folder);
  return NextInput();
}

std::optional<std::string> ScriptedPrompter::ChooseFolder(const std::string&,
                                                          const std::string& folder) {
  start_folders.push_back(folder);
  return NextInput();
}

}  // namespace qz
