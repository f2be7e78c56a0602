/*
 * Turns export files into StagedFile objects and hands them to CommitTogether; a FileError thrown
 * anywhere becomes false plus its message.
 */
#include "export_files.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <string_view>

#include "file_error.h"
#include "text_file.h"

namespace orvane {

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* problem) {
  // One file takes the same staged path as a whole set.
  return WriteFilesTogether({{path, bytes}}, problem);
}

bool WriteFilesTogether(const std::vector<ExportFile>& files, QString* problem) {
  try {
    std::vector<std::unique_ptr<StagedFile>> staged;
    std::vector<StagedFile*> order;
    for (const ExportFile& file : files) {
      staged.push_back(
          std::make_unique<StagedFile>(QFile::encodeName(file.path).toStdString(),
                                       std::string_view(file.bytes.constData(), file.bytes.size()),
                                       QDir::toNativeSeparators(file.path).toStdString()));
      // The staged vector owns each StagedFile; order only lends their addresses to
      // CommitTogether, in the order of files.
      order.push_back(staged.back().get());
    }
    CommitTogether(order);
    return true;
  } catch (const FileError& error) {
    if (problem) *problem = QString::fromUtf8(error.what());
    return false;
  }
}

}  // namespace orvane
