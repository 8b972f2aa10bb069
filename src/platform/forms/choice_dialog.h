#pragma once
// The captioned-button dialog: a word-wrapped message and one button per caption, the first
// caption rightmost. Returns the 1-based number of the pressed button, 0 when closed.
#include <QRect>
#include <string>
#include <vector>

class QWidget;
class QFontMetrics;

namespace qz {

int RunChoiceDialog(QWidget* parent, const std::string& caption, const std::string& message,
                    const std::vector<std::string>& buttons, const std::vector<std::string>& hints);

// The dialog's geometry for the given texts and font (separate so tests can check it).
struct ChoiceLayout {
  int width = 450;
  int height = 185;
  QRect label;
  std::vector<QRect> buttons;  // button i (from 0) for caption i
};
ChoiceLayout ComputeChoiceLayout(const QFontMetrics& metrics, const std::string& message,
                                 const std::vector<std::string>& buttons);

}  // namespace qz
