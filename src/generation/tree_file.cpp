/*
 * Reads, parses, writes and walks tab-indented tree files, kept as a flat list of nodes in file
 * order. ParseTree turns text into nodes whose depth is at most one more than the node before.
 * TreeText turns nodes back into text with CR LF endings. ReadTreeFile checks the path and size,
 * reads the whole file and parses it. WriteTreeFile writes through a FileSink committed after the
 * whole text is appended. SubtreeEnd relies on the depth order that ParseTree keeps.
 */
#include "generation/tree_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/byte_sink.h"

namespace qz {

TreeNodes ParseTree(std::string_view text) {
  TreeNodes nodes;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // On a last line without a newline, find gives npos and substr takes the rest. The text then
    // becomes empty, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // With CR LF endings, splitting on LF leaves a trailing CR to drop.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t depth = 0;
    while (depth < line.size() && line[depth] == '\t') ++depth;
    if (depth == line.size()) continue;
    // The depth is capped at one below the previous node. A first node with 2 tabs gets depth 0,
    // and after a depth-1 node a line with 4 tabs gets depth 2.
    const int deepest = nodes.empty() ? 0 : nodes.back().depth + 1;
    nodes.push_back({std::min(static_cast<int>(depth), deepest), std::string(line.substr(depth))});
  }
  return nodes;
}

std::string TreeText(const TreeNodes& nodes) {
  std::string text;
  for (const TreeNode& n : nodes) {
    text.append(static_cast<std::size_t>(n.depth), '\t');
    text += n.caption;
    text += "\r\n";
  }
  return text;
}

std::optional<TreeNodes> ReadTreeFile(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // An error from status, or any path that is not a regular file such as a directory, stops here
  // before anything is read.
  if (ec || !std::filesystem::is_regular_file(status)) {
    error = path + ": " + (ec ? ec.message() : std::string("not a regular file"));
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(path, ec);
  // The size is checked before the whole file is allocated as one string.
  if (ec || size > kMaxTreeFileBytes) {
    error = path + ": " + (ec ? ec.message() : std::string("file too large"));
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    error = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return ParseTree(text);
}

bool WriteTreeFile(const std::string& path, const TreeNodes& nodes, std::string& error) {
  // Replaced only once whole; a link to the file stays a link.
  try {
    FileSink sink(path);
    sink.Append(TreeText(nodes));
    sink.Commit();
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

std::size_t SubtreeEnd(const TreeNodes& nodes, std::size_t i) {
  std::size_t j = i + 1;
  while (j < nodes.size() && nodes[j].depth > nodes[i].depth) ++j;
  return j;
}

}  // namespace qz
