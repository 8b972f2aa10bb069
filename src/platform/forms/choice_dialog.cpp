/*
 * Lays out and runs a modal dialog holding one message and a row of buttons. ComputeChoiceLayout
 * derives every size from the font metrics, and RunChoiceDialog places its widgets on those
 * rectangles and returns which button was clicked.
 */
#include "platform/forms/choice_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

#include "platform/qt_text.h"

namespace qz {

ChoiceLayout ComputeChoiceLayout(const QFontMetrics& metrics, const std::string& message,
                                 const std::vector<std::string>& buttons) {
  ChoiceLayout l;
  int c = 0;
  for (const auto& b : buttons) c = std::max(c, metrics.horizontalAdvance(ToQt(b)));
  int k = static_cast<int>(buttons.size());
  // The message is shown with its line breaks, so its width is that of its widest line and
  // every further line adds one line of height.
  QStringList message_lines = ToQt(message).replace("\r\n", "\n").split('\n');
  int message_width = 0;
  for (const QString& line : message_lines)
    message_width = std::max(message_width, metrics.horizontalAdvance(line));
  // Each button is the widest caption plus 25, with 10 between buttons and a 20 margin; for
  // example, three captions 60 wide give 3*85 + 2*10 + 20 = 295.
  int buttons_width = k * (c + 25) + (k - 1) * 10 + 20;
  // A message narrower than the buttons takes the buttons' width, and a wider one gets 40 of
  // margin.
  l.width = message_width < buttons_width ? buttons_width : message_width + 40;
  int client_width = l.width;
  int a_height = metrics.height();
  int lines = 3;
  if (message_width > client_width) lines = message_width / client_width + 3;
  lines += static_cast<int>(message_lines.size()) - 1;
  int label_height = a_height * lines;
  l.label = QRect(10, 10, client_width - 20, label_height);
  l.height = label_height + 4 * a_height + 22;
  for (int i = 1; i <= k; ++i)
    l.buttons.emplace_back(l.width - i * (c + 35), l.height - 35, c + 25, 25);
  return l;
}

int RunChoiceDialog(QWidget* parent, const std::string& caption, const std::string& message,
                    const std::vector<std::string>& buttons,
                    const std::vector<std::string>& hints) {
  QDialog dialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint);
  dialog.setWindowTitle(ToQt(caption));
  dialog.setObjectName("ChoiceDialog");
  ChoiceLayout l = ComputeChoiceLayout(dialog.fontMetrics(), message, buttons);
  dialog.setFixedSize(l.width, l.height);
  auto* label = new QLabel(ToQt(message).replace("\r\n", "\n"), &dialog);
  label->setWordWrap(true);
  label->setGeometry(l.label);
  int pressed = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto* b = new QPushButton(ToQt(buttons[i]), &dialog);
    b->setObjectName(QString("choice%1").arg(i + 1));
    b->setGeometry(l.buttons[i]);
    if (i < hints.size() && !hints[i].empty()) b->setToolTip(ToQt(hints[i]));
    // The lambda holds pressed and dialog by reference, which works because exec returns before
    // either goes out of scope; closing without a button leaves pressed at 0.
    QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &pressed, i] {
      pressed = static_cast<int>(i) + 1;
      dialog.accept();
    });
  }
  dialog.exec();
  return pressed;
}

}  // namespace qz
