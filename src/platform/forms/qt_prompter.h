#pragma once
// The desktop's answers to the core's questions: real message boxes and dialogs.
#include "platform/prompter.h"

class QWidget;

namespace qz {

// Every box is parented to the window the user works in (the top modal window, else the
// active one, else the given parent) and stays above the tool windows.
class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  Answer Message(MessageKind kind, const std::string& text, Buttons buttons,
                 const std::string& caption) override;
  void Beep() override;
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

 private:
  QWidget* parent_;
};

}  // namespace qz
