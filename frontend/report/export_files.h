#pragma once
// Writing exported files whole: each through a temporary file in its folder that replaces the target only
// once everything is written, so a failure never leaves half a file or harms an old one. Only a file is
// replaced: a folder, device, FIFO or socket at the target is refused.
#include <QByteArray>
#include <QString>
#include <vector>

namespace orvane {

// Writes `bytes` to `path`; on failure returns false and says why in `problem` (the file and the
// system's reason).
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* problem);

struct ExportFile {
  QString path;
  QByteArray bytes;
};
// Writes every file or none: all are written aside first, then put in place together; a failure puts
// back the files already replaced. Returns false and says why in `problem`.
bool WriteFilesTogether(const std::vector<ExportFile>& files, QString* problem);

}  // namespace orvane
