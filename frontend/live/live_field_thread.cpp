#include "live_field_thread.h"

#include <exception>

#include "condition_texts.h"
#include "engine_inputs.h"
#include "field_from_inputs.h"
#include "number_text.h"

namespace orvane {

bool ComputeLiveField(const LiveTables& tables, Module1& scratch, const LiveConditions& c, LiveField& out,
                      const std::atomic<bool>* cancel) {
  ConditionTexts boxes(FormatShortest(c.kv), FormatShortest(c.angleDegrees), FormatShortest(c.inherentMm),
                       FormatShortest(c.addedAlMm), FormatShortest(c.addedCuMm));
  scratch.MuTarget = tables.model.MuTarget;
  scratch.MuAl = tables.model.MuAl;
  scratch.MuCu = tables.model.MuCu;
  scratch.MuEnAir = tables.model.MuEnAir;
  const EngineInputs inputs = EngineInputsFromBoxes(scratch, boxes);
  out.conditions = c;
  FieldRunControl control;
  control.cancel = cancel;
  return ComputeFieldFromInputs(tables.engine, inputs.axis, inputs.params, out.axisHvlCm, out.result,
                                control);
}

LiveFieldThread::LiveFieldThread(QObject* parent) : QThread(parent) {
  qRegisterMetaType<std::shared_ptr<const LiveField>>();
  qRegisterMetaType<orvane::LiveConditions>();
}

LiveFieldThread::~LiveFieldThread() {
  {
    QMutexLocker lock(&mutex_);
    quit_ = true;
    restart_ = true;
    wake_.wakeOne();
  }
  wait();
}

void LiveFieldThread::SetTables(std::shared_ptr<const LiveTables> tables) {
  QMutexLocker lock(&mutex_);
  tables_ = std::move(tables);
}

void LiveFieldThread::Render(const LiveConditions& c, int serial) {
  QMutexLocker lock(&mutex_);
  conditions_ = c;
  serial_ = serial;
  pending_ = true;
  if (!isRunning()) {
    start(QThread::NormalPriority);
  } else {
    restart_ = true;
    wake_.wakeOne();
  }
}

void LiveFieldThread::run() {
  auto scratch = std::make_unique<Module1>();
  for (;;) {
    mutex_.lock();
    while (!pending_ && !quit_) wake_.wait(&mutex_);
    if (quit_) {
      mutex_.unlock();
      return;
    }
    const LiveConditions conditions = conditions_;
    const int serial = serial_;
    const std::shared_ptr<const LiveTables> tables = tables_;
    pending_ = false;
    restart_ = false;
    mutex_.unlock();

    if (!tables) {
      emit FieldRefused(serial, conditions, QStringLiteral("no attenuation table"));
      continue;
    }
    auto field = std::make_shared<LiveField>();
    field->serial = serial;
    try {
      if (!ComputeLiveField(*tables, *scratch, conditions, *field, &restart_)) continue;  // superseded
    } catch (const std::exception& error) {
      if (!restart_) emit FieldRefused(serial, conditions, QString::fromUtf8(error.what()));
      continue;
    }
    if (!restart_) emit FieldReady(std::move(field));
  }
}

}  // namespace orvane
