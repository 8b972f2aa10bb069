// Appending rows to an existing document: the body's new elements go in front of its final
// section properties; only word/document.xml is rewritten.
#include <libxml/parser.h>

#include <filesystem>

#include "export/office_export.h"
#include "export/zip_xml.h"

namespace qz {

namespace {

namespace fs = std::filesystem;

// The fragment declares this namespace for its w prefix, so its parsed nodes match the document's
// elements.
constexpr const char* kWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The mail merge's landscape page on the document's last section.
void SetLandscape(xmlNodePtr body) {
  xmlNodePtr sect = Child(body, "sectPr");
  if (!sect) sect = xmlNewChild(body, body->ns, X("sectPr"), nullptr);
  xmlNodePtr size = Child(sect, "pgSz");
  if (!size) size = xmlNewChild(sect, sect->ns, X("pgSz"), nullptr);
  // Width, height and orientation overwrite any existing values on pgSz, and all four margins get
  // one value.
  xmlSetNsProp(size, sect->ns, X("w"), X("22680"));
  xmlSetNsProp(size, sect->ns, X("h"), X("15309"));
  xmlSetNsProp(size, sect->ns, X("orient"), X("landscape"));
  xmlNodePtr margins = Child(sect, "pgMar");
  if (!margins) margins = xmlNewChild(sect, sect->ns, X("pgMar"), nullptr);
  for (const char* side : {"top", "right", "bottom", "left"})
    xmlSetNsProp(margins, sect->ns, X(side), X("567"));
}

}  // namespace

OfficeResult AppendGridDocx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                            int rows, const std::string& path, const DocxOptions& options,
                            Progress& progress, const GridExportEnv& env) {
  OfficeResult result;
  PackageUpdate package(path);
  // A package that could not be copied is reported as a missing file.
  if (!package.Copied()) {
    result.error = path + " file not found.";
    return result;
  }
  auto fail = [&](const std::string& why) {
    result.error = why;
    return result;
  };
  zip_t* zip = package.Zip();
  if (!zip) return fail(path + " is not a document");
  auto bytes = ReadEntry(zip, "word/document.xml");
  Doc doc;
  xmlNodePtr body = nullptr;
  if (bytes && Parse(*bytes, doc)) body = Child(xmlDocGetRootElement(doc.doc), "body");
  if (!body) return fail(path + " is not a document");
  MemorySink fragment;
  // The new rows are wrapped in a complete document so the fragment parses as XML on its own.
  fragment.Append(std::string("<w:document xmlns:w=\"") + kWordNamespace + "\"><w:body>");
  WriteDocxBody(store, columns, rows, options, progress, env, result, fragment);
  fragment.Append("</w:body></w:document>");
  Doc added;
  if (!Parse(fragment.Bytes(), added)) return fail("Cannot write " + path);
  xmlNodePtr sect = Child(body, "sectPr");
  xmlNodePtr from = Child(xmlDocGetRootElement(added.doc), "body");
  // Each body child is deep-copied into the document, because the fragment's nodes belong to
  // another tree.
  for (xmlNodePtr n = from->children; n;) {
    xmlNodePtr next = n->next;
    xmlNodePtr copy = xmlDocCopyNode(n, doc.doc, 1);
    // Going in front of sectPr keeps the section properties last in the body; without them, the
    // nodes are appended.
    if (sect)
      xmlAddPrevSibling(sect, copy);
    else
      xmlAddChild(body, copy);
    n = next;
  }
  // Copied nodes may still refer to the fragment's namespace declaration, so they are rebound to
  // declarations within doc.
  xmlReconciliateNs(doc.doc, body);
  if (options.layout == WordLayout::MailMerge && options.landscape) SetLandscape(body);
  const std::string out = Serialize(doc.doc);
  // A failure of either the entry replacement or the commit is reported as a write error.
  if (!Replace(zip, "word/document.xml", out) || !package.Commit())
    return fail("Cannot write " + path);
  return result;
}

}  // namespace qz
