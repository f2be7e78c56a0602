/*
 * Looks for the validation page beside the program (a build-set relative path), then in the source
 * tree, and otherwise gives a bare relative path.
 */
#include "installed_manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace orvane::toolkit {

QString ValidationPagePath() {
  const QString installed =
      QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral(ORVANE_DOC_FROM_PROGRAM "/docs/validation.md")));
  if (QFileInfo(installed).isFile()) return QDir::toNativeSeparators(installed);
  const QString sources = QStringLiteral(ORVANE_SOURCE_DIR "/docs/validation.md");
  if (QFileInfo(sources).isFile()) return QDir::toNativeSeparators(sources);
  // Resolved against the working folder, whether or not the file is there.
  return QStringLiteral("docs/validation.md");
}

}  // namespace orvane::toolkit
