#pragma once
// The live field's calculation thread, after Qt's Mandelbrot example: Render() hands it the newest
// conditions; a calculation under way is cancelled between columns and the newest conditions are
// taken up; a finished field is handed back by a queued signal. Only the thread touches its tables
// while it runs.
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <memory>

#include "conditions_field.h"
#include "field_result.h"
#include "module1.h"

namespace orvane {

// The five conditions as the live window's boxes hold them.
using LiveConditions = FieldConditions;

// A finished field: the engine's values for `conditions`, request number `serial`.
struct LiveField {
  int serial = 0;
  LiveConditions conditions;
  float axisHvlCm = 0;
  FieldResult result;
};

using LiveTables = ConditionTables;

// The engine's field for `c`, as Orvane-Calc writes it after "Ｘ線スペクトル" with these
// conditions. Returns false when cancelled; throws std::exception with the reason when refused.
bool ComputeLiveField(const LiveTables& tables, const LiveConditions& c, LiveField& out,
                      const std::atomic<bool>* cancel);

class LiveFieldThread : public QThread {
  Q_OBJECT

 public:
  explicit LiveFieldThread(QObject* parent = nullptr);
  ~LiveFieldThread() override;

  // Tables for later requests (before the first Render, or between).
  void SetTables(std::shared_ptr<const LiveTables> tables);
  // Asks for the field of `c` as request `serial`; supersedes any request not yet finished.
  void Render(const LiveConditions& c, int serial);

 signals:
  void FieldReady(std::shared_ptr<const orvane::LiveField> field);
  // Request `serial`, for conditions `c`, refused with `reason`.
  void FieldRefused(int serial, const orvane::LiveConditions& c, const QString& reason);

 protected:
  void run() override;

 private:
  QMutex mutex_;
  QWaitCondition wake_;
  std::shared_ptr<const LiveTables> tables_;
  LiveConditions conditions_;
  int serial_ = 0;
  bool pending_ = false;
  bool quit_ = false;
  std::atomic<bool> restart_{false};
};

}  // namespace orvane

Q_DECLARE_METATYPE(std::shared_ptr<const orvane::LiveField>)
Q_DECLARE_METATYPE(orvane::LiveConditions)
