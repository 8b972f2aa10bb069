#pragma once
// "BCP Format File Structure": shows a format file's version, column count and column lines
// so the user can accept or reject it.
#include <QDialog>
#include <string>

#include "bulkcopy/bcp_format_file.h"

namespace qz {

class TBCPFormat : public QDialog {
  Q_OBJECT
 public:
  TBCPFormat(const FormatFileView& view, QWidget* parent = nullptr);
};

class Prompter;
// Reads path and shows it; true when the user pressed "&Accept". A file that cannot be read
// shows the open error through prompter and counts as rejected.
bool ViewFormatFile(QWidget* parent, Prompter& prompter, const std::string& path);

}  // namespace qz
