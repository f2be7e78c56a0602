#pragma once
// Writing an exported file whole: through a temporary file in the same folder that replaces the
// target only once everything is written, so a failure never leaves half a file or harms an old one.
#include <QByteArray>
#include <QString>

namespace orvane {

// Writes `bytes` to `path`; on failure returns false and says why in `problem` (naming the file).
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* problem);

}  // namespace orvane
