#pragma once
// A Prompter for tests and headless runs: records every text shown and answers from a queue.
#include <deque>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace qz {

struct PromptRecord {
  MessageKind kind = MessageKind::Information;
  Buttons buttons = Buttons::Ok;
  std::string text;
  std::string caption;
};

class ScriptedPrompter : public Prompter {
 public:
  // Answers returned by Message, in order; when empty, the default answer of the button set
  // (Ok, Yes, Ok, Ignore, Yes) is given.
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> inputs;  // for Input, OpenFile, SaveFile, ChooseFolder
  std::deque<int> choices;                        // for Choice; 0 when empty
  std::vector<PromptRecord> shown;                // every box, in order
  std::vector<std::string> start_folders;         // of every file and folder chooser, in order
  int beeps = 0;

  Answer Message(MessageKind kind, const std::string& text, Buttons buttons,
                 const std::string& caption) override;
  void Beep() override { ++beeps; }
  std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                   const std::string& initial) override;
  int Choice(const std::string& caption, const std::string& message,
             const std::vector<std::string>& buttons,
             const std::vector<std::string>& hints) override;
  std::optional<std::string> OpenFile(const std::string& caption,
                                      const std::vector<FileFilter>& filters,
                                      const std::string& folder) override;
  std::optional<std::string> SaveFile(const std::string& caption,
                                      const std::vector<FileFilter>& filters,
                                      const std::string& folder,
                                      const std::string& default_name) override;
  std::optional<std::string> ChooseFolder(const std::string& caption,
                                          const std::string& folder) override;

  // The text of the last box shown, or "" when none was.
  std::string LastText() const { return shown.empty() ? std::string() : shown.back().text; }

 private:
  std::optional<std::string> NextInput();
};

}  // namespace qz
