#pragma once
// The core asks a person through this interface only; it never shows a window itself.
#include <optional>
#include <string>
#include <vector>

namespace qz {

enum class MessageKind { Information, Warning, Error, Confirmation };
// YesNoDefaultNo: a question whose Yes cannot be taken back (stopping a run), so a stray Enter
// answers No.
enum class Buttons { Ok, YesNo, OkCancel, AbortIgnore, YesNoDefaultNo };
enum class Answer { Ok, Cancel, Yes, No, Abort, Ignore };

struct FileFilter {
  std::string description;  // "VK-Data Files"
  std::string patterns;     // "*.qzd"
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Shows a modal box of the given kind with the fixed button set; returns the button pressed.
  // A Yes/No box closed without an answer (Esc, its close box) returns Cancel.
  virtual Answer Message(MessageKind kind, const std::string& text, Buttons buttons,
                         const std::string& caption = "Quintara") = 0;
  // A refusal is usually preceded by a beep.
  virtual void Beep() {}
  // Input box: nullopt when cancelled.
  virtual std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                           const std::string& initial) = 0;
  // Captioned-button dialog: returns the 1-based number of the pressed button, 0 when closed.
  virtual int Choice(const std::string& caption, const std::string& message,
                     const std::vector<std::string>& buttons,
                     const std::vector<std::string>& hints) = 0;
  virtual std::optional<std::string> OpenFile(const std::string& caption,
                                              const std::vector<FileFilter>& filters,
                                              const std::string& folder) = 0;
  virtual std::optional<std::string> SaveFile(const std::string& caption,
                                              const std::vector<FileFilter>& filters,
                                              const std::string& folder,
                                              const std::string& default_name) = 0;
  virtual std::optional<std::string> ChooseFolder(const std::string& caption,
                                                  const std::string& folder) = 0;

  // Shorthands for the common boxes.
  void Inform(const std::string& text) { Message(MessageKind::Information, text, Buttons::Ok); }
  void Warn(const std::string& text) { Message(MessageKind::Warning, text, Buttons::Ok); }
  void Fail(const std::string& text) { Message(MessageKind::Error, text, Buttons::Ok); }
  bool AskYesNo(const std::string& text, MessageKind kind = MessageKind::Confirmation) {
    return Message(kind, text, Buttons::YesNo) == Answer::Yes;
  }
  // A stop question: No is its default answer.
  bool AskToStop(const std::string& text, MessageKind kind = MessageKind::Confirmation) {
    return Message(kind, text, Buttons::YesNoDefaultNo) == Answer::Yes;
  }
};

}  // namespace qz
