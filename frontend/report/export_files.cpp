#include "export_files.h"

#include <QDir>
#include <QSaveFile>

namespace orvane {

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* problem) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  if (problem)
    *problem = QStringLiteral("%1: cannot write the file (%2)")
                   .arg(QDir::toNativeSeparators(path), file.errorString());
  return false;
}

}  // namespace orvane
